#pragma once

#include "synth/PolyBlep2.h"

#include <juce_dsp/juce_dsp.h>
#include <cstdint>

/** The waveform generator of one Mod OSC oscillator: one sample per call of a wave that
    morphs (m, 0..1) from a sine into a band-limited rising saw, pulse (width w, 0..1) or
    triangle, in seven flavours per shape:

    - plain: runs on the phase the caller supplies;
    - Sync: hard-synced slave of another oscillator's phase (the master);
    - SelfSync: the caller's phase is the master of an internal slave at ratio rho (0.125..8);
    - SelfRing: the morphed wave through a diode-like ring modulator with an internal cosine;
    - Pm / Pm2: through-zero FM by a sine of another oscillator's phase / by its output;
    - FbPm: FM by an internal sine modulator that feeds back into its own frequency.

    The delayed members emit with one sample of latency so both halves of a two-point polyBLEP
    can be applied without look-ahead (carry = the value owed to the next sample).
    Phases are in cycles (0..1), increments in cycles per sample.

    All members share the state below, so the caller may switch members from one sample to the
    next. Audio thread only after prepare(); no call allocates, locks or fails. */
class PolyBlepEdge
{
public:
    PolyBlepEdge();

    /** Sample rate for the 20 Hz ratio smoother of the sync members; clears that smoother. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Clears every piece of state and starts the delayed cores with `startCarry` (0..1). */
    void resetState (float startCarry, float startWidth, std::int32_t startPulseState) noexcept;

    /** Sets tiny feedback states to zero; call once per block. */
    void flushDenormals() noexcept;

    // plain
    void processSinSaw (float t, float inc, float m, float* out) noexcept;
    void processSinPulse (float t, float inc, float m, float w, float* out) noexcept;
    void processSinTri (float t, float inc, float m, float* out) noexcept;

    // hard sync: ph is the slave phase (previous on entry, new on return)
    void processSinSawSync (float& ph, float incS, float tM, float incM, float m, float* out) noexcept;
    void processSinPulseSync (float& ph, float incS, float tM, float incM, float m, float w, float* out) noexcept;
    void processSinTriSync (float& ph, float incS, float tM, float incM, float m, float* out) noexcept;

    // self sync: tM/incM the own phase and increment, rho the slave/master ratio
    void processSinSawSelfSync (float tM, float incM, float rho, float m, float* out) noexcept;
    void processSinPulseSelfSync (float tM, float incM, float rho, float m, float w, float* out) noexcept;
    void processSinTriSelfSync (float tM, float incM, float rho, float m, float* out) noexcept;

    // self ring: incR is the increment of the ring carrier
    void processSinSawSelfRing (float t, float inc, float incR, float m, float* out) noexcept;
    void processSinPulseSelfRing (float t, float inc, float incR, float m, float w, float* out) noexcept;
    void processSinTriSelfRing (float t, float inc, float incR, float m, float* out) noexcept;

    // FM by a sine at the modulator phase tM (Pm) or by the modulator's output s (Pm2); depth k
    void processSinSawPm (float&, float inc, float tM, float incM, float k, float m, float* out) noexcept;
    void processSinPulsePm (float&, float inc, float tM, float incM, float k, float m, float w, float* out) noexcept;
    void processSinTriPm (float&, float inc, float tM, float incM, float k, float m, float* out) noexcept;
    void processSinSawPm2 (float&, float inc, float s, float incM, float k, float m, float* out) noexcept;
    void processSinPulsePm2 (float&, float inc, float s, float incM, float k, float m, float w, float* out) noexcept;
    void processSinTriPm2 (float&, float inc, float s, float incM, float k, float m, float* out) noexcept;

    // feedback FM: incM drives the internal modulator, b its feedback, k the depth
    void processSinSawFbPm (float, float inc, float, float incM, float b, float k, float m, float* out) noexcept;
    void processSinPulseFbPm (float, float inc, float, float incM, float b, float k, float m, float w, float* out) noexcept;
    void processSinTriFbPm (float, float inc, float, float incM, float b, float k, float m, float* out) noexcept;

    /** 20 Hz one-pole smoothing of the sync ratio; returns the smoothed ratio. */
    float smoothRatio (float x) noexcept;

    float carry = 0.0f;             // value owed to the next output sample (delayed cores), 0..1 domain
    float prevWidth = 0.0f;         // pulse width of the previous call, 0..1
    std::int32_t pulseState = 0;    // pulse: 1 high; sync triangles: 1 falling
    float smoothState = 0.0f;       // one-pole low-pass after the shape
    float internalPhase = 0.0f;     // own phase when the caller supplies none, 0..1
    float modPhase = 0.0f;          // phase of the feedback modulator, 0..1
    float ratioState = 0.0f;        // ratio smoother state
    float ratioOut = 0.0f;          // ratio smoother output

private:
    float syncSine (float tM, float rho, float m) noexcept;
    float pmIncrement (float inc, float p, bool lowerLimit) noexcept;
    float pmSaw (float inc, float p, float m) noexcept;
    float pmPulse (float inc, float p, float m, float w) noexcept;
    float pmTri (float inc, float p, float m) noexcept;
    float fbAdvance (float inc, float incM, float b, float k, bool lowerLimit) noexcept;
    float sawDelayed (float t, float inc) noexcept;
    float pulseDelayed (float t, float inc, float w) noexcept;
    float triDirect (float t, float inc) const noexcept;
    float diodeRing (float x, float incR) noexcept;
    float lowpass (float x, float coeff) noexcept   { smoothState += coeff * (x - smoothState); return smoothState; }

    enum class Shape { saw, pulse, tri };
    template <Shape shape, bool quarticCorners>
    void syncCore (float& ph, float incS, float tM, float incM, float rhoForSine, float m, float w, float* out) noexcept;

    PolyBlep2 triangle;
    juce::dsp::LookupTableTransform<float> window;      // sqrt (x) on 0..1
    juce::dsp::LookupTableTransform<float> sineCurve;   // -sin (2 pi x) on 0..1
    float ratioG = 0.0f;                                // 20 Hz smoother coefficient
};
