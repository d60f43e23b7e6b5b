/*
 * Thickens the signal with two slowly swept delay voices per channel. For each block, updateParams
 * turns the model's values into ramp targets, processCH replaces the block by its voices, and
 * process then mixes that with the dry signal. Two LFOs drive all four voices, and their phases
 * carry over from block to block. prepare must run first, since it sizes the delay lines and sets
 * the ramp lengths.
 */
#include "fx/ZuRackFx_ChorusEngine.h"
#include "fx/FxRampGain.h"

ZuRackFx_ChorusEngine::ZuRackFx_ChorusEngine (FxChorusData& model) : data (model)
{
    // The table extends to 1.25 so that a cosine can be read at phase + 0.25 without wrapping
    // again.
    sineTable.initialise ([] (float x) { return std::sin (6.2831855f * (x - std::floor (x))); }, 0.0f, 1.25f, 128);
    restoreInitialState();
}

void ZuRackFx_ChorusEngine::restoreInitialState() noexcept
{
    rateRamp.setCurrentAndTargetValue (0.5f);
    depthRamp.setCurrentAndTargetValue (0.5f);
    feedbackRamp.setCurrentAndTargetValue (0.0f);
    dryRamp.setCurrentAndTargetValue (0.5f);
    wetRamp.setCurrentAndTargetValue (0.5f);
    lfoPhase[0] = lfoPhase[1] = 0.0f;
    processedSinceReset = false;
}

float ZuRackFx_ChorusEngine::rateToHz (float x) noexcept
{
    // Approximates e^c by a ratio of two polynomials, with c = x ln 20, then maps 1..20 onto
    // 0.31..2.8. At x = 0.5, e is about 4.47 and the result about 0.765. processCH uses it as a
    // factor on the base phase increments.
    const double c = (double) x * 2.995732273553991;
    const double e = ((((c + 20.0) * c + 180.0) * c + 840.0) * c + 1680.0)
                   / ((((c - 20.0) * c + 180.0) * c - 840.0) * c + 1680.0);
    return 0.31f + 2.49f * (float) ((e - 1.0) * 0.05263157894736842);
}

void ZuRackFx_ChorusEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    setSpec (newSpec);
    restoreInitialState();

    const float fs = (float) newSpec.sampleRate;
    // The rate relative to 44.1 kHz.
    srRatio = 2.2675737e-5f * fs;

    depthSmoother.prepare (newSpec);
    depthSmoother.setBaseFreqHz (1.0);
    depthSmoother.setSens (2.0);

    hpSection.setCutoff (120.0f, juce::jmax (fs, 1000.0f), false);

    // 100 ms, but never shorter than the farthest voice read (1200 + 384 samples and the
    // interpolator's second sample), which fixed sample counts need at low rates.
    const int ringLength = juce::jmax ((int) (4410.0f * srRatio), farVoiceDelay + (int) maxSweep + 4);
    lineL.setLength (ringLength);
    lineR.setLength (ringLength);

    const int steps = (int) std::floor (rampSeconds * newSpec.sampleRate);
    for (auto* r : { &rateRamp, &dryRamp, &wetRamp })
        r->reset (steps);
    depthRamp.reset ((int) std::floor (0.01 * newSpec.sampleRate));
    feedbackRamp.reset ((int) std::floor (0.001 * newSpec.sampleRate));
    // The LFO speed starts at 0 and glides up to its first target, so the voices set off from
    // rest.
    rateRamp.setCurrentAndTargetValue (0.0f);

    for (auto& s : tapStateL) s = 0.0f;
    for (auto& s : tapStateR) s = 0.0f;
    reset();
}

// Clears the audio memory only; LFO phases and ramps continue from where they are.
void ZuRackFx_ChorusEngine::reset()
{
    lineL.clear();
    lineR.clear();
    for (int v = 0; v < 2; ++v)
        tapStateL[v] = tapStateR[v] = 0.0f;
    hpSection.reset();
    firstBlock = true;
}

void ZuRackFx_ChorusEngine::process (const Context& context)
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

        processCH (b, (int) b.getNumChannels(), n);
        b.multiplyBy (1.1f);

        auto dry = dryViewFor (b);
        FxRampGain::mix (b, dry, wetRamp, dryRamp, n);
    });
}

void ZuRackFx_ChorusEngine::updateParams (juce::dsp::AudioBlock<float>&, bool& wetNotUnity, int n) noexcept
{
    rateRamp.setTargetValue (rateToHz (juce::jlimit (1e-8f, 0.9999999f, getModulated (data.rate, n))));
    // The width factor stays between 0.1 and 0.99, so even the lowest depth sweeps by about 38
    // samples and the highest by about 380.
    depthRamp.setTargetValue (0.1f + 0.89f * juce::jlimit (1e-8f, 0.99999f, getModulated (data.depth, n)));
    // Negated here, so the cross mix in processCH subtracts. The smallest magnitude, 1e-7, lies
    // under that method's 1e-6 threshold, which lets it skip the mix at the lowest setting.
    feedbackRamp.setTargetValue (-juce::jlimit (1e-7f, 0.9999999f, getModulated (data.feedback, n)));

    const float m = juce::jlimit (1e-7f, 0.9999999f, getModulated (data.mix, n));
    // The dry gain never falls below 0.707: a mix of 0.25 gives wet 0.354 and dry 0.961, and full
    // mix about 0.707 for both.
    wetRamp.setTargetValue (0.707f * std::sqrt (m));
    dryRamp.setTargetValue (0.707f + (1.0f - 0.707f) * std::sqrt (1.0f - m));
    wetNotUnity = wetRamp.getTargetValue() != 1.0f;

    firstBlock = false;
}

