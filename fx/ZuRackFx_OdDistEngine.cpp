/*
 * Shapes the signal in place with one of two waveshaping curves between two filter pairs. For each
 * block, updateParams moves the ramps and filter coefficients first and decides whether a dry copy
 * is needed; the audio then passes the pre filter, drive gain, upsampled curve, post filter and
 * output gain before the dry share is added. prepare must run before process, which otherwise
 * leaves the block untouched because there is no oversampler. Filter states and ramps carry over
 * from block to block, and prepare puts them back to their resting values.
 */
#include "fx/ZuRackFx_OdDistEngine.h"
#include "fx/FxRampGain.h"

namespace
{
constexpr float lpSweepLo = 300.0f, lpSweepHi = 19000.0f;
constexpr float hpSweepLo = 25.0f, hpSweepHi = 1500.0f;
constexpr float hpFloorHz = 20.0f;

// Interpolates in the logarithm, so equal knob steps multiply the frequency by equal factors.
// Halfway from 300 to 19000 Hz is about 2387 Hz, not 9650.
float expSweep (double lo, double hi, double k) noexcept
{
    return (float) std::exp (std::log (lo) + k * (std::log (hi) - std::log (lo)));
}

using Smoother = ZuRackFx_ProcBase::Smoother;

} // namespace

// Filter pair ----------------------------------------------------------------------------------
void ZuRackFx_OdDistEngine::FilterPair::setSampleRate (double fs) noexcept
{
    // The lower bound keeps the inverse finite for a zero or negative rate.
    sampleRate = (float) juce::jmax (1000.0, fs);
    invSampleRate = 1.0f / sampleRate;
}

float ZuRackFx_OdDistEngine::FilterPair::coefficient (float hz) const noexcept
{
    // The fast tangent has its pole just past pi/2: keep the argument below Nyquist.
    const float x = juce::jlimit (0.0f, 1.5704f, juce::MathConstants<float>::pi * hz * invSampleRate);
    float g = juce::dsp::FastMathApproximations::tan (x);
    g *= sampleRate * invSampleRate;
    // For 1000 Hz at 48 kHz, g is about 0.0655 and the result about 0.0615. It stays below 1 for
    // any cutoff.
    return g / (1.0f + g);
}

void ZuRackFx_OdDistEngine::FilterPair::setCutoffs (float highPassHz, float lowPassHz) noexcept
{
    hpHz = highPassHz;
    lpHz = lowPassHz;
    hpG = coefficient (hpHz);
    lpG = coefficient (lpHz);
}

void ZuRackFx_OdDistEngine::FilterPair::setPosition (float position, float maxLpHz) noexcept
{
    // Each half of the knob is stretched to a full 0 to 1 sweep: 0.25 puts the low-pass near 2387
    // Hz, 0.75 the high-pass near 194 Hz. The filter that is not swept rests at its open end, and
    // maxLpHz wins over 19000 Hz at low rates, for example 15996.8 Hz at 32 kHz.
    const float p = juce::jmax (juce::jmin (position, 0.999999f), 1.0e-5f);
    if (p > 0.5f)
        setCutoffs (expSweep (hpSweepLo, hpSweepHi, 2.0 * p - 1.0), juce::jmin (maxLpHz, lpSweepHi));
    else
        setCutoffs (hpFloorHz, juce::jmin (expSweep (lpSweepLo, lpSweepHi, 2.0 * p), maxLpHz));
}

void ZuRackFx_OdDistEngine::FilterPair::process (juce::dsp::AudioBlock<float>& block) noexcept
{
    // Channels past the second have no state and pass unfiltered.
    for (size_t c = 0; c < juce::jmin<size_t> (2, block.getNumChannels()); ++c)
    {
        float* x = block.getChannelPointer (c);
        float s1 = hpState[c], s2 = lpState[c];
        for (size_t i = 0; i < block.getNumSamples(); ++i)
        {
            // l is the low-passed input and h = x - l the high-passed rest, which feeds the second
            // low-pass. Each state moves by twice its step: from s1 = 0 with x = 1 and hpG = 0.1,
            // l is 0.1, s1 becomes 0.2 and h is 0.9.
            const float a = (x[i] - s1) * hpG;
            const float l = s1 + a;
            s1 = l + a;
            const float h = x[i] - l;
            const float b = (h - s2) * lpG;
            const float y = s2 + b;
            s2 = y + b;
            x[i] = y;
        }
        hpState[c] = s1;
        lpState[c] = s2;
    }
}

// Lets a decaying tail end at exact zero instead of lingering at tiny values. It runs after each
// filtered block, so the sample loop needs no test.
void ZuRackFx_OdDistEngine::FilterPair::flushStates() noexcept
{
    for (auto* s : { &hpState[0], &hpState[1], &lpState[0], &lpState[1] })
        if (std::abs (*s) <= 1.0e-8f)
            *s = 0.0f;
}

