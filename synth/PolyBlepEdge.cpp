/*
 * Builds one output sample per call by taking a phase from the caller or advancing its own,
 * shaping it into a saw, pulse or triangle, and blending in a sine. Delayed shapes emit the
 * previous call's carry plus the early half of an edge correction, then leave the late half and
 * the new naive value in carry; direct shapes correct the current sample alone. The flavours share
 * carry, pulseState, smoothState and internalPhase, so calls must come in sample order. prepare
 * has to run first, because the ratio behind the synced sine stays at zero while its smoother
 * coefficient is zero.
 */
#include "synth/PolyBlepEdge.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float twoPi = 6.2831853f;
constexpr float sineGate = 0.99999f;        // above this morph the sine is not computed
constexpr float maxFmIncrement = 0.49f;     // cycles per sample
constexpr float maxSlaveIncrement = 0.49f;  // the sync cores' edge corrections need a slave below Nyquist
// Threshold of flushDenormals. It lies far above the float denormal range, so a decaying state is
// cut to zero long before it gets there.
constexpr float tiny = 1.0e-15f;

inline float frac (float x) noexcept
{
    // From 2^23 upwards a float has no fractional bits, so 0 is the exact answer there. NaN and
    // infinity fail the comparison too and give 0, which keeps a bad value out of the stored
    // phases.
    return std::abs (x) < 8388608.0f ? x - std::floor (x) : 0.0f;
}

inline float sq (float x) noexcept { return x * x; }

/** Parabolic sine of p in [-pi, pi), refined once: about sin (p). */
inline float fastSine (float p) noexcept
{
    // A parabola through 0 at 0 and pi, and 1 at pi / 2.
    const float y = 1.2732395f * p - 0.40528470f * p * std::abs (p);
    // The correction vanishes where y is 0 or 1 in size, so zeros and peaks stay put. For p = pi /
    // 6, y is 0.5556 and the result 0.5000.
    return y + 0.225f * (y * std::abs (y) - y);
}

// Needs t in 0..1, since nothing wraps it here. The sign follows the rising saw and the
// low-then-high pulse, so a morph does not cancel their fundamental.
inline float sawSine (float t) noexcept { return fastSine (twoPi * (t - 0.5f)); }               // about -sin (2 pi t)
inline float triSine (float t) noexcept { return fastSine (twoPi * (frac (t + 0.5f) - 0.5f)); } // about sin (2 pi t)

/** Fraction of a sample by which an edge precedes the current sample, kept within 0..1. */
inline float edgeFraction (float num, float den) noexcept
{
    // A vanishing, negative or NaN denominator counts as an edge exactly on the current sample.
    const float d = den > 1.0e-9f ? num / den : 0.0f;
    return std::isfinite (d) ? std::clamp (d, 0.0f, 1.0f) : 0.0f;
}

/** Two-point polyBLEP residuals of a step of height h, a fraction d of a sample ago. */
inline void addStep (float h, float d, float& emitted, float& carry) noexcept
{
    // For h = -1 and d = 0.25 the emitted sample loses 0.03125 and the next one gains 0.28125.
    emitted += h * d * d * 0.5f;
    carry -= h * sq (1.0f - d) * 0.5f;
}

/** Band-limited pulse without delay: 2 - 2w until the width, -2w after it (no DC). */
inline float pulseDirect (float ph, float i, float w) noexcept
{
    // The levels average to zero over a cycle: w = 0.25 gives 1.5 for a quarter and -0.5 for three
    // quarters.
    float v = ph < w ? 2.0f - 2.0f * w : -2.0f * w;
    // Phase since the falling edge, so that edge can be treated like the one at phase 0.
    const float e = frac (1.0f - w + ph);

    // The sample after an edge and the sample before it are each corrected from their own phase,
    // which needs no carry. At ph = 0 the result is 1 - 2w, midway between the levels. A zero or
    // negative increment meets neither condition, so there is no division by zero and no
    // correction on a backwards run.
    if (i > ph)
        v -= sq (ph / i - 1.0f);
    else if (ph > 1.0f - i)
        v += sq ((ph - 1.0f) / i + 1.0f);

    if (i > e)
        v += sq (e / i - 1.0f);
    else if (e > 1.0f - i)
        v -= sq ((e - 1.0f) / i + 1.0f);
    return v;
}

