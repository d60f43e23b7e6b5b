/*
 * Distorts audio in place by pushing it into one of four clipping curves at twice the sample rate.
 * For a block, updateParams turns the parameters into gain targets; process then applies the
 * drive, upsamples, runs the chosen curve, downsamples, and applies makeup, output gain and the
 * dry/wet mix. The gain smoothers and the Hard curve's hardState carry over between blocks.
 * prepare must come first, because it builds the oversampler, and process leaves the audio
 * untouched while there is none.
 */
#include "fx/ZuRackFx_ClipEngine.h"
#include <cstring>

ZuRackFx_ClipEngine::ZuRackFx_ClipEngine (FxClipData& model) : data (model)
{
    resetToConstructed();
}

// Serves both the constructor and prepare, so a re-prepared unit starts fully wet at unity gains
// with no ramp left to run.
void ZuRackFx_ClipEngine::resetToConstructed() noexcept
{
    driveGain.setCurrentAndTargetValue (1.0f);
    outputGain.setCurrentAndTargetValue (1.0f);
    dryGain.setCurrentAndTargetValue (0.0f);
    wetGain.setCurrentAndTargetValue (1.0f);
    makeupGain.setCurrentAndTargetValue (1.0f);
    hardState[0] = hardState[1] = 0.0f;
    firstBlock = true;
    processedSinceReset = false;
}

void ZuRackFx_ClipEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    setSpec (newSpec);
    resetToConstructed();

    // The oversampler is rebuilt only when its channel count changes; initProcessing keeps
    // buffers of an unchanged size, so re-preparing with the same spec allocates nothing.
    const auto channels = (size_t) juce::jmax<juce::uint32> (1, newSpec.numChannels);
    if (oversampler == nullptr || oversamplerChannels != channels)
    {
        // The factor 1 is an exponent: 2^1 = 2 times the rate. The channel count is fixed at
        // construction, hence a new object when it changes.
        oversampler = std::make_unique<juce::dsp::Oversampling<float>> (
            channels, 1, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, false, false);
        oversamplerChannels = channels;
    }
    oversampler->initProcessing ((size_t) juce::jmax<juce::uint32> (1, newSpec.maximumBlockSize));
    oversampler->reset();

    const int steps = (int) std::floor (0.001 * newSpec.sampleRate);
    for (auto* s : { &driveGain, &outputGain, &dryGain, &wetGain, &makeupGain })
    {
        s->reset (steps);
        s->setCurrentAndTargetValue (s->getTargetValue());
    }
}

float ZuRackFx_ClipEngine::driveForThreshold (float value) noexcept
{
    // 2.302585 is ln 10, so a threshold of 0.5 gives 10^0.6 = 3.98, about +12 dB. Lower thresholds
    // mean more drive; the upper clamp leaves the drive a hair above 1.
    const float t = juce::jmax (juce::jmin (value, 0.999999f), 1.0e-7f);
    return std::exp ((1.0f - t) * 1.2f * 2.302585093f);
}

float ZuRackFx_ClipEngine::outputGainFor (float value) noexcept
{
    const float o = juce::jmax (juce::jmin (value, 0.999999f), -0.999999f);
    return std::pow (10.0f, 1.2f * o);
}

void ZuRackFx_ClipEngine::updateParams (juce::dsp::AudioBlock<float>&, bool& needDry, int numSamples) noexcept
{
    const float drive = driveForThreshold (getModulated (data.threshold, numSamples));
    driveGain.setTargetValue (drive);
    // The inverse of the drive target undoes the boost: a threshold of 0 gives a drive of 15.8 and
    // a makeup of 0.063, so quiet signals return near their old level.
    makeupGain.setTargetValue (1.0f / juce::jmax (drive, 1.0f));
    outputGain.setTargetValue (outputGainFor (getModulated (data.output, numSamples)));

    // The upper bound is exactly 1, so the comparison with 1 below can succeed and the dry path
    // can be skipped; a bound of 0.999999 would keep it running.
    const float w = juce::jmax (juce::jmin (getModulated (data.dryWet, numSamples), 1.0f), 1.0e-6f);
    wetGain.setTargetValue (w);
    dryGain.setTargetValue (1.0f - w);
    // Keep mixing until a ramp back to fully wet has finished: dropping the remaining dry
    // share at once would click.
    needDry = wetGain.getTargetValue() != 1.0f || wetGain.isSmoothing();
    firstBlock = false;
}

