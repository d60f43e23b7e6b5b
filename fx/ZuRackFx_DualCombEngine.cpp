/*
 * Colours a mono or stereo block with a saturated comb loop that contains a second delay arranged
 * as an allpass. For each sample processDCB reads unit 1, bends and filters that echo, runs it
 * through the allpass around unit 2 and keeps the sum of input and result to feed unit 1 later.
 * updateParams has to come first in a block: it leaves the glided delay times in smthBlk and sets
 * the ramp targets. loopSum and allpassNode carry the loop from one sample to the next.
 */
#include "fx/ZuRackFx_DualCombEngine.h"
#include "fx/FxRampGain.h"

ZuRackFx_DualCombEngine::ZuRackFx_DualCombEngine (FxDualCombData& model) : data (model)
{
    restoreInitialState();
}

void ZuRackFx_DualCombEngine::restoreInitialState() noexcept
{
    for (int c = 0; c < 2; ++c)
        loopSum[c] = allpassNode[c] = unitDelay[c] = 0.0f;
    crossFeedback = false;
    feedbackRamp.setCurrentAndTargetValue (0.5f);
    toneRamp.setCurrentAndTargetValue (0.5f);
    dryRamp.setCurrentAndTargetValue (0.5f);
    wetRamp.setCurrentAndTargetValue (0.5f);
    processedSinceReset = false;
}

float ZuRackFx_DualCombEngine::baseTime (float v, bool isLong) noexcept
{
    // 2.9957 is ln 20 and 0.0526 is 1 / 19, so e = (20^v - 1) / 19 runs from 0 to 1 and gives
    // short times more of the travel: v = 0.5 yields about 0.183 of the span.
    const double z = (double) juce::jlimit (0.0f, 1.0f, v) * 2.995732273553991;
    const double p = ((((z + 20.0) * z + 180.0) * z + 840.0) * z + 1680.0)
                   / ((((z - 20.0) * z + 180.0) * z - 840.0) * z + 1680.0);
    const auto e = (float) ((p - 1.0) * 0.05263157894736842);
    const float tMin = timeRanges[isLong ? 2 : 0];
    const float tMax = timeRanges[isLong ? 3 : 1];
    return tMin + (tMax - tMin) * e;
}

float ZuRackFx_DualCombEngine::toneCoef (float value, float modOffset) noexcept
{
    // The result stays within 0.01 to 0.9, because the allpass in processDCB would not decay at a
    // gain of 1. Without modulation, 0 gives 0.9, 0.5 gives 0.545 and 1 gives 0.1.
    const float t = 0.89f * value + 0.01f + modOffset;
    return t <= 0.99f ? juce::jmin (1.0f - t, 0.9f) : 0.01f;
}

float ZuRackFx_DualCombEngine::DelayUnit::read (int c, float seconds) noexcept
{
    // The split is cached per channel because cross feedback reads the two channels at different
    // times. 0.0101 s at 48 kHz is 484.8 samples, kept as 484 and a coefficient of 0.2.
    if (seconds != tapTime[c])
    {
        const float u = lineRate * seconds;
        const float whole = std::floor (u);
        tapInt[c] = (int) whole;
        tapCoef[c] = 1.0f - (u - whole);
        tapTime[c] = seconds;
    }
    return line[c].readAllpass (tapInt[c], tapCoef[c], tapState[c]);
}

void ZuRackFx_DualCombEngine::DelayUnit::clear() noexcept
{
    for (int c = 0; c < 2; ++c)
    {
        line[c].clear();
        tapState[c] = 0.0f;
        tapTime[c] = -1.0f;     // the next read renews its split
    }
}