// Runs 0..1 with its peak at phase 0.5, the same domain as carry.
inline float triNaive (float p) noexcept { return p < 0.5f ? 2.0f * p : 2.0f * (1.0f - p); }

/** Quartic corner residual of the synced triangle. */
inline float cornerR (float u) noexcept { const float u2 = u * u; return -u2 * u2 + 1.5f * u2 - u + 0.1875f; }

inline float finiteOr (float x, float fallback) noexcept { return std::isfinite (x) ? x : fallback; }
} // namespace

//==============================================================================
PolyBlepEdge::PolyBlepEdge()
{
    window.initialise ([] (float x) { return std::sqrt (std::max (x, 0.0f)); }, 0.0f, 1.0f, 128);
    // The half-cycle shift makes this -sin (2 pi x); callers that want the positive sine add 0.5
    // to the phase.
    sineCurve.initialise ([] (float x) { return std::sin (twoPi * (x + 0.5f)); }, 0.0f, 1.0f, 128);
}

void PolyBlepEdge::prepare (const juce::dsp::ProcessSpec& spec)
{
    const double fs = std::max (spec.sampleRate, 1000.0);
    // Trapezoidal one-pole coefficient. At 48 kHz g is about 0.00131; the floor on the rate keeps
    // the tangent's argument small and the division defined.
    const double g = std::tan (juce::MathConstants<double>::pi * 20.0 / fs);
    ratioG = (float) (g / (1.0 + g));
    ratioState = 0.0f;
    ratioOut = 0.0f;
}

// Leaves the smoother coefficient from prepare alone, so a note can restart without a new prepare.
void PolyBlepEdge::resetState (float startCarry, float startWidth, std::int32_t startPulseState) noexcept
{
    carry = startCarry;
    prevWidth = startWidth;
    pulseState = startPulseState;
    smoothState = internalPhase = modPhase = ratioState = ratioOut = 0.0f;
}

void PolyBlepEdge::flushDenormals() noexcept
{
    // These states feed back into themselves or into the next sample, so a NaN would otherwise
    // persist. The phases are absent because they are kept finite as they advance.
    for (float* s : { &carry, &smoothState, &ratioState, &ratioOut })
        if (std::abs (*s) < tiny || ! std::isfinite (*s))
            *s = 0.0f;
}

float PolyBlepEdge::smoothRatio (float x) noexcept
{
    // v is added twice, once for the output and once for the state, as the trapezoidal form
    // requires. ratioOut is kept because the sync members fall back on it when the master stands
    // still.
    const float v = (x - ratioState) * ratioG;
    ratioOut = v + ratioState;
    ratioState = ratioOut + v;
    return ratioOut;
}

//==============================================================================
float PolyBlepEdge::sawDelayed (float t, float inc) noexcept
{
    float emitted = carry;
    carry = 0.0f;

    // t is already advanced, so a value below inc means it wrapped within this sample. With inc =
    // 0.1, t = 0.025 and 0.925 in carry, this call emits 0.89375 before scaling and leaves
    // 0.30625.
    if (inc > t && inc > 0.0f)
        addStep (-1.0f, edgeFraction (t, inc), emitted, carry);

    carry += t;
    return 2.0f * emitted - 1.0f;
}

float PolyBlepEdge::pulseDelayed (float t, float inc, float w) noexcept
{
    float emitted = carry;
    carry = 0.0f;

    // The rise is tested before the wrap because one sample can hold both. The pass count bounds
    // the loop at large increments.
    for (int passes = 0; passes < 2;)
    {
        if (pulseState == 0)
        {
            if (t < w)
                break;
            // The threshold moves from prevWidth to w during the sample, so the closing speed is
            // inc - w + prevWidth. For t = 0.53, inc = 0.1 and a width falling from 0.55 to 0.5,
            // the fraction is 0.03 / 0.15 = 0.2; a fixed width would give 0.3.
            addStep (1.0f, edgeFraction (t - w, inc - w + prevWidth), emitted, carry);
            pulseState = 1;
        }

        if (t > inc)
            break;

        addStep (-1.0f, edgeFraction (t, inc), emitted, carry);
        pulseState = 0;
        ++passes;
    }

    // The naive level goes in after the edges, when pulseState describes the current sample.
    carry += (float) pulseState;
    prevWidth = w;
    return 2.0f * emitted - 1.0f;
}

