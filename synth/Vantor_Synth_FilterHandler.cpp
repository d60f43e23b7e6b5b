#include "synth/Vantor_Synth_FilterHandler.h"

#include "model/FilterData.h"

#include <array>

Vantor_Synth_FilterHandler::Vantor_Synth_FilterHandler (FilterData& f, SynthGlobalData& g, int index)
    : filterData (f), globalData (g), voiceIndex (index)
{
}

void Vantor_Synth_FilterHandler::prepare (const juce::dsp::ProcessSpec&) {}

void Vantor_Synth_FilterHandler::startNote (SynthGlobalData&, int, float) noexcept {}

void Vantor_Synth_FilterHandler::process (juce::dsp::AudioBlock<float>& sources, juce::dsp::AudioBlock<float>& work,
                                          juce::dsp::AudioBlock<float>&, juce::dsp::AudioBlock<float>&,
                                          juce::dsp::AudioBlock<float>&, int, int, int numSamples) noexcept
{
    const int n = juce::jmin (numSamples, (int) sources.getNumSamples(), (int) work.getNumSamples());
    if (n <= 0 || sources.getNumChannels() < 8 || work.getNumChannels() < 2)
        return;

    const auto& f1 = filterData.filter[0];
    const auto& f2 = filterData.filter[1];
    const std::array<bool, 4> in1 { f1.synth_filterN_osc1in, f1.synth_filterN_osc2in, f1.synth_filterN_osc3in, f1.synth_filterN_noizin };
    const std::array<bool, 4> in2 { f2.synth_filterN_osc1in, f2.synth_filterN_osc2in, f2.synth_filterN_osc3in, f2.synth_filterN_noizin };

    auto addSource = [&] (size_t source, float times)
    {
        for (size_t c = 0; c < 2; ++c)
            juce::FloatVectorOperations::addWithMultiply (work.getChannelPointer (c),
                                                          sources.getChannelPointer (2 * source + c), times, n);
    };

    switch (filterData.synth_filter_route)
    {
        case 0:
            for (size_t s = 0; s < 4; ++s)
                addSource (s, 1.0f);
            break;

        case 1:
            for (size_t s = 0; s < 4; ++s)
            {
                const float count = (in1[s] ? 1.0f : 0.0f) + (in2[s] ? 1.0f : 0.0f);
                addSource (s, count > 0.0f ? count : 1.0f);
            }
            break;

        default:
            break;
    }

    juce::ignoreUnused (globalData, voiceIndex);
}
