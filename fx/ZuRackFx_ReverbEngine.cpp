/*
 * Turns a stereo block into reverberation: it is attenuated, diffused, fed to the tank,
 * band-limited per channel, amplified and added to the dry signal. Each call of body() first runs
 * updateParams(), which moves the filter coefficients at most once, so they hold for the whole
 * block, while output, wet and dry gains can ramp sample by sample. prepare() must come before
 * audio, because it derives the rate limits and ramp lengths that the later steps rely on.
 */
#include "fx/ZuRackFx_ReverbEngine.h"
#include <cmath>

ZuRackFx_ReverbEngine::ZuRackFx_ReverbEngine (FxReverbData& model) : data (model)
{
    rampSeconds = 0.001;
    initialState();
}

void ZuRackFx_ReverbEngine::initialState() noexcept
{
    hpSmoother.setCurrentAndTargetValue (0.0f);
    lpSmoother.setCurrentAndTargetValue (1.0f);
    drySmoother.setCurrentAndTargetValue (0.5f);
    wetSmoother.setCurrentAndTargetValue (0.5f);
    gainSmoother.setCurrentAndTargetValue (0.0f);
    firstBlock = true;
}

// For cutoffs below half the rate the result lies between 0 and 1. Example: 12000 Hz at 48000 Hz
// gives x = pi/4, a tangent of 1 and a coefficient of 0.5.
float ZuRackFx_ReverbEngine::onePoleCoef (float cutoffHz, float rate) noexcept
{
    const float x = juce::MathConstants<float>::pi * cutoffHz * (1.0f / rate);
    const float x2 = x * x;
    const float t = x * (x2 * (x2 * (x2 - 378.0f) + 17325.0f) - 135135.0f)
                  / (x2 * (x2 * (28.0f * x2 - 3150.0f) + 62370.0f) - 135135.0f);
    const float T = t * (rate * (1.0f / rate));
    return T / (1.0f + T);
}

void ZuRackFx_ReverbEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    setSpec (newSpec);
    initialState();
    diffuser.prepare (spec);
    tank.prepare (spec);

    // The floor of 1000 Hz keeps the reciprocal finite even for a rate of 0.
    fsClamped = juce::jmax ((float) spec.sampleRate, 1000.0f);
    invFs = 1.0f / fsClamped;
    // Half the rate is where the pre-warped tangent blows up: stay just below it.
    lpCap = 0.49f * fsClamped;
    hpCutoff = juce::jmin (25.0f, lpCap);
    lpCutoff = juce::jmin (12000.0f, lpCap);
    G1 = onePoleCoef (hpCutoff, fsClamped);
    G2 = onePoleCoef (lpCutoff, fsClamped);

    const int ramp = (int) std::floor (rampSeconds * spec.sampleRate);
    // One length serves two clocks: at 44100 Hz the 44 steps last 44 samples for the gains, but 44
    // blocks for the two filter ramps, which advance once per block.
    for (auto* s : { &hpSmoother, &lpSmoother, &drySmoother, &wetSmoother, &gainSmoother })
        s->reset (ramp);
    reset();
}

void ZuRackFx_ReverbEngine::reset()
{
    firstBlock = true;      // the next block recomputes the filter coefficients (same values)
    diffuser.reset();
    tank.reset();
    hpState[0] = hpState[1] = lpState[0] = lpState[1] = 0.0f;
}

void ZuRackFx_ReverbEngine::updateHighPass (float c) noexcept
{
    c = juce::jlimit (1e-5f, 0.999999f, c);
    // Interpolating logarithms gives equal ratios for equal travel: c = 0.5 lands near 161 Hz, the
    // geometric mean of 20 and 1300.
    const double hz = std::exp (std::log (20.0) + (std::log (1300.0) - std::log (20.0)) * (double) c);
    hpCutoff = juce::jmin ((float) hz, lpCap);
    G1 = onePoleCoef (hpCutoff, fsClamped);
}

void ZuRackFx_ReverbEngine::updateLowPass (float c) noexcept
{
    c = juce::jlimit (1e-5f, 0.999999f, c);
    const double hz = std::exp (std::log (300.0) + (std::log (19900.0) - std::log (300.0)) * (double) c);
    // At 32000 Hz the cap is 15680 Hz, so the top of the control's travel flattens there.
    lpCutoff = juce::jmin ((float) hz, lpCap);
    G2 = onePoleCoef (lpCutoff, fsClamped);
}

