#include "synth/Vantor_LfoEngine.h"

#include "model/SynthGlobalData.h"
#include <cmath>

namespace
{
// zuWavetableHandler shape numbers of waveforms 0-7.
constexpr std::array<int, Vantor_LfoEngine::numWaves> waveShapes { 0, 2, 6, 9, 7, 10, 14, 18 };
} // namespace

Vantor_LfoEngine::Vantor_LfoEngine (LfoData& d, SynthGlobalData& g, int unitNumber, int voice)
    : Vantor_ModEngineBase (unitNumber, voice),
      data (d),
      globalData (g),
      displayEntry (7 + unitNumber),
      unit (d.lfoUnits.at ((size_t) unitNumber))
{
    initialize();
}

void Vantor_LfoEngine::initialize()
{
    for (size_t w = 0; w < waveTables.size(); ++w)
        waveTables[w].initialise (wavetableHandler->getWavetableFunc (waveShapes[w]), 0.0f, 1.0f, tablePoints);

    // Scaled so that -1 and 1 stay where they are.
    saturationTable.initialise ([] (float v) { return std::tanh (1.5f * v) * 1.1047914f; }, -1.0f, 1.0f, tablePoints);
}

void Vantor_LfoEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    phaseScratch.setSize (1, (int) juce::jmax<juce::uint32> (1, newSpec.maximumBlockSize), false, true, false);
    phasor.prepare (newSpec);
    updatePhasorRate();
    fade.settle();
    reset();
}

void Vantor_LfoEngine::reset()
{
    phasor.reset();
    forgetHostPosition();
}

void Vantor_LfoEngine::syncToHost (float ppq)
{
    phasor.syncToHost ((double) ppq);
}

void Vantor_LfoEngine::setBpm (float newBpm)
{
    bpm = newBpm;
    if (std::isfinite (newBpm))
        phasor.setBpm (newBpm);
}

void Vantor_LfoEngine::startNote (int)
{
    if (! unit.lfoN_retrig)
        return;

    phasor.reset();
    delayCounter = retriggerDelaySamples (unit.lfoN_delay, spec.sampleRate);
    fade.start (unit.lfoN_fade, spec.sampleRate);
}

void Vantor_LfoEngine::updatePhasorRate() noexcept
{
    setPhasorRate (phasor, *tables, unit.lfoN_rate, unit.lfoN_sync, globalData.bpm);
}

void Vantor_LfoEngine::renderShape (const LfoData::LfoUnitData& u, const float* phase, float* out, int n) const noexcept
{
    const auto& wave = waveTables[(size_t) juce::jlimit (0, numWaves - 1, u.lfoN_wave.load())];
    wave.processUnchecked (phase, out, (size_t) n);

    // Inversion and squaring act on the 0..1 table value, before offset and polarity.
    if (u.lfoN_inv)
    {
        juce::FloatVectorOperations::negate (out, out, n);
        juce::FloatVectorOperations::add (out, 1.0f, n);
    }

    if (u.lfoN_squ)
        juce::FloatVectorOperations::multiply (out, out, n);

    if (u.lfoN_sat)
        saturationTable.process (out, out, (size_t) n);

    const float offset = 2.0f * unitRange (u.lfoN_offset) - 1.0f;
    if (offset != 0.0f)
        juce::FloatVectorOperations::add (out, offset, n);

    if (u.lfoN_bipolar)
    {
        juce::FloatVectorOperations::add (out, -0.5f, n);
        juce::FloatVectorOperations::multiply (out, 2.0f, n);
    }

    const float level = unitRange (u.lfoN_lev);
    if (level != 1.0f)
        juce::FloatVectorOperations::multiply (out, level, n);

    juce::FloatVectorOperations::clip (out, out, -1.0f, 1.0f, n);
}

void Vantor_LfoEngine::processBlock (juce::dsp::AudioBlock<float>& block, float, bool, int, bool, int numSamples)
{
    const int n = juce::jmin (numSamples, (int) block.getNumSamples());
    if (numSamples <= 0 || n <= 0 || block.getNumChannels() == 0)
        return;

    if (delayCounter > 0)
        delayCounter = juce::jmax (0, delayCounter - numSamples);

    const auto& u = unit;
    const bool display = displayRuleHolds (u.lfoN_trig, globalData);
    float* out = block.getChannelPointer (0);
    const int capacity = phaseScratch.getNumSamples();

    if (! u.lfoN_onoff || delayCounter > 0 || capacity == 0)
    {
        block.getSubBlock (0, (size_t) n).clear();
    }
    else
    {
        updatePhasorRate();

        // A retriggering unit follows its notes, never the song position.
        if (u.lfoN_sync > 0 && ! u.lfoN_retrig && takeNewHostPosition (globalData.hostPpqPosition))
            syncToHost (globalData.hostPpqPosition);

        phasor.setOneshotState (u.lfoN_retrig && u.lfoN_oneshot);
        phasor.setPhaseOffset (unitRange (u.lfoN_ph));

        juce::dsp::AudioBlock<float> scratch (phaseScratch);

        for (int done = 0; done < n;)
        {
            const int len = juce::jmin (capacity, n - done);
            phasor.process (scratch, len);
            renderShape (u, phaseScratch.getReadPointer (0), out + done, len);
            done += len;
        }

        fade.apply (out, n);

        for (size_t c = 1; c < block.getNumChannels(); ++c)
            juce::FloatVectorOperations::copy (block.getChannelPointer (c), out, n);
    }

    if (! display)
        return;

    globalData.srcDisplayValues[(size_t) displayEntry] = out[0];

    // The trace belongs to the editor once it is marked ready; its capacity is reserved,
    // so appending never reallocates.
    if (data.traceRecording.load (std::memory_order_relaxed) && ! unit.traceReady.load (std::memory_order_acquire)
        && unit.phaseTrace.size() < unit.phaseTrace.capacity())
        unit.phaseTrace.push_back (phasor.getCurPhasePos());
}
