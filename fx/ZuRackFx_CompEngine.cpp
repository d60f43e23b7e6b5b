/*
 * Compresses audio by following its level and multiplying the channels by one shared, smoothed
 * gain. In a block, body updates the parameters, saves a dry copy if needed and measures the
 * level; processLoop then derives and applies the gain, and makeup, output gain and the dry/wet
 * mix follow. The detector reads the input before any gain, so the output never feeds back into
 * it. Envelope, gain and smoothers persist between blocks, and the time coefficients depend on the
 * sample rate, so prepare recomputes them.
 */
#include "fx/ZuRackFx_CompEngine.h"
#include "fx/FxRampGain.h"
#include <cmath>

ZuRackFx_CompEngine::ZuRackFx_CompEngine (FxCompData& model) : data (model)
{
    initialState();
    initialize();
}

float ZuRackFx_CompEngine::pade (float x) noexcept
{
    // Rational approximation of exp (x), exact at 0 and close for small |x|: x = -1 gives 1001 /
    // 2721 = 0.36788. For large |x| it drifts back towards 1, so it can't replace exp in general.
    return ((((x + 20.0f) * x + 180.0f) * x + 840.0f) * x + 1680.0f)
         / ((((x - 20.0f) * x + 180.0f) * x - 840.0f) * x + 1680.0f);
}

float ZuRackFx_CompEngine::decibelsToGain (float dB) noexcept
{
    // 0.05 * ln 10 turns decibels into an amplitude exponent: -20 dB gives 0.1. The threshold
    // spans about -60 .. +6 dB, so its gain never becomes 0, which the makeup division relies on.
    return dB > -100.0f ? std::exp (dB * 0.05f * 2.3025851f) : 0.0f;
}

float ZuRackFx_CompEngine::timeCurve (float u) const noexcept
{
    return curves->table[Tables::fastExp20].processSample (u);
}

void ZuRackFx_CompEngine::initialState() noexcept
{
    threshSmoother.setCurrentAndTargetValue (1.0f);
    ratioSmoother.setCurrentAndTargetValue (0.0f);
    attackSmoother.setCurrentAndTargetValue (0.0f);
    releaseSmoother.setCurrentAndTargetValue (0.0f);
    outputSmoother.setCurrentAndTargetValue (1.0f);
    makeupSmoother.setCurrentAndTargetValue (1.0f);
    drySmoother.setCurrentAndTargetValue (0.0f);
    wetSmoother.setCurrentAndTargetValue (1.0f);
    gainState = 1.0f;
    largestGain = 1.0f;
}

// Needs initialState to have run, as it reads the smoothers. A threshold gain of 1 makes
// curveFactor 1 for any ratio, so no power is needed.
void ZuRackFx_CompEngine::initialize() noexcept
{
    thresholdGain = 1.0f;
    const float r = ratioSmoother.getNextValue();
    ratioValue = 1.0f + 9.0f * timeCurve (r);
    invRatio = 1.0f / juce::jmax (ratioValue, 1.0f);
    exponent = invRatio - 1.0f;
    curveFactor = 1.0f;
    calcAtkCoef (attackSmoother.getNextValue());
    calcRelCoef (releaseSmoother.getNextValue());
    envelope = 0.0f;
}

void ZuRackFx_CompEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    setSpec (newSpec);
    initialState();

    const int shortRamp = (int) std::floor (0.001 * spec.sampleRate);
    const int longRamp = (int) std::floor (0.01 * spec.sampleRate);
    for (auto* s : { &threshSmoother, &ratioSmoother, &attackSmoother, &releaseSmoother, &drySmoother, &wetSmoother })
        s->reset (shortRamp);
    outputSmoother.reset (longRamp);
    makeupSmoother.reset (longRamp);

    displayInterval = juce::jmax (1, (int) (0.07 * newSpec.sampleRate));
    initialize();
    reset();
}

void ZuRackFx_CompEngine::reset()
{
    // gainState is left as it is, so the gain glides on from its last value instead of jumping. A
    // countdown of 0 makes the next non-empty block report its gain reduction.
    firstBlock = true;      // marks the reset for the rack; nothing here depends on it
    envelope = 0.0f;
    displayCountdown = 0;
}