void ZuRackFx_DualCombEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    setSpec (newSpec);
    restoreInitialState();

    const float fs = (float) newSpec.sampleRate;
    const float s = juce::jmax (fs, 1000.0f);
    for (auto* u : { &unit1, &unit2 })
    {
        u->lineRate = s;
        // 0.9 s of samples: the longest read, 0.3 s x 1.1, stays far inside.
        for (auto& l : u->line)
            l.setLength ((int) (s * 0.9f));
    }

    const int steps = (int) std::floor (rampSeconds * newSpec.sampleRate);
    for (auto* r : { &feedbackRamp, &toneRamp, &dryRamp, &wetRamp })
        r->reset (steps);

    lpSection.setCutoff (13000.0f, s, false);
    hpSection.setCutoff (120.0f, s, false);

    timeSmoother.prepare (newSpec);
    timeSmoother.setBaseFreqHz (1.0);
    timeSmoother.setSens (8.0);

    reset();
}

void ZuRackFx_DualCombEngine::reset()
{
    unit1.clear();
    unit2.clear();
    lpSection.reset();
    hpSection.reset();
    // Pending loop samples would carry the old sound into the cleared lines.
    for (int c = 0; c < 2; ++c)
        loopSum[c] = allpassNode[c] = 0.0f;
    firstBlock = true;
}

void ZuRackFx_DualCombEngine::process (const Context& context)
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

        b.multiplyBy (0.5f);
        processDCB (b, (int) b.getNumChannels(), n);
        b.multiplyBy (2.0f);

        auto dry = dryViewFor (b);
        FxRampGain::mix (b, dry, wetRamp, dryRamp, n);
    });
}

void ZuRackFx_DualCombEngine::fillTimeRow (int unit, float* row, const FxModParam& p, bool isLong, int n) noexcept
{
    const float tMin = timeRanges[isLong ? 2 : 0];
    const float tMax = timeRanges[isLong ? 3 : 1];
    const float v = juce::jlimit (0.0f, 1.0f, p.value.load());
    const float t0 = baseTime (v, isLong);

    if (! p.active || tempBlk.getNumChannels() < 2 || (int) tempBlk.getNumSamples() < n)
    {
        juce::FloatVectorOperations::fill (row, t0, n);
        return;
    }

    // Per-sample modulation, squared: a block that is negative throughout shortens the time
    // toward Tmin, any other block lengthens it toward Tmax.
    float* m = tempBlk.getChannelPointer ((size_t) unit);
    juce::FloatVectorOperations::clear (m, n);
    const int sources[2] { p.source1, p.source2 };
    const float depths[2] { p.depth1, p.depth2 };
    for (int k = 0; k < 2; ++k)
    {
        const float d = scurve->calcModDep2 (depths[k]);
        const int s = sources[k];
        if (s <= 0 || d == 0.0f)
            continue;
        if (s <= 7)
            juce::FloatVectorOperations::add (m, d * getSourceValue (s, n), n);
        else if (s <= 23 && (size_t) (s - 8) < modSignalBlk.getNumChannels())
            juce::FloatVectorOperations::addWithMultiply (m, modSignalBlk.getChannelPointer ((size_t) (s - 8)), d,
                                                          juce::jmin (n, (int) modSignalBlk.getNumSamples()));
    }
    juce::FloatVectorOperations::clip (m, m, -0.99999988f, 1.0f, n);
    // The peak is taken before the squaring drops the sign. For v = 0.25 a steady 0.5 adds 0.25 x
    // 0.75 = 0.1875 of tMax, and a steady -0.5 takes off 0.0625 of it. The last clip holds the sum
    // within the range the lines were sized for.
    const float peak = juce::FloatVectorOperations::findMaximum (m, n);
    juce::FloatVectorOperations::multiply (m, m, n);
    juce::FloatVectorOperations::multiply (m, peak < 0.0f ? -v * tMax : (1.0f - v) * tMax, n);
    juce::FloatVectorOperations::add (row, m, t0, n);
    juce::FloatVectorOperations::clip (row, row, tMin, tMax, n);
}