// Curves ---------------------------------------------------------------------------------------
float ZuRackFx_OdDistEngine::overdrive (float x) noexcept
{
    // The offset makes the clipping uneven: the limits are reached at x = 0.35 and x = -0.41.
    // Silence comes out as a constant of about 0.03, which the high-pass in the post filter
    // removes.
    const float u = juce::jlimit (-0.38f, 0.38f, x + 0.03f);
    return u * (1.0f - 0.33f * u * u);
}

float ZuRackFx_OdDistEngine::distortion (float x) noexcept
{
    // Beyond |x| = 0.3 the curve stays below -0.26 (mirrored for negative x), so the limit
    // is its value there; evaluating the rational terms far out would overflow to NaN.
    if (x > 4.0f) return -0.26f;
    if (x < -4.0f) return 0.26f;
    // NaN fails both comparisons above and is caught here, since it equals nothing, not even
    // itself.
    if (! (x == x)) return 0.0f;

    using Fast = juce::dsp::FastMathApproximations;
    const float w = 1.5f * Fast::exp (-4.0f * x * x);
    const float z = 3.0f * x;
    const float az = std::abs (z);
    // Follows the arctangent only for |z| up to 1, that is |x| up to a third.
    const float atanApprox = z * ((0.0663f * az + 0.2447f) * (1.0f - az) + 0.785398185f);
    // Near zero the slope is about 32, so the limit is already reached near |x| = 0.008. Past |x|
    // of about 0.11 the arguments leave the range where the fast sine follows a true one, so
    // putting std::sin here would change the curve.
    const float y = 0.5f * (w * Fast::sin (25.132742f * x) + Fast::sin (28.274334f * x) + (1.0f - w) * atanApprox);
    return juce::jlimit (-0.26f, 0.26f, y);
}

float ZuRackFx_OdDistEngine::driveGainFor (int mode, float d) noexcept
{
    // The drive runs from 1 to 6 in overdrive and from 0.13 to 8 in distortion, where unity falls
    // near d = 0.48.
    return mode == 0 ? 1.0f + 5.0f * std::pow (d, 2.1f) : 0.13f + 7.87f * d * d * d;
}

void ZuRackFx_OdDistEngine::processOverdrive (juce::dsp::AudioBlock<float>& block) noexcept
{
    for (size_t c = 0; c < juce::jmin<size_t> (2, block.getNumChannels()); ++c)
    {
        float* x = block.getChannelPointer (c);
        for (size_t i = 0; i < block.getNumSamples(); ++i)
            x[i] = overdrive (x[i]);
    }
}

void ZuRackFx_OdDistEngine::processDistortion (juce::dsp::AudioBlock<float>& block) noexcept
{
    for (size_t c = 0; c < juce::jmin<size_t> (2, block.getNumChannels()); ++c)
    {
        float* x = block.getChannelPointer (c);
        for (size_t i = 0; i < block.getNumSamples(); ++i)
            x[i] = distortion (x[i]);
    }
}

// Unit -----------------------------------------------------------------------------------------
ZuRackFx_OdDistEngine::ZuRackFx_OdDistEngine (FxOdDistData& model) : data (model)
{
    resetToConstructed();
}

void ZuRackFx_OdDistEngine::resetToConstructed() noexcept
{
    driveSm.setCurrentAndTargetValue (0.0f);
    preSm.setCurrentAndTargetValue (0.5f);
    postSm.setCurrentAndTargetValue (0.5f);
    outputGain.setCurrentAndTargetValue (1.0f);
    // The mix rests at fully wet, where a unit at the default mix sits, so a first move of
    // the mix ramps from the level actually heard.
    wetGain.setCurrentAndTargetValue (1.0f);
    dryGain.setCurrentAndTargetValue (0.0f);
    pre.clear();
    post.clear();
    // Makes the next updateParams set both filters even if their knobs sit at the resting 0.5.
    firstBlock = true;
    processedSinceReset = false;
}

void ZuRackFx_OdDistEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    setSpec (newSpec);
    resetToConstructed();
    maxLowPassHz = (float) (0.4999 * newSpec.sampleRate);

    for (auto* f : { &pre, &post })
    {
        // The rate must be set first, as setCutoffs derives its coefficients from it. These
        // cutoffs hold only until the first updateParams.
        f->setSampleRate (newSpec.sampleRate);
        f->setCutoffs (25.0f, juce::jmin (16000.0f, maxLowPassHz));
    }

    // Rebuilt only when the channel count changes; initProcessing keeps buffers of an
    // unchanged size, so re-preparing with the same spec allocates nothing.
    const auto channels = (size_t) juce::jmax<juce::uint32> (1, newSpec.numChannels);
    if (oversampler == nullptr || oversamplerChannels != channels)
    {
        // The 3 is an exponent: 2^3 = 8 times the sample rate.
        oversampler = std::make_unique<juce::dsp::Oversampling<float>> (
            channels, 3, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, false, false);
        oversamplerChannels = channels;
    }
    oversampler->initProcessing ((size_t) juce::jmax<juce::uint32> (1, newSpec.maximumBlockSize));
    oversampler->reset();

    // This is 48 steps at 48 kHz. The drive and filter ramps take one step per block, so for them
    // it means 48 blocks rather than a millisecond.
    const int steps = (int) std::floor (0.001 * newSpec.sampleRate);
    for (auto* s : { &driveSm, &preSm, &postSm, &outputGain, &dryGain, &wetGain })
    {
        s->reset (steps);
        s->setCurrentAndTargetValue (s->getTargetValue());
    }
}

