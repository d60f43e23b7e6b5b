/*
 * Sweeps a pair of feedback delay lines with an LFO and mixes the result with the dry signal.
 * process first lets updateParams set the ramp targets and LFO rate, then processComb fills a
 * scratch block with shaped, depth-scaled LFO values and runs the lines sample by sample. The
 * lines, filters, tap states and the pending feedback samples fbL and fbR persist between blocks,
 * and reset clears them together. prepare must run before audio, since it sizes the lines and sets
 * the delay scales.
 */
#include "fx/ZuRackFx_CombEngine.h"
#include "fx/FxRampGain.h"

ZuRackFx_CombEngine::ZuRackFx_CombEngine (FxCombData& model) : data (model)
{
    lfoShape.initialise ([] (float x)
                         {
                             // b is a triangle, 0 at both ends and 1 at x = 0.5, and the result is
                             // b^2.5: x = 0.25 gives b = 0.5 and 0.177. It is never negative, so
                             // the LFO can only lengthen the delay.
                             const float b = 1.0f - 2.0f * std::abs (x - 0.5f);
                             return b * b * std::sqrt (b);
                         },
                         0.0f, 1.0f, 128);
    restoreInitialState();
}

void ZuRackFx_CombEngine::restoreInitialState() noexcept
{
    rateRamp.setCurrentAndTargetValue (0.5f);
    depthRamp.setCurrentAndTargetValue (0.5f);
    delayRamp.setCurrentAndTargetValue (0.5f);
    feedbackRamp.setCurrentAndTargetValue (0.0f);
    stereoRamp.setCurrentAndTargetValue (0.0f);
    dryRamp.setCurrentAndTargetValue (0.5f);
    wetRamp.setCurrentAndTargetValue (0.5f);
    fbL = fbR = 0.0f;
    processedSinceReset = false;
}

float ZuRackFx_CombEngine::rateToHz (float x) noexcept
{
    // The constants are ln 32 and 1/31, so e runs from 0 to 1. For x = 0.5, e = 4.657 / 31 = 0.150
    // and the rate is about 3.05 Hz.
    const auto e = (float) ((std::exp ((double) x * 3.4657359027997265) - 1.0) * 0.03225806451612903);
    return std::abs (0.05f + 19.95f * e);
}

float ZuRackFx_CombEngine::feedbackGain (float v) noexcept
{
    // Two square roots make a fourth root: v = 0.0625 gives 0.3 + 0.7 * 0.5 = 0.65. Zero counts as
    // positive, so the gain jumps from -0.3 to +0.3 as v crosses it.
    const float magnitude = 0.3f + 0.7f * std::sqrt (std::sqrt (std::abs (v)));
    return juce::jlimit (-1.0f, 1.0f, v >= 0.0f ? magnitude : -magnitude);
}

void ZuRackFx_CombEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    setSpec (newSpec);
    restoreInitialState();

    sampleRate = (float) newSpec.sampleRate;
    lfoScale = 0.05f * sampleRate;
    delayScale = 0.03f * sampleRate;

    // The farthest read is 0.99 lfoScale + 0.5 delayScale, well inside this ring.
    const int ringLength = (int) (delayScale + lfoScale) + 100;
    lineL.setLength (ringLength);
    lineR.setLength (ringLength);

    // A fresh phasor drops settings from an earlier prepare; its frequency is set again in the
    // first updateParams.
    lfoPhasor = ZuSsePhasor<float>();
    lfoPhasor.prepare (newSpec);

    hpSection.setCutoff (180.0f, sampleRate, true);
    lpSection.setCutoff (10000.0f, sampleRate, true);

    const int steps = (int) std::floor (rampSeconds * newSpec.sampleRate);
    for (auto* r : { &rateRamp, &delayRamp, &feedbackRamp, &stereoRamp, &dryRamp, &wetRamp })
        r->reset (steps);
    depthRamp.reset ((int) std::floor (0.05 * newSpec.sampleRate));
    rateRamp.setCurrentAndTargetValue (0.0f);

    reset();
}

void ZuRackFx_CombEngine::reset()
{
    hpSection.reset();
    lpSection.reset();
    lineL.clear();
    lineR.clear();
    tapState[0] = tapState[1] = 0.0f;
    // A pending feedback sample would carry the old sound into the cleared lines.
    fbL = fbR = 0.0f;
    // Makes the next updateParams set the LFO frequency even when the rate ramp has settled.
    firstBlock = true;
    lfoPhasor.reset();
}