void ZuRackFx_DualCombEngine::updateParams (juce::dsp::AudioBlock<float>&, bool& wetNotUnity, int n) noexcept
{
    crossFeedback = data.crossFeedback;

    auto rows = viewOf (smthBlk, (size_t) n);
    if (rows.getNumChannels() >= 2)
    {
        fillTimeRow (0, rows.getChannelPointer (0), data.delay1, data.delay1Long, n);
        fillTimeRow (1, rows.getChannelPointer (1), data.delay2, data.delay2Long, n);

        // Here c is the delay unit, not an audio channel: each unit has its own glide state, and
        // both audio channels work from the same two rows.
        for (int c = 0; c < 2; ++c)
        {
            float* row = rows.getChannelPointer ((size_t) c);
            for (int i = 0; i < n; ++i)
                row[i] = (float) timeSmoother.processSample ((double) row[i], c);
        }
    }

    feedbackRamp.setTargetValue (juce::jlimit (0.01f, 0.999999f, getModulated (data.feedback, n)));
    toneRamp.setTargetValue (toneCoef (data.tone.value, getModulated (data.tone, n) - data.tone.value));

    const float w = juce::jlimit (1e-5f, 1.0f, getModulated (data.mix, n));
    wetRamp.setTargetValue (w);
    dryRamp.setTargetValue (1.0f - w);
    wetNotUnity = w != 1.0f;

    firstBlock = false;
}

void ZuRackFx_DualCombEngine::processDCB (juce::dsp::AudioBlock<float>& block, int numChannels, int n) noexcept
{
    // Maps the ramp's range of 0.01 to 0.999999 onto about 0.476 to 0.999, with 0.5 giving 0.868,
    // so the drive stays below 1 even at full feedback.
    const float u = 0.3f + 0.699f * std::pow (feedbackRamp.getNextValue(), 0.3f);
    const float g = toneRamp.getNextValue();

    auto rows = viewOf (smthBlk, (size_t) n);
    if (rows.getNumChannels() < 2)
        return;
    const float* times[2] { rows.getChannelPointer (0), rows.getChannelPointer (1) };
    const int channels = juce::jlimit (0, 2, numChannels);
    const bool cross = crossFeedback && channels == 2;

    for (int i = 0; i < n; ++i)
    {
        // Channel 0 reads unit 2 at unitDelay[1], which a mono block would otherwise not set, as
        // the loop below stops after c = 0.
        if (channels == 1)
            unitDelay[1] = times[1][i];

        for (int c = 0; c < channels; ++c)
        {
            float* out = block.getChannelPointer ((size_t) c);
            unitDelay[c] = times[c][i];
            const float x = out[i];
            // Without cross feedback each line takes its own channel's sum from the previous
            // sample. With it, the left line takes the right sum of the previous sample, while the
            // right line takes the left sum just computed in this one, so swapping the channel
            // order would change the sound.
            const int other = cross ? 1 - c : c;

            // With cross feedback the right channel runs a tenth longer in unit 1 and a tenth
            // shorter in unit 2: 20 ms becomes 22 ms and 18 ms.
            const float t1 = (cross && c == 1) ? unitDelay[0] * 1.1f : unitDelay[0];
            const float y1 = unit1.read (c, t1);
            unit1.line[c].push (loopSum[other]);

            const float t = std::tanh (u * y1);
            const float f = lpSection.lowpass (hpSection.highpass (t, c), c);

            const float t2 = (cross && c == 1) ? unitDelay[1] * 0.9f : unitDelay[1];
            const float y2 = unit2.read (c, t2);
            unit2.line[c].push (allpassNode[other]);

            // Allpass around unit 2, with allpassNode pushed into its line on a later pass. With g
            // = 0.5 and an empty line, f = 1 gives z = 1 and o = 0.5; when that 1 returns as y2
            // with f = 0, z is -0.5 and o is 0.75.
            const float z = f - g * y2;
            allpassNode[c] = z;
            const float o = y2 + g * z;
            loopSum[c] = x + o;
            out[i] = o + 0.3f * (x + o);
        }
    }

    lpSection.flush (1e-15f);
    hpSection.flush (1e-15f);
}
