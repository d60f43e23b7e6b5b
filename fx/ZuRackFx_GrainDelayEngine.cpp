#include "fx/ZuRackFx_GrainDelayEngine.h"
#include <cmath>

namespace
{
constexpr int curveModDep = 0;      // Scurve::calcModDep
constexpr int curveModDep5 = 4;     // Scurve::calcModDep5

/** Bipolar range law: the offset covers the distance to +1 or to -1. */
float bipolarRange (float x, float m) noexcept   { return m >= 0.0f ? x + m * (1.0f - x) : x + m * (1.0f + x); }
/** Unipolar range law: the offset covers the distance to 1 or scales towards 0. */
float unipolarRange (float x, float m) noexcept  { return m >= 0.0f ? x + m * (1.0f - x) : x * (1.0f + m); }
} // namespace

ZuRackFx_GrainDelayEngine::ZuRackFx_GrainDelayEngine (FxGrainDelayData& model) : data (model)
{
    grainWindow.initialise ([] (float x) { return std::pow (std::abs (std::sin (3.1415927f * x)), 0.6f); },
                            0.0f, 1.0f, 128);
    restoreInitialState();
}

void ZuRackFx_GrainDelayEngine::restoreInitialState() noexcept
{
    firstBlock = true;
    processedSinceReset = false;
    timeL = timeR = 0.0f;
    stereoOffset = false;
    hpState = {};
    lpState = {};
    grainPhase = 0.0f;

    fbRamp.setCurrentAndTargetValue (0.5f);
    xfbRamp.setCurrentAndTargetValue (0.0f);
    duckRamp.setCurrentAndTargetValue (1.0f);
    hpRamp.setCurrentAndTargetValue (0.0f);
    lpRamp.setCurrentAndTargetValue (1.0f);
    dryLevel.setCurrentAndTargetValue (0.5f);
    wetLevel.setCurrentAndTargetValue (0.5f);
    grainLenRamp.setCurrentAndTargetValue (0.0f);
    pitchRamp.setCurrentAndTargetValue (0.0f);
    phaseStepRamp.setCurrentAndTargetValue (0.0f);

    for (int k = 0; k < grainCount; ++k)
    {
        auto& g = grains[(size_t) k];
        g = GrainTap {};
        g.phaseOffset = (float) k / (float) grainCount;
        g.lastPhase = g.phaseOffset;
        g.lastTapTime = { -1.0f, -1.0f };
        g.tapDelay = { 1, 1 };
    }
}

void ZuRackFx_GrainDelayEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    setSpec (newSpec);
    restoreInitialState();

    const double rate = spec.sampleRate;
    timeSmoother.prepare (spec);
    timeSmoother.setBaseFreqHz (1.0f);

    filterRate = (float) juce::jmax (rate, 1000.0);
    filterInvRate = 1.0f / filterRate;
    hpCutoff = 25.0f;
    lpCutoff = 12000.0f;
    updateFilter (true, -1.0f);
    updateFilter (false, -1.0f);

    lineLength = juce::jmax (4, (int) std::nearbyint (1.5 * rate));
    createDelayLine (line, lineStorage, lineStart, lineEnd, lineWrite, lineLength, 2);

    const int blockRampSteps = (int) std::floor (rate * rampSeconds);
    for (auto* r : { &fbRamp, &xfbRamp, &hpRamp, &lpRamp, &dryLevel, &wetLevel })
        r->reset (blockRampSteps);
    duckRamp.reset ((int) std::floor (0.001 * rate));
    grainLenRamp.reset (0);
    pitchRamp.reset ((int) std::floor (rate * 0.0001));
    phaseStepRamp.reset ((int) std::floor ((float) rate * 0.01f));

    const auto maxBlock = (size_t) juce::jmax<juce::uint32> (1, spec.maximumBlockSize);
    if (grainPhaseBlk.getNumSamples() != maxBlock || grainPhaseBlk.getNumChannels() != 2)
    {
        grainPhaseStorage.free();
        grainPhaseBlk = juce::dsp::AudioBlock<float> (grainPhaseStorage, 2, maxBlock, 16);
    }
    grainPhaseBlk.clear();

    phasorSampleRate = (float) rate;
    phasorInvSampleRate = 1.0f / phasorSampleRate;
}

