/*
 * Pitch-shifts the echoes of a delay line by sweeping two windowed read positions through it. The
 * base class provides the line, the delay times and the feedback; this class adds the pitch and
 * grain targets in updateExtraParams() and the sample loop in processCH(), which works from those
 * targets. One running phase drives both grains, at a speed of the pitch ratio minus 1 divided by
 * the grain length. Phase, latched lengths and tap states live on from block to block.
 */
#include "fx/ZuRackFx_GrainDelayEngine.h"
#include <cmath>

namespace
{
/** Bipolar range law: the offset covers the distance to +1 or to -1. */
float bipolarRange (float x, float m) noexcept   { return m >= 0.0f ? x + m * (1.0f - x) : x + m * (1.0f + x); }
/** Unipolar range law: the offset covers the distance to 1 or scales towards 0. */
float unipolarRange (float x, float m) noexcept  { return m >= 0.0f ? x + m * (1.0f - x) : x * (1.0f + m); }
} // namespace

ZuRackFx_GrainDelayEngine::ZuRackFx_GrainDelayEngine (FxGrainDelayData& model)
    : ZuRackFx_DelayEngine (DelayControls::of (model), 1.5, 1.15f), grainData (model)
{
    grainWindow.initialise ([] (float x) { return std::pow (std::abs (std::sin (3.1415927f * x)), 0.6f); },
                            0.0f, 1.0f, 128);
    restoreGrainState();
}

void ZuRackFx_GrainDelayEngine::restoreGrainState() noexcept
{
    grainPhase = 0.0f;
    grainLenRamp.setCurrentAndTargetValue (0.0f);
    pitchRamp.setCurrentAndTargetValue (0.0f);
    phaseStepRamp.setCurrentAndTargetValue (0.0f);

    for (int k = 0; k < grainCount; ++k)
    {
        auto& g = grains[(size_t) k];
        g = GrainTap {};
        // Offsets of 0 and 0.5 put one grain at full weight while the other is at zero, which
        // covers the jump back. lastPhase starts at the same value, so the first sample is not
        // taken for a jump.
        g.phaseOffset = (float) k / (float) grainCount;
        g.lastPhase = g.phaseOffset;
        // -1 stands for no delay computed yet: the first real delay differs from it and forces the
        // tap to be worked out.
        g.lastTapTime = { -1.0f, -1.0f };
        g.tapDelay = { 1, 1 };
    }
}

void ZuRackFx_GrainDelayEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    // The base call comes first because the ramp lengths below depend on the rate in spec.
    ZuRackFx_DelayEngine::prepare (newSpec);
    restoreGrainState();

    const double rate = spec.sampleRate;
    // A length of 0 makes a new grain length apply at once. The pitch ramp gets 4 steps at 48 kHz,
    // one per block; the phase ramp lasts 10 ms and steps once per sample.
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

    phasorInvSampleRate = 1.0f / (float) rate;
}

void ZuRackFx_GrainDelayEngine::reset()
{
    ZuRackFx_DelayEngine::reset();
    // Only the allpass memory of the grains is cleared here; their phase and latched lengths run
    // on.
    for (auto& g : grains)
        g.tapState = {};
}

void ZuRackFx_GrainDelayEngine::updateExtraParams (int numSamples)
{
    // Pitch: tune plus the random amount, the fine control cubed and worth half a semitone.
    const float p = grainData.pitchRandom.value;
    const float a = juce::jlimit (0.0000001f, 1.0f, p * p * p + getModOffset (grainData.pitchRandom, numSamples));

    float o = grainData.tune.value + a;
    if (grainData.tune.active)
    {
        const float m = getModOffset (grainData.tune, numSamples);
        const float increment = m >= 0.0f ? m * (1.0f - o) : m * (1.0f + o);
        // Rounding down makes a modulated tune move in whole semitones, with the random amount
        // already included.
        o = juce::jlimit (-12.0f, 12.0f, std::floor (o + 12.0f * increment));
    }

    // Cubing gives finer control around zero: 0.5 becomes 0.125, which is worth 0.0625 semitone
    // further down.
    float f = grainData.fine.value * grainData.fine.value * grainData.fine.value;
    if (grainData.fine.active)
        f = juce::jlimit (-0.999999f, 0.999999f, bipolarRange (f, getModOffset (grainData.fine, numSamples)));

    const float s = juce::jlimit (-12.0f, 12.0f, o + 0.5f * f);
    // The factor is 1/12: s = 12 gives about 1, s = -12 about -0.5, and s = 0 gives 0, which
    // brings the sweep to a stop.
    const float pitchTarget = std::exp2 (s * 0.083333f) - 1.0f;
    // A fresh or reset unit starts at its pitch instead of gliding in from another one.
    if (firstBlock)
        pitchRamp.setCurrentAndTargetValue (pitchTarget);
    else
        pitchRamp.setTargetValue (pitchTarget);

    float g = grainData.grainLength.value;
    if (grainData.grainLength.active)
        g = juce::jlimit (0.000001f, 0.999999f, unipolarRange (g, getModOffset (grainData.grainLength, numSamples)));
    grainLenRamp.setCurrentAndTargetValue (juce::jlimit (0.0001f, 1.0f, g));
    // A grain otherwise takes its length only at a trigger. The second one starts in mid-sweep, at
    // phase 0.5, and would read with a length of 0 until its first trigger.
    if (firstBlock)
        for (auto& grain : grains)
            grain.length = 0.015f + 0.075f * grainLenRamp.getTargetValue();
}

