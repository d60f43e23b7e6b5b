/*
 * Shifts the spectrum of a mono or stereo block by a number of hertz, up to about 1 kHz either
 * way. For each block process() has updateParams() set the ramp targets; processFS() then turns
 * the running phase into a cosine and a sine row, multiplies the two Hilbert paths by them and
 * leaves the wet signal in the block, after which the output gain and the dry mix follow. Phase,
 * ramps and Hilbert state carry over from block to block. prepare() has to run first, since it
 * sizes the path buffers and sets the rates.
 */
#include "fx/ZuRackFx_FreqShifterEngine.h"
#include <cmath>

ZuRackFx_FreqShifterEngine::ZuRackFx_FreqShifterEngine (FxFshiftData& model) : data (model)
{
    constexpr float twoPi = 6.2831853f;
    // The tables span two cycles while the phase stays within 0..1, so a phase of exactly 1 is
    // still well inside them.
    cosTable.initialise ([] (float p) { return std::cos (twoPi * p); }, 0.0f, 2.0f, 1024);
    // A cosine a quarter cycle late is a sine: p = 0.25 gives cos (0) = 1, and p = 0 gives cos (2
    // pi * 0.75) = 0.
    sinTable.initialise ([] (float p) { return std::cos (twoPi * (p < 0.25f ? p + 0.75f : p - 0.25f)); }, 0.0f, 2.0f, 1024);
    restoreInitialState();
}

float ZuRackFx_FreqShifterEngine::shiftToHz (float x) noexcept
{
    // x = 0.5 gives 64^0.5 = 8, hence 1000.8 * 7 / 63 = 111.2 Hz: half of the control's travel
    // covers a ninth of the shift.
    const float hz = 1000.8f * (std::exp (4.1588830833596715f * std::abs (x)) - 1.0f) * 0.015873015873015872f;
    return x < 0.0f ? -hz : hz;
}

void ZuRackFx_FreqShifterEngine::restoreInitialState() noexcept
{
    firstBlock = true;
    processedSinceReset = false;
    shiftRamp.setCurrentAndTargetValue (0.0f);
    mirrorRamp.setCurrentAndTargetValue (0.0f);
    gainRamp.setCurrentAndTargetValue (1.0f);
    dryRamp.setCurrentAndTargetValue (0.0f);
    wetRamp.setCurrentAndTargetValue (0.0f);
    magnitudeRamp.setCurrentAndTargetValue (0.0f);
    phase = 0.0f;
    // These must agree with each other: a control value of 0 means 0 Hz, so processFS() can skip
    // the conversion until the control moves.
    shiftHz = lastShift = increment = 0.0f;
    negative = false;
    hilbert.reset();
}

void ZuRackFx_FreqShifterEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    setSpec (newSpec);
    restoreInitialState();

    oscRate = (float) spec.sampleRate;
    oscInvRate = 1.0f / oscRate;
    // Counted in samples, because processFS() steps this ramp once per sample. The constant lies
    // just below 0.01, so 48 kHz gives 479 steps, not 480.
    magnitudeRamp.reset ((int) std::floor (0.009999999776 * spec.sampleRate));

    const auto maxBlock = (size_t) juce::jmax<juce::uint32> (1, spec.maximumBlockSize);
    // Memory is allocated only when the block size changes. The path blocks are views into the
    // storage, so they have to be rebuilt whenever it is freed.
    if (pathA.getNumSamples() != maxBlock)
    {
        pathStorageA.free();
        pathStorageB.free();
        pathA = juce::dsp::AudioBlock<float> (pathStorageA, 2, maxBlock, 16);
        pathB = juce::dsp::AudioBlock<float> (pathStorageB, 2, maxBlock, 16);
    }
    pathA.clear();
    pathB.clear();

    // 48 steps at 48 kHz. The shift ramp takes one step per block and so needs 48 blocks, while
    // the mirror, gain, dry and wet ramps step once per sample.
    const int steps = (int) std::floor (rampTime * spec.sampleRate);
    for (auto* r : { &shiftRamp, &mirrorRamp, &gainRamp, &dryRamp, &wetRamp })
        r->reset (steps);
}

void ZuRackFx_FreqShifterEngine::reset()
{
    hilbert.reset();
}

void ZuRackFx_FreqShifterEngine::updateParams (juce::dsp::AudioBlock<float>&, bool& needDry, int n) noexcept
{
    shiftRamp.setTargetValue (juce::jlimit (-0.999999f, 0.999999f, modulated (data.shift, n)));
    mirrorRamp.setTargetValue (juce::jlimit (0.00001f, 0.999999f, modulated (data.mirrorLevel, n)));
    const float g = juce::jlimit (-0.999999f, 0.999999f, modulated (data.gain, n));
    // 2.3025851 is ln 10, so the factor is 10^(0.6 g), which is 12 g in decibels: g = 0.5 gives 6
    // dB, a factor of about 2.
    gainRamp.setTargetValue (std::exp (g * 0.6f * 2.3025851f));
    // The upper limit is exactly 1, so a fully wet setting meets the exact comparison below and
    // the dry mix is skipped.
    const float w = juce::jlimit (0.000001f, 1.0f, modulated (data.dryWet, n));
    wetRamp.setTargetValue (w);
    dryRamp.setTargetValue (1.0f - w);
    needDry = wetRamp.getTargetValue() != 1.0f;
}

