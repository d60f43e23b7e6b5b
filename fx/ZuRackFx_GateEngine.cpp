/*
 * Lowers a signal while its level is under a threshold: body() builds one gain curve per block and
 * multiplies the channels by it. A single scratch row is rewritten stage by stage, from detector
 * input to RMS level, attenuation in decibels, slewed attenuation and finally linear gain, so the
 * stages cannot change places. The mean square and the slide carry over between blocks, and
 * prepare() has to set them up before the first one.
 */
#include "fx/ZuRackFx_GateEngine.h"
#include <cmath>

ZuRackFx_GateEngine::ZuRackFx_GateEngine (FxGateData& model) : data (model)
{
    // The curves do not depend on the sample rate: built once here, so that preparing again
    // on the audio thread allocates nothing.
    gainCurve.initialise ([] (float x) { return decibelsToGain (x); }, -100.0f, 0.0f, 128);
    // The last table step, from 126/127 to 1, drops from about 0.102 to 1e-8. updateParams() stops
    // the control at 0.999999, where interpolation gives about 1.3e-5, or -98 dB.
    depthCurve.initialise ([] (float x) { return depthGain (x); }, 0.0f, 1.0f, 128);
    initialState();
}

float ZuRackFx_GateEngine::decibelsToGain (float dB) noexcept
{
    // The cut to a true zero makes the lowest entry of gainCurve a complete mute.
    return dB > -100.0f ? std::exp (dB * 0.05f * 2.3025851f) : 0.0f;
}

float ZuRackFx_GateEngine::depthGain (float x) noexcept
{
    if (x == 1.0f)
        return 1e-8f;
    // The factor is ln 20 and the quotient below approximates e^y, so p is close to 20^x and the
    // ratio runs from 1 towards 10. x = 0.5 gives p = 4.47, a ratio of 2.64 and a gain of 0.38.
    const double y = (double) x * 2.995732273553991;
    const double p = ((((y + 20.0) * y + 180.0) * y + 840.0) * y + 1680.0)
                   / ((((y - 20.0) * y + 180.0) * y - 840.0) * y + 1680.0);
    const float ratio = 9.0f * (float) (p - 1.0) / 19.0f + 1.0f;
    return 1.0f / ratio;
}

void ZuRackFx_GateEngine::initialState() noexcept
{
    threshSmoother.setCurrentAndTargetValue (1.0f);
    ratioSmoother.setCurrentAndTargetValue (0.0f);
    attackSmoother.setCurrentAndTargetValue (0.0f);
    releaseSmoother.setCurrentAndTargetValue (0.0f);
    meanSquare = 0.0f;
    slide = {};
    thresholdGain = 1.0f;
    floorDb = 0.0f;
}

void ZuRackFx_GateEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    setSpec (newSpec);
    // initialState() replaces the slide with a fresh object, so slide.prepare() has to come after
    // it.
    initialState();
    rmsCoef = 1.0f - std::exp (-100.0f / (float) spec.sampleRate);
    slide.prepare (spec);

    const int ramp = (int) std::floor (0.001 * spec.sampleRate);
    for (auto* s : { &threshSmoother, &ratioSmoother, &attackSmoother, &releaseSmoother })
        s->reset (ramp);

    displayInterval = juce::jmax (1, (int) (0.07 * newSpec.sampleRate));
    reset();
}

void ZuRackFx_GateEngine::reset()
{
    firstBlock = true;      // marks the reset for the rack; nothing here depends on it
    // With the countdown at zero the next block publishes its gain reduction straight away.
    displayCountdown = 0;
}

void ZuRackFx_GateEngine::updateParams (int numSamples) noexcept
{
    threshSmoother.setTargetValue (juce::jlimit (1e-5f, 0.999999f, getModulated (data.thresh, numSamples)));
    ratioSmoother.setTargetValue (juce::jlimit (0.0f, 0.999999f, getModulated (data.ratio, numSamples)));
    attackSmoother.setTargetValue (juce::jlimit (1e-5f, 0.999999f, getModulated (data.attack, numSamples)));
    releaseSmoother.setTargetValue (juce::jlimit (1e-5f, 0.999999f, getModulated (data.release, numSamples)));
}

