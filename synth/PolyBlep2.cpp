/*
 * Generates a triangle wave that rises from 0 at phase 0 to 1 at 0.25, falls to -1 at 0.75 and
 * climbs back, with a cubic correction that rounds both corners within one increment on either
 * side to reduce aliasing. Phase and increment are in cycles. The block form works in groups of
 * four, runs the corner polynomials only for groups that touch a corner, and hands the leftover
 * samples to the scalar form. No state is kept between calls.
 */
#include "synth/PolyBlep2.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float fracLimit = 8388608.0f;   // 2^23: beyond it a float has no fractional part

inline float frac (float x) noexcept
{
    // Infinity and NaN also fail this test and give 0. Floor keeps negative input in range: -0.25
    // gives 0.75.
    return std::abs (x) < fracLimit ? x - std::floor (x) : 0.0f;
}

/** x - floor (x) per lane without SSE4.1, and 0 where |x| >= 2^23. */
inline __m128 fracSSE (__m128 x, __m128 one) noexcept
{
    const auto absMask = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
    const auto small = _mm_cmplt_ps (_mm_and_ps (x, absMask), _mm_set1_ps (fracLimit));
    const auto safeX = _mm_and_ps (x, small);                 // large lanes become 0 before the conversion
    auto fl = _mm_cvtepi32_ps (_mm_cvttps_epi32 (safeX));
    // The conversion truncates towards zero, so negative fractions need one taken off: -0.25
    // truncates to 0, becomes -1 and leaves 0.75.
    fl = _mm_sub_ps (fl, _mm_and_ps (_mm_cmpgt_ps (fl, safeX), one));
    return _mm_and_ps (_mm_sub_ps (safeX, fl), small);
}

// Each mask lane must be all ones (takes a) or all zeros (takes b), as the SSE comparisons
// produce.
inline __m128 select (__m128 mask, __m128 a, __m128 b) noexcept
{
    return _mm_or_ps (_mm_and_ps (mask, a), _mm_andnot_ps (mask, b));
}
} // namespace

PolyBlep2::PolyBlep2() noexcept
    : zero (_mm_setzero_ps()), one (_mm_set1_ps (1.0f)), two (_mm_set1_ps (2.0f)),
      four (_mm_set1_ps (4.0f)), minusOne (_mm_set1_ps (-1.0f)), third (_mm_set1_ps (1.0f / 3.0f))
{
}

void PolyBlep2::tri (float phase, float inc, float* out) const noexcept
{
    // The same operations as the four-lane form, so both give identical values.
    const float invInc = 1.0f / std::max (inc, 1.0e-7f);

    float n = 4.0f * phase;
    if (phase >= 0.75f)
        n = n - 4.0f;
    else if (phase > 0.25f)
        n = 2.0f - n;

    const float e = frac (phase + 0.25f);   // 0 at the trough (phase 0.75)
    const float h = frac (phase + 0.75f);   // 0 at the peak (phase 0.25)
    const float oneThird = 1.0f / 3.0f;
    float o = 0.0f;

    // Just past the trough x runs from -1 to 0, fading the correction out. Phase 0.755 with inc
    // 0.01: e = 0.005, x = -0.5, o = 0.0417, lifting -0.98 to about -0.9783. With inc 0 neither
    // branch is taken.
    if (inc > e)
    {
        const float x = e * invInc - 1.0f;
        o = -(x * x * x) * oneThird;
    }
    else if (e > 1.0f - inc)
    {
        const float x = (e - 1.0f) * invInc + 1.0f;
        o = (x * x * x) * oneThird;
    }

    // The peak mirrors the signs, pulling 1 down to about 0.9867 at inc 0.01. It adds to o because
    // the two corner regions overlap once inc exceeds 0.25.
    if (inc > h)
    {
        const float x = h * invInc - 1.0f;
        o = o + (x * x * x) * oneThird;
    }
    else if (h > 1.0f - inc)
    {
        const float x = (h - 1.0f) * invInc + 1.0f;
        o = o - (x * x * x) * oneThird;
    }

    *out = n + 4.0f * inc * o;
}