void ZuRackFx_FreqShifterEngine::processFS (juce::dsp::AudioBlock<float>& block, int numChannels, int n) noexcept
{
    // The shift control steps once per block; each step glides the oscillator over 10 ms.
    const float x = shiftRamp.isSmoothing() ? shiftRamp.getNextValue() : shiftRamp.getTargetValue();
    if (x != lastShift)
    {
        lastShift = x;
        shiftHz = shiftToHz (x);
        negative = shiftHz < 0.0f;
        // A change of sign alone, such as from 0.3 to -0.3, leaves the magnitude ramp as it is;
        // only the direction flips, and at once.
        if (std::abs (shiftHz) != magnitudeRamp.getTargetValue())
            magnitudeRamp.setTargetValue (std::abs (shiftHz));
        increment = shiftHz * oscInvRate;
    }

    float* cosRow = phBlk.getChannelPointer (0);
    float* sinRow = phBlk.getChannelPointer (1);
    for (int i = 0; i < n; ++i)
    {
        // Stored before the phase advances, so the block starts where the last one stopped. The
        // row holds plain phases until the next loop converts them.
        cosRow[i] = phase;
        if (magnitudeRamp.isSmoothing())
            phase += (negative ? -1.0f : 1.0f) * magnitudeRamp.getNextValue() * oscInvRate;
        else
            phase += increment;
        while (phase > 1.0f)  phase -= 1.0f;
        while (phase < 0.0f)  phase += 1.0f;
    }
    for (int i = 0; i < n; ++i)
    {
        // The sine has to come first: cosRow still holds the phase here, and the next line
        // overwrites it.
        sinRow[i] = sinTable.processSample (cosRow[i]);
        cosRow[i] = cosTable.processSample (cosRow[i]);
    }

    hilbert.processBlock (block, pathA, pathB, n);

    const float mirrorTarget = mirrorRamp.getTargetValue();
    // Read once before the ramp moves. It decides for all channels whether the mirror is added in
    // one vector step or waits in tempBlk for the loop after this one.
    const bool mirrorMoving = mirrorRamp.isSmoothing();
    for (int c = 0; c < numChannels; ++c)
    {
        float* a = pathA.getChannelPointer ((size_t) c);
        float* b = pathB.getChannelPointer ((size_t) c);
        float* out = block.getChannelPointer ((size_t) c);
        float* mirror = tempBlk.getChannelPointer ((size_t) c);
        juce::FloatVectorOperations::multiply (a, cosRow, n);
        juce::FloatVectorOperations::multiply (b, sinRow, n);
        for (int i = 0; i < n; ++i)
        {
            // With a = cos u cos v and b = sin u sin v, the sum is cos (u - v) and the difference
            // cos (u + v), so each holds one sideband.
            out[i] = 0.7f * (a[i] + b[i]);
            mirror[i] = 0.7f * (a[i] - b[i]);
        }
        if (! mirrorMoving)
            juce::FloatVectorOperations::addWithMultiply (out, mirror, mirrorTarget, n);
    }

    // Samples form the outer loop so that both channels get the same ramp value. Stepping the ramp
    // once per channel would make it run twice as fast in stereo.
    if (mirrorMoving)
        for (int i = 0; i < n; ++i)
        {
            const float m = mirrorRamp.getNextValue();
            for (int c = 0; c < numChannels; ++c)
                block.getChannelPointer ((size_t) c)[i] += m * tempBlk.getChannelPointer ((size_t) c)[i];
        }
}

void ZuRackFx_FreqShifterEngine::process (const Context& context)
{
    juce::ScopedNoDenormals noDenormals;
    auto block = context.getOutputBlock();
    const int n = (int) block.getNumSamples();
    const int numChannels = (int) juce::jmin<size_t> (2, block.getNumChannels());

    // The block is left as it is if a buffer is too small. phBlk needs two rows for cosine and
    // sine, tempBlk two for the mirror signals.
    if (numChannels == 0 || n > (int) pathA.getNumSamples()
        || phBlk.getNumChannels() < 2 || (int) phBlk.getNumSamples() < n
        || tempBlk.getNumChannels() < 2 || (int) tempBlk.getNumSamples() < n
        || (int) dryBlk.getNumSamples() < n)
        return;

    runUnitBlock (data, block, true, [&] (juce::dsp::AudioBlock<float>& io)
    {
        auto src = viewOf (modSignalBlk, (size_t) n);
        bool needDry = false;
        updateParams (src, needDry, n);

        auto stereo = io.getSubsetChannelBlock (0, (size_t) numChannels);
        // The factor of 4 after processFS() undoes this one.
        stereo.multiplyBy (0.25f);
        processFS (stereo, numChannels, n);
        stereo.multiplyBy (4.0f);

        // The gain comes before the mix, so it acts on the wet signal and not on the dry one.
        if (gainRamp.isSmoothing())
        {
            for (int i = 0; i < n; ++i)
            {
                const float g = gainRamp.getNextValue();
                for (int c = 0; c < numChannels; ++c)
                    stereo.getChannelPointer ((size_t) c)[i] *= g;
            }
        }
        else
        {
            stereo.multiplyBy (gainRamp.getTargetValue());
        }

        if (needDry)
        {
            auto dry = viewOf (dryBlk, (size_t) n);
            for (int i = 0; i < n; ++i)
            {
                const float dg = dryRamp.getNextValue();
                const float wg = wetRamp.getNextValue();
                for (int c = 0; c < numChannels; ++c)
                    stereo.setSample (c, i, stereo.getSample (c, i) * wg + dry.getSample (c, i) * dg);
            }
        }
    });
}
