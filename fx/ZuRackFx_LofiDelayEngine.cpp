#include "fx/ZuRackFx_LofiDelayEngine.h"

namespace
{
float expSweep (double lo, double hi, double k) noexcept
{
    return (float) std::exp (std::log (lo) + k * (std::log (hi) - std::log (lo)));
}

double padeExp (double x) noexcept
{
    return (1680.0 + x * (840.0 + x * (180.0 + x * (20.0 + x))))
         / (1680.0 + x * (-840.0 + x * (180.0 + x * (-20.0 + x))));
}
} // namespace

// Crusher low-pass ------------------------------------------------------------------------------
void ZuRackFx_LofiDelayEngine::SvfLowPass::update() noexcept
{
    const float g = std::tan (cutoff * (juce::MathConstants<float>::pi * invSampleRate));
    a1 = 1.0f / (1.0f + g * (1.0f / q + g));
    a2 = a1 * g;
    a3 = g * a2;
}

void ZuRackFx_LofiDelayEngine::SvfLowPass::process (float* x, int c, int n) noexcept
{
    float s1 = ic1eq[c], s2 = ic2eq[c];
    for (int i = 0; i < n; ++i)
    {
        const float diff = x[i] - s2;
        const float band = a1 * s1 + a2 * diff;
        const float low = s2 + a2 * s1 + a3 * diff;
        s1 = 2.0f * band - s1;
        s2 = 2.0f * low - s2;
        x[i] = low;
    }
    ic1eq[c] = std::abs (s1) < 1.0e-15f ? 0.0f : s1;
    ic2eq[c] = std::abs (s2) < 1.0e-15f ? 0.0f : s2;
}

// Unit ------------------------------------------------------------------------------------------
ZuRackFx_LofiDelayEngine::ZuRackFx_LofiDelayEngine (FxLofiDelayData& model) : data (model)
{
    resetToConstructed();
}

float ZuRackFx_LofiDelayEngine::freeTime (float value) noexcept
{
    const double l = 3.5065579196717236 * ((double) value - 1.0);
    return (float) padeExp (l);
}

int ZuRackFx_LofiDelayEngine::bitsForValue (float value) noexcept
{
    const float x = juce::jmax (juce::jmin (value, 0.999999f), 0.000001f);
    return juce::jlimit (2, 16, (int) std::nearbyint (2.0f + 14.5f * x));
}

void ZuRackFx_LofiDelayEngine::resetToConstructed() noexcept
{
    for (int c = 0; c < 2; ++c)
    {
        tapDelay[c] = 1;
        tapFrac[c] = tapState[c] = lastTapTime[c] = 0.0f;
        hpState[c] = lpState[c] = 0.0f;
        lofiLp.ic1eq[c] = lofiLp.ic2eq[c] = 0.0f;
        crusher.integ1[c] = crusher.integ2[c] = crusher.lastOut[c] = 0.0f;
    }
    timeL = timeR = 0.0f;
    stereoOffset = false;
    noiseGain = 1.0f / 256.0f;
    levelsRamp.setCurrentAndTargetValue (1.0f);
    fbRamp.setCurrentAndTargetValue (0.5f);
    xfbRamp.setCurrentAndTargetValue (0.0f);
    duckRamp.setCurrentAndTargetValue (1.0f);
    hpRamp.setCurrentAndTargetValue (0.0f);
    lpRamp.setCurrentAndTargetValue (1.0f);
    lofiLpRamp.setCurrentAndTargetValue (1.0f);
    dryLevel.setCurrentAndTargetValue (0.5f);
    wetLevel.setCurrentAndTargetValue (0.5f);
    lofiLp.cutoff = 12000.0f;
    hpCutoff = 25.0f;
    lpCutoff = 12000.0f;
    lofiLpMinHz = 500.0f;
    lofiLpMaxHz = 19000.0f;
    firstBlock = true;
    processedSinceReset = false;
}

float ZuRackFx_LofiDelayEngine::onePoleCoef (float hz) const noexcept
{
    const float b = juce::MathConstants<float>::pi * capBelowNyquist (hz) * filterInvRate;
    const float g = juce::dsp::FastMathApproximations::tan (b);
    return g / (1.0f + g);
}