void ZuRackFx_GrainDelayEngine::reset()
{
    line.clear();
    firstBlock = true;
    hpState = {};
    lpState = {};
    for (auto& g : grains)
        g.tapState = {};
}

float ZuRackFx_GrainDelayEngine::modOffset (const FxModParam& p, int numSamples, int curve) const noexcept
{
    if (! p.active)
        return 0.0f;

    const float e1 = scurve->calcModDepSwitch (p.depth1, curve);
    const float e2 = scurve->calcModDepSwitch (p.depth2, curve);
    float m = 0.0f;
    if (p.source1 > 0 && e1 != 0.0f) m = e1 * getSourceValue (p.source1, numSamples);
    if (p.source2 > 0 && e2 != 0.0f) m += e2 * getSourceValue (p.source2, numSamples);
    return juce::jlimit (-0.999999f, 0.999999f, m);
}

void ZuRackFx_GrainDelayEngine::updateFilter (bool highPass, float x) noexcept
{
    float cutoff = highPass ? hpCutoff : lpCutoff;
    if (x >= 0.0f)
    {
        const double v = (double) juce::jlimit (0.00001f, 0.999999f, x);
        cutoff = highPass ? (float) std::exp (std::log (20.0) + (std::log (1500.0) - std::log (20.0)) * v)
                          : (float) std::exp (std::log (200.0) + (std::log (16000.0) - std::log (200.0)) * v);
        (highPass ? hpCutoff : lpCutoff) = cutoff;
    }

    // The pre-warp must stay below Nyquist: at low sample rates 16 kHz would fold the tangent
    // over and make the one-pole unstable.
    const float b = juce::MathConstants<float>::pi * juce::jmin (cutoff, 0.45f * filterRate) * filterInvRate;
    const float g = juce::dsp::FastMathApproximations::tan (b);
    (highPass ? hpCoef : lpCoef) = g / (1.0f + g);
}

void ZuRackFx_GrainDelayEngine::updateDelayTime (juce::dsp::AudioBlock<float>&, int numSamples) noexcept
{
    float r = data.lrRatio.value;
    stereoOffset = r != 0.5f;
    if (data.lrRatio.active)
    {
        r += modOffset (data.lrRatio, numSamples, curveModDep5);
        stereoOffset = true;
    }
    const float ratio = tables->table[VantorTables::delayTimeCurve].processSample (juce::jlimit (0.0000001f, 0.9999999f, r));

    float t;
    if (data.syncMode > 0)
    {
        t = juce::jlimit (0.03f, 1.0f, getSyncedDelayTime (data.syncMode - 1, data.time.value, data.invBpm));
    }
    else
    {
        const double x = juce::jlimit (0.0, 1.0, (double) data.time.value);
        const double l = 3.5065579196717236 * (x - 1.0);
        auto padeN = [] (double v) { return (((v + 20.0) * v + 180.0) * v + 840.0) * v + 1680.0; };
        t = (float) (padeN (l) / padeN (-l));
    }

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
        if (! data.lrRatio.active && duckRamp.getTargetValue() != 0.7f)
            duckRamp.setTargetValue (0.7f);
    }

    if (firstBlock)
    {
        timeSmoother.setState (timeL, 0);
        timeSmoother.setState (timeR, 1);
    }
}

