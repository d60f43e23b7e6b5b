/*
 * Implements what the rack's effect units share: the on/off crossfade, modulation lookup,
 * delay-line storage and a few control laws. For each block, beginUnitBlock() decides whether the
 * unit runs; onoffProcess1() then saves a faded input copy, the unit processes in place, and
 * onoffProcess2() fades the result and adds the copy. The two gain ramps start together and have
 * equal length, so both halves have to cover the same number of samples. Parameters reach the
 * units through getModulated(), which adds the offset from up to two modulation sources to a
 * stored value.
 */
#include "fx/ZuRackFx_ProcBase.h"
#include "model/FxDataModelBase.h"
#include <xmmintrin.h>

void ZuRackFx_ProcBase::setSpec (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    // 50 ms in samples, 2400 at 48 kHz. The gains then rest at on = 1 and off = 0, so a newly
    // prepared unit starts without a fade.
    const int steps = (int) std::floor (0.05 * spec.sampleRate);
    for (int c = 0; c < 2; ++c)
    {
        onGain[(size_t) c].reset (steps);
        onGain[(size_t) c].setCurrentAndTargetValue (1.0f);
        offGain[(size_t) c].reset (steps);
        offGain[(size_t) c].setCurrentAndTargetValue (0.0f);
    }
}

bool ZuRackFx_ProcBase::beginUnitBlock (FxDataModelBase& model) noexcept
{
    if (model.takeOnOffChange())
    {
        // Every fade runs its full length from its end points, whatever the previous state.
        const float from = model.onOff.load() ? 0.0f : 1.0f;
        for (int c = 0; c < 2; ++c)
        {
            // Setting the current value first stops a running ramp, so the target below starts a
            // full-length one. Switching on takes onGain from 0 to 1 and offGain from 1 to 0;
            // their sum stays 1.
            onGain[(size_t) c].setCurrentAndTargetValue (from);
            onGain[(size_t) c].setTargetValue (1.0f - from);
            offGain[(size_t) c].setCurrentAndTargetValue (1.0f - from);
            offGain[(size_t) c].setTargetValue (from);
        }
    }

    // A unit that was switched off keeps running until its fade ends. With 2400 steps and blocks
    // of 512 that takes five blocks; the sixth gets here. Channel 0 decides, as it is the one that
    // also advances for mono blocks.
    if (! model.onOff.load() && ! onGain[0].isSmoothing())
    {
        // Resets once per off period, after the fade, so the cut is not heard and the next
        // switch-on starts from cleared state.
        if (processedSinceReset)
        {
            processedSinceReset = false;
            reset();
        }
        return false;
    }

    processedSinceReset = true;
    return true;
}

void ZuRackFx_ProcBase::onoffProcess1 (juce::dsp::AudioBlock<float>& input, juce::dsp::AudioBlock<float>& onOff, bool) noexcept
{
    // Outside a fade nothing is written and onOff keeps old samples; onoffProcess2() then skips
    // them by the matching test on onGain.
    if (input.getNumChannels() != onOff.getNumChannels() || ! offGain[0].isSmoothing())
        return;

    // Has to run before the unit's body, which may overwrite the input in place.
    const auto n = juce::jmin (input.getNumSamples(), onOff.getNumSamples());
    for (size_t c = 0; c < onOff.getNumChannels(); ++c)
    {
        const auto* in = input.getChannelPointer (c);
        auto* out = onOff.getChannelPointer (c);
        auto& gain = offGain[juce::jmin<size_t> (c, 1)];
        for (size_t i = 0; i < n; ++i)
            out[i] = in[i] * gain.getNextValue();
    }
}

