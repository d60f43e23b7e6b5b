/*
 * Shapes attacks and tails by turning the level differences within two pairs of peak followers
 * into a gain. For each block the parameters are read first, which may move the follower
 * coefficients; the channels are then shaped in place, raised by the fixed output gain and blended
 * with the dry copy. Follower and low-pass states carry over between blocks, and reset clears them
 * without touching coefficients or ramps. prepare has to run before audio, since it takes the ramp
 * lengths from the sample rate.
 */
#include "fx/ZuRackFx_EnvShaperEngine.h"
#include <cmath>

ZuRackFx_EnvShaperEngine::ZuRackFx_EnvShaperEngine (FxEnvShaperData& model) : data (model)
{
    initialState();
    initialize();
}

void ZuRackFx_EnvShaperEngine::initialState() noexcept
{
    for (auto* s : { &attackSmoother, &sustainSmoother, &drySmoother, &wetSmoother })
        s->setCurrentAndTargetValue (0.5f);
    // Equal coefficients in each pair are neutral until the controls first move. They start at
    // the neutral values rather than 0: F1 must follow the signal, since its falling below
    // 1e-10 is what clears every follower, and a still F1 would clear the sustain pair in every
    // block while the attack control stays at its centre.
    a1 = a2 = 0.03162277f;
    r3 = r4 = 0.99996835f;
}

void ZuRackFx_EnvShaperEngine::initialize() noexcept
{
    // Per-sample factors: r lets F1 and F2 fall to about 37 % in some 2500 samples, a lifts F3 and
    // F4 about 63 % of the way in some 25. Both followers of a pair share the factor, so only
    // their other coefficient drives them apart.
    r = 0.9996019f;
    a = 0.03981072f;
    neutralAttack = 0.03162277f;
    neutralRelease = 0.99996835f;
    lpIn = 0.982f;
    lpPrev = 0.018f;
}

void ZuRackFx_EnvShaperEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    setSpec (newSpec);
    initialState();
    // At 48 kHz this is 48 steps. The mix ramps take one step per sample, but attack and sustain
    // take one per block, so their glide lasts 48 blocks.
    const int ramp = (int) std::floor (0.001 * spec.sampleRate);
    for (auto* s : { &attackSmoother, &sustainSmoother, &drySmoother, &wetSmoother })
        s->reset (ramp);
    initialize();
    reset();
}

void ZuRackFx_EnvShaperEngine::reset()
{
    firstBlock = true;      // marks the reset for the rack; nothing here depends on it
    f1 = f2 = f3 = f4 = 0.0f;
    lpState[0] = lpState[1] = 0.0f;
}

void ZuRackFx_EnvShaperEngine::calcAtkCoef() noexcept
{
    const float b = attackSmoother.getNextValue();
    // The upper half slows F2 so that F1 leads on a rise: 0.5 gives a2 = 10^-1.5, the neutral
    // value, and 1 gives 10^-4. The lower half slows F1 instead, which turns the difference
    // negative; both halves meet at 10^-1.5, so the centre has no step.
    if (b >= 0.5f)
    {
        a1 = neutralAttack;
        a2 = pow10 (1.0f - 5.0f * b);
    }
    else
    {
        const float e = 0.99f * b + 0.005f;
        a1 = pow10 (5.0f * e - 4.0f);
        a2 = neutralAttack;
    }
}

void ZuRackFx_EnvShaperEngine::calcSusCoef() noexcept
{
    const float s = sustainSmoother.getNextValue();
    // From 0.5 to 1, r4 drops from about 0.999968 to 0.99929, so F4 falls faster than F3 and the
    // difference lifts the tail; below 0.5 F3 falls faster and the tail is cut.
    if (s >= 0.5f)
    {
        r3 = neutralRelease;
        r4 = 1.0f - pow10 (2.7f * s - 5.85f);
    }
    else
    {
        const float e = 0.98f * s + 0.01f;
        r3 = 1.0f - pow10 (-3.15f - 2.7f * e);
        r4 = neutralRelease;
    }
}

void ZuRackFx_EnvShaperEngine::updateParams (bool& wetNotFull, int numSamples) noexcept
{
    const float atk = juce::jlimit (0.00001f, 0.999999f, getModulated (data.attack, numSamples));
    // The ramp moves only inside calcAtkCoef, so that has to be called while the ramp is under way
    // too, not just when the target changes.
    if (atk != attackSmoother.getTargetValue() || attackSmoother.isSmoothing())
    {
        attackSmoother.setTargetValue (atk);
        calcAtkCoef();
    }

    const float sus = juce::jlimit (0.00001f, 0.999999f, getModulated (data.sustain, numSamples));
    if (sus != sustainSmoother.getTargetValue() || sustainSmoother.isSmoothing())
    {
        sustainSmoother.setTargetValue (sus);
        calcSusCoef();
    }

    const float w = juce::jlimit (0.000001f, 1.0f, getModulated (data.mix, numSamples));
    wetSmoother.setTargetValue (w);
    drySmoother.setTargetValue (1.0f - w);
    wetNotFull = wetSmoother.getTargetValue() != 1.0f;
    firstBlock = false;
}