void ZuRackFx_GrainDelayEngine::updateParams (juce::dsp::AudioBlock<float>& src, bool& wetNotFull, int numSamples) noexcept
{
    updateDelayTime (src, numSamples);

    // Pitch: tune plus the random amount, the fine control cubed and worth half a semitone.
    const float p = data.pitchRandom.value;
    const float a = juce::jlimit (0.0000001f, 1.0f, p * p * p + modOffset (data.pitchRandom, numSamples, curveModDep));

    float o = data.tune.value + a;
    if (data.tune.active)
    {
        const float m = modOffset (data.tune, numSamples, curveModDep);
        const float increment = m >= 0.0f ? m * (1.0f - o) : m * (1.0f + o);
        o = juce::jlimit (-12.0f, 12.0f, std::floor (o + 12.0f * increment));
    }

    float f = data.fine.value * data.fine.value * data.fine.value;
    if (data.fine.active)
        f = juce::jlimit (-0.999999f, 0.999999f, bipolarRange (f, modOffset (data.fine, numSamples, curveModDep)));

    const float s = juce::jlimit (-12.0f, 12.0f, o + 0.5f * f);
    const float pitchTarget = std::exp2 (s * 0.083333f) - 1.0f;
    // A fresh or reset unit starts at its pitch instead of gliding in from another one.
    if (firstBlock)
        pitchRamp.setCurrentAndTargetValue (pitchTarget);
    else
        pitchRamp.setTargetValue (pitchTarget);

    float g = data.grainLength.value;
    if (data.grainLength.active)
        g = juce::jlimit (0.000001f, 0.999999f, unipolarRange (g, modOffset (data.grainLength, numSamples, curveModDep)));
    grainLenRamp.setCurrentAndTargetValue (juce::jlimit (0.0001f, 1.0f, g));
    if (firstBlock)
        for (auto& grain : grains)
            grain.length = 0.015f + 0.075f * grainLenRamp.getTargetValue();

    fbRamp.setTargetValue (juce::jlimit (0.00001f, 0.999999f, data.feedback.value + modOffset (data.feedback, numSamples, curveModDep)));
    xfbRamp.setTargetValue (data.crossFeedback ? 1.0f : 0.0f);

    hpRamp.setTargetValue (juce::jlimit (0.00001f, 0.999999f, data.highPass.value + modOffset (data.highPass, numSamples, curveModDep)));
    lpRamp.setTargetValue (juce::jlimit (0.00001f, 0.999999f, data.lowPass.value + modOffset (data.lowPass, numSamples, curveModDep)));
    if (hpRamp.isSmoothing())  updateFilter (true, hpRamp.getNextValue());
    else if (firstBlock)       updateFilter (true, hpRamp.getTargetValue());
    if (lpRamp.isSmoothing())  updateFilter (false, lpRamp.getNextValue());
    else if (firstBlock)       updateFilter (false, lpRamp.getTargetValue());

    const float mix = juce::jlimit (0.000001f, 1.0f, data.mix.value + modOffset (data.mix, numSamples, curveModDep));
    updateDryWetSliders (mix, data.mixExp, wetLevel, dryLevel);
    wetNotFull = wetLevel.getTargetValue() != 1.0f;

    firstBlock = false;
}

