/*
 * Draws a random value when its clock wraps, holds it or glides to it, and shapes the result into
 * a modulation signal. processBlock counts down the retrigger delay, updates the clock and lets
 * renderValues fill the output in pieces that fit the phase scratch; shape then treats the whole
 * stretch at once. heldValue, the ramp fields and lastPhase carry the signal across pieces and
 * blocks. prepare must come first, as a unit without a scratch writes silence.
 */
#include "synth/Vantor_SahEngine.h"

#include "model/SahData.h"
#include "model/SynthGlobalData.h"
#include <cmath>
#include <limits>

Vantor_SahEngine::Vantor_SahEngine (SahData& d, SynthGlobalData& g, int unit, int voice)
    : Vantor_ModEngineBase (unit, voice), data (d), globalData (g)
{
}

void Vantor_SahEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    spec.numChannels = 1;
    // Holds at least one sample even for a block size of 0, because processBlock takes a capacity
    // of 0 to mean an unprepared unit.
    phaseScratch.setSize (1, (int) juce::jmax<juce::uint32> (1, newSpec.maximumBlockSize), false, true, false);
    clock.prepare (spec);
    updatePhasorRate();     // start at the set rate rather than ramping up from the clock's default
    slide.prepare (spec);
    fade.settle();
    reset();
}

void Vantor_SahEngine::reset()
{
    clock.reset();
    // Without this, a restart at an unchanged song position would not lock the clock to the host
    // again.
    forgetHostPosition();
    // A phase below 1 now passes the wrap test, so the next piece draws a value instead of waiting
    // for a full clock period.
    lastPhase = 1.0f;
    rampValue = rampTarget = 0.0f;
    rampCounter = 0;
}

void Vantor_SahEngine::syncToHost (float ppq)
{
    clock.syncToHost ((double) ppq);
}

void Vantor_SahEngine::setBpm (float newBpm)
{
    bpm = newBpm;
    if (std::isfinite (newBpm))
        clock.setBpm (newBpm);
}

void Vantor_SahEngine::startNote (int)
{
    if (! data.sah_retrig)
        return;

    // The generator is seeded once at construction and runs on from note to note, so the
    // audio thread never asks the system for entropy.
    clock.reset();
    slide.reset();
    delayCounter = retriggerDelaySamples (data.sah_delay, spec.sampleRate);
    fade.start (data.sah_fade, spec.sampleRate);
    // The flag outlasts the delay, so the first value is drawn at sample 0 of the first piece
    // rendered after it.
    firstValuePending = true;
    lastPhase = -1.0f;
    heldValue = 0.5f;
}

void Vantor_SahEngine::updatePhasorRate() noexcept
{
    setPhasorRate (clock, *tables, data.sah_rate, data.sah_sync, globalData.bpm);
}

float Vantor_SahEngine::nextRampValue() noexcept
{
    if (rampCounter <= 0)
        return rampTarget;

    --rampCounter;
    rampValue = rampCounter == 0 ? rampTarget : rampValue + rampStep;
    return rampValue;
}

void Vantor_SahEngine::fillOld (float* out, int count) noexcept
{
    if (count <= 0)
        return;

    // Any mode other than 0 glides. That needs a call per sample, since the ramp can reach its
    // target partway through the stretch and then stays there.
    if (data.sah_mode == 0)
    {
        juce::FloatVectorOperations::fill (out, heldValue, count);
        return;
    }

    for (int i = 0; i < count; ++i)
        out[i] = nextRampValue();
}

void Vantor_SahEngine::trigger (float* out, int start, int n) noexcept
{
    const float value = sahRandom.nextFloat();
    heldValue = value;

    // The glide restarts from where the previous one was heading and takes one clock period.
    rampValue = rampTarget;
    rampCounter = 0;

    const double hz = (double) clock.getFrequency();
    const double periodSamples = hz > 0.0 ? std::round (spec.sampleRate / hz) : 0.0;
    // Limited while still a double, as a very slow clock could give a period too long for an int.
    // At 48 kHz and 2 Hz the period is 24000 samples.
    const int period = (int) juce::jlimit (0.0, (double) std::numeric_limits<int>::max(), periodSamples);

    if (value != rampTarget)
    {
        if (period > 0)
        {
            rampTarget = value;
            // A glide from 0.2 to 0.8 over 24000 samples rises by 0.000025 per sample.
            rampStep = (value - rampValue) / (float) period;
            rampCounter = period;
        }
        else
        {
            rampValue = rampTarget = value;
        }
    }

    // The held value and the ramp are already the new ones here, so this writes the new signal
    // from start to the end of the piece.
    fillOld (out + start, n - start);
    firstValuePending = false;
}