void ZuRackFx_GrainDelayEngine::processCH (juce::dsp::AudioBlock<float>& block, juce::dsp::AudioBlock<float>& modSignal,
                                           int n)
{
    n = juce::jmin (n, (int) grainPhaseBlk.getNumSamples());
    const auto gains = beginDelayLoop (modSignal, n);
    const float* rows[2] { smthBlk.getChannelPointer (0), smthBlk.getChannelPointer (1) };

    const float L = 0.015f + 0.075f * grainLenRamp.getNextValue();
    // A phase speed of q / L shortens the delay by q seconds per second, so the line is read at 1
    // + q times normal speed. With L = 52.5 ms an octave up (q = 1) takes 19 sweeps a second; an
    // octave down (q = -0.5) runs backwards at 9.5.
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
        // Either branch removes the whole overshoot in one step: 1.3 becomes 0.3, and -0.2 becomes
        // 0.8.
        if (grainPhase > 1.0f)       grainPhase -= std::ceil (grainPhase) - 1.0f;
        else if (grainPhase < 0.0f)  grainPhase -= std::floor (grainPhase);
    }

    // Grains may latch a new length once per block; a grain whose window zone is stepped over
    // latches at its jump back instead, so its sweep always spans the current grain length.
    for (auto& g : grains)
        g.armed = true;

    const float rate = (float) spec.sampleRate;
    const int delayLimit = tapDelayLimit();
    float* io[2] { block.getChannelPointer (0), block.getChannelPointer (1) };

    for (int i = 0; i < n; ++i)
    {
        const float P = phaseRow[i];
        float wet[2] {};

        for (int c = 0; c < 2; ++c)
        {
            // Without a stereo offset both channels read the delay time of row 0.
            const float u = stereoOffset ? rows[c][i] : rows[0][i];
            float sum = 0.0f;

            for (auto& g : grains)
            {
                const float phi = std::fmod (P + g.phaseOffset, 1.0f);
                const float w = grainWindow.processSample (phi);

                float r = 0.0f;
                // Channel 0 runs first and triggers for both, so channel 1 sweeps over the same
                // length and the two sides stay in step.
                if (c == 0)
                {
                    // Steps within a sweep are tiny, so a difference above half a cycle means a
                    // wrap, whichever way the phase runs.
                    const bool jumpedBack = std::abs (phi - g.lastPhase) > 0.5f;
                    g.lastPhase = phi;
                    // The interpolated window is below 0.0001 only within about a
                    // hundred-thousandth of a cycle of its ends. A 19 Hz sweep at 48 kHz moves
                    // 0.0004 per sample and can leap over that zone.
                    if (g.armed && (w < 0.0001f || jumpedBack))
                    {
                        g.armed = false;
                        g.length = L;
                        r = u * random.nextFloat();
                    }
                }

                // With phi = 0.25, a length of 52.5 ms, u = 0.1 s and r = 0, the delay is 0.039375
                // + 0.1 = 0.139375 s, or 6690 samples at 48 kHz.
                const float d = (1.0f - phi) * g.length + u + r;
                // At zero pitch and a steady delay time d repeats exactly, and the stored tap is
                // used again.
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
            // The two window weights add up to between 1 and about 1.62; the factor brings that to
            // between 0.68 and 1.1.
            wet[c] = sum * 0.68f;
        }

        // This has to precede the two lines below: io still holds the input samples, which the wet
        // signal then replaces.
        writeFeedback (wet, io[0][i], io[1][i], gains);
        io[0][i] = wet[0];
        io[1][i] = wet[1];
    }
    flushFilterStates();
}