void ZuRackFx_GateEngine::body (juce::dsp::AudioBlock<float>& block) noexcept
{
    const int n = (int) block.getNumSamples();
    const auto numChannels = block.getNumChannels();
    if (n == 0 || numChannels == 0 || phBlk.getNumChannels() < 2 || phBlk.getNumSamples() < (size_t) n)
        return;

    updateParams (n);

    float* work = phBlk.getChannelPointer (1);
    // The detector takes the larger value, not the larger magnitude: -0.5 and 0.1 give 0.1.
    if (numChannels == 2)
        juce::FloatVectorOperations::max (work, block.getChannelPointer (0), block.getChannelPointer (1), n);
    else
        juce::FloatVectorOperations::copy (work, block.getChannelPointer (0), n);

    float ms = meanSquare;
    const float c = rmsCoef;
    for (int i = 0; i < n; ++i)
    {
        ms = (1.0f - c) * ms + c * work[i] * work[i];
        work[i] = std::sqrt (ms);
    }
    // A mean square of 1e-16 is a level of -160 dB. Ending the decay there keeps ever smaller
    // numbers from being carried into later blocks.
    meanSquare = ms <= 1e-16f ? 0.0f : ms;

    // The highest RMS value of the block, not its highest sample. It is taken here because the row
    // is overwritten further down.
    const float peak = juce::FloatVectorOperations::findMaximum (work, n);
    data.display.append (peak);

    // The four parameter ramps step once per block, so their 48 steps at 48 kHz last 48 blocks. A
    // control of 0.5 means -30 dB, a level of 0.0316.
    thresholdGain = decibelsToGain (60.0f * threshSmoother.getNextValue() - 60.0f);

    const float a = attackSmoother.getNextValue();
    // 4.852 is ln 128, so the time follows (128^a - 1) / 127: a = 0.5 opens in 82 ms, and the same
    // curve below closes in 245 ms at b = 0.5.
    openingMs = 1.0f + 999.0f * (float) ((std::exp (4.852030263919617 * a) - 1.0) / 127.0);
    slide.setSlideUp (openingMs * 0.001f);
    const float b = releaseSmoother.getNextValue();
    closingMs = 1.0f + 2999.0f * (float) ((std::exp (4.852030263919617 * b) - 1.0) / 127.0);
    slide.setSlideDown (closingMs * 0.001f);

    const float h = depthCurve.processSample (juce::jlimit (0.0f, 1.0f, ratioSmoother.getNextValue()));
    // The bound of -100 dB is the lower end of gainCurve. A depth of 0 gives h = 1 and a floor of
    // 0 dB, so the gate then changes nothing.
    floorDb = h > 0.0f ? juce::jmax (20.0f * std::log10 (h), -100.0f) : -100.0f;

    // Attenuation in dB: the floor while the level lies strictly below the threshold.
    const float tg = thresholdGain, f = floorDb;
    for (int i = 0; i < n; ++i)
        work[i] = work[i] < tg ? f : 0.0f;

    // This view covers the same memory as work, so the slewed values are what the next loop reads.
    auto workBlock = phBlk.getSingleChannelBlock (1).getSubBlock (0, (size_t) n);
    slide.processBlock (workBlock, n);

    // The unchecked lookup makes no range test; the clamp is what keeps its index inside the
    // table.
    for (int i = 0; i < n; ++i)
        work[i] = gainCurve.processSampleUnchecked (juce::jlimit (-100.0f, 0.0f, work[i]));

    if (numChannels <= 2)
        for (size_t ch = 0; ch < numChannels; ++ch)
            juce::FloatVectorOperations::multiply (block.getChannelPointer (ch), work, n);

    displayCountdown -= n;
    if (displayCountdown <= 0)
    {
        // Adding the interval keeps the remainder: with 512-sample blocks and an interval of 3360,
        // a countdown of 288 falls to -224 and restarts at 3136.
        displayCountdown += displayInterval;
        // The row holds linear gains by now. The largest one stands for the least reduction in the
        // block, so 0.25 is shown as 0.75.
        const float largestGain = juce::FloatVectorOperations::findMaximum (work, n);
        data.display.setGainReduction (peak > 1e-4f ? 1.0f - largestGain : 0.0f);
    }
}

void ZuRackFx_GateEngine::process (const Context& context)
{
    juce::ScopedNoDenormals noDenormals;
    auto block = context.getOutputBlock();
    runUnitBlock (data, block, false, [this] (juce::dsp::AudioBlock<float>& b) { body (b); });
}