void ZuRackFx_CompEngine::calcAtkCoef (float u) noexcept
{
    const float ms = 1.0f + 499.0f * timeCurve (u);
    // Time in samples: 10 ms at 48 kHz is 480. The floor of 1 keeps the division below defined.
    const float n = juce::jmax (ms * ((float) spec.sampleRate * 0.001f), 1.0f);
    attackCoef = pade (K / n);
}

void ZuRackFx_CompEngine::calcRelCoef (float u) noexcept
{
    const float ms = 8.5f + 1191.5f * timeCurve (u);
    // m is milliseconds times rate, so the factor of about 1000 below converts to samples: 8.5 ms
    // at 48 kHz gives K / 408, and K / 102 for the fast coefficient.
    const float m = juce::jmax (ms * (float) spec.sampleRate, 1.0f);
    releaseCoef = pade (K * 999.99994f / m);
    fastReleaseCoef = pade (K * 3999.9998f / m);
}

void ZuRackFx_CompEngine::calcRatioCoef (float u) noexcept
{
    ratioValue = 1.0f + 9.0f * timeCurve (u);
    invRatio = 1.0f / juce::jmax (ratioValue, 1.0f);
    exponent = invRatio - 1.0f;
    // Folds the threshold into one factor, so the loop needs a single pow. With Tg = 0.1 and R = 4
    // it is 0.1^0.75 = 0.178; a level of 1 then gets gain 0.178, so 20 dB above the threshold
    // becomes 5 dB.
    curveFactor = std::pow (thresholdGain, 1.0f - invRatio);
}

void ZuRackFx_CompEngine::updateParams (bool& useDry, int numSamples) noexcept
{
    // Each block-stepped smoother moves one step per block while its target changes or its
    // ramp runs; the coefficients follow only then.
    const auto step = [] (Smoother& s, float target, float& out) noexcept
    {
        // Compared before the new target is stored; afterwards the two would always match.
        const bool changed = target != s.getTargetValue();
        s.setTargetValue (target);
        if (! (changed || s.isSmoothing()))
            return false;
        out = s.getNextValue();
        return true;
    };

    float v = 0.0f;
    const bool threshMoved = step (threshSmoother, juce::jlimit (1e-5f, 0.999999f, getModulated (data.thresh, numSamples)), v);
    // The 0.7 power bends the scale: v = 0.5 gives 66 * 0.616 - 60 = -19.4 dB, and the top is +6
    // dB.
    if (threshMoved)
        thresholdGain = decibelsToGain (66.0f * std::pow (v, 0.7f) - 60.0f);

    const bool ratioMoved = step (ratioSmoother, juce::jlimit (0.0f, 0.999999f, getModulated (data.ratio, numSamples)), v);
    // curveFactor depends on both values, so either change triggers it, after thresholdGain is
    // current. The smoother is read directly because v still holds the threshold when the ratio
    // did not move.
    if (ratioMoved || threshMoved)
        calcRatioCoef (ratioSmoother.getCurrentValue());

    if (step (attackSmoother, juce::jlimit (1e-5f, 0.999999f, getModulated (data.attack, numSamples)), v))
        calcAtkCoef (v);
    if (step (releaseSmoother, juce::jlimit (1e-5f, 0.999999f, getModulated (data.release, numSamples)), v))
        calcRelCoef (v);

    const float g = juce::jlimit (1e-5f, 0.999999f, getModulated (data.gain, numSamples));
    outputSmoother.setTargetValue (decibelsToGain (24.0f * g - 12.0f));

    const float w = juce::jlimit (1e-6f, 1.0f, getModulated (data.dryWet, numSamples));
    wetSmoother.setTargetValue (w);
    drySmoother.setTargetValue (1.0f - w);
    useDry = wetSmoother.getTargetValue() != 1.0f;

    float makeupGain = 1.0f;
    if (data.makeup)
    {
        // With Tg = 0.1 and R = 4, d = 7.5 and the makeup is 3.75. At d = 2 the halved value is
        // exactly 1, so the switch to unity has no step; the cap limits makeup to 100.
        const float d = (1.0f - 1.0f / ratioValue) / thresholdGain;
        makeupGain = d >= 2.0f ? juce::jmin (100.0f, d * 0.5f) : 1.0f;
    }
    makeupSmoother.setTargetValue (makeupGain);
}

