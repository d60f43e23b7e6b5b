#include "dsp/StereoDcBlocker.h"

#include <cmath>
#include <xmmintrin.h>

namespace
{
struct Lanes
{
    float* channel[4];
    float* x1[4];
    float* y1[4];
    const float* coef[4];
};

inline __m128 step (__m128 in, __m128& x1, __m128& y1, __m128 coef) noexcept
{
    // (in - x1) + coef * y1, in that order, as the scalar recursion computes it.
    const __m128 y = _mm_add_ps (_mm_sub_ps (in, x1), _mm_mul_ps (coef, y1));
    x1 = in;
    y1 = y;
    return y;
}

// Four channels side by side: four samples of each are loaded, turned so that one register
// holds one sample of every channel, run through the recursion and turned back. Lanes may
// name the same channel twice; both then compute the same values from the same input.
void run (const Lanes& lanes, int numSamples) noexcept
{
    __m128 x1 = _mm_set_ps (*lanes.x1[3], *lanes.x1[2], *lanes.x1[1], *lanes.x1[0]);
    __m128 y1 = _mm_set_ps (*lanes.y1[3], *lanes.y1[2], *lanes.y1[1], *lanes.y1[0]);
    const __m128 coef = _mm_set_ps (*lanes.coef[3], *lanes.coef[2], *lanes.coef[1], *lanes.coef[0]);

    float* const* ch = lanes.channel;
    int i = 0;

    for (; i + 4 <= numSamples; i += 4)
    {
        __m128 s0 = _mm_loadu_ps (ch[0] + i), s1 = _mm_loadu_ps (ch[1] + i);
        __m128 s2 = _mm_loadu_ps (ch[2] + i), s3 = _mm_loadu_ps (ch[3] + i);
        _MM_TRANSPOSE4_PS (s0, s1, s2, s3);

        s0 = step (s0, x1, y1, coef);
        s1 = step (s1, x1, y1, coef);
        s2 = step (s2, x1, y1, coef);
        s3 = step (s3, x1, y1, coef);

        _MM_TRANSPOSE4_PS (s0, s1, s2, s3);
        _mm_storeu_ps (ch[0] + i, s0);
        _mm_storeu_ps (ch[1] + i, s1);
        _mm_storeu_ps (ch[2] + i, s2);
        _mm_storeu_ps (ch[3] + i, s3);
    }

    for (; i < numSamples; ++i)
    {
        alignas (16) float out[4];
        _mm_store_ps (out, step (_mm_set_ps (ch[3][i], ch[2][i], ch[1][i], ch[0][i]), x1, y1, coef));
        for (int c = 0; c < 4; ++c)
            ch[c][i] = out[c];
    }

    alignas (16) float xs[4], ys[4];
    _mm_store_ps (xs, x1);
    _mm_store_ps (ys, y1);

    for (int c = 0; c < 4; ++c)
    {
        *lanes.x1[c] = std::abs (xs[c]) < StereoDcBlocker::tinyState ? 0.0f : xs[c];
        *lanes.y1[c] = std::abs (ys[c]) < StereoDcBlocker::tinyState ? 0.0f : ys[c];
    }
}
} // namespace

void StereoDcBlocker::reset() noexcept
{
    x1.fill (0.0f);
    y1.fill (0.0f);
}

void StereoDcBlocker::process (float* left, float* right, int numSamples) noexcept
{
    // The upper lanes repeat the lower ones: same channels, same states, same results.
    run ({ { left, right, left, right },
           { &x1[0], &x1[1], &x1[0], &x1[1] },
           { &y1[0], &y1[1], &y1[0], &y1[1] },
           { &coef[0], &coef[1], &coef[0], &coef[1] } },
         numSamples);
}

void StereoDcBlocker::processSideBySide (StereoDcBlocker& a, float* aLeft, float* aRight,
                                         StereoDcBlocker& b, float* bLeft, float* bRight, int numSamples) noexcept
{
    run ({ { aLeft, aRight, bLeft, bRight },
           { &a.x1[0], &a.x1[1], &b.x1[0], &b.x1[1] },
           { &a.y1[0], &a.y1[1], &b.y1[0], &b.y1[1] },
           { &a.coef[0], &a.coef[1], &b.coef[0], &b.coef[1] } },
         numSamples);
}