void ZuRackFx_LofiDelayEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    setSpec (newSpec);
    resetToConstructed();
    const double fs = newSpec.sampleRate;

    timeSmoother.prepare (newSpec);
    timeSmoother.setBaseFreqHz (1.0f);
    timeSmoother.setSens (2.0f);

    crusher.prepare ((int) newSpec.maximumBlockSize);

    filterRate = (float) juce::jmax (fs, 1000.0);
    filterInvRate = 1.0f / filterRate;
    hpCoef = onePoleCoef (hpCutoff);
    lpCoef = onePoleCoef (lpCutoff);

    // Every pre-warped cutoff stays below Nyquist, and the bounds follow the current rate.
    lofiLpMaxHz = capBelowNyquist (19000.0f);
    lofiLpMinHz = juce::jmin (500.0f, lofiLpMaxHz);
    lofiLp.sampleRate = filterRate;
    lofiLp.invSampleRate = filterInvRate;
    lofiLp.cutoff = juce::jmin (lofiLp.cutoff, lofiLpMaxHz);
    lofiLp.update();

    lineLength = juce::jmax (2, (int) std::nearbyint (1.6 * fs));
    createDelayLine (line, lineStorage, lineStart, lineEnd, lineWrite, lineLength, 2);

    const int steps = (int) std::floor (fs * rampSeconds);
    for (auto* r : { &levelsRamp, &fbRamp, &xfbRamp, &hpRamp, &lpRamp, &lofiLpRamp, &dryLevel, &wetLevel })
        r->reset (steps);
    duckRamp.reset ((int) std::floor (0.001 * fs));
}

void ZuRackFx_LofiDelayEngine::reset()
{
    if (line.getNumChannels() > 0)
        line.clear();
    firstBlock = true;
    for (int c = 0; c < 2; ++c)
    {
        hpState[c] = lpState[c] = tapState[c] = 0.0f;
        lastTapTime[c] = -1.0f;
    }
}