// Curves ---------------------------------------------------------------------------------------
void ZuRackFx_ClipEngine::processHardclip (float** channels, int numChannels, int numSamples) noexcept
{
    // First-order antiderivative of clamp (x, -1, 1); the state is the previous output.
    auto antiderivative = [] (double u)
    {
        // The branches meet at 0.5 where |u| = 1, so the quotient below has no jump there. With p
        // = 0, an input of 3 gives (2.5 - 0) / 3 = 0.83 and, repeated, 0.99: the output nears the
        // limit over a few samples.
        if (u > 1.0) return u - 0.5;
        if (u < -1.0) return -u - 0.5;
        return u * u * 0.5;
    };

    for (int c = 0; c < juce::jmin (numChannels, 2); ++c)
    {
        float* x = channels[c];
        float p = hardState[c];
        for (int i = 0; i < numSamples; ++i)
        {
            const float in = x[i];
            // With in equal to p the quotient would be 0 / 0, so differences under 1e-7 take the
            // plain clamp.
            const float diff = in - p;
            float y;
            if (std::abs ((double) diff) < 1.0e-7)
                y = juce::jlimit (-1.0f, 1.0f, in);
            else
                y = (float) ((antiderivative (in) - antiderivative (p)) / (double) diff);
            x[i] = y;
            p = y;
        }
        hardState[c] = p;
    }
}

float ZuRackFx_ClipEngine::softClip (float x) noexcept
{
    // sqrt (1 + x^2) from the float's bit pattern: halve the exponent and re-bias. Never
    // below the true root, so |result| <= |x| / sqrt (1 + x^2).
    const float s2 = 1.0f + x * x;
    int32_t bits;
    std::memcpy (&bits, &s2, sizeof bits);
    // s2 is at least 1, so the sign bit is clear and the shift cannot disturb it. For x = 1, s2 =
    // 2 is 0x40000000, which becomes 0x3FC00000 = 1.5 and yields 0.667 against the exact 0.707.
    bits = (bits >> 1) + 0x1FC00000;
    float s;
    std::memcpy (&s, &bits, sizeof s);
    return x / s;
}

float ZuRackFx_ClipEngine::cubicClip (float x) noexcept
{
    if (x <= -1.0f) return -0.73333335f;
    if (x >= 1.0f) return 0.73333335f;
    // 1.1 (x - x^3 / 3) reaches 1.1 * 2/3 = 0.7333 with zero slope at |x| = 1, so it joins the
    // constant ends without a step or a corner.
    return 1.1f * (x - x * x * (x * 0.333333f));
}

float ZuRackFx_ClipEngine::sinClip (float x) noexcept
{
    // Rises to 1 at x = 1, folds back to sin (3.236068) = -0.0943 at x = 2.06 and holds there.
    if (x < -2.0601454f) return 0.09433488f;
    return std::sin (juce::jmin (1.570796f * x, 3.236068f));
}

void ZuRackFx_ClipEngine::processSoftclip (float** channels, int numChannels, int numSamples) noexcept
{
    for (int c = 0; c < juce::jmin (numChannels, 2); ++c)
        for (int i = 0; i < numSamples; ++i)
            channels[c][i] = softClip (channels[c][i]);
}

void ZuRackFx_ClipEngine::processCubicclip (float** channels, int numChannels, int numSamples) noexcept
{
    for (int c = 0; c < juce::jmin (numChannels, 2); ++c)
        for (int i = 0; i < numSamples; ++i)
            channels[c][i] = cubicClip (channels[c][i]);
}