float PolyBlepEdge::triDirect (float t, float inc) const noexcept
{
    float y = 0.0f;
    // FM can hand over a zero or negative increment, while the triangle needs a positive one. The
    // corners look the same in both directions, so the size is enough.
    triangle.tri (t, std::clamp (std::abs (inc), 1.0e-7f, 0.5f), &y);
    return y;
}

float PolyBlepEdge::diodeRing (float x, float incR) noexcept
{
    internalPhase = frac (internalPhase + finiteOr (incR, 0.0f));
    const float c = 0.5f * std::cos (twoPi * internalPhase);
    // A soft rectifier: square below 0.5 and linear above, meeting at value 0.25 and slope 1.
    const auto f = [] (float z) noexcept { const float a = std::abs (z); return a < 0.5f ? z * z : a - 0.25f; };
    // While both arguments stay below 0.5 in size this equals 4xc, a plain product: x = 0.1 and c
    // = 0.3 give 0.16 - 0.04 = 0.12. Larger inputs bend towards a limit of 2c.
    return f (x + c) - f (x - c);
}

//==============================================================================
void PolyBlepEdge::processSinSaw (float t, float inc, float m, float* out) noexcept
{
    const float shape = sawDelayed (t, inc);
    // At the gate the sine's weight is about 0.00001, so leaving it out makes no audible step.
    const float sine = m >= sineGate ? 0.0f : sawSine (t);
    *out = m * shape + (1.0f - m) * sine;
}

void PolyBlepEdge::processSinPulse (float t, float inc, float m, float w, float* out) noexcept
{
    const float shape = pulseDelayed (t, inc, w);
    *out = m * shape + (1.0f - m) * sawSine (t);
}

void PolyBlepEdge::processSinTri (float t, float inc, float m, float* out) noexcept
{
    sawDelayed (t, inc);   // keeps the carry in step with the saw, so a switch of shape joins smoothly
    *out = m * triDirect (t, inc) + (1.0f - m) * triSine (t);
}

//==============================================================================
float PolyBlepEdge::syncSine (float tM, float rho, float m) noexcept
{
    // u counts from 0 to 1 over a master cycle, restarting near the middle of the master's phase.
    const float u = frac (tM + 0.499f);
    float q = smoothRatio (rho) * u;
    if (q < 0.0f || q >= 1.0f)
        q = frac (q);
    // The sine starts each master cycle at a zero crossing and the square-root window reaches zero
    // at its end, so the restart makes no jump. A ratio of 2.5 at u = 0.5 gives q = 0.25, the
    // sine's peak. The weight 1 - m is already included.
    return 1.05f * (1.0f - m) * window.processSample (1.0f - u) * std::cos (twoPi * (q + 0.75f));
}