void ZuRackFx_OdDistEngine::updateParams (juce::dsp::AudioBlock<float>&, bool& needDry, int numSamples) noexcept
{
    // Filter knobs glide one ramp step per block; coefficients follow only while they move.
    auto stepFilter = [this, numSamples] (Smoother& sm, const FxModParam& p, FilterPair& f)
    {
        const float v = juce::jmax (juce::jmin (getModulated (p, numSamples), 1.0f), 1.0e-6f);
        if (v != sm.getTargetValue())
            sm.setTargetValue (v);
        // With no ramp running, the first block still needs its position set, or the filter would
        // keep the cutoffs from prepare.
        if (sm.isSmoothing())
            f.setPosition (sm.getNextValue(), maxLowPassHz);
        else if (firstBlock)
            f.setPosition (sm.getCurrentValue(), maxLowPassHz);
    };
    stepFilter (preSm, data.preFilter, pre);
    stepFilter (postSm, data.postFilter, post);

    driveSm.setTargetValue (juce::jmax (juce::jmin (getModulated (data.drive, numSamples), 1.0f), 1.0e-6f));

    const float o = juce::jmax (juce::jmin (getModulated (data.output, numSamples), 0.999999f), -0.999999f);
    // Spans about -12 to +12 dB; o = 0.5 gives a gain of about 2.
    outputGain.setTargetValue (std::pow (10.0f, 0.6f * o));

    const float m = juce::jmax (juce::jmin (getModulated (data.mix, numSamples), 1.0f), 1.0e-6f);
    wetGain.setTargetValue (m);
    dryGain.setTargetValue (1.0f - m);
    // Keep mixing until a ramp back to fully wet has finished: dropping the remaining dry
    // share at once would click.
    needDry = wetGain.getTargetValue() != 1.0f || wetGain.isSmoothing();
    // Cleared only after both filters have read it.
    firstBlock = false;
}

void ZuRackFx_OdDistEngine::process (const Context& context)
{
    juce::ScopedNoDenormals noDenormals;
    auto block = context.getOutputBlock();
    const auto numChannels = block.getNumChannels();
    // The oversampler's buffers are sized for maximumBlockSize, so a longer block is processed
    // only up to that length.
    const auto n = juce::jmin (block.getNumSamples(), (size_t) spec.maximumBlockSize);
    if (numChannels == 0 || n == 0 || oversampler == nullptr || numChannels > oversamplerChannels)
        return;
    auto active = block.getSubBlock (0, n);

    runUnitBlock (data, active, false, [this, n, numChannels] (juce::dsp::AudioBlock<float>& b)
    {
        bool needDry = false;
        auto modView = viewOf (modSignalBlk, n);
        updateParams (modView, needDry, (int) n);

        // Copied before the pre filter overwrites the block. An empty block stands for no mixing
        // and is recognised below by its channel count.
        auto dry = needDry ? copyToDry (b) : juce::dsp::AudioBlock<float>();

        pre.process (b);
        pre.flushStates();

        const int mode = juce::jlimit (0, 1, data.mode.load());
        // The gain is constant within a block and moves one ramp step per block.
        b.multiplyBy (driveGainFor (mode, driveSm.getNextValue()));

        // The returned block is the oversampler's own buffer: the curve must work on it in place,
        // because processSamplesDown reads the result from there. The higher rate leaves room for
        // the harmonics the curves add, which would otherwise alias.
        auto up = oversampler->processSamplesUp (b);
        if (mode == 0)
        {
            processOverdrive (up);
            oversampler->processSamplesDown (b);
        }
        else
        {
            processDistortion (up);
            oversampler->processSamplesDown (b);
            // Only distortion is scaled, bringing its curve limit of 0.26 down to about 0.216.
            b.multiplyBy (0.83f);
        }

        post.process (b);
        post.flushStates();

        // Applied before the mix, so the output setting leaves the dry share alone.
        FxRampGain::apply (b, outputGain);

        if (dry.getNumChannels() > 0)
        {
            FxRampGain::apply (dry, dryGain);
            FxRampGain::apply (b, wetGain);
            b.add (dry);
        }
    });
}