void Vantor_SahEngine::renderValues (float* out, int n) noexcept
{
    juce::dsp::AudioBlock<float> scratch (phaseScratch);
    clock.process (scratch, n);

    const float* phase = phaseScratch.getReadPointer (0);
    const float p = clock.getCurPhasePos();
    const float inc = clock.getPhaseIncFactor();

    int start = -1;   // sample at which a new value is drawn, -1 none

    if (firstValuePending)
    {
        start = 0;
    }
    else if (p < lastPhase)
    {
        // The clock wrapped inside the block; p / inc samples have run since, so the wrap fell
        // at sample n - 1 - trunc (p / inc), where the new value starts.
        const double since = inc > 0.0f ? std::trunc ((double) p / (double) inc) : -1.0;
        // With n = 64, p = 0.055 and inc = 0.01, 5 samples have run since the wrap and start is
        // 58. The cap at n - 1 keeps start from going negative.
        start = since < 0.0 ? 0 : n - 1 - (int) juce::jmin ((double) (n - 1), since);
    }

    if (start < 0)
    {
        fillOld (out, n);
    }
    else
    {
        // The old signal runs up to the new value only, so a glide never moves ahead of its clock.
        fillOld (out, start);
        // Must follow the fill above, because trigger replaces the held value and ramp which the
        // old stretch still reads.
        trigger (out, start, n);
    }

    lastPhase = phase[n - 1];
}

// The order sets what each control reaches: level comes before offset, so level 0 still leaves the
// offset standing, while the fade scales both.
void Vantor_SahEngine::shape (float* out, juce::dsp::AudioBlock<float>& block, int n) noexcept
{
    const bool bipolar = data.sah_bipolar;

    if (bipolar)
    {
        juce::FloatVectorOperations::add (out, -0.5f, n);
        juce::FloatVectorOperations::multiply (out, 2.0f, n);
    }

    const float level = unitRange (data.sah_lev);
    if (level != 1.0f)
        juce::FloatVectorOperations::multiply (out, level, n);

    // A setting of 0.5 is neutral and 0.75 adds 0.5. Only a shifted signal needs the clip, since a
    // level of at most 1 cannot push it out of range.
    const float offset = (unitRange (data.sah_offset) - 0.5f) * 2.0f;
    if (offset != 0.0f)
    {
        juce::FloatVectorOperations::add (out, offset, n);
        juce::FloatVectorOperations::clip (out, out, bipolar ? -1.0f : 1.0e-8f, 1.0f, n);
    }

    fade.apply (out, n);

    const float smoothing = unitRange (data.sah_smth);
    if (smoothing > 0.0f)
    {
        const float s2 = smoothing * smoothing;
        // The fifth power gives fine control over short times: 0.5 yields about 0.022 s, 1 yields
        // 0.6 s.
        const float seconds = 0.597f * s2 * s2 * smoothing + 0.003f;
        slide.setSlideUp (seconds);
        slide.setSlideDown (seconds);

        auto channel = block.getSingleChannelBlock (0);
        slide.processBlock (channel, n);
    }
    else
    {
        slide.reset();
    }
}

void Vantor_SahEngine::publish (const float* out, int n, bool bipolar) noexcept
{
    const float last = out[n - 1];
    // The bipolar signal is mapped back to 0..1, so -0.5 is stored as 0.25; the source display
    // below takes its sample unmapped.
    data.displayValue.store (bipolar ? (last + 1.0f) * 0.5f : last, std::memory_order_relaxed);
    globalData.srcDisplayValues[(size_t) displayEntry] = out[0];
}

void Vantor_SahEngine::processBlock (juce::dsp::AudioBlock<float>& block, float, bool, int, bool, int numSamples)
{
    const int n = juce::jmin (numSamples, (int) block.getNumSamples());
    if (numSamples <= 0 || n <= 0 || block.getNumChannels() == 0)
        return;

    float* out = block.getChannelPointer (0);
    const bool display = displayRuleHolds (data.sah_trig, globalData);
    const int capacity = phaseScratch.getNumSamples();

    // Returns ahead of the countdown, so a pending delay stands still while the unit is off.
    if (! data.sah_onoff || capacity == 0)
    {
        block.getSubBlock (0, (size_t) n).clear();
        return;
    }

    if (delayCounter > 0)
    {
        // The delay is counted in whole blocks: with 100 samples left and a block of 256, the
        // signal starts at the top of this block.
        delayCounter = juce::jmax (0, delayCounter - numSamples);

        if (delayCounter > 0)
        {
            block.getSubBlock (0, (size_t) n).clear();
            if (display)
                publish (out, n, data.sah_bipolar);
            return;
        }
    }

    updatePhasorRate();

    // A retriggering unit follows its notes, never the song position.
    if (data.sah_sync > 0 && ! data.sah_retrig && takeNewHostPosition (globalData.hostPpqPosition))
        syncToHost (globalData.hostPpqPosition);

    clock.setOneshotState (data.sah_retrig && data.sah_oneshot);

    for (int done = 0; done < n;)
    {
        const int len = juce::jmin (capacity, n - done);
        renderValues (out + done, len);
        done += len;
    }

    shape (out, block, n);

    for (size_t c = 1; c < block.getNumChannels(); ++c)
        juce::FloatVectorOperations::copy (block.getChannelPointer (c), out, n);

    if (display)
        publish (out, n, data.sah_bipolar);
}

void Vantor_SahEngine::processBlock (juce::dsp::AudioBlock<float>& out, juce::dsp::AudioBlock<float>&,
                                     juce::dsp::AudioBlock<float>&, float a, bool b, int c, bool d, int numSamples)
{
    processBlock (out, a, b, c, d, numSamples);
}
