#pragma once

#include <immintrin.h>

/** The few SSE operations the phase generators need, for four float lanes or two double
    lanes. Keeping them here lets the generators be written once over the sample type. */
template <typename T>
struct SseLanes;

template <>
struct SseLanes<float>
{
    using Reg = __m128;
    static constexpr int size = 4;

    static Reg broadcast (float v) noexcept              { return _mm_set1_ps (v); }
    /** (1, 2, 3, 4): the sample numbers of the first group. */
    static Reg counting() noexcept                       { return _mm_set_ps (4.0f, 3.0f, 2.0f, 1.0f); }
    static Reg add (Reg a, Reg b) noexcept               { return _mm_add_ps (a, b); }
    static Reg mul (Reg a, Reg b) noexcept               { return _mm_mul_ps (a, b); }
    static Reg min (Reg a, Reg b) noexcept               { return _mm_min_ps (a, b); }
    /** Fractional part of non-negative lanes, by truncation through 32-bit integers. */
    static Reg wrap (Reg v) noexcept                     { return _mm_sub_ps (v, _mm_cvtepi32_ps (_mm_cvttps_epi32 (v))); }
    static void store (float* dest, Reg v) noexcept      { _mm_storeu_ps (dest, v); }
    static float last (Reg v) noexcept                   { return _mm_cvtss_f32 (_mm_shuffle_ps (v, v, _MM_SHUFFLE (3, 3, 3, 3))); }
};

template <>
struct SseLanes<double>
{
    using Reg = __m128d;
    static constexpr int size = 2;

    static Reg broadcast (double v) noexcept             { return _mm_set1_pd (v); }
    static Reg counting() noexcept                       { return _mm_set_pd (2.0, 1.0); }
    static Reg add (Reg a, Reg b) noexcept               { return _mm_add_pd (a, b); }
    static Reg mul (Reg a, Reg b) noexcept               { return _mm_mul_pd (a, b); }
    static Reg min (Reg a, Reg b) noexcept               { return _mm_min_pd (a, b); }
    static Reg wrap (Reg v) noexcept                     { return _mm_sub_pd (v, _mm_cvtepi32_pd (_mm_cvttpd_epi32 (v))); }
    static void store (double* dest, Reg v) noexcept     { _mm_storeu_pd (dest, v); }
    static double last (Reg v) noexcept                  { return _mm_cvtsd_f64 (_mm_unpackhi_pd (v, v)); }
};