template <PolyBlepEdge::Shape shape, bool quarticCorners>
void PolyBlepEdge::syncCore (float& ph, float incS, float tM, float incM, float rho, float m, float w, float* out) noexcept
{
    // The finite check comes first because clamp would pass a NaN through. The slave can stop but
    // not run backwards.
    incS = std::clamp (finiteOr (incS, 0.0f), 0.0f, maxSlaveIncrement);
    ph = frac (finiteOr (ph, 0.0f));

    float emitted = carry;
    carry = 0.0f;

    // The master wrapped during this sample: f is the part of the sample since its wrap.
    const bool reset = incM > 0.0f && tM < incM;
    const float f = reset ? std::clamp (tM / incM, 0.0f, 1.0f) : 0.0f;
    // Slave phase at the reset instant. With ph = 0.6, incS = 0.04 and f = 0.25 it has run 0.03
    // further, to 0.63; after the reset it runs 0.01 from zero.
    const float ps = reset ? frac (ph + (1.0f - f) * incS) : 0.0f;

    // Slave edges count only when they come before the reset instant.
    const auto beforeReset = [reset, f] (float d) noexcept { return ! reset || d > f; };
    // Left unwrapped so that reaching 1 reveals a wrap. The limit on incS allows one wrap per
    // sample at most.
    float q = ph + incS;

    if constexpr (shape == Shape::saw)
    {
        // The saw falls from ps to 0. If it wrapped before the reset, ps is already the small
        // phase after that wrap, so the two steps do not overlap.
        if (reset)
            addStep (-ps, f, emitted, carry);

        if (q >= 1.0f)
        {
            q = frac (q);
            const float d = edgeFraction (q, incS);
            if (beforeReset (d))
                addStep (-1.0f, d, emitted, carry);
        }
        ph = reset ? incS * f : q;
        carry += ph;
    }
    else if constexpr (shape == Shape::pulse)
    {
        // Tells a wrap that happened from one that the reset forestalled.
        bool wrapped = false;
        if (q >= 1.0f)
        {
            const float d = edgeFraction (q - 1.0f, incS);
            if (beforeReset (d))
            {
                if (pulseState != 0)
                    addStep (-1.0f, d, emitted, carry);
                pulseState = 0;
                wrapped = true;
            }
        }

        const float qw = frac (q);
        // A wrapped phase counts as a rise only if its wrap took place; otherwise it belongs to a
        // cycle the reset cut off.
        if (pulseState == 0 && qw >= w && (! reset || q < 1.0f || wrapped))
        {
            const float d = edgeFraction (qw - w, incS - w + prevWidth);
            if (beforeReset (d))
            {
                addStep (1.0f, d, emitted, carry);
                pulseState = 1;
            }
        }

        if (reset)
        {
            // A pulse that is still low at the reset has no edge there.
            if (pulseState != 0)
                addStep (-1.0f, f, emitted, carry);
            pulseState = 0;
            ph = incS * f;
        }
        else
        {
            ph = qw;
        }
        carry += (float) pulseState;
        prevWidth = w;
    }
    else
    {
        const float slope = incS;   // corner residuals scale with the slave's slope
        for (int pass = 0; pass < 2; ++pass)
        {
            // Here 0 means rising and 1 falling, so each corner is corrected once, even though the
            // phase stays beyond it for many samples.
            if (pulseState == 0)
            {
                if (q < 0.5f)
                    break;
                const float d = edgeFraction (q - 0.5f, incS);
                if (! beforeReset (d))
                    break;
                if constexpr (quarticCorners)
                {
                    // The slope turns by 4 times incS at the top, and rounding it lowers both
                    // neighbours. A corner right on the current sample (d = 0) takes 0.75 slope
                    // from that sample and nothing from the emitted one, since cornerR is 0.1875
                    // at 0 and 0 at 0.5.
                    emitted -= 4.0f * slope * cornerR ((1.0f - d) * 0.5f);
                    carry -= 4.0f * slope * cornerR (d * 0.5f);
                }
                else
                {
                    emitted -= 2.0f * slope * d * d;
                    carry += 2.0f * slope * sq (1.0f - d);
                }
                pulseState = 1;
            }

            if (q < 1.0f)
                break;
            q -= 1.0f;
            const float d = edgeFraction (q, incS);
            if (! beforeReset (d))
                break;
            if constexpr (quarticCorners)
            {
                emitted += 4.0f * slope * cornerR ((1.0f - d) * 0.5f);
                carry += 4.0f * slope * cornerR (d * 0.5f);
            }
            else
            {
                emitted += 2.0f * slope * d * d;
                carry -= 2.0f * slope * sq (1.0f - d);
            }
            pulseState = 0;
        }

        if (reset)
        {
            // The restart drops the triangle from its height at ps to 0: ps = 0.63 is a step of
            // -0.74.
            addStep (-triNaive (ps), f, emitted, carry);
            pulseState = 0;
            ph = incS * f;
        }
        else
        {
            ph = frac (q);
        }
        carry += triNaive (ph);
    }

    // The ratio smoother advances only when the sine is computed, so it holds its value while m is
    // at the gate.
    const float sine = m >= sineGate ? 0.0f : syncSine (tM, rho, m);
    const float shaped = 2.0f * emitted - 1.0f;
    out[0] = shaped;   // the member applies its low-pass and morph
    out[1] = sine;
}

void PolyBlepEdge::processSinSawSync (float& ph, float incS, float tM, float incM, float m, float* out) noexcept
{
    float r[2];
    // With a master that is almost at rest the quotient would explode, so the last smoothed ratio
    // is held instead.
    const float rho = incM > 1.0e-9f ? std::min (incS / incM, 64.0f) : ratioOut;
    // The saw ignores the width argument. r[1] arrives already weighted by 1 - m, so it is added
    // as it is.
    syncCore<Shape::saw, true> (ph, incS, tM, incM, rho, m, 0.5f, r);
    *out = m * lowpass (r[0], 0.9f) + r[1];
}

