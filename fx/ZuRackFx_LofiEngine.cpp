/*
 * Degrades a block in place by holding samples, quantising them and filtering the result, then
 * mixes the untouched input back in when asked. process runs the whole chain: updateParams first
 * turns the modulated parameters into ramp targets, coefficients and display values, then
 * processResampl, the crusher and the three filter sections work on the block in that order.
 * firstBlock forces the coefficients to be computed for the real sample rate after prepare, which
 * has to run before process because it allocates the work block.
 */
#include "fx/ZuRackFx_LofiEngine.h"
#include "fx/FxRampGain.h"

// ---------------------------------------------------------------------------------------------
void ZuRackFx_LofiEngine::IntRamp::setTarget (int x) noexcept
{
    // A repeated target must not restart the countdown of a ramp already under way.
    if (x == target)
        return;
    if (length <= 0)
    {
        snap (x);
        return;
    }
    target = x;
    countdown = length;
    // The division drops the remainder and the last step makes it up: from 100 to 1000 in 44 steps
    // the step is 20, so 43 steps reach 960 and the last lands on 1000.
    step = (x - current) / length;
}

int ZuRackFx_LofiEngine::IntRamp::next() noexcept
{
    if (countdown <= 0)
        return target;
    --countdown;
    current = countdown == 0 ? target : current + step;
    return current;
}

void ZuRackFx_LofiEngine::Section::setFirstOrder (const std::array<float, 4>& c) noexcept
{
    // The array holds b0, b1, a0, a1, and process assumes a0 = 1, hence the division. Zeroing b2
    // and a2 lets both orders share one loop.
    const float inv = 1.0f / c[2];
    b0 = c[0] * inv; b1 = c[1] * inv; b2 = 0.0f;
    a1 = c[3] * inv; a2 = 0.0f;
}

void ZuRackFx_LofiEngine::Section::setSecondOrder (const std::array<float, 6>& c) noexcept
{
    const float inv = 1.0f / c[3];
    b0 = c[0] * inv; b1 = c[1] * inv; b2 = c[2] * inv;
    a1 = c[4] * inv; a2 = c[5] * inv;
}

void ZuRackFx_LofiEngine::Section::process (float* x, int c, int n) noexcept
{
    float z1 = s1[c], z2 = s2[c];
    for (int i = 0; i < n; ++i)
    {
        const float in = x[i];
        const float out = b0 * in + z1;
        // z1 has to be updated first, as it needs z2 from the previous sample.
        z1 = b1 * in - a1 * out + z2;
        z2 = b2 * in - a2 * out;
        x[i] = out;
    }
    // Flush what would otherwise decay into denormals.
    s1[c] = std::abs (z1) < 1.0e-15f ? 0.0f : z1;
    s2[c] = std::abs (z2) < 1.0e-15f ? 0.0f : z2;
}

// ---------------------------------------------------------------------------------------------
ZuRackFx_LofiEngine::ZuRackFx_LofiEngine (FxLofiData& model) : data (model)
{
    resetToConstructed();
}

int ZuRackFx_LofiEngine::bitsForValue (float value) noexcept
{
    const float t = juce::jlimit (1.0e-6f, 1.0f, value);
    // Adding 0.5 before the floor rounds to nearest: 0.5 gives 9.75 and so 9 bits. A value of 1
    // gives 17, which the limit brings back to 16.
    return juce::jlimit (2, 16, (int) std::floor (14.5f * t + 2.0f + 0.5f));
}

