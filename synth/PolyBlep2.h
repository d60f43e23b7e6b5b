#pragma once

#include <immintrin.h>

/** Band-limited triangle (sine phase: 0 at phase 0, +1 at 0.25, -1 at 0.75) with a two-point
    polyBLAMP correction at both corners; a scalar form and a four-lane SSE form that give the
    same values. Holds no state between calls; allocates nothing. */
class PolyBlep2
{
public:
    PolyBlep2() noexcept;

    /** One sample at `phase` (0..1) with increment `inc` (cycles per sample, > 0). */
    void tri (float phase, float inc, float* out) const noexcept;

    /** Four independent samples; `invInc` is 1 / inc per lane. */
    __m128 triSSE (__m128 phase, __m128 inc, __m128 invInc) const noexcept;

    /** n samples at one increment (invInc = 1 / inc): triSSE four at a time and tri for the
        tail. Four samples away from both corners skip the corner terms, which are exactly 0
        there, so every output keeps the bits triSSE gives it. */
    void triBlock (float* out, const float* phases, float inc, float invInc, int n) const noexcept;

private:
    __m128 zero, one, two, four, minusOne, third;
};