void PolyBlepEdge::processSinPulseSync (float& ph, float incS, float tM, float incM, float m, float w, float* out) noexcept
{
    float r[2];
    const float rho = incM > 1.0e-9f ? std::min (incS / incM, 64.0f) : ratioOut;
    syncCore<Shape::pulse, true> (ph, incS, tM, incM, rho, m, w, r);
    *out = m * lowpass (r[0], 0.9f) + r[1];
}

void PolyBlepEdge::processSinTriSync (float& ph, float incS, float tM, float incM, float m, float* out) noexcept
{
    float r[2];
    const float rho = incM > 1.0e-9f ? std::min (incS / incM, 64.0f) : ratioOut;
    syncCore<Shape::tri, true> (ph, incS, tM, incM, rho, m, 0.5f, r);
    *out = m * r[0] + r[1];
}

void PolyBlepEdge::processSinSawSelfSync (float tM, float incM, float rho, float m, float* out) noexcept
{
    float r[2];
    // internalPhase is the slave here. syncCore limits its increment but not the sine's ratio: rho
    // = 8 at incM = 0.1 asks for 0.8 and the shape runs at 0.49.
    syncCore<Shape::saw, false> (internalPhase, rho * incM, tM, incM, rho, m, 0.5f, r);
    *out = m * r[0] + r[1];
}

void PolyBlepEdge::processSinPulseSelfSync (float tM, float incM, float rho, float m, float w, float* out) noexcept
{
    float r[2];
    syncCore<Shape::pulse, false> (internalPhase, rho * incM, tM, incM, rho, m, w, r);
    *out = m * lowpass (r[0], 0.9f) + r[1];
}

void PolyBlepEdge::processSinTriSelfSync (float tM, float incM, float rho, float m, float* out) noexcept
{
    float r[2];
    syncCore<Shape::tri, false> (internalPhase, rho * incM, tM, incM, rho, m, 0.5f, r);
    *out = m * r[0] + r[1];
}

//==============================================================================
void PolyBlepEdge::processSinSawSelfRing (float t, float inc, float incR, float m, float* out) noexcept
{
    // The ring modulator takes the finished morph, so the sine part is modulated as well.
    const float shape = sawDelayed (t, inc);
    const float sine = m >= sineGate ? 0.0f : sawSine (t);
    *out = diodeRing (m * shape + (1.0f - m) * sine, incR);
}

void PolyBlepEdge::processSinPulseSelfRing (float t, float inc, float incR, float m, float w, float* out) noexcept
{
    const float shape = pulseDelayed (t, inc, w);
    const float sine = m >= sineGate ? 0.0f : sawSine (t);
    *out = diodeRing (m * shape + (1.0f - m) * sine, incR);
}

void PolyBlepEdge::processSinTriSelfRing (float t, float inc, float incR, float m, float* out) noexcept
{
    // The result is dropped; the call only keeps carry current for a later switch to a delayed
    // shape.
    sawDelayed (t, inc);
    const float sine = m >= sineGate ? 0.0f : triSine (t);
    *out = diodeRing (m * triDirect (t, inc) + (1.0f - m) * sine, incR);
}

//==============================================================================
float PolyBlepEdge::pmIncrement (float inc, float p, bool lowerLimit) noexcept
{
    // A non-finite modulation falls back to the unmodulated increment. With inc = 0.01 and p =
    // -0.03 the phase steps back by 0.02, from 0.005 to 0.985.
    float i = finiteOr (inc + p, inc);
    i = std::min (i, maxFmIncrement);
    // Without the lower limit a large negative step is still wrapped by frac, and triDirect bounds
    // its size.
    if (lowerLimit)
        i = std::max (i, -maxFmIncrement);
    internalPhase = frac (internalPhase + i);
    return i;
}

float PolyBlepEdge::pmSaw (float inc, float p, float m) noexcept
{
    const float i = pmIncrement (inc, p, true);
    const float ph = internalPhase;
    float emitted = carry;
    carry = 0.0f;

    if (i > ph)     // forward wraps only; a backwards run wraps uncorrected
        addStep (-1.0f, edgeFraction (ph, i), emitted, carry);

    carry += ph;
    return m * lowpass (2.0f * emitted - 1.0f, 0.9f) + (1.0f - m) * sineCurve.processSample (ph);
}