void ZuRackFx_EnvShaperEngine::processEnvs (juce::dsp::AudioBlock<float>& block, int numChannels, int numSamples) noexcept
{
    float* left = block.getChannelPointer (0);
    float* right = numChannels == 2 ? block.getChannelPointer (1) : nullptr;

    // Detector: the sum of the pair; a one-channel block is detected on its own channel.
    const float* detector = left;
    if (right != nullptr && smthBlk.getNumChannels() > 0 && smthBlk.getNumSamples() >= (size_t) numSamples)
    {
        float* sum = smthBlk.getChannelPointer (0);
        juce::FloatVectorOperations::add (sum, left, right, numSamples);
        detector = sum;
    }
    else if (right != nullptr)
    {
        return;
    }

    float s0 = lpState[0], s1 = lpState[1];
    float F1 = f1, F2 = f2, F3 = f3, F4 = f4;
    for (int i = 0; i < numSamples; ++i)
    {
        // In a one-channel block the detector is the left channel itself, so the level has to be
        // taken before left[i] is overwritten.
        const float d = std::abs (detector[i]);
        F1 = d > F1 ? F1 + (d - F1) * a1 : F1 * r;
        F2 = d > F2 ? F2 + (d - F2) * a2 : F2 * r;
        F3 = d > F3 ? F3 + (d - F3) * a : F3 * r3;
        F4 = d > F4 ? F4 + (d - F4) * a : F4 * r4;
        // A jump from silence to 1 at full attack gives F1 = 0.0316 and F2 = 0.0001 after one
        // sample, so g is about 0.0315.
        const float g = (F1 - F2) + (F3 - F4);

        s0 = lpPrev * s0 + lpIn * left[i];
        left[i] += g * s0;
        if (right != nullptr)
        {
            s1 = lpPrev * s1 + lpIn * right[i];
            right[i] += g * s1;
        }
    }

    // From a peak of 1, F1 needs about 58000 samples of silence to get here; F3 and F4, which fall
    // more slowly, are dropped with it.
    if ((double) F1 < 1e-10)
        F1 = F2 = F3 = F4 = s0 = s1 = 0.0f;
    f1 = F1; f2 = F2; f3 = F3; f4 = F4;
    lpState[0] = s0; lpState[1] = s1;
}

void ZuRackFx_EnvShaperEngine::body (juce::dsp::AudioBlock<float>& block) noexcept
{
    const int n = (int) block.getNumSamples();
    const int numChannels = (int) block.getNumChannels();
    if (n == 0 || numChannels == 0)
        return;

    processEnvs (block, juce::jmin (numChannels, 2), n);
    block.multiplyBy (outputGain);

    auto dryView = viewOf (dryBlk, (size_t) n);
    if (dryView.getNumChannels() < (size_t) numChannels)
        return;
    dryView = dryView.getSubsetChannelBlock (0, (size_t) numChannels);

    if (! drySmoother.isSmoothing() && ! wetSmoother.isSmoothing())
    {
        dryView.multiplyBy (drySmoother.getTargetValue());
        block.multiplyBy (wetSmoother.getTargetValue());
    }
    else
    {
        for (int i = 0; i < n; ++i)
        {
            // Both ramps step once per frame, outside the channel loop, so the channels share the
            // same gains.
            const float d = drySmoother.getNextValue(), w = wetSmoother.getNextValue();
            for (int ch = 0; ch < numChannels; ++ch)
            {
                dryView.getChannelPointer ((size_t) ch)[i] *= d;
                block.getChannelPointer ((size_t) ch)[i] *= w;
            }
        }
    }
    block.add (dryView);
}

void ZuRackFx_EnvShaperEngine::process (const Context& context)
{
    juce::ScopedNoDenormals noDenormals;
    auto block = context.getOutputBlock();
    bool wetNotFull = false;
    const int n = (int) block.getNumSamples();
    // The dry copy is taken in every block: the mix always blends it in.
    runUnitBlock (data, block, true, [this, &wetNotFull, n] (juce::dsp::AudioBlock<float>& b)
    {
        updateParams (wetNotFull, n);
        body (b);
    });
}
