#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

/** Band-limited saw/pulse blend for one oscillator lane, one sample per call.

    Each output is delayed by one sample, so both halves of a two-point polyBLEP correction
    can be applied to an edge without look-ahead: a step of height h a fraction d of a sample
    before the current sample adds h d^2 / 2 to the value being emitted and -h (1 - d)^2 / 2
    to the next. Mix 0 gives the rising saw (-1..1), 1 the pulse (-1 until the width, +1 after).

    Plain state, zero at construction; no call allocates, locks or fails. */
class PolyBlepSawPulse
{
public:
    /** `phase` (0..1) is already advanced by `inc` (cycles per sample) and wrapped; `mix` 0..1
        saw to pulse; `width` 0..1 the pulse's rising edge. Writes one sample to `out`. */
    void processSample (const float& phase, const float& inc, const float& mix, const float& width, float* out) noexcept
    {
        float emitted = sawCarry;
        sawCarry = 0.0f;

        for (int passes = 0; passes < 2;)
        {
            if (pulseState == 0)
            {
                if (phase < width)
                    break;

                // Rising edge: the phase met a threshold that moved from prevWidth to width.
                addStep (mix, edgeFraction (phase - width, inc - width + prevWidth), emitted, sawCarry);
                pulseState = 1;
            }

            if (phase > inc)
                break;

            // Wrap: the saw falls by 1 - mix and the pulse by mix.
            addStep (-1.0f, edgeFraction (phase, inc), emitted, sawCarry);
            pulseState = 0;
            ++passes;
        }

        sawCarry += mix * (float) pulseState + (1.0f - mix) * phase;
        prevWidth = width;
        *out = 2.0f * emitted - 1.0f;
    }

    /** processSample over n samples at a settled `mix`, with each increment held within
        0..`maxInc` as a caller of processSample holds it. Runs of four samples without an edge
        (no wrap, no crossing of the width) go four at a time with the same arithmetic, so
        every output and the state at the end keep the bits the sample-by-sample loop gives. */
    void processBlock (const float* phases, const float* incs, float mix, const float* widths, float* out,
                       int n, float maxInc) noexcept;

    /** Hard-synced form: `slavePhase` is the previous sample's phase on entry and the new one on
        return; `masterPhase` is the master's phase of this sample (already advanced), and a
        master wrap restarts the slave at the sub-sample instant of the wrap. */
    void processSample2 (float& slavePhase, const float& inc, const float& masterPhase, const float& masterInc,
                         const float& mix, const float& width, float* out) noexcept;

    /** Starts a note at `startPhase` with the pulse's width, as the engine does at note start. */
    void startAt (float startPhase, float startWidth) noexcept
    {
        sawCarry = pulseCarry = startPhase;
        prevWidth = startWidth;
        pulseState = startPhase >= 0.5f ? 1 : 0;
    }

    float sawCarry = 0.0f;          // value owed to the next saw output (naive + after-edge residuals)
    float pulseCarry = 0.0f;        // the same for the pulse path of processSample2
    float prevWidth = 0.0f;         // width of the previous call, 0..1
    std::int32_t pulseState = 0;    // 1 while the phase is at or beyond the width

    /** Fraction of a sample by which an edge precedes the current sample, kept within 0..1 even
        when a fast width change makes the crossing estimate leave the sample. */
    static float edgeFraction (float num, float den) noexcept
    {
        const float d = den > 1.0e-9f ? num / den : 0.0f;
        return std::isfinite (d) ? std::clamp (d, 0.0f, 1.0f) : 0.0f;
    }

    /** Residual rule for a step of height h at fraction d before the current sample. */
    static void addStep (float h, float d, float& emitted, float& carry) noexcept
    {
        emitted += h * d * d * 0.5f;
        const float e = 1.0f - d;
        carry -= h * e * e * 0.5f;
    }
};