void ZuRackFx_ChorusEngine::processCH (juce::dsp::AudioBlock<float>& block, int numChannels, int n) noexcept
{
    auto inc = viewOf (phBlk, (size_t) n);
    auto width = viewOf (smthBlk, (size_t) n);
    // The loops below write n values into these scratch rows; without them the block is left as it
    // came.
    if (inc.getNumChannels() < 2 || width.getNumChannels() < 1 || numChannels < 1)
        return;

    // A depth change runs through its ramp at two steps per sample; the smoother behind it
    // hides the difference.
    if (depthRamp.isSmoothing())
        depthRamp.skip (n);

    // Per-sample phase increments of the two LFOs, cycles per sample.
    float* inc0 = inc.getChannelPointer (0);
    float* inc1 = inc.getChannelPointer (1);
    juce::FloatVectorOperations::fill (inc0, 4.18e-6f, n);
    juce::FloatVectorOperations::fill (inc1, 5.41e-6f, n);
    // Scales both rows by the gliding rate factor. At its top of 2.8 and 44.1 kHz the LFOs run at
    // about 0.52 and 0.67 cycles per second.
    FxRampGain::apply (inc, rateRamp, n);

    // Sweep width in samples.
    float* d = width.getChannelPointer (0);
    juce::FloatVectorOperations::fill (d, maxSweep, n);
    auto widthRow = width.getSingleChannelBlock (0);
    FxRampGain::apply (widthRow, depthRamp, n);
    for (int i = 0; i < n; ++i)
        d[i] = (float) depthSmoother.processSample ((double) d[i], 0);

    block.multiplyBy (0.707f);

    float* outL = block.getChannelPointer (0);
    float* outR = numChannels > 1 ? block.getChannelPointer (1) : nullptr;

    const auto voice = [] (FxRingLine& line, float delaySamples, float& state)
    {
        // Splits the delay for the interpolator: 1200.3 samples become 1200 and a fraction of 0.7.
        // Each voice passes its own state, as the interpolation carries on from its previous
        // sample.
        const float whole = std::floor (delaySamples);
        return line.readAllpass ((int) whole, 1.0f - (delaySamples - whole), state);
    };

    for (int i = 0; i < n; ++i)
    {
        // Both inputs are stored before outL and outR are overwritten at the same index. A mono
        // block feeds its one channel to both lines, though only the left pair of voices is heard.
        lineL.push (outL[i]);
        lineR.push (outR != nullptr ? outR[i] : outL[i]);

        lfoPhase[0] += inc0[i];
        // Keeps the phase within one cycle, which also keeps the quarter-cycle offset below inside
        // the table.
        lfoPhase[0] -= std::floor (lfoPhase[0]);
        lfoPhase[1] += inc1[i];
        lfoPhase[1] -= std::floor (lfoPhase[1]);

        const float s0 = sineTable.processSample (lfoPhase[0]);
        const float c0 = sineTable.processSample (lfoPhase[0] + 0.25f);
        const float s1 = sineTable.processSample (lfoPhase[1]);
        const float c1 = sineTable.processSample (lfoPhase[1] + 0.25f);

        // Left follows the sines and right the cosines, and each LFO moves the far voice on one
        // side and the near voice on the other. The two sides therefore sweep a quarter cycle
        // apart.
        const float v1 = voice (lineL, (float) farVoiceDelay + d[i] * s0, tapStateL[0]);
        const float v2 = voice (lineL, (float) nearVoiceDelay + d[i] * s1, tapStateL[1]);
        const float v3 = voice (lineR, (float) nearVoiceDelay + d[i] * c0, tapStateR[0]);
        const float v4 = voice (lineR, (float) farVoiceDelay + d[i] * c1, tapStateR[1]);

        outL[i] = v1 + v2;
        if (outR != nullptr)
            outR[i] = v3 + v4;
    }

    // Negative cross mix: left += -fb HP(right), right += -fb HP(left).
    if (outR != nullptr && (feedbackRamp.isSmoothing() || feedbackRamp.getTargetValue() < -1e-6f))
    {
        // The increments are used up by now, so their rows serve as scratch. Both channels are
        // copied before either is changed, so each side receives the other's unmixed voices. The
        // result is not written back to the delay lines and does not recirculate.
        juce::FloatVectorOperations::copy (inc0, outR, n);
        juce::FloatVectorOperations::copy (inc1, outL, n);
        for (int i = 0; i < n; ++i)
        {
            inc0[i] = hpSection.highpass (inc0[i], 0);
            inc1[i] = hpSection.highpass (inc1[i], 1);
        }
        hpSection.flush (1e-8f);
        FxRampGain::apply (inc, feedbackRamp, n);
        juce::FloatVectorOperations::add (outL, inc0, n);
        juce::FloatVectorOperations::add (outR, inc1, n);
    }
}