void ZuRackFx_ProcBase::onoffProcess2 (juce::dsp::AudioBlock<float>& output, juce::dsp::AudioBlock<float>& onOff, bool) noexcept
{
    if (output.getNumChannels() != onOff.getNumChannels() || ! onGain[0].isSmoothing())
        return;

    const auto n = juce::jmin (output.getNumSamples(), onOff.getNumSamples());
    for (size_t c = 0; c < output.getNumChannels(); ++c)
    {
        auto* out = output.getChannelPointer (c);
        const auto* faded = onOff.getChannelPointer (c);
        auto& gain = onGain[juce::jmin<size_t> (c, 1)];
        // Halfway through a fade this is half the processed sample plus half the input, which
        // onoffProcess1() has already scaled.
        for (size_t i = 0; i < n; ++i)
            out[i] = out[i] * gain.getNextValue() + faded[i];
    }
}

float ZuRackFx_ProcBase::getSourceValue (int source, int numSamples) const noexcept
{
    // Sources count from 1, samples from 0: source 7 reads sample 6, hence the test for at least
    // 7.
    if (source >= 1 && source <= 7)
        return modValueBlk.getNumSamples() >= 7 ? modValueBlk.getSample (0, source - 1) : 0.0f;

    // Source 8 is channel 0 and source 23 channel 15; a channel that the block lacks yields 0.
    if (source >= 8 && source <= 23 && (size_t) (source - 8) < modSignalBlk.getNumChannels())
    {
        const auto n = juce::jmin ((size_t) juce::jmax (numSamples, 0), modSignalBlk.getNumSamples());
        if (n == 0)
            return 0.0f;
        const auto* data = modSignalBlk.getChannelPointer ((size_t) (source - 8));
        // The signed maximum, not the peak magnitude: a block running from -1 to 0.2 counts as
        // 0.2.
        return juce::FloatVectorOperations::findMaximum (data, (int) n);
    }
    return 0.0f;
}

float ZuRackFx_ProcBase::getModulated (const FxModParam& p, int numSamples, int depthCurve) const noexcept
{
    const float v = p.value;
    // The sum is not limited to the parameter's range: 0.9 with an offset of 0.3 gives 1.2.
    // Callers clamp it themselves, as the phaser does.
    return p.active ? v + getModOffset (p, numSamples, depthCurve) : v;
}

float ZuRackFx_ProcBase::getModOffset (const FxModParam& p, int numSamples, int depthCurve) const noexcept
{
    if (! p.active)
        return 0.0f;

    // Each field read once, so a slot the message thread is rewriting is seen whole in this block.
    const int source1 = p.source1;
    const int source2 = p.source2;
    const float e1 = scurve->calcModDepSwitch (p.depth1, depthCurve);
    const float e2 = scurve->calcModDepSwitch (p.depth2, depthCurve);
    float m = 0.0f;
    // An unused slot or zero depth skips the source, which saves scanning a whole channel for its
    // maximum.
    if (source1 > 0 && e1 != 0.0f)
        m = e1 * getSourceValue (source1, numSamples);
    if (source2 > 0 && e2 != 0.0f)
        m += e2 * getSourceValue (source2, numSamples);
    // Limits the sum, not each slot: contributions of 0.8 and 0.7 give 0.999999, while 0.8 and
    // -0.7 give 0.1.
    return juce::jlimit (-0.999999f, 0.999999f, m);
}

void ZuRackFx_ProcBase::createDelayLine (juce::dsp::AudioBlock<float>& line, juce::HeapBlock<char>& storage,
                                         std::array<float*, 2>& starts, std::array<float*, 2>& ends,
                                         std::array<float*, 2>& writes, int length, int numChannels)
{
    length = juce::jmax (1, length);
    numChannels = juce::jlimit (1, 2, numChannels);
    // The size check includes the guard sample, so it has to match the allocation below; otherwise
    // each call would allocate.
    const bool sameSize = line.getNumChannels() == (size_t) numChannels
                       && line.getNumSamples() == (size_t) length + 1
                       && storage.get() != nullptr;

    if (! sameSize)
    {
        storage.free();
        line = juce::dsp::AudioBlock<float> (storage, (size_t) numChannels, (size_t) length + 1, 16);
    }
    // Kept storage still holds old audio, so it is cleared on both paths.
    line.clear();

    for (int c = 0; c < 2; ++c)
    {
        // For a mono line both pointer sets refer to channel 0, so they share the same samples.
        auto* start = line.getChannelPointer ((size_t) juce::jmin (c, numChannels - 1));
        starts[(size_t) c] = start;
        // With length = 100 the channel has 101 samples: the end is index 100, the guard, and
        // writing starts at index 99, the last one in the ring.
        ends[(size_t) c] = start + length;
        writes[(size_t) c] = start + length - 1;
    }
}

