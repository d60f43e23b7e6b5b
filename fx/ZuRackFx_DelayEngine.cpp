/*
 * Runs a stereo feedback delay that also serves as the base for derived delays. process cuts a
 * block into pieces that fit the scratch rows; for each piece the parameters are read, the
 * delay-time rows are built, and the sample loop runs before the dry/wet mix. Times travel from
 * updateDelayTime as timeL and timeR into smthBlk, where they are glided before processDL turns
 * seconds into line positions. prepare must run first, as it allocates the line and sets the ramps
 * and filter coefficients. While firstBlock is set, the glide starts directly at the current
 * times.
 */
#include "fx/ZuRackFx_DelayEngine.h"
#include "fx/FxRampGain.h"
#include <cmath>

namespace
{
/** tan (b) by the [7/6] Pade form; b stays well inside (0, pi/2) here. */
float padeTan (float b) noexcept
{
    const float b2 = b * b;
    const float num = b * (135135.0f - 17325.0f * b2 + 378.0f * b2 * b2 - b2 * b2 * b2);
    const float den = 135135.0f - 62370.0f * b2 + 3150.0f * b2 * b2 - 28.0f * b2 * b2 * b2;
    return num / den;
}

constexpr float fbStart = 0.5f, xfbStart = 0.0f, duckStart = 1.0f, hpStart = 0.0f, lpStart = 1.0f,
                dryStart = 0.5f, wetStart = 0.5f;
} // namespace

ZuRackFx_DelayEngine::ZuRackFx_DelayEngine (FxDelayData& model) : ZuRackFx_DelayEngine (model, 1.5, 1.05f) {}

ZuRackFx_DelayEngine::ZuRackFx_DelayEngine (FxDelayData& model, double lineLengthSeconds, float drive)
    : ZuRackFx_DelayEngine (DelayControls::of (model), lineLengthSeconds, drive) {}

ZuRackFx_DelayEngine::ZuRackFx_DelayEngine (const DelayControls& controls, double lineLengthSeconds, float drive)
    : data (controls), lineSeconds (lineLengthSeconds), driveScale (drive)
{
    fbRamp.setCurrentAndTargetValue (fbStart);
    xfbRamp.setCurrentAndTargetValue (xfbStart);
    duckRamp.setCurrentAndTargetValue (duckStart);
    hpRamp.setCurrentAndTargetValue (hpStart);
    lpRamp.setCurrentAndTargetValue (lpStart);
    dryLevel.setCurrentAndTargetValue (dryStart);
    wetLevel.setCurrentAndTargetValue (wetStart);
    timeSmoother.setBaseFreqHz (1.0f);
}

float ZuRackFx_DelayEngine::freeTime (float x) noexcept
{
    // The [4/4] Pade form of e^l.
    const double l = 3.5065579196717236 * ((double) x - 1.0);
    // The denominator is the same polynomial at -l. l runs from -3.5066 at x = 0 to 0 at x = 1,
    // giving 0.03 s and 1 s; x = 0.5 gives about 0.173 s.
    const auto n = [] (double v) { return (((v + 20.0) * v + 180.0) * v + 840.0) * v + 1680.0; };
    return (float) (n (l) / n (-l));
}

float ZuRackFx_DelayEngine::playedTime (int syncMode, float value, float invTempo) noexcept
{
    const float x = juce::jlimit (0.0f, 1.0f, value);
    float t = syncMode > 0 ? getSyncedDelayTime (syncMode - 1, x, invTempo) : freeTime (x);
    // A failed comparison picks the bound, so an infinite time or a NaN plays as 1 s. A synced
    // note of 0.01 s passes here and is raised to 0.03 s by the next line.
    t = t < 1.0f ? t : 1.0f;          // also catches a tempo of 0 (infinite time)
    return t > 0.03f ? t : 0.03f;     // and a NaN
}

void ZuRackFx_DelayEngine::restoreConstructionState() noexcept
{
    firstBlock = true;
    processedSinceReset = false;
    tapDelay = { 1, 1 };
    tapFrac = {};
    tapState = {};
    lastTapTime = {};
    timeL = timeR = 0.0f;
    stereoOffset = false;
    hpState = {};
    lpState = {};
    std::fill (std::begin (dlyTimeState), std::end (dlyTimeState), 0.0f);
}