float PolyBlepEdge::pmPulse (float inc, float p, float m, float w) noexcept
{
    const float i = pmIncrement (inc, p, true);
    const float ph = internalPhase;
    // pulseDirect is high first, so the sine is read half a cycle on to rise with it. This path
    // neither reads nor writes carry.
    return m * lowpass (pulseDirect (ph, i, w), 0.9f) + (1.0f - m) * sineCurve.processSample (frac (ph + 0.5f));
}

float PolyBlepEdge::pmTri (float inc, float p, float m) noexcept
{
    const float i = pmIncrement (inc, p, false);
    const float ph = internalPhase;
    return lowpass (m * triDirect (ph, i), 0.85f) + (1.0f - m) * sineCurve.processSample (ph);
}

// The caller's phase is unused; internalPhase carries the modulated oscillator. The deviation
// scales with the modulator's increment: incM = 0.01 and k = 2 swing the increment by up to 0.02.
void PolyBlepEdge::processSinSawPm (float&, float inc, float tM, float incM, float k, float m, float* out) noexcept
{
    *out = pmSaw (inc, incM * k * sineCurve.processSample (tM), m);
}

void PolyBlepEdge::processSinPulsePm (float&, float inc, float tM, float incM, float k, float m, float w, float* out) noexcept
{
    *out = pmPulse (inc, incM * k * sineCurve.processSample (tM), m, w);
}

void PolyBlepEdge::processSinTriPm (float&, float inc, float tM, float incM, float k, float m, float* out) noexcept
{
    *out = pmTri (inc, incM * k * sineCurve.processSample (tM), m);
}

// The modulator's output replaces the table sine; its size is not checked here, and pmIncrement
// bounds the result.
void PolyBlepEdge::processSinSawPm2 (float&, float inc, float s, float incM, float k, float m, float* out) noexcept
{
    *out = pmSaw (inc, s * incM * k, m);
}

void PolyBlepEdge::processSinPulsePm2 (float&, float inc, float s, float incM, float k, float m, float w, float* out) noexcept
{
    *out = pmPulse (inc, s * incM * k, m, w);
}

void PolyBlepEdge::processSinTriPm2 (float&, float inc, float s, float incM, float k, float m, float* out) noexcept
{
    *out = pmTri (inc, s * incM * k, m);
}

//==============================================================================
float PolyBlepEdge::fbAdvance (float inc, float incM, float b, float k, bool lowerLimit) noexcept
{
    // mu lies in 0..1 and is read before modPhase moves, so the modulator and the main oscillator
    // see the same value in one sample.
    const float mu = 0.5f * (1.0f + std::sin (twoPi * modPhase));
    float i = std::min (finiteOr (inc + k * mu, inc), maxFmIncrement);
    if (lowerLimit)
        i = std::max (i, 0.0f);

    // b times mu changes the modulator's own speed within its cycle, which bends its sine.
    float mph = modPhase + finiteOr (incM + b * mu, 0.0f);
    if (mph > 1.0f || mph < 0.0f)
        mph = frac (mph);
    modPhase = mph;

    internalPhase = frac (internalPhase + i);
    return i;
}

void PolyBlepEdge::processSinSawFbPm (float, float inc, float, float incM, float b, float k, float m, float* out) noexcept
{
    fbAdvance (inc, incM, b, k, true);
    // carry is read before it is overwritten, which gives the one-sample delay of the other saws
    // but without an edge correction.
    const float shape = 2.0f * carry - 1.0f;   // naive saw of the previous phase
    carry = internalPhase;
    *out = lowpass (m * shape + (1.0f - m) * sineCurve.processSample (internalPhase), 0.9f);
}

void PolyBlepEdge::processSinPulseFbPm (float, float inc, float, float incM, float b, float k, float m, float w, float* out) noexcept
{
    // A negative increment is allowed here; pulseDirect then leaves the edges uncorrected.
    const float i = fbAdvance (inc, incM, b, k, false);
    const float ph = internalPhase;
    *out = lowpass (m * pulseDirect (ph, i, w) + (1.0f - m) * sineCurve.processSample (frac (ph + 0.5f)), 0.9f);
}

void PolyBlepEdge::processSinTriFbPm (float, float inc, float, float incM, float b, float k, float m, float* out) noexcept
{
    // The increment is held at zero or above, so strong negative depth stalls the phase instead of
    // reversing it.
    const float i = fbAdvance (inc, incM, b, k, true);
    const float ph = internalPhase;
    *out = lowpass (m * triDirect (ph, i) + (1.0f - m) * sineCurve.processSample (ph), 0.9f);
}