void ZuRackFx_GrainDelayEngine::calcBlockDelayTime (juce::dsp::AudioBlock<float>& src, int n) noexcept
{
    float* row0 = smthBlk.getChannelPointer (0);
    float* row1 = smthBlk.getChannelPointer (1);

    if (! data.time.active)
    {
        juce::FloatVectorOperations::fill (row0, timeL, n);
        juce::FloatVectorOperations::fill (row1, timeR, n);
    }
    else
    {
        // Per-sample modulation with a square law: towards 1 s when the block's largest
        // offset is positive, towards 0 otherwise; both channels move by the same amount.
        float* a = tempBlk.getChannelPointer (0);
        juce::FloatVectorOperations::clear (a, n);
        const auto& rec = data.time;
        const std::array<std::pair<int, float>, 2> slots { { { rec.source1, rec.depth1 }, { rec.source2, rec.depth2 } } };
        for (const auto& [source, depth] : slots)
        {
            if (source <= 0 || depth == 0.0f)
                continue;
            const float d = scurve->calcModDepSwitch (depth, curveModDep5);
            if (source >= 8 && (size_t) (source - 8) < src.getNumChannels())
                juce::FloatVectorOperations::addWithMultiply (a, src.getChannelPointer ((size_t) (source - 8)), d,
                                                              juce::jmin (n, (int) src.getNumSamples()));
            else if (source <= 7)
                juce::FloatVectorOperations::add (a, d * getSourceValue (source, n), n);
        }
        juce::FloatVectorOperations::clip (a, a, -0.9999999f, 1.0f, n);
        const float largest = juce::FloatVectorOperations::findMaximum (a, n);
        juce::FloatVectorOperations::multiply (a, a, n);
        juce::FloatVectorOperations::multiply (a, largest < 0.0f ? -timeL : 1.0f - timeL, n);
        juce::FloatVectorOperations::add (row0, a, timeL, n);
        juce::FloatVectorOperations::add (row1, a, timeR, n);
        juce::FloatVectorOperations::clip (row0, row0, 0.03f, 0.999999f, n);
        juce::FloatVectorOperations::clip (row1, row1, 0.03f, 0.999999f, n);
    }

    for (int i = 0; i < n; ++i)
    {
        row0[i] = timeSmoother.processSample (row0[i], 0);
        row1[i] = timeSmoother.processSample (row1[i], 1);
    }
}

void ZuRackFx_GrainDelayEngine::processCH (juce::dsp::AudioBlock<float>& block, juce::dsp::AudioBlock<float>& src,
                                           int numChannels, int n) noexcept
{
    const float fb = fbRamp.getNextValue();
    const float G = std::sqrt (fb) * std::sqrt (std::sqrt (fb)) * 1.15f;

    calcBlockDelayTime (src, n);
    const float* rows[2] { smthBlk.getChannelPointer (0), smthBlk.getChannelPointer (1) };

    const float X = xfbRamp.getNextValue();
    const float K = duckRamp.getNextValue();
    if (! duckRamp.isSmoothing() && duckRamp.getTargetValue() != 1.0f)
        duckRamp.setTargetValue (1.0f);

    const float L = 0.015f + 0.075f * grainLenRamp.getNextValue();
    const float q = pitchRamp.getNextValue();

    // Phase frequency: the magnitude glides, the direction switches at once.
    const float F = (1.0f / L) * q;
    const float sigma = F < 0.0f ? -1.0f : 1.0f;
    if (std::abs (F) != phaseStepRamp.getTargetValue())
        phaseStepRamp.setTargetValue (std::abs (F));

    float* phaseRow = grainPhaseBlk.getChannelPointer (0);
    for (int i = 0; i < n; ++i)
    {
        phaseRow[i] = grainPhase;
        grainPhase += sigma * phaseStepRamp.getNextValue() * phasorInvSampleRate;
        if (grainPhase > 1.0f)       grainPhase -= std::ceil (grainPhase) - 1.0f;
        else if (grainPhase < 0.0f)  grainPhase -= std::floor (grainPhase);
    }

    // Grains may latch a new length once per block; a grain whose window zone is stepped over
    // latches at its jump back instead, so its sweep always spans the current grain length.
    for (auto& g : grains)
        g.armed = true;

    const float rate = phasorSampleRate;
    const int delayLimit = tapDelayLimit();
    const float D = juce::jmin (1.05f, G / juce::jmax (G, 0.0001f));
    float* io[2] { block.getChannelPointer (0), block.getChannelPointer ((size_t) juce::jmin (1, numChannels - 1)) };

    for (int i = 0; i < n; ++i)
    {
        const float P = phaseRow[i];
        float wet[2] {};

        for (int c = 0; c < 2; ++c)
        {
            const float u = stereoOffset ? rows[c][i] : rows[0][i];
            float sum = 0.0f;

            for (auto& g : grains)
            {
                const float phi = std::fmod (P + g.phaseOffset, 1.0f);
                const float w = grainWindow.processSample (phi);

                float r = 0.0f;
                if (c == 0)
                {
                    const bool jumpedBack = std::abs (phi - g.lastPhase) > 0.5f;
                    g.lastPhase = phi;
                    if (g.armed && (w < 0.0001f || jumpedBack))
                    {
                        g.armed = false;
                        g.length = L;
                        r = u * random.nextFloat();
                    }
                }

                const float d = (1.0f - phi) * g.length + u + r;
                if (d != g.lastTapTime[(size_t) c])
                {
                    const float v = rate * d;
                    const float whole = std::floor (v);
                    // Random offsets can reach past the line; such reads stop at its oldest sample.
                    g.tapDelay[(size_t) c] = juce::jlimit (1, delayLimit, (int) whole);
                    g.tapFrac[(size_t) c] = juce::jmin (v - whole, 1.0f);
                    g.lastTapTime[(size_t) c] = d;
                }

                float out = 0.0f;
                getTapOut (out, g.tapFrac[(size_t) c], g.tapState[(size_t) c], lineWrite[(size_t) c],
                           lineStart[(size_t) c], g.tapDelay[(size_t) c], lineLength);
                sum += w * out;
            }
            wet[c] = sum * 0.68f;
        }

        const float in0 = io[0][i];
        const float in1 = numChannels > 1 ? io[1][i] : in0;
        float write[2];
        if (! data.pingPong)
        {
            write[0] = (std::tanh (G * ((1.0f - X) * wet[0] + X * wet[1])) + in0) * K;
            write[1] = (std::tanh (G * ((1.0f - X) * wet[1] + X * wet[0])) + in1) * K;
        }
        else
        {
            const float mono = (in0 + in1) * 0.707f;
            write[0] = (mono + std::tanh (G * wet[1])) * K;
            write[1] = std::tanh (D * wet[0]) * K;
        }

        for (size_t c = 0; c < 2; ++c)
        {
            const float x = write[c];
            const float hv = (x - hpState[c]) * hpCoef;
            const float low = hpState[c] + hv;
            hpState[c] = low + hv;
            const float h = x - low;
            const float lv = (h - lpState[c]) * lpCoef;
            const float y = lpState[c] + lv;
            lpState[c] = y + lv;

            *lineWrite[c] = y;
            if (++lineWrite[c] >= lineEnd[c])
                lineWrite[c] = lineStart[c];
        }

        io[0][i] = wet[0];
        if (numChannels > 1)
            io[1][i] = wet[1];
    }
}