void ZuRackFx_DelayEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    setSpec (newSpec);
    restoreConstructionState();

    // The glide: two one-pole stages at 1 Hz, about 0.36 s for two thirds of a change.
    timeSmoother.setBaseFreqHz (1.0f);
    timeSmoother.prepare (newSpec);

    filterRate = (float) juce::jmax (newSpec.sampleRate, 1000.0);
    filterInvRate = 1.0f / filterRate;
    hpCutoff = 25.0f;
    lpCutoff = 12000.0f;
    updateFilter (false, -1.0f);
    updateFilter (true, -1.0f);

    // At least 4 samples keep the limits in processDL in order: its longest whole delay is
    // lineLength - 2, which must not fall below 1. At 48 kHz a line of 1.5 s has 72000 samples.
    lineLength = juce::jmax (4, (int) std::nearbyint (lineSeconds * newSpec.sampleRate));
    createDelayLine (line, lineStorage, lineStart, lineEnd, lineWrite, lineLength, 2);

    const int duckSteps = (int) std::floor (0.001 * newSpec.sampleRate);
    const int rampSteps = (int) std::floor (newSpec.sampleRate * rampSeconds);
    const std::pair<Smoother*, float> ramps[] { { &fbRamp, fbStart }, { &xfbRamp, xfbStart }, { &hpRamp, hpStart },
                                                { &lpRamp, lpStart }, { &dryLevel, dryStart }, { &wetLevel, wetStart } };
    for (auto [ramp, start] : ramps)
    {
        ramp->reset (rampSteps);
        ramp->setCurrentAndTargetValue (start);
    }
    duckRamp.reset (duckSteps);
    duckRamp.setCurrentAndTargetValue (duckStart);
}

// Empties the sound but keeps the allocation, ramps and filter coefficients. Tap times of -1
// cannot equal a time held at 0 or more, which forces processDL to work out its split anew, and
// firstBlock makes the next chunk seed the glide.
void ZuRackFx_DelayEngine::reset()
{
    line.clear();
    firstBlock = true;
    hpState = {};
    lpState = {};
    tapState = {};
    lastTapTime = { -1.0f, -1.0f };
}

void ZuRackFx_DelayEngine::process (const Context& context)
{
    juce::ScopedNoDenormals noDenormals;
    auto block = context.getOutputBlock();

    // The scratch rows hold one rack block; a longer block is taken in pieces.
    const size_t maxChunk = std::min ({ (size_t) spec.maximumBlockSize, smthBlk.getNumSamples(),
                                          dryBlk.getNumSamples(), tempBlk.getNumSamples(), onOffBlk.getNumSamples(),
                                          phBlk.getNumSamples() });
    if (maxChunk == 0 || block.getNumChannels() < 2 || smthBlk.getNumChannels() < 2 || phBlk.getNumChannels() < 2
        || tempBlk.getNumChannels() < 1)
        return;

    for (size_t start = 0; start < block.getNumSamples(); start += maxChunk)
    {
        auto chunk = block.getSubBlock (start, juce::jmin (maxChunk, block.getNumSamples() - start))
                          .getSubsetChannelBlock (0, 2);
        processChunk (chunk);
    }
}

void ZuRackFx_DelayEngine::processChunk (juce::dsp::AudioBlock<float>& block) noexcept
{
    runUnitBlock (data.model, block, true, [this] (juce::dsp::AudioBlock<float>& b)
    {
        const int n = (int) b.getNumSamples();
        auto modSignal = viewOf (modSignalBlk, (size_t) n);

        // The order matters: processCH uses the times, stereoOffset and ramp targets set here, and
        // the level is restored before the mix so that wet and dry meet at the same scale.
        updateParams (modSignal, n);
        b.multiplyBy (0.5f);
        processCH (b, modSignal, n);
        b.multiplyBy (2.0f);
        processWet (b, n);

        auto dry = viewOf (dryBlk, (size_t) n).getSubsetChannelBlock (0, 2);
        FxRampGain::mix (b, dry, wetLevel, dryLevel, n);
    });
}

void ZuRackFx_DelayEngine::updateDelayTime (juce::dsp::AudioBlock<float>&, int n)
{
    float r = data.lrRatio.value;
    stereoOffset = r != 0.5f;
    const bool ratioModulated = data.lrRatio.active;
    if (ratioModulated)
    {
        r = getModulated (data.lrRatio, n, 4);
        stereoOffset = true;
    }
    const float ratio = tables->table[VantorTables::delayTimeCurve].processSample (juce::jlimit (0.0000001f, 0.9999999f, r));

    const float t = playedTime (data.syncMode, data.time.value.load(), data.model.invBpm);

    // Comparing with the last time starts the duck only on a change. After prepare timeL is 0 and
    // t is at least 0.03, so the first chunk ducks too.
    if (t != timeL)
    {
        timeL = t;
        if (duckRamp.getTargetValue() != 0.7f)
            duckRamp.setTargetValue (0.7f);
    }

    const float tR = t * ratio;
    if (tR != timeR)
    {
        timeR = tR;
        // A modulated ratio can shift timeR in every chunk; ducking for that would keep pulling
        // the level down, so only an unmodulated ratio counts here.
        if (! ratioModulated && duckRamp.getTargetValue() != 0.7f)
            duckRamp.setTargetValue (0.7f);
    }

    if (firstBlock)
    {
        // Without this the glide would sweep from its old state to the new time and bend the pitch
        // of the first echoes.
        timeSmoother.setState (timeL, 0);
        timeSmoother.setState (timeR, 1);
    }
}