int ZuRackFx_LofiEngine::rateForValue (float value) noexcept
{
    // 100 Hz * 20^t mapped onto 100..44100 through the fast exponential's Pade form; since
    // that stays a little below 20 at t = 1, the top of the range is 44054 Hz.
    const double t = juce::jlimit (1.0e-6f, 1.0f, value);
    // The constants are ln 20 and 1/19: at t = 0.5, e is about 4.472, w 0.1827 and the rate about
    // 8141 Hz.
    const double x = t * 2.995732273553991;
    const double e = (1680.0 + x * (840.0 + x * (180.0 + x * (20.0 + x))))
                   / (1680.0 + x * (-840.0 + x * (180.0 + x * (-20.0 + x))));
    const float w = (float) ((e - 1.0) * 0.05263157894736842);
    const float rate = lowestRate + w * (highestRate - lowestRate);
    return juce::jlimit ((int) lowestRate, (int) highestRate, (int) std::nearbyint (rate));
}

void ZuRackFx_LofiEngine::resetToConstructed() noexcept
{
    for (auto* s : { &levelCount, &qualityGain, &invQualityGain, &lpPos })
        s->setCurrentAndTargetValue (1.0f);
    hpPos.setCurrentAndTargetValue (0.0f);
    // The mix rests at fully wet, the state a unit at the default mix sits in, so that the
    // first ramp away from it starts where the output actually is.
    wetGain.setCurrentAndTargetValue (1.0f);
    dryGain.setCurrentAndTargetValue (0.0f);
    // rateForValue never returns less than 100, so a target of 1 makes the first block set out for
    // the real rate.
    rateRamp.snap (1);

    // From zero, any positive rate takes the phase below zero at once, so the first sample is
    // captured before hold is ever played.
    phase = 0;
    hold[0] = hold[1] = 0.0f;
    ditherAmount = 0.0001f;

    hpCorner = hpMinHz;
    lpCorner = 20000.0f;
    // These coefficients for 44.1 kHz serve until the first block, when updateParams recomputes
    // them for the actual rate.
    highPass.setFirstOrder (juce::dsp::IIR::ArrayCoefficients<float>::makeFirstOrderHighPass (44100.0, hpCorner));
    lowPass1.setSecondOrder (juce::dsp::IIR::ArrayCoefficients<float>::makeLowPass (44100.0, lpCorner));
    lowPass2 = lowPass1;
    highPass.clear();
    lowPass1.clear();
    lowPass2.clear();

    for (int c = 0; c < 2; ++c)
        crusher.integ1[c] = crusher.integ2[c] = crusher.lastOut[c] = 0.0f;
    firstBlock = true;
    processedSinceReset = false;
}

void ZuRackFx_LofiEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    setSpec (newSpec);
    resetToConstructed();
    crusher.prepare ((int) newSpec.maximumBlockSize);

    const auto maxBlock = (size_t) juce::jmax<juce::uint32> (1, newSpec.maximumBlockSize);
    if (work.getNumSamples() != maxBlock || workData.get() == nullptr)
    {
        workData.free();
        work = juce::dsp::AudioBlock<float> (workData, 2, maxBlock, 16);
    }
    work.clear();

    // One millisecond, 44 steps at 44.1 kHz. The corner positions take one step per block, so
    // their glide lasts that many blocks.
    const int steps = (int) std::floor (0.001 * newSpec.sampleRate);
    for (auto* s : { &levelCount, &qualityGain, &invQualityGain, &lpPos, &hpPos, &dryGain, &wetGain })
        s->reset (steps);
    rateRamp.length = steps;
}

void ZuRackFx_LofiEngine::reset()
{
    hold[0] = hold[1] = 0.0f;
}

