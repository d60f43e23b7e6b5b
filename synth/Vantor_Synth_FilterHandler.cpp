#include "synth/Vantor_Synth_FilterHandler.h"

#include "model/FilterData.h"
#include "synth/ZuModSig.h"

#include <cmath>

Vantor_Synth_FilterHandler::Vantor_Synth_FilterHandler (FilterData& f, SynthGlobalData& g, int voiceIndex)
    : filterData (f),
      engines { Vantor_Synth_FilterEngine (f, g, voiceIndex, 0), Vantor_Synth_FilterEngine (f, g, voiceIndex, 1) }
{
    sqrtTable.initialise ([] (float x) { return std::sqrt (x); }, 0.0f, 1.0f, 128);
}

void Vantor_Synth_FilterHandler::prepare (const juce::dsp::ProcessSpec& spec)
{
    for (auto& e : engines)
        e.prepare (spec);

    for (auto& g : balanceGain)
    {
        g.jumpTo (g.target);
        g.length = (int) std::floor (0.05 * spec.sampleRate);
    }
}

void Vantor_Synth_FilterHandler::reset() noexcept
{
    for (auto& e : engines)
        e.reset();
}

void Vantor_Synth_FilterHandler::startNote (SynthGlobalData&, int, float) noexcept
{
    for (auto& e : engines)
        e.startNote();
}

void Vantor_Synth_FilterHandler::newPresetLoaded() noexcept
{
    for (auto& e : engines)
        e.newPresetLoaded();
}

int Vantor_Synth_FilterHandler::getLatencySamples() const noexcept
{
    const float one = engines[0].getLatencySamples();

    switch (filterData.synth_filter_route)
    {
        case 0:  return juce::roundToInt (2.0f * one);   // both filters in a row
        case 1:  return juce::roundToInt (one);
        default: return 0;
    }
}

void Vantor_Synth_FilterHandler::applyGain (Ramp& ramp, juce::dsp::AudioBlock<float>& pair, int n) noexcept
{
    float* left = pair.getChannelPointer (0);
    float* right = pair.getChannelPointer (1);
    int i = 0;

    for (; i < n && ramp.steps > 0; ++i)
    {
        const float g = ramp.advance();
        left[i] *= g;
        right[i] *= g;
    }

    if (i < n)
    {
        juce::FloatVectorOperations::multiply (left + i, ramp.target, n - i);
        juce::FloatVectorOperations::multiply (right + i, ramp.target, n - i);
    }
}

void Vantor_Synth_FilterHandler::process (juce::dsp::AudioBlock<float>& sources, juce::dsp::AudioBlock<float>& work,
                                          juce::dsp::AudioBlock<float>& envelopes, juce::dsp::AudioBlock<float>& modBlock,
                                          juce::dsp::AudioBlock<float>& sourceRow, int note, int, int numSamples) noexcept
{
    const int n = juce::jmin (numSamples, (int) sources.getNumSamples(), (int) work.getNumSamples());
    if (n <= 0 || sources.getNumChannels() < 8 || work.getNumChannels() < 4)
        return;

    const auto& f1 = filterData.filter[0];
    const auto& f2 = filterData.filter[1];
    const std::array<bool, 4> in1 { f1.synth_filterN_osc1in, f1.synth_filterN_osc2in, f1.synth_filterN_osc3in, f1.synth_filterN_noizin };
    const std::array<bool, 4> in2 { f2.synth_filterN_osc1in, f2.synth_filterN_osc2in, f2.synth_filterN_osc3in, f2.synth_filterN_noizin };

    auto pair1 = work.getSubsetChannelBlock (0, 2).getSubBlock (0, (size_t) n);
    auto pair2 = work.getSubsetChannelBlock (2, 2).getSubBlock (0, (size_t) n);

    auto addSource = [&] (juce::dsp::AudioBlock<float>& pair, size_t source)
    {
        for (size_t c = 0; c < 2; ++c)
            juce::FloatVectorOperations::add (pair.getChannelPointer (c), sources.getChannelPointer (2 * source + c), n);
    };

    auto envelopeOf = [&] (int envsrc)
    {
        if (envelopes.getNumChannels() == 0)
            return envelopes;
        const auto channel = (size_t) juce::jlimit (0, (int) envelopes.getNumChannels() - 1, envsrc);
        return envelopes.getSubsetChannelBlock (channel, 1);
    };

    auto env1 = envelopeOf (f1.synth_filterN_envsrc);
    auto env2 = envelopeOf (f2.synth_filterN_envsrc);

    switch (filterData.synth_filter_route)
    {
        case 0:
        {
            for (size_t s = 0; s < 4; ++s)
                if (in1[s])
                    addSource (pair1, s);

            engines[0].process (pair1, env1, modBlock, sourceRow, note, 0, n);
            engines[1].process (pair1, env2, modBlock, sourceRow, note, 0, n);

            for (size_t s = 0; s < 4; ++s)
                if (! in1[s])
                    addSource (pair1, s);
            break;
        }

        case 1:
        {
            float balance = filterData.synth_filter_parabal;
            if (filterData.synth_filter_parabal_modActive)
            {
                auto& sc = *scurve;
                balance = juce::jlimit (1.0e-7f, 0.9999999f,
                                        balance + getModSig (modBlock, sourceRow,
                                                             filterData.synth_filter_parabal_modsrc1,
                                                             sc.calcModDep (filterData.synth_filter_parabal_moddep1),
                                                             filterData.synth_filter_parabal_modsrc2,
                                                             sc.calcModDep (filterData.synth_filter_parabal_moddep2),
                                                             n, -1));
            }

            balanceGain[0].retarget (sqrtTable (1.0f - balance));
            balanceGain[1].retarget (sqrtTable (balance));

            for (size_t s = 0; s < 4; ++s)
                if (in1[s])
                    addSource (pair1, s);

            engines[0].process (pair1, env1, modBlock, sourceRow, note, 0, n);
            applyGain (balanceGain[0], pair1, n);

            pair2.clear();
            for (size_t s = 0; s < 4; ++s)
                if (in2[s])
                    addSource (pair2, s);

            engines[1].process (pair2, env2, modBlock, sourceRow, note, 0, n);

            // Filter 2's gain is applied twice, so it follows the balance itself while filter 1
            // follows its square root; presets are voiced with this law.
            applyGain (balanceGain[1], pair2, n);
            applyGain (balanceGain[1], pair2, n);
            pair1.add (pair2);

            for (size_t s = 0; s < 4; ++s)
                if (! in1[s] && ! in2[s])
                    addSource (pair1, s);
            break;
        }

        default:
            break;
    }
}