void ZuRackFx_LofiDelayEngine::updateDelayTime (juce::dsp::AudioBlock<float>&, int numSamples) noexcept
{
    float r = data.lrRatio.value;
    stereoOffset = r != 0.5f;
    if (data.lrRatio.active)
    {
        r = getModulated (data.lrRatio, numSamples, 4);
        stereoOffset = true;
    }
    const float ratio = tables->table[VantorTables::delayTimeCurve].processSample (juce::jlimit (0.0000001f, 0.9999999f, r));

    float t;
    if (data.syncMode > 0)
        t = juce::jlimit (0.03f, 1.0f, getSyncedDelayTime (data.syncMode - 1, data.time.value, data.invBpm));
    else
        t = freeTime (juce::jlimit (0.0f, 1.0f, data.time.value));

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

void ZuRackFx_LofiDelayEngine::updateParams (juce::dsp::AudioBlock<float>& modView, bool&, int numSamples) noexcept
{
    updateDelayTime (modView, numSamples);

    fbRamp.setTargetValue (juce::jlimit (0.00001f, 0.999999f, getModulated (data.feedback, numSamples)));
    xfbRamp.setTargetValue (data.crossFeedback ? 1.0f : 0.0f);

    // Bit depth: L = 2^bits levels, the crusher's dither 1 / L taken from the new target.
    const int bits = bitsForValue (getModulated (data.bitDepth, numSamples));
    const float levels = std::exp2 ((float) bits);
    levelsRamp.setTargetValue (levels - 1.0f);
    noiseGain = 1.0f / levels;

    // Crusher low-pass, 500 Hz .. 19 kHz on a 20^v law, gliding one step per block.
    const float y = juce::jmax (juce::jmin (getModulated (data.lofiLowPass, numSamples), 0.999999f), 0.000001f);
    lofiLpRamp.setTargetValue (y);
    bool recompute = true;
    float v = lofiLpRamp.getTargetValue();
    if (lofiLpRamp.isSmoothing())
        v = lofiLpRamp.getNextValue();
    else if (! firstBlock)
        recompute = false;
    if (recompute)
    {
        const double h = juce::jlimit (0.00001f, 0.999999f, v) * 2.995732273553991;
        const float rr = (float) ((padeExp (h) - 1.0) * 0.05263157894736842);
        lofiLp.cutoff = lofiLpMinHz + (lofiLpMaxHz - lofiLpMinHz) * rr;
        lofiLp.update();
    }

    // Feedback filters.
    hpRamp.setTargetValue (juce::jlimit (0.00001f, 0.999999f, getModulated (data.highPass, numSamples)));
    lpRamp.setTargetValue (juce::jlimit (0.00001f, 0.999999f, getModulated (data.lowPass, numSamples)));
    if (hpRamp.isSmoothing() || firstBlock)
    {
        const float h = juce::jlimit (0.00001f, 0.999999f, hpRamp.isSmoothing() ? hpRamp.getNextValue() : hpRamp.getTargetValue());
        hpCutoff = expSweep (hpLoHz, hpHiHz, h);
        hpCoef = onePoleCoef (hpCutoff);
    }
    if (lpRamp.isSmoothing() || firstBlock)
    {
        const float l = juce::jlimit (0.00001f, 0.999999f, lpRamp.isSmoothing() ? lpRamp.getNextValue() : lpRamp.getTargetValue());
        lpCutoff = expSweep (lpLoHz, lpHiHz, l);
        lpCoef = onePoleCoef (lpCutoff);
    }

    const float m = juce::jlimit (0.000001f, 1.0f, getModulated (data.mix, numSamples));
    updateDryWetSliders (m, data.mixExp, wetLevel, dryLevel);
    firstBlock = false;
}

void ZuRackFx_LofiDelayEngine::calcBlockDelayTime (juce::dsp::AudioBlock<float>& modView, int n) noexcept
{
    float* row0 = smthBlk.getChannelPointer (0);
    float* row1 = smthBlk.getChannelPointer (1);
    const auto& rec = data.time;

    if (! rec.active)
    {
        juce::FloatVectorOperations::fill (row0, timeL, n);
        juce::FloatVectorOperations::fill (row1, timeR, n);
    }
    else
    {
        // Per-sample offset with a square law, towards 1 s for positive and towards 0 for
        // negative modulation; the sign is taken once per block from the largest sample.
        float* a = tempBlk.getChannelPointer (0);
        juce::FloatVectorOperations::clear (a, n);
        const int sources[2] { rec.source1, rec.source2 };
        const float depths[2] { rec.depth1, rec.depth2 };
        for (int k = 0; k < 2; ++k)
        {
            if (sources[k] <= 0 || depths[k] == 0.0f)
                continue;
            const float d = scurve->calcModDep5 (depths[k]);
            if (sources[k] >= 8 && (size_t) (sources[k] - 8) < modView.getNumChannels())
            {
                const int m = (int) juce::jmin ((size_t) n, modView.getNumSamples());
                juce::FloatVectorOperations::addWithMultiply (a, modView.getChannelPointer ((size_t) (sources[k] - 8)), d, m);
            }
            else if (sources[k] <= 7)
            {
                juce::FloatVectorOperations::add (a, d * getSourceValue (sources[k], n), n);
            }
        }
        juce::FloatVectorOperations::clip (a, a, -0.9999999f, 1.0f, n);
        const float largest = juce::FloatVectorOperations::findMaximum (a, n);
        juce::FloatVectorOperations::multiply (a, a, n);
        juce::FloatVectorOperations::multiply (a, largest < 0.0f ? -timeL : 1.0f - timeL, n);
        for (int i = 0; i < n; ++i)
        {
            row0[i] = juce::jlimit (0.03f, 0.999999f, a[i] + timeL);
            row1[i] = juce::jlimit (0.03f, 0.999999f, a[i] + timeR);
        }
    }

    for (int i = 0; i < n; ++i)
    {
        row0[i] = timeSmoother.processSample (row0[i], 0);
        row1[i] = timeSmoother.processSample (row1[i], 1);
    }
}

void ZuRackFx_LofiDelayEngine::processDelay (juce::dsp::AudioBlock<float>& block, juce::dsp::AudioBlock<float>& modView,
                                             int, int n) noexcept
{
    const float f = fbRamp.getNextValue();
    const float gain = std::sqrt (f) * std::sqrt (std::sqrt (f)) * 1.05f;

    calcBlockDelayTime (modView, n);
    const float* rows[2] { smthBlk.getChannelPointer (0), smthBlk.getChannelPointer (1) };

    const float x = xfbRamp.getNextValue();
    const float duck = duckRamp.getNextValue();
    if (! duckRamp.isSmoothing() && duckRamp.getTargetValue() != 1.0f)
        duckRamp.setTargetValue (1.0f);

    const float fs = (float) spec.sampleRate;
    const bool pingPong = data.pingPong;
    const float ppDrive = juce::jmin (1.05f, gain / juce::jmax (gain, 0.0001f));
    float* io[2] { block.getChannelPointer (0), block.getChannelPointer (juce::jmin<size_t> (1, block.getNumChannels() - 1)) };
    const bool stereo = block.getNumChannels() > 1;

    for (int i = 0; i < n; ++i)
    {
        float tap[2];
        for (int c = 0; c < 2; ++c)
        {
            float u = stereoOffset ? rows[c][i] : rows[0][i];
            if (! pingPong)
                u = juce::jmin (u, 1.5f);
            if (u != lastTapTime[c])
            {
                const float v = fs * u;
                const float whole = std::floor (v);
                // Reads stay inside the ring whatever the time.
                tapDelay[c] = juce::jlimit (1, lineLength - 2, (int) whole);
                tapFrac[c] = juce::jmin (v - whole, 1.0f);
                lastTapTime[c] = u;
            }
            getTapOut (tap[c], tapFrac[c], tapState[c], lineWrite[(size_t) c], lineStart[(size_t) c], tapDelay[c], lineLength);
        }

        const float in0 = io[0][i];
        const float in1 = stereo ? io[1][i] : in0;
        float w[2];
        if (! pingPong)
        {
            w[0] = (std::tanh (gain * ((1.0f - x) * tap[0] + x * tap[1])) + in0) * duck;
            w[1] = (std::tanh (gain * ((1.0f - x) * tap[1] + x * tap[0])) + in1) * duck;
        }
        else
        {
            const float mono = (in0 + in1) * 0.707f;
            w[0] = (mono + std::tanh (gain * tap[1])) * duck;
            w[1] = std::tanh (ppDrive * tap[0]) * duck;
        }

        for (int c = 0; c < 2; ++c)
        {
            const float hv = (w[c] - hpState[c]) * hpCoef;
            const float low = hpState[c] + hv;
            hpState[c] = low + hv;
            const float h = w[c] - low;
            const float lv = (h - lpState[c]) * lpCoef;
            const float y = lpState[c] + lv;
            lpState[c] = y + lv;

            auto& write = lineWrite[(size_t) c];
            *write = y;
            if (++write >= lineEnd[(size_t) c])
                write = lineStart[(size_t) c];
        }

        io[0][i] = tap[0];
        if (stereo)
            io[1][i] = tap[1];
    }

    for (auto& s : tapState)
        if (std::abs (s) <= 0.00000001f)
            s = 0.0f;
    for (auto* s : { &hpState[0], &hpState[1], &lpState[0], &lpState[1] })
        if (std::abs (*s) <= 1.0e-15f)
            *s = 0.0f;
}

void ZuRackFx_LofiDelayEngine::process (const Context& context)
{
    juce::ScopedNoDenormals noDenormals;
    auto block = context.getOutputBlock();
    const auto numChannels = block.getNumChannels();
    const auto n = juce::jmin (block.getNumSamples(), (size_t) spec.maximumBlockSize, smthBlk.getNumSamples());
    if (numChannels == 0 || numChannels > 2 || n == 0 || smthBlk.getNumChannels() < 2
        || tempBlk.getNumChannels() < 1 || dryBlk.getNumChannels() < numChannels || line.getNumChannels() == 0)
        return;
    auto active = block.getSubBlock (0, n);

    runUnitBlock (data, active, true, [this, n, numChannels] (juce::dsp::AudioBlock<float>& b)
    {
        auto modView = viewOf (modSignalBlk, n);
        bool unused = false;
        updateParams (modView, unused, (int) n);

        b.multiplyBy (0.5f);

        bool crush;
        float h;
        if (levelsRamp.isSmoothing())
        {
            h = levelsRamp.getNextValue();
            crush = true;
        }
        else
        {
            h = levelsRamp.getTargetValue();
            crush = data.bitDepth.value < 1.0f;
        }

        processDelay (b, modView, (int) numChannels, (int) n);
        b.multiplyBy (2.0f);

        if (crush)
        {
            crusher.processBlk (b, 0.5f * h, 2.0f / h, noiseGain, data.crushMode);
            crusher.flushAndLeak (0.98f);
        }

        for (size_t c = 0; c < juce::jmin<size_t> (2, numChannels); ++c)
            lofiLp.process (b.getChannelPointer (c), (int) c, (int) n);

        auto dry = viewOf (dryBlk, n).getSubsetChannelBlock (0, numChannels);
        auto level = [n] (juce::dsp::AudioBlock<float>& x, Smoother& s)
        {
            if (s.isSmoothing())
            {
                for (size_t i = 0; i < n; ++i)
                {
                    const float g = s.getNextValue();
                    for (size_t c = 0; c < x.getNumChannels(); ++c)
                        x.getChannelPointer (c)[i] *= g;
                }
            }
            else
            {
                x.multiplyBy (s.getTargetValue());
            }
        };
        level (dry, dryLevel);
        level (b, wetLevel);
        b.add (dry);
    });
}