// Runs once per sample and channel inside the state-variable filter's loop, where each sample
// waits on the last one's result: the reciprocal square-root estimate and one Newton-Raphson
// step keep that chain short on processors whose square root and division are slow. The step
// leaves a few units in the last place, and those last bits are each processor design's own,
// so renders through the filter differ that much between processor makers; the filter is
// stable, so such differences die away rather than add up (unlike in an oscillator's phase,
// which is why pitch uses exact operations).
float ZuRackFx_ProcBase::fastTanh (float x, float k) noexcept
{
    const float y = x * (1.0f + k * x * x);
    const float s = 1.0f + y * y;
    const float r0 = _mm_cvtss_f32 (_mm_rsqrt_ss (_mm_set_ss (s)));
    // One Newton-Raphson step towards 1 / sqrt (s). For x = 1 and k = 0, s is 2 and the result
    // about 0.707; large inputs approach +-1.
    const float r = r0 * (3.0f - s * r0 * r0) * 0.5f;
    return y * r;
}

float ZuRackFx_ProcBase::getSyncedDelayTime (int type, float x, float invTempo) noexcept
{
    static constexpr float factors[] { 1.875f, 3.75f, 7.5f, 15.0f, 30.0f, 60.0f, 120.0f, 240.0f };
    // Scaling by just under 8 keeps x = 1 in the last entry. x = 0.5 gives 3.99995, so index 3: 15
    // / 120 = 0.125 s at 120 BPM with type 0.
    const float scaled = x * 7.9999f;
    // Written as a negated range test so that NaN fails it too and returns 0 before the cast to an
    // index.
    if (! (scaled >= 0.0f && scaled < 8.0f))
        return 0.0f;
    const float m = type == 1 ? 0.666667f : (type == 2 ? 1.5f : 1.0f);
    return factors[(int) scaled] * invTempo * m;
}

float ZuRackFx_ProcBase::getSyncedRate2 (int type, float x, float tempo) noexcept
{
    static constexpr float inversePeriods[] { 1.0f / 1920.0f, 1.0f / 960.0f, 1.0f / 480.0f, 1.0f / 240.0f,
                                              1.0f / 120.0f, 1.0f / 60.0f, 1.0f / 30.0f, 1.0f / 15.0f,
                                              1.0f / 7.5f, 1.0f / 3.75f, 1.0f / 1.875f };
    // Same scheme with eleven entries: x = 0.5 gives 5.49995, so index 5, and 120 / 60 = 2 Hz at
    // 120 BPM with type 0.
    const float scaled = x * 10.9999f;
    if (! (scaled >= 0.0f && scaled < 11.0f))
        return 0.0f;
    const float m = type == 1 ? 0.666667f : (type == 2 ? 1.5f : 1.0f);
    return m * tempo * inversePeriods[(int) scaled];
}

void ZuRackFx_ProcBase::updateDryWetSliders (float mix, bool mixExp, Smoother& wet, Smoother& dry) const noexcept
{
    const auto& sqrtCurve = tables->table[VantorTables::sqrtCurve];
    // mixExp changes the wet side alone; dry reads the square-root table at 1 - mix either way.
    // Just the targets are set here, and the caller steps both smoothers.
    const float wetTarget = mixExp ? tables->table[VantorTables::pow112].processSample (mix)
                                   : sqrtCurve.processSample (mix);
    wet.setTargetValue (wetTarget);
    dry.setTargetValue (sqrtCurve.processSample (1.0f - mix));
}