void ZuRackFx_DelayEngine::updateParams (juce::dsp::AudioBlock<float>& modSignal, int n)
{
    updateDelayTime (modSignal, n);

    fbRamp.setTargetValue (clampUnipolar (getModulated (data.feedback, n)));
    xfbRamp.setTargetValue (data.crossFeedback ? 1.0f : 0.0f);
    updateExtraParams (n);

    hpRamp.setTargetValue (clampUnipolar (getModulated (data.highPass, n)));
    lpRamp.setTargetValue (clampUnipolar (getModulated (data.lowPass, n)));
    for (bool low : { false, true })
    {
        auto& ramp = low ? lpRamp : hpRamp;
        // The logarithms, exponential and tangent are computed only while a ramp moves. On the
        // first chunk a resting ramp still needs this, because prepare derived the coefficients
        // from the stored start cutoffs.
        if (ramp.isSmoothing())
            updateFilter (low, ramp.getNextValue());
        else if (firstBlock)
            updateFilter (low, ramp.getTargetValue());
    }

    const float m = juce::jlimit (0.000001f, 1.0f, getModulated (data.mix, n));
    updateDryWetSliders (m, data.mixExp, wetLevel, dryLevel);

    // Cleared last, since updateDelayTime and the filter loop above both test it.
    firstBlock = false;
}

void ZuRackFx_DelayEngine::updateFilter (bool lowPassFilter, float normalised) noexcept
{
    // A negative value keeps the stored cutoff (used by prepare).
    float& cutoff = lowPassFilter ? lpCutoff : hpCutoff;
    if (normalised >= 0.0f)
    {
        const auto* range = lowPassFilter ? lpRange : hpRange;
        // Interpolates between the logarithms of the range ends, so equal steps are equal
        // frequency ratios: 0.5 gives sqrt (20 x 1500), about 173 Hz, for the high-pass and about
        // 1789 Hz for the low-pass.
        const double h = juce::jlimit (0.00001, 0.999999, (double) normalised);
        const double lo = std::log ((double) range[0]), hi = std::log ((double) range[1]);
        cutoff = (float) std::exp (lo + (hi - lo) * h);
    }

    // The pre-warp is kept well below Nyquist: at 22.05 kHz the top of the range would
    // otherwise turn the tangent negative and the filter unstable.
    const float fc = juce::jmin (cutoff, cutoffCeiling * filterRate);
    // Example: 12 kHz at a rate of 48 kHz gives tan (pi / 4) = 1 and a coefficient of 0.5.
    const float g = padeTan (juce::MathConstants<float>::pi * fc * filterInvRate);
    (lowPassFilter ? lpCoef : hpCoef) = g / (1.0f + g);
}

void ZuRackFx_DelayEngine::calcBlockDelayTime (juce::dsp::AudioBlock<float>& modSignal, int n)
{
    using FVO = juce::FloatVectorOperations;
    float* row0 = smthBlk.getChannelPointer (0);
    float* row1 = smthBlk.getChannelPointer (1);
    const auto& rec = data.time;

    if (! rec.active)
    {
        FVO::fill (row0, timeL, n);
        FVO::fill (row1, timeR, n);
    }
    else
    {
        // Per-sample offset; its sign for the whole block follows the largest sample, and a
        // square law moves the time towards 1 s (positive) or towards 0 (negative).
        float* a = tempBlk.getChannelPointer (0);
        FVO::clear (a, n);
        for (auto [source, depth] : { std::pair { rec.source1, rec.depth1 }, std::pair { rec.source2, rec.depth2 } })
        {
            if (source <= 0 || depth == 0.0f)
                continue;
            const float d = scurve->calcModDep5 (depth);
            if (source >= 8 && source <= 23 && (size_t) (source - 8) < modSignal.getNumChannels())
                FVO::addWithMultiply (a, modSignal.getChannelPointer ((size_t) (source - 8)), d,
                                      juce::jmin (n, (int) modSignal.getNumSamples()));
            else if (source >= 1 && source <= 7)
                FVO::add (a, d * getSourceValue (source, n), n);
        }
        FVO::clip (a, a, -0.9999999f, 1.0f, n);
        // The sign must be taken before the squaring removes it. With timeL = 0.2 s, a steady
        // offset of 0.5 adds 0.25 x 0.8 = 0.2 s, while a steady -0.5 takes off 0.25 x 0.2 = 0.05
        // s. The right row gets the same shift in seconds.
        const float largest = FVO::findMaximum (a, n);
        FVO::multiply (a, a, n);
        FVO::multiply (a, largest < 0.0f ? -timeL : 1.0f - timeL, n);
        FVO::add (row0, a, timeL, n);
        FVO::add (row1, a, timeR, n);
        FVO::clip (row0, row0, 0.03f, 0.999999f, n);
        FVO::clip (row1, row1, 0.03f, 0.999999f, n);
    }

    // The glide follows the clip, so it also rounds off jumps in the modulation; a derived delay's
    // own movement is added afterwards and is not slowed by it.
    for (int i = 0; i < n; ++i)
    {
        row0[i] = timeSmoother.processSample (row0[i], 0);
        row1[i] = timeSmoother.processSample (row1[i], 1);
    }

    modulateDelayRows (n);
}