// invInc must be 1 / max (inc, 1e-7), as tri computes it, or the two forms drift apart.
__m128 PolyBlep2::triSSE (__m128 phase, __m128 inc, __m128 invInc) const noexcept
{
    const auto quarter = _mm_set1_ps (0.25f), threeQuarters = _mm_set1_ps (0.75f);

    auto n = _mm_mul_ps (four, phase);
    n = select (_mm_cmpge_ps (phase, threeQuarters), _mm_sub_ps (n, four),
                select (_mm_cmpgt_ps (phase, quarter), _mm_sub_ps (two, n), n));

    const auto e = fracSSE (_mm_add_ps (phase, quarter), one);
    const auto h = fracSSE (_mm_add_ps (phase, threeQuarters), one);
    const auto oneMinusInc = _mm_sub_ps (one, inc);

    const auto cube = [] (__m128 x) noexcept { return _mm_mul_ps (_mm_mul_ps (x, x), x); };

    // Trough corner.
    const auto eLow = _mm_cmplt_ps (e, inc);
    // Above inc 0.5 both tests can hold; the low side wins, like the scalar else-if.
    const auto eHigh = _mm_andnot_ps (eLow, _mm_cmpgt_ps (e, oneMinusInc));
    const auto xeLow = _mm_add_ps (_mm_mul_ps (e, invInc), minusOne);
    const auto xeHigh = _mm_add_ps (_mm_mul_ps (_mm_sub_ps (e, one), invInc), one);
    auto o = select (eLow, _mm_sub_ps (zero, _mm_mul_ps (cube (xeLow), third)),
                     select (eHigh, _mm_mul_ps (cube (xeHigh), third), zero));

    // Peak corner.
    const auto hLow = _mm_cmplt_ps (h, inc);
    const auto hHigh = _mm_andnot_ps (hLow, _mm_cmpgt_ps (h, oneMinusInc));
    const auto xhLow = _mm_add_ps (_mm_mul_ps (h, invInc), minusOne);
    const auto xhHigh = _mm_add_ps (_mm_mul_ps (_mm_sub_ps (h, one), invInc), one);
    o = select (hLow, _mm_add_ps (o, _mm_mul_ps (cube (xhLow), third)),
                select (hHigh, _mm_sub_ps (o, _mm_mul_ps (cube (xhHigh), third)), o));

    return _mm_add_ps (n, _mm_mul_ps (_mm_mul_ps (four, inc), o));
}

void PolyBlep2::triBlock (float* out, const float* phases, float inc, float invInc, int n) const noexcept
{
    const auto quarter = _mm_set1_ps (0.25f), threeQuarters = _mm_set1_ps (0.75f);
    const __m128 incV = _mm_set1_ps (inc), invIncV = _mm_set1_ps (invInc);
    const __m128 oneMinusInc = _mm_sub_ps (one, incV);
    // Adding this repeats triSSE's last step, which turns a -0 into +0.
    const __m128 noCorner = _mm_mul_ps (_mm_mul_ps (four, incV), zero);   // 4 inc x the corner sum 0
    int i = 0;

    for (; i + 4 <= n; i += 4)
    {
        const __m128 phase = _mm_loadu_ps (phases + i);

        // The same corner tests as triSSE; where none holds in any lane its corner sum is +0.
        const auto e = fracSSE (_mm_add_ps (phase, quarter), one);
        const auto h = fracSSE (_mm_add_ps (phase, threeQuarters), one);
        const auto corners = _mm_or_ps (_mm_or_ps (_mm_cmplt_ps (e, incV), _mm_cmpgt_ps (e, oneMinusInc)),
                                        _mm_or_ps (_mm_cmplt_ps (h, incV), _mm_cmpgt_ps (h, oneMinusInc)));

        // One lane near a corner sends all four through triSSE; the others get a zero correction
        // there.
        if (_mm_movemask_ps (corners) != 0)
        {
            _mm_storeu_ps (out + i, triSSE (phase, incV, invIncV));
            continue;
        }

        auto v = _mm_mul_ps (four, phase);
        v = select (_mm_cmpge_ps (phase, threeQuarters), _mm_sub_ps (v, four),
                    select (_mm_cmpgt_ps (phase, quarter), _mm_sub_ps (two, v), v));
        _mm_storeu_ps (out + i, _mm_add_ps (v, noCorner));
    }

    // For n = 10, samples 8 and 9 end up here.
    for (; i < n; ++i)
        tri (phases[i], inc, out + i);
}
