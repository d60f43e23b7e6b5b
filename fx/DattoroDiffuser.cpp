/*
 * Turns a block into a delayed, darkened and smeared mono signal, working in place in channel 0
 * and copying the result to channel 1 of a stereo pair. The path is mono sum, pre-delay line,
 * one-pole low-pass, then four all-passes in series. prepare must run before process, which
 * returns early while the delay line has no storage. setPreDelay only moves the smoother's target;
 * process advances the ramp sample by sample.
 */
#include "fx/DattoroDiffuser.h"
#include <cmath>

DattoroDiffuser::DattoroDiffuser() = default;

// The quotient approximates e^x with x = v * ln 20, so (e - 1) / 19 bends 0..1 into an exponential
// curve that is then halved. v = 0.5 gives (4.47 - 1) / 19 / 2, about 0.091 s. Negative controls
// end at 0.
float DattoroDiffuser::preDelaySeconds (float v) noexcept
{
    const double x = (double) v * 2.995732273553991;
    const double e = (1680.0 + x * (840.0 + x * (180.0 + x * (20.0 + x))))
                   / (1680.0 + x * (-840.0 + x * (180.0 + x * (-20.0 + x))));
    return 0.5f * std::max (0.0f, (float) ((e - 1.0) * 0.05263157894736842));
}

void DattoroDiffuser::startFresh() noexcept
{
    control = 0.01f;
    firstSetting = true;
    delaySmoother.setCurrentAndTargetValue (0.0f);
    // No delay time is negative, so the first delaySample call is sure to compute its read
    // offsets.
    lastDelay = -1.0f;
    whole = 1;
    frac = 0.0f;
}

void DattoroDiffuser::prepare (const juce::dsp::ProcessSpec& spec)
{
    fs = (float) spec.sampleRate;
    startFresh();
    delaySmoother.reset ((int) std::floor (0.07f * fs));

    fsClamped = std::max (fs, 1000.0f);
    invFs = 1.0f / fsClamped;
    // A cutoff at or above Nyquist would make the pre-warped coefficient reach 1 or more.
    cutoffUsed = std::min (cutoff, 0.49f * fsClamped);
    // Coefficient of a trapezoidal one-pole, prewarped by the tangent so that the cutoff lands on
    // the intended frequency.
    const double t = std::tan ((double) (juce::MathConstants<float>::pi * cutoffUsed / fsClamped));
    G = (float) (t / (1.0 + t));

    for (auto* ap : { &apA, &apB, &apC, &apD })
        ap->prepare (fs);

    // One second of samples, twice the longest pre-delay; at least two, because each read
    // interpolates between two neighbours.
    line.assign ((size_t) std::max (2, (int) fs), 0.0f);
    writePos = 0;
    reset();
}

void DattoroDiffuser::reset()
{
    std::fill (line.begin(), line.end(), 0.0f);
    z = 0.0f;
    for (auto* ap : { &apA, &apB, &apC, &apD })
        ap->clear();
}

int DattoroDiffuser::getAllpassLength (int index) const noexcept
{
    switch (index)
    {
        case 0: return apA.getLength();
        case 1: return apB.getLength();
        case 2: return apC.getLength();
        case 3: return apD.getLength();
        default: return 0;
    }
}

void DattoroDiffuser::setPreDelay (float v) noexcept
{
    if (v == control)
        return;
    control = v;
    const float t = preDelaySeconds (v);
    // With nothing to ramp from, the first time is taken at once; later ones ramp.
    if (firstSetting)
    {
        firstSetting = false;
        delaySmoother.setCurrentAndTargetValue (t);
        return;
    }
    delaySmoother.setTargetValue (t);
}

// Writes x before reading, so a delay of 0 returns x itself. For q = 100.25, whole is 100 and frac
// 0.25: a lies 99 samples behind x, b 100 behind, and the result is a quarter of the way from a to
// b.
float DattoroDiffuser::delaySample (float x, float seconds) noexcept
{
    const int len = (int) line.size();
    line[(size_t) writePos] = x;
    const int newest = writePos;
    if (++writePos >= len)
        writePos = 0;

    // The offsets depend on the delay time alone, so a settled ramp skips this work.
    if (seconds != lastDelay)
    {
        lastDelay = seconds;
        const float q = seconds * fs;
        const float fl = std::floor (q);
        // The partner one sample further back must stay inside the line.
        whole = juce::jlimit (1, len - 1, (int) fl);
        frac = std::min (q - fl, 1.0f);
    }

    // a: written whole - 1 samples before x (x itself for 1); b: one further back.
    int ia = newest - (whole - 1);
    if (ia < 0) ia += len;
    int ib = ia - 1;
    if (ib < 0) ib += len;
    const float a = line[(size_t) ia];
    return a + frac * (line[(size_t) ib] - a);
}

void DattoroDiffuser::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& block = context.getOutputBlock();
    const int n = (int) block.getNumSamples();
    if (n == 0 || block.getNumChannels() == 0 || line.empty())
        return;

    float* x = block.getChannelPointer (0);
    const bool stereo = block.getNumChannels() == 2;
    if (stereo)
    {
        juce::FloatVectorOperations::add (x, block.getChannelPointer (1), n);
        juce::FloatVectorOperations::multiply (x, 0.5f, n);
    }

    const int len = (int) line.size();
    // With a target of 0 the signal passes undelayed but is still written, so a later pre-delay
    // finds recent input in the line rather than stale samples.
    if (delaySmoother.getTargetValue() == 0.0f)
    {
        for (int i = 0; i < n; ++i)
        {
            line[(size_t) writePos] = x[i];
            if (++writePos >= len)
                writePos = 0;
        }
    }
    else
    {
        for (int i = 0; i < n; ++i)
            x[i] = delaySample (x[i], delaySmoother.getNextValue());
    }

    float s = z;
    const float g = G;
    for (int i = 0; i < n; ++i)
    {
        // u is half the state's change: the output sits midway between the old and the new state.
        const float u = (x[i] - s) * g;
        const float y = s + u;
        s = y + u;
        x[i] = y;
    }
    // A state this small is inaudible; zeroing it keeps a decaying tail out of slow denormal
    // arithmetic.
    z = (s >= -1e-8f && s <= 1e-8f) ? 0.0f : s;

    apD.process (x, n);
    apC.process (x, n);
    apB.process (x, n);
    apA.process (x, n);

    if (stereo)
        juce::FloatVectorOperations::copy (block.getChannelPointer (1), x, n);
}