void ZuRackFx_ClipEngine::processSinclip (float** channels, int numChannels, int numSamples) noexcept
{
    for (int c = 0; c < juce::jmin (numChannels, 2); ++c)
        for (int i = 0; i < numSamples; ++i)
            channels[c][i] = sinClip (channels[c][i]);
}

// Block ----------------------------------------------------------------------------------------
namespace
{
using Smoother = ZuRackFx_ProcBase::Smoother;

/** Scales the block by the smoother: per sample while it ramps, else by its target. */
void applyGain (juce::dsp::AudioBlock<float>& block, Smoother& gain, bool perSample) noexcept
{
    if (perSample)
    {
        // Samples form the outer loop so that the channels of a frame share one smoother step;
        // swapped loops would give the second channel later gain values.
        for (size_t i = 0; i < block.getNumSamples(); ++i)
        {
            const float g = gain.getNextValue();
            for (size_t c = 0; c < block.getNumChannels(); ++c)
                block.getChannelPointer (c)[i] *= g;
        }
    }
    else
    {
        block.multiplyBy (gain.getTargetValue());
    }
}
} // namespace

void ZuRackFx_ClipEngine::process (const Context& context)
{
    juce::ScopedNoDenormals noDenormals;
    auto block = context.getOutputBlock();
    const auto numChannels = block.getNumChannels();
    const auto n = juce::jmin (block.getNumSamples(), (size_t) spec.maximumBlockSize);
    if (numChannels == 0 || n == 0 || oversampler == nullptr || numChannels > oversamplerChannels)
        return;
    auto active = block.getSubBlock (0, n);

    runUnitBlock (data, active, false, [this, n, numChannels] (juce::dsp::AudioBlock<float>& b)
    {
        bool needDry = false;
        auto modView = viewOf (modSignalBlk, n);
        updateParams (modView, needDry, (int) n);

        // The copy has to precede the drive, which overwrites b. An empty view means no mixing:
        // its channel count of 0 skips the mix below.
        auto dry = needDry ? copyToDry (b) : juce::dsp::AudioBlock<float>();

        // Read once for both gains. Applying the drive may finish its ramp within this block;
        // asking again would then send makeup straight to its target although the samples carry a
        // moving drive.
        const bool driveRamping = driveGain.isSmoothing();
        applyGain (b, driveGain, driveRamping);

        auto up = oversampler->processSamplesUp (b);
        // For mono the second pointer repeats channel 0, but upChannels is then 1, so the channel
        // is not clipped twice.
        float* chans[2] { up.getChannelPointer (0), up.getChannelPointer (juce::jmin<size_t> (1, numChannels - 1)) };
        const int upChannels = (int) juce::jmin<size_t> (2, numChannels);
        const int upN = (int) up.getNumSamples();

        // Loaded once, so the curve that runs and the mode sent to the display agree even if the
        // parameter changes meanwhile.
        const int modeUsed = juce::jlimit (0, 3, data.mode.load());
        switch (modeUsed)
        {
            case 0:  processHardclip (chans, upChannels, upN); break;
            case 1:  processSoftclip (chans, upChannels, upN); break;
            case 2:  processCubicclip (chans, upChannels, upN); break;
            default: processSinclip (chans, upChannels, upN); break;
        }
        oversampler->processSamplesDown (b);

        applyGain (b, makeupGain, driveRamping);

        if (data.displayMode.load() != modeUsed || data.displayScale.load() != 1.0f)
        {
            // The values are stored before the flag, so a reader that sees the flag finds them
            // updated.
            data.displayMode.store (modeUsed);
            data.displayScale.store (1.0f);
            data.displayPending.store (true);
        }

        applyGain (b, outputGain, outputGain.isSmoothing());

        if (dry.getNumChannels() > 0)
        {
            applyGain (dry, dryGain, dryGain.isSmoothing());
            applyGain (b, wetGain, wetGain.isSmoothing());
            b.add (dry);
        }

        for (auto& s : hardState)
            if (std::abs (s) <= 1.0e-8f)
                s = 0.0f;
    });
}