void ZuRackFx_LofiEngine::updateParams (juce::dsp::AudioBlock<float>&, bool& needMix, int numSamples) noexcept
{
    const double fs = spec.sampleRate;

    // Bits: L = 2^bits - 1 levels across -1..+1, dithered with half a step.
    const int numBits = bitsForValue (getModulated (data.bits, numSamples));
    levelCount.setTargetValue ((float) ((1 << numBits) - 1));
    // 8 bits give 255 levels and a dither of 1/256. It follows the target at once, not the ramp.
    ditherAmount = 1.0f / (levelCount.getTargetValue() + 1.0f);

    // Rate, and its hand-off to the panel.
    const int rate = rateForValue (getModulated (data.rate, numSamples));
    bool showRate = rateRamp.isSmoothing() || firstBlock;
    if (rate != rateRamp.target)
    {
        rateRamp.setTarget (rate);
        showRate = true;
    }
    if (showRate)
    {
        data.rateDisplay.store (rateRamp.target);
        data.newData.store (true);
    }

    // Quality: the crusher sees the signal at 0.2..1 of its level and hands it back raised again.
    const float tq = juce::jlimit (1.0e-6f, 1.0f, getModulated (data.quality, numSamples));
    // The 1.5-power curve gives 0.8 * 0.125 + 0.2 = 0.3 at a quality of 0.25, undone by a gain of
    // 3.33. The floor of 0.2 keeps the inverse at 5 or less.
    const float g = juce::jmax (0.2f, 0.8f * std::sqrt (tq) * tq + 0.2f);
    qualityGain.setTargetValue (g);
    invQualityGain.setTargetValue (1.0f / g);

    // Corners glide one ramp step per block.
    auto stepPosition = [this, numSamples] (Smoother& pos, const FxModParam& p)
    {
        const float u = juce::jlimit (1.0e-5f, 0.999999f, getModulated (p, numSamples));
        bool stepped = false;
        // The result tells the caller to recompute its filter: the position moved, or this is the
        // first block. A new target takes its first step at once.
        if (u != pos.getTargetValue())
        {
            pos.setTargetValue (u);
            pos.getNextValue();
            stepped = true;
        }
        else if (pos.isSmoothing())
        {
            pos.getNextValue();
            stepped = true;
        }
        return stepped || firstBlock;
    };

    if (stepPosition (hpPos, data.highPass))
    {
        const double v = hpPos.getCurrentValue();
        // Interpolating the logarithms gives equal frequency ratios for equal moves: v = 0.5 lands
        // on sqrt (20 * 1500), about 173 Hz.
        const double hz = std::exp (std::log ((double) hpMinHz) + v * (std::log ((double) hpMaxHz) - std::log ((double) hpMinHz)));
        hpCorner = (float) juce::jlimit ((double) hpMinHz, 0.47 * fs, hz);
        highPass.setFirstOrder (juce::dsp::IIR::ArrayCoefficients<float>::makeFirstOrderHighPass (fs, hpCorner));
    }

    if (stepPosition (lpPos, data.lowPass))
    {
        const double v = lpPos.getCurrentValue();
        const double hz = std::exp (std::log ((double) lpMinHz) + v * (std::log ((double) lpMaxHz) - std::log ((double) lpMinHz)));
        // The cap keeps the corner under Nyquist; at 44.1 kHz it is 20727 Hz, below the nominal
        // top of 21000.
        lpCorner = (float) juce::jmin (0.47 * fs, hz);
        lowPass1.setSecondOrder (juce::dsp::IIR::ArrayCoefficients<float>::makeLowPass (fs, lpCorner));
        // Only the coefficients are copied, since each section has its own filter memory that must
        // carry on.
        lowPass2.b0 = lowPass1.b0; lowPass2.b1 = lowPass1.b1; lowPass2.b2 = lowPass1.b2;
        lowPass2.a1 = lowPass1.a1; lowPass2.a2 = lowPass1.a2;
    }

    // Linear dry/wet. The mix also runs while a ramp towards fully wet is unfinished, so
    // that returning to 1 glides instead of dropping the dry share in one step.
    const float w = juce::jlimit (1.0e-6f, 1.0f, getModulated (data.dryWet, numSamples));
    wetGain.setTargetValue (w);
    dryGain.setTargetValue (1.0f - w);
    if (wetGain.getTargetValue() != 1.0f || wetGain.isSmoothing())
        needMix = true;
}