void ZuRackFx_CombEngine::process (const Context& context)
{
    juce::ScopedNoDenormals noDenormals;
    auto block = context.getOutputBlock();
    const int n = (int) block.getNumSamples();
    if (n == 0)
        return;

    runUnitBlock (data, block, true, [this, n] (juce::dsp::AudioBlock<float>& b)
    {
        auto mod = viewOf (modSignalBlk, (size_t) n);
        bool wetNotUnity = false;
        updateParams (mod, wetNotUnity, n);

        processComb (b, (int) b.getNumChannels(), n);
        b.multiplyBy (1.05f);

        auto dry = dryViewFor (b);
        FxRampGain::mix (b, dry, wetRamp, dryRamp, n);
    });
}

void ZuRackFx_CombEngine::updateParams (juce::dsp::AudioBlock<float>&, bool& wetNotUnity, int n) noexcept
{
    const float r = juce::jlimit (1e-5f, 0.999999f, getModulated (data.rate, n));
    rateRamp.setTargetValue (r);
    // Must be read before getNextValue: the last step ends the ramp, and a later check would miss
    // the final rate.
    const bool rateMoves = rateRamp.isSmoothing();
    const float x = rateRamp.getNextValue();
    if (rateMoves || firstBlock)
        lfoPhasor.setFrequency (rateToHz (x));

    depthRamp.setTargetValue (juce::jlimit (1e-7f, 0.99f, getModulated (data.depth, n)));
    // The mapping gives 0.01 .. 0.5 of delayScale, so the read point stays behind the write point.
    // A value of 0.5 gives 0.255 * 1323 = 337 samples at 44.1 kHz, or 7.65 ms.
    delayRamp.setTargetValue (juce::jlimit (1e-7f, 0.999999f, getModulated (data.delay, n)) * 0.49f + 0.01f);
    stereoRamp.setTargetValue (juce::jlimit (1e-5f, 0.99999f, getModulated (data.stereo, n)));
    feedbackRamp.setTargetValue (feedbackGain (getModulated (data.feedback, n)));

    const float m = juce::jlimit (1e-8f, 1.0f, getModulated (data.mix, n));
    wetRamp.setTargetValue (0.707f * std::sqrt (m));
    // The dry gain falls from 1 to no lower than 0.707, while wet rises from near 0 to 0.707; a
    // mix of 0.25 gives 0.96 dry and 0.35 wet.
    dryRamp.setTargetValue (0.707f + 0.293f * std::sqrt (1.0f - m));
    wetNotUnity = wetRamp.getTargetValue() != 1.0f;

    firstBlock = false;
}

void ZuRackFx_CombEngine::processComb (juce::dsp::AudioBlock<float>& block, int numChannels, int n) noexcept
{
    lfoPhasor.setWidth2 (0.5f * stereoRamp.getNextValue());

    auto lfo = viewOf (phBlk, (size_t) n);
    if (lfo.getNumChannels() < 2 || numChannels < 1)
        return;
    lfoPhasor.processStereo (lfo, n);

    float* lfoL = lfo.getChannelPointer (0);
    float* lfoR = lfo.getChannelPointer (1);
    for (int j = 0; j < n; ++j)
    {
        lfoL[j] = lfoShape.processSample (lfoL[j]);
        lfoR[j] = lfoShape.processSample (lfoR[j]);
    }
    FxRampGain::apply (lfo, depthRamp, n);

    float* outL = block.getChannelPointer (0);
    float* outR = numChannels > 1 ? block.getChannelPointer (1) : nullptr;

    const auto tap = [this] (FxRingLine& line, float delaySamples, float& state)
    {
        const float whole = std::floor (delaySamples);
        return line.readAllpass ((int) whole, 1.0f - (delaySamples - whole), state);
    };

    const auto feedbackOf = [this] (float y, float gain, int c)
    {
        // The gain sits inside the tanh, so what enters the filters stays within -1..1 however
        // loud the line gets, which keeps the loop from running away.
        const float t = std::tanh (gain * y);
        return lpSection.lowpass (hpSection.highpass (t, c), c);
    };

    for (int j = 0; j < n; ++j)
    {
        const float m = delayRamp.getNextValue() * delayScale;
        const float u = feedbackRamp.getNextValue();

        const float inL = outL[j];
        const float inR = outR != nullptr ? outR[j] : inL;
        // fbL and fbR come from the previous sample's output, or from the last sample of the
        // previous block. A mono input still runs both lines, but only the left one is heard.
        lineL.push (inL + fbL);
        lineR.push (inR + fbR);

        const float yL = tap (lineL, lfoL[j] * lfoScale + m, tapState[0]);
        const float yR = tap (lineR, lfoR[j] * lfoScale + m, tapState[1]);

        outL[j] = yL;
        if (outR != nullptr)
            outR[j] = yR;

        fbL = feedbackOf (yL, u, 0);
        fbR = feedbackOf (yR, u, 1);
    }

    hpSection.flush (1e-15f);
    lpSection.flush (1e-15f);
}