ZuRackFx_DelayEngine::LoopGains ZuRackFx_DelayEngine::beginDelayLoop (juce::dsp::AudioBlock<float>& modSignal, int n)
{
    const float f = fbRamp.getNextValue();
    LoopGains g {};
    g.feedback = std::sqrt (f) * std::sqrt (std::sqrt (f)) * driveScale;   // f^0.75

    calcBlockDelayTime (modSignal, n);

    g.cross = xfbRamp.getNextValue();
    g.duck = duckRamp.getNextValue();
    if (! duckRamp.isSmoothing() && duckRamp.getTargetValue() != 1.0f)
        duckRamp.setTargetValue (1.0f);     // down to 0.7, then back up
    // Gives 1 once the feedback drive reaches 0.0001 and falls to 0 with it below that. In
    // ping-pong the right line thus passes the left echo on without applying the feedback amount a
    // second time, yet goes quiet at zero feedback.
    g.rightDrive = juce::jmin (1.05f, g.feedback / juce::jmax (g.feedback, 0.0001f));
    g.pingPong = data.pingPong;
    return g;
}

void ZuRackFx_DelayEngine::processCH (juce::dsp::AudioBlock<float>& block, juce::dsp::AudioBlock<float>& modSignal, int n)
{
    const auto gains = beginDelayLoop (modSignal, n);
    processDL (block, block.getChannelPointer (0), block.getChannelPointer (1), n, gains);
}

void ZuRackFx_DelayEngine::processDL (juce::dsp::AudioBlock<float>& block, const float* in0, const float* in1, int n,
                                      const LoopGains& gains) noexcept
{
    float* out[2] { block.getChannelPointer (0), block.getChannelPointer (1) };
    const float* rows[2] { smthBlk.getChannelPointer (0), smthBlk.getChannelPointer (stereoOffset ? 1 : 0) };
    const float rate = (float) spec.sampleRate;
    const float limit = getTapLimit();
    const int maxDelay = lineLength - 2;     // the tap also reads one sample further back

    for (int i = 0; i < n; ++i)
    {
        float tap[2];
        for (size_t c = 0; c < 2; ++c)
        {
            float u = rows[c][i];
            u = u < limit ? u : limit;
            u = u > 0.0f ? u : 0.0f;
            // The split into whole samples and fraction is redone only when the time moves: 0.2501
            // s at 48 kHz is 12004.8 samples, kept as 12004 and 0.8.
            if (u != lastTapTime[c])
            {
                const float v = rate * u;
                const float whole = std::floor (v);
                tapDelay[c] = juce::jlimit (1, maxDelay, (int) whole);
                tapFrac[c] = juce::jmin (v - whole, 1.0f);
                lastTapTime[c] = u;
            }
            getTapOut (tap[c], tapFrac[c], tapState[c], lineWrite[c], lineStart[c], tapDelay[c], lineLength);
        }

        // Both taps are read before either line is written, because cross feedback mixes them. The
        // input is also consumed before the outputs are stored, since in0 and in1 may point into
        // the block.
        writeFeedback (tap, in0[i], in1[i], gains);
        out[0][i] = tap[0];
        out[1][i] = tap[1];
    }

    for (auto& s : tapState)
        if (std::abs (s) <= 0.00000001f)
            s = 0.0f;
    flushFilterStates();
}

void ZuRackFx_DelayEngine::flushFilterStates() noexcept
{
    for (auto* s : { &hpState[0], &hpState[1], &lpState[0], &lpState[1] })
        if (std::abs (*s) <= 1.0e-15f)
            *s = 0.0f;
}