void ZuRackFx_LofiEngine::processResampl (float** channels, int numChannels, int numSamples) noexcept
{
    const int numHeld = numChannels == 1 ? 1 : 2;
    for (int i = 0; i < numSamples; ++i)
    {
        const int rate = rateRamp.isSmoothing() ? rateRamp.next() : rateRamp.target;
        // The phase counts down by the rate, and a sample is captured each time it reaches zero or
        // less. At a steady 11025 every fourth sample ends up captured; the share kept is rate /
        // 44100 whatever the real sample rate is.
        phase -= rate;
        if (phase <= 0)
        {
            phase += period;
            for (int c = 0; c < numHeld; ++c)
                hold[c] = channels[c][i];
        }
        else
        {
            for (int c = 0; c < numHeld; ++c)
                channels[c][i] = hold[c];
        }
    }
}

void ZuRackFx_LofiEngine::process (const Context& context)
{
    juce::ScopedNoDenormals noDenormals;
    auto block = context.getOutputBlock();
    const auto numChannels = block.getNumChannels();
    const int n = (int) juce::jmin (block.getNumSamples(), work.getNumSamples());
    if (numChannels == 0 || n <= 0)
    {
        firstBlock = false;
        return;
    }
    auto active = block.getSubBlock (0, (size_t) n);

    runUnitBlock (data, active, false, [this, n, numChannels] (juce::dsp::AudioBlock<float>& b)
    {
        bool needMix = false;
        auto modView = viewOf (modSignalBlk, (size_t) n);
        updateParams (modView, needMix, n);

        // The dry copy has to be taken here, before the steps below overwrite the block.
        auto dry = needMix ? copyToDry (b) : juce::dsp::AudioBlock<float>();

        // With one channel both pointers name the same data, and processResampl then touches only
        // the first.
        float* chans[2] { b.getChannelPointer (0), b.getChannelPointer (juce::jmin<size_t> (1, numChannels - 1)) };
        processResampl (chans, (int) numChannels, n);

        if (levelCount.isSmoothing() || data.bits.value < 1.0f || firstBlock)
        {
            FxRampGain::apply (b, qualityGain);
            if (levelCount.isSmoothing())
            {
                auto* scale = work.getChannelPointer (0);
                auto* step = work.getChannelPointer (1);
                for (int i = 0; i < n; ++i)
                {
                    // Half the level count scales -1..1 onto the levels, and its inverse is the
                    // step: 127.5 and 0.00784 at 255 levels.
                    scale[i] = levelCount.getNextValue() * 0.5f;
                    step[i] = 1.0f / scale[i];
                }
                crusher.processBlk (b, work.getSingleChannelBlock (0), work.getSingleChannelBlock (1),
                                    ditherAmount, data.mode);
            }
            else
            {
                const float levels = levelCount.getTargetValue();
                crusher.processBlk (b, 0.5f * levels, 2.0f / levels, ditherAmount, data.mode);
            }
            FxRampGain::apply (b, invQualityGain);
        }

        if (numChannels == 2)
        {
            for (int c = 0; c < 2; ++c)
            {
                auto* x = b.getChannelPointer ((size_t) c);
                highPass.process (x, c, n);
                lowPass1.process (x, c, n);
                lowPass2.process (x, c, n);
            }
        }

        if (dry.getNumChannels() > 0)
        {
            FxRampGain::apply (dry, dryGain);
            FxRampGain::apply (b, wetGain);
            b.add (dry);
        }
        else if (! needMix)
        {
            // Fully wet: keep the mix at rest where the output is.
            wetGain.setCurrentAndTargetValue (1.0f);
            dryGain.setCurrentAndTargetValue (0.0f);
        }

        // The level count the crusher ends the block on, ramp steps included; only a change is news.
        const int levels = juce::jlimit (2, 65535, (int) levelCount.getCurrentValue());
        // The number is stored before the flag, so a reader that sees the flag finds the new
        // value.
        if (data.levelsDisplay.load() != levels)
        {
            data.levelsDisplay.store (levels);
            data.newData.store (true);
        }
    });

    firstBlock = false;
}