void ZuRackFx_CompEngine::processLoop (juce::dsp::AudioBlock<float>& audio, const float* level, float* gain,
                                       int numSamples) noexcept
{
    float e = envelope, g = gainState;
    const float tg = thresholdGain, c = curveFactor, p = exponent;
    const float a = attackCoef, r = releaseCoef, rf = fastReleaseCoef;

    for (int n = 0; n < numSamples; ++n)
    {
        // A rising level is taken at once, a falling one decays at a quarter of the release time.
        float x = level[n];
        if (e > x)
            x += (e - x) * rf;
        e = x;

        // Static curve: the output level becomes Tg (e / Tg)^(1/R) above the threshold.
        const float target = e > tg ? c * std::pow (e, p) : 1.0f;
        // The coefficients are the share of the distance kept per sample. A falling gain uses the
        // attack, a rising one the release.
        g = g > target ? target + (g - target) * a : target + (g - target) * r;
        gain[n] = g;
    }

    gainState = g;
    envelope = std::abs (e) <= 1e-8f ? 0.0f : e;
    // The largest gain marks the block's smallest reduction, which body passes to the display as 1
    // - largestGain.
    largestGain = numSamples > 0 ? std::abs (juce::FloatVectorOperations::findMaximum (gain, numSamples)) : 1.0f;

    for (size_t ch = 0; ch < audio.getNumChannels(); ++ch)
        juce::FloatVectorOperations::multiply (audio.getChannelPointer (ch), gain, numSamples);
}

void ZuRackFx_CompEngine::body (juce::dsp::AudioBlock<float>& block) noexcept
{
    const int n = (int) block.getNumSamples();
    const auto numChannels = block.getNumChannels();
    if (n == 0 || numChannels == 0 || phBlk.getNumChannels() < 2 || phBlk.getNumSamples() < (size_t) n)
        return;

    bool useDry = false;
    updateParams (useDry, n);

    auto dryView = viewOf (dryBlk, (size_t) n);
    useDry = useDry && dryView.getNumChannels() >= numChannels;
    if (useDry)
        dryView = dryView.getSubsetChannelBlock (0, numChannels);
    if (useDry)
        dryView.copyFrom (block);

    // Detector: the larger signed sample of the pair, then its magnitude.
    float* level = phBlk.getChannelPointer (0);
    float* gain = phBlk.getChannelPointer (1);
    // The gain buffer serves as scratch here and is overwritten in processLoop. With a channel
    // count other than 2, channel 0 alone drives the detector.
    if (numChannels == 2)
        juce::FloatVectorOperations::max (gain, block.getChannelPointer (0), block.getChannelPointer (1), n);
    else
        juce::FloatVectorOperations::copy (gain, block.getChannelPointer (0), n);
    juce::FloatVectorOperations::abs (level, gain, n);

    data.display.append (0.65f * juce::FloatVectorOperations::findMaximum (level, n));

    processLoop (block, level, gain, n);
    FxRampGain::apply (block, makeupSmoother);
    FxRampGain::apply (block, outputSmoother);

    if (useDry)
    {
        FxRampGain::apply (dryView, drySmoother);
        FxRampGain::apply (block, wetSmoother);
        block.add (dryView);
    }

    displayCountdown -= n;
    if (displayCountdown <= 0)
    {
        // Adding the interval, rather than assigning it, carries the overshoot along: -224 with an
        // interval of 3360 gives 3136, so the average display rate holds for block sizes below the
        // interval.
        displayCountdown += displayInterval;
        data.display.setGainReduction (1.0f - largestGain);
    }
}

void ZuRackFx_CompEngine::process (const Context& context)
{
    juce::ScopedNoDenormals noDenormals;
    auto block = context.getOutputBlock();
    runUnitBlock (data, block, false, [this] (juce::dsp::AudioBlock<float>& b) { body (b); });
}
