/*
 * Stretches the delay times that the base class keeps in smthBlk by a slow wave. updateExtraParams
 * turns the rate and depth settings into a phasor frequency and a ramp target; modulateDelayRows
 * then writes the wave into phBlk, scales it by the depth and adds it to the rows in place. Both
 * waves take their speed from the phasor's frequency, even the random one, which does not run the
 * phasor.
 */
#include "fx/ZuRackFx_ModDelayEngine.h"
#include <cmath>

namespace
{
constexpr float rateStart = 0.5f, depthStart = 0.5f, randomStart = 0.0f;
constexpr float phasorStartHz = 0.1f;
}

ZuRackFx_ModDelayEngine::ZuRackFx_ModDelayEngine (FxModDelayData& model)
    : ZuRackFx_DelayEngine (model, 1.6, 1.05f), modData (model)
{
    // Built here rather than in prepare: the table does not depend on the rate.
    lfoShape.initialise ([] (float x) { return 1.0f - std::abs (std::cos (3.1415927f * x)); }, 0.0f, 1.0f, 128);
    rateRamp.setCurrentAndTargetValue (rateStart);
    depthRamp.setCurrentAndTargetValue (depthStart);
    randomRamp.setCurrentAndTargetValue (randomStart);
}

void ZuRackFx_ModDelayEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    ZuRackFx_DelayEngine::prepare (newSpec);

    const double rate = newSpec.sampleRate;
    // This ramp advances once per block, so its 4 steps at 48 kHz spread a rate change over four
    // blocks.
    rateRamp.reset ((int) std::floor (0.0001 * rate));
    rateRamp.setCurrentAndTargetValue (rateStart);
    depthRamp.reset ((int) std::floor (0.05 * rate));
    depthRamp.setCurrentAndTargetValue (depthStart);
    randomRamp.reset ((int) std::floor (0.0010000000474974513 * rate));
    randomRamp.setCurrentAndTargetValue (randomStart);
    randomPeriod = 0;
    // Counting from zero keeps the random wave at its start value of 0, so without any stretch,
    // until a first period has passed.
    randomCounter = 0;

    lfoPhasor.setFrequency (phasorStartHz);
    lfoPhasor.prepare (newSpec);
    lfoPhasor.setWidth2 (0.375f);
}

void ZuRackFx_ModDelayEngine::updateExtraParams (int n)
{
    const float r = clampUnipolar (getModulated (modData.modRate, n));
    if (r != rateRamp.getTargetValue())
        rateRamp.setTargetValue (r);
    // The first block must set the frequency even when the rate equals the resting 0.5 and no ramp
    // runs, or the phasor would stay at 0.1 Hz. v = 0.5 gives 0.5 Hz.
    if (rateRamp.isSmoothing() || firstBlock)
    {
        const float v = rateRamp.getNextValue();
        lfoPhasor.setFrequency ((float) std::exp (4.6051701710869306 * v - 2.9957322586528301));   // 0.05 * 100^v Hz
    }

    const float x = getModulated (modData.modDepth, n);
    // The inner limit keeps a negative value from giving NaN under the fractional power. A setting
    // of 0.5 gives a depth of about 0.134.
    const float d = juce::jmin (juce::jmax (std::pow (juce::jmax (x, 0.0f), 2.9f), 0.00001f), 0.999999f);
    if (d != depthRamp.getTargetValue())
        depthRamp.setTargetValue (d);
}

void ZuRackFx_ModDelayEngine::modulateDelayRows (int n)
{
    using FVO = juce::FloatVectorOperations;
    // Stops before the int limit instead of wrapping. It also counts under the bump wave, so a
    // switch to the random wave can draw at once.
    randomCounter = randomCounter < std::numeric_limits<int>::max() - n ? randomCounter + n : randomCounter;

    auto lfo = viewOf (phBlk, (size_t) n);
    float* w[2] { lfo.getChannelPointer (0), lfo.getChannelPointer (1) };

    if (modData.modWave == 0)
    {
        // The table lookup below does no range check, so the phases must lie in 0 to 1. Phase 0.25
        // gives about 0.29, phase 0.5 the peak of 1.
        lfoPhasor.processStereo (lfo, n);
        for (auto* ch : w)
            for (int i = 0; i < n; ++i)
                ch[i] = lfoShape.processSampleUnchecked (ch[i]);
    }
    else
    {
        const float f = juce::jmax (lfoPhasor.getFrequency(), 0.01f);
        randomPeriod = juce::jmax (1, juce::roundToInt (spec.sampleRate / f));
        if (randomCounter >= randomPeriod)
        {
            // A new segment: from the previous value to a new squared random value over one period.
            randomCounter = 0;
            randomRamp.setCurrentAndTargetValue (randomRamp.getTargetValue());
            const float u = random.nextFloat();
            randomRamp.reset (randomPeriod);
            randomRamp.setTargetValue (u * u);
        }

        FVO::fill (w[0], 2.0f, n);
        if (randomRamp.isSmoothing())
            for (int i = 0; i < n; ++i)
                w[0][i] *= randomRamp.getNextValue();
        else
            FVO::multiply (w[0], randomRamp.getTargetValue(), n);
        FVO::copy (w[1], w[0], n);
    }

    if (depthRamp.isSmoothing())
    {
        for (int i = 0; i < n; ++i)
        {
            // One step per sample serves both channels; stepping inside a loop per channel would
            // run the ramp twice as fast.
            const float d = depthRamp.getNextValue();
            w[0][i] *= d;
            w[1][i] *= d;
        }
    }
    else
    {
        FVO::multiply (w[0], depthRamp.getTargetValue(), n);
        FVO::multiply (w[1], depthRamp.getTargetValue(), n);
    }

    // t = s (1 + 0.07 d w)
    for (int c = 0; c < 2; ++c)
    {
        float* row = smthBlk.getChannelPointer ((size_t) c);
        FVO::multiply (w[c], 0.07f, n);
        // The row must still hold the unstretched time here. With d = w = 1, a time of 1000 gains
        // 70 and becomes 1070.
        FVO::multiply (w[c], row, n);
        FVO::add (row, w[c], n);
    }
}

float ZuRackFx_ModDelayEngine::getTapLimit() const noexcept
{
    return modData.pingPong ? std::numeric_limits<float>::max() : 1.5f;
}