void ZuRackFx_ReverbEngine::updateParams (int numSamples) noexcept
{
    const auto unit = [this, numSamples] (const FxModParam& p) { return juce::jlimit (1e-6f, 1.0f, getModulated (p, numSamples)); };

    diffuser.setPreDelay (unit (data.preDelay));
    tank.setDecay (unit (data.decay));
    tank.setDamp (unit (data.damp));
    tank.setModRateDep (unit (data.rate), unit (data.depth));

    const float g = unit (data.gain);
    // This is 10^(0.6 g): g = 0.5 gives about 2 (+6 dB), g = 1 about 3.98 (+12 dB). The gain never
    // falls below 1.
    gainSmoother.setTargetValue (std::exp (g * 0.6f * 2.3025851f));

    hpSmoother.setTargetValue (juce::jlimit (1e-5f, 0.999999f, getModulated (data.highPass, numSamples)));
    lpSmoother.setTargetValue (juce::jlimit (1e-5f, 0.999999f, getModulated (data.lowPass, numSamples)));

    // The targets must be set before this test. A resting ramp skips the costly exponential and
    // tangent; firstBlock forces them once so that fresh coefficients exist.
    if (hpSmoother.isSmoothing())
        updateHighPass (hpSmoother.getNextValue());
    else if (firstBlock)
        updateHighPass (hpSmoother.getCurrentValue());

    if (lpSmoother.isSmoothing())
        updateLowPass (lpSmoother.getNextValue());
    else if (firstBlock)
        updateLowPass (lpSmoother.getCurrentValue());

    const float mix = juce::jlimit (1e-7f, 0.9999999f, getModulated (data.mix, numSamples));
    updateDryWetSliders (mix, data.mixExp, wetSmoother, drySmoother);
    firstBlock = false;
}

void ZuRackFx_ReverbEngine::applyGain (juce::dsp::AudioBlock<float>& block, Smoother& s) noexcept
{
    if (! s.isSmoothing())
    {
        block.multiplyBy (s.getTargetValue());
        return;
    }
    // One ramp value serves a whole frame, so both channels keep their balance and the ramp
    // advances once per sample.
    for (size_t i = 0; i < block.getNumSamples(); ++i)
    {
        const float v = s.getNextValue();
        for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
            block.getChannelPointer (ch)[i] *= v;
    }
}

void ZuRackFx_ReverbEngine::body (juce::dsp::AudioBlock<float>& block) noexcept
{
    const int n = (int) block.getNumSamples();
    if (n == 0 || block.getNumChannels() != 2)
        return;

    updateParams (n);

    block.multiplyBy (0.2f);
    juce::dsp::ProcessContextReplacing<float> ctx (block);
    diffuser.process (ctx);
    tank.process (ctx);

    const float g1 = G1, g2 = G2;
    for (size_t ch = 0; ch < 2; ++ch)
    {
        float* x = block.getChannelPointer (ch);
        float h = hpState[ch], z = lpState[ch];
        for (int i = 0; i < n; ++i)
        {
            // Trapezoidal one-poles in series: the state moves by twice the step and the output
            // lies halfway. From zero states, x = 1 and g1 = g2 = 0.5 give l = 0.5 and h = 1; the
            // high-passed 0.5 then yields y = 0.25 and z = 0.5.
            const float u1 = (x[i] - h) * g1;
            const float l = h + u1;
            h = l + u1;
            const float u2 = (x[i] - l - z) * g2;
            const float y = z + u2;
            z = y + u2;
            x[i] = y;
        }
        // A decaying state is cut to exact zero instead of lingering at tiny values.
        hpState[ch] = (h >= -1e-8f && h <= 1e-8f) ? 0.0f : h;
        lpState[ch] = (z >= -1e-8f && z <= 1e-8f) ? 0.0f : z;
    }

    block.multiplyBy (4.1f);
    applyGain (block, gainSmoother);

    auto dryView = viewOf (dryBlk, (size_t) n);
    applyGain (block, wetSmoother);
    if (dryView.getNumChannels() >= 2)
    {
        dryView = dryView.getSubsetChannelBlock (0, 2);
        applyGain (dryView, drySmoother);
        block.add (dryView);
    }
}

void ZuRackFx_ReverbEngine::process (const Context& context)
{
    juce::ScopedNoDenormals noDenormals;
    auto block = context.getOutputBlock();
    runUnitBlock (data, block, true, [this] (juce::dsp::AudioBlock<float>& b) { body (b); });
}