void ZuRackFx_GrainDelayEngine::process (const Context& context)
{
    juce::ScopedNoDenormals noDenormals;
    auto block = context.getOutputBlock();
    const int n = (int) block.getNumSamples();
    const int numChannels = (int) juce::jmin<size_t> (2, block.getNumChannels());

    // Without the rack's scratch blocks, or beyond the prepared block size, the block passes.
    if (numChannels == 0 || n > (int) grainPhaseBlk.getNumSamples()
        || smthBlk.getNumChannels() < 2 || (int) smthBlk.getNumSamples() < n
        || tempBlk.getNumChannels() < 1 || (int) tempBlk.getNumSamples() < n
        || (int) dryBlk.getNumSamples() < n)
        return;

    runUnitBlock (data, block, true, [&] (juce::dsp::AudioBlock<float>& io)
    {
        auto src = viewOf (modSignalBlk, (size_t) n);
        bool wetNotFull = false;
        updateParams (src, wetNotFull, n);

        auto stereo = io.getSubsetChannelBlock (0, (size_t) numChannels);
        stereo.multiplyBy (0.5f);
        processCH (stereo, src, numChannels, n);
        stereo.multiplyBy (2.0f);

        auto dry = viewOf (dryBlk, (size_t) n).getSubsetChannelBlock (0, (size_t) numChannels);
        for (int i = 0; i < n; ++i)
        {
            const float dg = dryLevel.getNextValue();
            const float wg = wetLevel.getNextValue();
            for (int c = 0; c < numChannels; ++c)
                stereo.setSample (c, i, stereo.getSample (c, i) * wg + dry.getSample (c, i) * dg);
        }
    });
}
