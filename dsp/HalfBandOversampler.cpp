#include "dsp/HalfBandOversampler.h"

#include <cstring>
#include <emmintrin.h>

namespace
{
// Normal-quality settings of the first (and only) two-times stage: transition widths and
// stopband levels of the up and down filters.
constexpr float upTransitionWidth = 0.12f * 0.5f;
constexpr float upStopbandDb = -70.0f;
constexpr float downTransitionWidth = 0.15f * 0.5f;
constexpr float downStopbandDb = -60.0f;
constexpr float stageStopbandStepDb = 8.0f;

// States below this level are flushed at the end of a block, as JUCE's snap-to-zero does.
inline __m128 snapToZero (__m128 x) noexcept
{
    const __m128 limit = _mm_set1_ps (1.0e-8f);
    const __m128 absolute = _mm_andnot_ps (_mm_set1_ps (-0.0f), x);
    return _mm_and_ps (x, _mm_cmpgt_ps (absolute, limit));
}

/** One allpass stage of a path, on every lane at once. */
inline __m128 allpass (__m128 input, __m128 alpha, __m128& state) noexcept
{
    const __m128 output = _mm_add_ps (_mm_mul_ps (alpha, input), state);
    state = _mm_sub_ps (input, _mm_mul_ps (alpha, output));
    return output;
}
/** The per-sample cascade of one path with its stage count known at compile time, so that
    the lane states and coefficients stay in registers through the block. */
template <int Stages>
struct Cascade
{
    __m128 alpha[(size_t) Stages], state[(size_t) Stages];

    Cascade (const float* coefficients, const __m128* states) noexcept
    {
        for (int s = 0; s < Stages; ++s)
        {
            alpha[s] = _mm_set1_ps (coefficients[s]);
            state[s] = states[s];
        }
    }

    void store (__m128* states) const noexcept
    {
        for (int s = 0; s < Stages; ++s)
            states[s] = state[s];
    }

    __m128 run (__m128 x) noexcept
    {
        for (int s = 0; s < Stages; ++s)
            x = allpass (x, alpha[s], state[s]);
        return x;
    }
};

/** One allpass stage of a single channel: the lane arithmetic of allpass() on one float. */
/** One input frame x (a sample of each channel, one per lane) through both paths: the direct
    path gives output sample 2i and the delayed one 2i + 1 of every channel. */
template <int Direct, int Delayed>
inline void upOneFrame (Cascade<Direct>& direct, Cascade<Delayed>& delayed, __m128 x,
                        float* const* out, int channels, int i) noexcept
{
    alignas (16) float d[4], e[4];
    _mm_store_ps (d, direct.run (x));
    _mm_store_ps (e, delayed.run (x));

    for (int c = 0; c < channels; ++c)
    {
        out[c][2 * i] = d[c];
        out[c][2 * i + 1] = e[c];
    }
}

/** One output frame of every channel from input samples 2i and 2i + 1: the direct path takes
    the even samples, the delayed one the odd, and the output is the mean of the direct result
    and the delayed result of the frame before (`last`). `a` and `b` are the caller's aligned
    lane buffers; lanes without a channel keep whatever the caller put there (zeros). */
template <int Direct, int Delayed>
inline void downOneFrame (Cascade<Direct>& direct, Cascade<Delayed>& delayed, const float* const* in,
                          float* const* out, int channels, int i, float* a, float* b, __m128& last) noexcept
{
    for (int c = 0; c < channels; ++c)
    {
        a[c] = in[c][2 * i];
        b[c] = in[c][2 * i + 1];
    }

    alignas (16) float y[4];
    _mm_store_ps (y, _mm_mul_ps (_mm_add_ps (last, direct.run (_mm_load_ps (a))), _mm_set1_ps (0.5f)));
    last = delayed.run (_mm_load_ps (b));

    for (int c = 0; c < channels; ++c)
        out[c][i] = y[c];
}

inline float allpassScalar (float input, float alpha, float& state) noexcept
{
    const float output = alpha * input + state;
    state = input - alpha * output;
    return output;
}

/** The stage states of one channel, taken from lane 0 of the lane states and put back. */
template <int Stages>
struct ScalarCascade
{
    float alpha[(size_t) (Stages > 0 ? Stages : 1)], state[(size_t) (Stages > 0 ? Stages : 1)];

    ScalarCascade (const float* coefficients, const __m128* states) noexcept
    {
        for (int s = 0; s < Stages; ++s)
        {
            alpha[s] = coefficients[s];
            state[s] = _mm_cvtss_f32 (states[s]);
        }
    }

    void store (__m128* states) const noexcept
    {
        for (int s = 0; s < Stages; ++s)
            states[s] = _mm_move_ss (states[s], _mm_set_ss (state[s]));
    }

    float run (float x) noexcept
    {
        for (int s = 0; s < Stages; ++s)
            x = allpassScalar (x, alpha[s], state[s]);
        return x;
    }
};

template <int Direct, int Delayed>
void upTransposed (const float* const* in, float* const* out, int channels, int numSamples,
                   const float* coefficients, __m128* states) noexcept;

template <int Direct, int Delayed>
void upFixed (const float* const* in, float* const* out, int channels, int numSamples,
              const float* coefficients, __m128* states) noexcept
{
    if (channels > 1 && numSamples >= 4)
    {
        upTransposed<Direct, Delayed> (in, out, channels, numSamples, coefficients, states);
        return;
    }

    if (channels == 1)
    {
        // One channel: plain floats, without moving samples in and out of lanes.
        ScalarCascade<Direct> direct (coefficients, states);
        ScalarCascade<Delayed> delayed (coefficients + Direct, states + Direct);
        const float* x = in[0];
        float* y = out[0];

        for (int i = 0; i < numSamples; ++i)
        {
            y[2 * i] = direct.run (x[i]);
            y[2 * i + 1] = delayed.run (x[i]);
        }

        direct.store (states);
        delayed.store (states + Direct);
        return;
    }

    Cascade<Direct> direct (coefficients, states);
    Cascade<Delayed> delayed (coefficients + Direct, states + Direct);
    // Unused lanes repeat channel 0; lanes never mix and their results are not read.
    const float* c0 = in[0];
    const float* c1 = channels > 1 ? in[1] : c0;
    const float* c2 = channels > 2 ? in[2] : c0;
    const float* c3 = channels > 3 ? in[3] : c0;

    for (int i = 0; i < numSamples; ++i)
        upOneFrame (direct, delayed, _mm_setr_ps (c0[i], c1[i], c2[i], c3[i]), out, channels, i);

    direct.store (states);
    delayed.store (states + Direct);
}

template <int Direct, int Delayed>
void downTransposed (const float* const* in, float* const* out, int channels, int numSamples,
                     const float* coefficients, __m128* states, __m128& delay) noexcept;

/** downFixed for exactly two channels when both paths have the same stage count and lanes 2
    and 3 are at rest: a stereo pair fills only half of each register, so one register carries
    both paths, [direct ch0, direct ch1, delayed ch0, delayed ch1], and each stage of the two
    paths is one allpass over it. The per-lane arithmetic is downFixed's (the two-sample sum is
    commutative), so the results are the same bit for bit; lanes 2 and 3 of the states, which
    would see only zeros, stay zero. */
template <int Stages, int Units>
void downPairPacked (const float* const* const* in, float* const* const* out, int numSamples,
                     const float* coefficients, __m128* const* states, __m128* const* delay) noexcept
{
    // Units stereo pairs of as many oversamplers go through the loop together: each one's
    // serial chain of stages bounds the loop, so independent chains overlap in the processor
    // while each unit's arithmetic stays what it is alone.
    __m128 alpha[(size_t) Stages], state[(size_t) Units][(size_t) Stages];
    for (int s = 0; s < Stages; ++s)
        alpha[s] = _mm_setr_ps (coefficients[s], coefficients[s], coefficients[Stages + s], coefficients[Stages + s]);

    for (int u = 0; u < Units; ++u)
        for (int s = 0; s < Stages; ++s)
            state[u][s] = _mm_movelh_ps (states[u][s], states[u][Stages + s]);

    const auto run = [&alpha, &state] (int u, __m128 x) noexcept
    {
        for (int s = 0; s < Stages; ++s)
            x = allpass (x, alpha[s], state[u][s]);
        return x;
    };

    const __m128 half = _mm_set1_ps (0.5f);
    // Lanes 2, 3 of prev hold the delayed path's last output of ch0, ch1.
    __m128 prev[(size_t) Units];
    for (int u = 0; u < Units; ++u)
        prev[u] = _mm_movelh_ps (*delay[u], *delay[u]);
    int i = 0;

    for (; i + 4 <= numSamples; i += 4)
    {
        __m128 lo0[(size_t) Units], hi0[(size_t) Units], lo1[(size_t) Units], hi1[(size_t) Units];
        for (int u = 0; u < Units; ++u)
        {
            lo0[u] = _mm_loadu_ps (in[u][0] + 2 * i);
            hi0[u] = _mm_loadu_ps (in[u][0] + 2 * i + 4);
            lo1[u] = _mm_loadu_ps (in[u][1] + 2 * i);
            hi1[u] = _mm_loadu_ps (in[u][1] + 2 * i + 4);
        }

        __m128 v0[(size_t) Units], v1[(size_t) Units], v2[(size_t) Units], v3[(size_t) Units];
        for (int u = 0; u < Units; ++u)
            v0[u] = run (u, _mm_unpacklo_ps (lo0[u], lo1[u]));
        for (int u = 0; u < Units; ++u)
            v1[u] = run (u, _mm_unpackhi_ps (lo0[u], lo1[u]));
        for (int u = 0; u < Units; ++u)
            v2[u] = run (u, _mm_unpacklo_ps (hi0[u], hi1[u]));
        for (int u = 0; u < Units; ++u)
            v3[u] = run (u, _mm_unpackhi_ps (hi0[u], hi1[u]));

        for (int u = 0; u < Units; ++u)
        {
            // Samples k, k + 1 of both channels: direct outputs and the delayed outputs before them.
            const __m128 d01 = _mm_movelh_ps (v0[u], v1[u]), d23 = _mm_movelh_ps (v2[u], v3[u]);
            const __m128 l01 = _mm_shuffle_ps (prev[u], v0[u], _MM_SHUFFLE (3, 2, 3, 2));
            const __m128 l23 = _mm_shuffle_ps (v1[u], v2[u], _MM_SHUFFLE (3, 2, 3, 2));
            const __m128 y01 = _mm_mul_ps (_mm_add_ps (l01, d01), half);
            const __m128 y23 = _mm_mul_ps (_mm_add_ps (l23, d23), half);
            _mm_storeu_ps (out[u][0] + i, _mm_shuffle_ps (y01, y23, _MM_SHUFFLE (2, 0, 2, 0)));
            _mm_storeu_ps (out[u][1] + i, _mm_shuffle_ps (y01, y23, _MM_SHUFFLE (3, 1, 3, 1)));
            prev[u] = v3[u];
        }
    }

    const __m128 zero = _mm_setzero_ps();
    for (int u = 0; u < Units; ++u)
    {
        const float* x0 = in[u][0];
        const float* x1 = in[u][1];
        for (int j = i; j < numSamples; ++j)
        {
            const __m128 v = run (u, _mm_setr_ps (x0[2 * j], x1[2 * j], x0[2 * j + 1], x1[2 * j + 1]));
            alignas (16) float y[4];
            _mm_store_ps (y, _mm_mul_ps (_mm_add_ps (_mm_movehl_ps (prev[u], prev[u]), v), half));
            out[u][0][j] = y[0];
            out[u][1][j] = y[1];
            prev[u] = v;
        }

        for (int s = 0; s < Stages; ++s)
        {
            states[u][s] = _mm_movelh_ps (state[u][s], zero);
            states[u][Stages + s] = _mm_movehl_ps (zero, state[u][s]);
        }
        *delay[u] = _mm_movehl_ps (zero, prev[u]);
    }
}

/** True when lanes 2 and 3 of every state register and of the delay are exactly zero. */
inline bool upperLanesAtRest (const __m128* states, int numStates, __m128 delay) noexcept
{
    __m128 any = delay;
    for (int s = 0; s < numStates; ++s)
        any = _mm_or_ps (any, states[s]);
    return (_mm_movemask_epi8 (_mm_castps_si128 (any)) & 0xFF00) == 0;
}

template <int Direct, int Delayed>
void downFixed (const float* const* in, float* const* out, int channels, int numSamples,
                const float* coefficients, __m128* states, __m128& delay) noexcept
{
    if constexpr (Direct == Delayed)
    {
        if (channels == 2 && upperLanesAtRest (states, Direct + Delayed, delay))
        {
            __m128* delays[] { &delay };
            downPairPacked<Direct, 1> (&in, &out, numSamples, coefficients, &states, delays);
            return;
        }
    }

    if (channels > 1 && numSamples >= 4)
    {
        downTransposed<Direct, Delayed> (in, out, channels, numSamples, coefficients, states, delay);
        return;
    }

    if (channels == 1)
    {
        ScalarCascade<Direct> direct (coefficients, states);
        ScalarCascade<Delayed> delayed (coefficients + Direct, states + Direct);
        const float* x = in[0];
        float* y = out[0];
        float last = _mm_cvtss_f32 (delay);

        for (int i = 0; i < numSamples; ++i)
        {
            y[i] = (last + direct.run (x[2 * i])) * 0.5f;
            last = delayed.run (x[2 * i + 1]);
        }

        delay = _mm_move_ss (delay, _mm_set_ss (last));
        direct.store (states);
        delayed.store (states + Direct);
        return;
    }

    Cascade<Direct> direct (coefficients, states);
    Cascade<Delayed> delayed (coefficients + Direct, states + Direct);
    __m128 last = delay;
    alignas (16) float a[4] {}, b[4] {};

    for (int i = 0; i < numSamples; ++i)
        downOneFrame (direct, delayed, in, out, channels, i, a, b, last);

    delay = last;
    direct.store (states);
    delayed.store (states + Direct);
}

/** upFixed for two to four channels, four samples at a time: each channel's samples are loaded
    as whole registers and transposed into lane order, and the direct and delayed outputs are
    transposed back and interleaved into the upsampled channels. Lanes without a channel repeat
    channel 0, as in upFixed, and are not written. Same lane arithmetic, same results. */
template <int Direct, int Delayed>
void upTransposed (const float* const* in, float* const* out, int channels, int numSamples,
                   const float* coefficients, __m128* states) noexcept
{
    Cascade<Direct> direct (coefficients, states);
    Cascade<Delayed> delayed (coefficients + Direct, states + Direct);
    const float* src[4];
    for (int c = 0; c < 4; ++c)
        src[c] = c < channels ? in[c] : in[0];
    int i = 0;

    for (; i + 4 <= numSamples; i += 4)
    {
        __m128 x[4];
        for (int c = 0; c < 4; ++c)
            x[c] = _mm_loadu_ps (src[c] + i);
        _MM_TRANSPOSE4_PS (x[0], x[1], x[2], x[3]);

        // Interleaved per sample as it comes out: lo[k] holds channels 0, 1 of sample k
        // (direct, delayed, direct, delayed), hi[k] channels 2, 3; two samples of a channel
        // then make one store.
        __m128 lo[4], hi[4];
        for (int k = 0; k < 4; ++k)
        {
            const __m128 d = direct.run (x[k]);
            const __m128 e = delayed.run (x[k]);
            lo[k] = _mm_unpacklo_ps (d, e);
            hi[k] = _mm_unpackhi_ps (d, e);
        }

        float* o0 = out[0] + 2 * i;
        float* o1 = out[1] + 2 * i;
        _mm_storeu_ps (o0, _mm_movelh_ps (lo[0], lo[1]));
        _mm_storeu_ps (o0 + 4, _mm_movelh_ps (lo[2], lo[3]));
        _mm_storeu_ps (o1, _mm_movehl_ps (lo[1], lo[0]));
        _mm_storeu_ps (o1 + 4, _mm_movehl_ps (lo[3], lo[2]));
        if (channels > 2)
        {
            float* o2 = out[2] + 2 * i;
            _mm_storeu_ps (o2, _mm_movelh_ps (hi[0], hi[1]));
            _mm_storeu_ps (o2 + 4, _mm_movelh_ps (hi[2], hi[3]));
        }
        if (channels > 3)
        {
            float* o3 = out[3] + 2 * i;
            _mm_storeu_ps (o3, _mm_movehl_ps (hi[1], hi[0]));
            _mm_storeu_ps (o3 + 4, _mm_movehl_ps (hi[3], hi[2]));
        }
    }

    for (; i < numSamples; ++i)
        upOneFrame (direct, delayed, _mm_setr_ps (src[0][i], src[1][i], src[2][i], src[3][i]), out, channels, i);

    direct.store (states);
    delayed.store (states + Direct);
}

/** downFixed for two to four channels, four output samples at a time through transposes.
    Lanes without a channel see zeros, as in downFixed, and are not written. Same lane
    arithmetic, same results. */
template <int Direct, int Delayed>
void downTransposed (const float* const* in, float* const* out, int channels, int numSamples,
                     const float* coefficients, __m128* states, __m128& delay) noexcept
{
    Cascade<Direct> direct (coefficients, states);
    Cascade<Delayed> delayed (coefficients + Direct, states + Direct);
    const __m128 half = _mm_set1_ps (0.5f);
    __m128 last = delay;
    int i = 0;

    for (; i + 4 <= numSamples; i += 4)
    {
        __m128 even[4], odd[4];
        for (int c = 0; c < 4; ++c)
        {
            if (c < channels)
            {
                const __m128 lo = _mm_loadu_ps (in[c] + 2 * i);
                const __m128 hi = _mm_loadu_ps (in[c] + 2 * i + 4);
                even[c] = _mm_shuffle_ps (lo, hi, _MM_SHUFFLE (2, 0, 2, 0));
                odd[c] = _mm_shuffle_ps (lo, hi, _MM_SHUFFLE (3, 1, 3, 1));
            }
            else
            {
                even[c] = odd[c] = _mm_setzero_ps();
            }
        }
        _MM_TRANSPOSE4_PS (even[0], even[1], even[2], even[3]);
        _MM_TRANSPOSE4_PS (odd[0], odd[1], odd[2], odd[3]);

        __m128 y[4];
        for (int k = 0; k < 4; ++k)
        {
            y[k] = _mm_mul_ps (_mm_add_ps (last, direct.run (even[k])), half);
            last = delayed.run (odd[k]);
        }

        _MM_TRANSPOSE4_PS (y[0], y[1], y[2], y[3]);
        for (int c = 0; c < channels; ++c)
            _mm_storeu_ps (out[c] + i, y[c]);
    }

    alignas (16) float a[4] {}, b[4] {};
    for (; i < numSamples; ++i)
        downOneFrame (direct, delayed, in, out, channels, i, a, b, last);

    delay = last;
    direct.store (states);
    delayed.store (states + Direct);
}

using DownPairKernel = void (*) (const float* const* const*, float* const* const*, int, const float*, __m128* const*, __m128* const*) noexcept;

/** Two units side by side in the packed stereo form, which needs paths of equal length. */
DownPairKernel findDownPairKernel (int numStages) noexcept
{
    switch (numStages)
    {
        case 2: return downPairPacked<1, 2>;
        case 4: return downPairPacked<2, 2>;
        case 6: return downPairPacked<3, 2>;
        case 8: return downPairPacked<4, 2>;
        default: return nullptr;
    }
}

using UpKernel = void (*) (const float* const*, float* const*, int, int, const float*, __m128*) noexcept;
using DownKernel = void (*) (const float* const*, float* const*, int, int, const float*, __m128*, __m128&) noexcept;

/** The kernels with the stage counts known at compile time, for the designs' usual totals
    (the direct path has the extra stage when the total is odd); null for other totals. */
UpKernel findUpKernel (int numStages) noexcept
{
    switch (numStages)
    {
        case 2: return upFixed<1, 1>;
        case 3: return upFixed<2, 1>;
        case 4: return upFixed<2, 2>;
        case 5: return upFixed<3, 2>;
        case 6: return upFixed<3, 3>;
        case 7: return upFixed<4, 3>;
        case 8: return upFixed<4, 4>;
        default: return nullptr;
    }
}

/** The states of a chain of Stages allpass stages as nested members rather than an array, so
    that the compiler keeps each in a register through a loop (an array of them was written
    back to the stack every sample); the coefficients come from memory, four lanes a stage. */
template <int Stages>
struct StateChain
{
    __m128 state;
    StateChain<Stages - 1> rest;

    void load (const __m128* states) noexcept          { state = states[0]; rest.load (states + 1); }
    void save (__m128* states) const noexcept           { states[0] = state; rest.save (states + 1); }
    __m128 run (__m128 x, const float (*alpha)[4]) noexcept
    {
        return rest.run (allpass (x, _mm_load_ps (alpha[0]), state), alpha + 1);
    }
};

template <>
struct StateChain<0>
{
    void load (const __m128*) noexcept {}
    void save (__m128*) const noexcept {}
    __m128 run (__m128 x, const float (*)[4]) noexcept { return x; }
};

/** The upward pass of two three-channel units (stereo pair and cutoff) whose pairs need not
    be alike, in two registers instead of one per unit: both stereo pairs, [A left, A right,
    B left, B right], go through both paths, and both cutoff channels go through both paths in
    one register, [A direct, B direct, A delayed, B delayed], as the packed downward pass does.
    Where the direct path has one stage more, the delayed lanes pass that stage with a zero
    coefficient and their result is taken from before it. One unit's pass is bound by each
    stage's serial chain, not by arithmetic, so the two units' chains overlap, and the pair
    takes fewer stages of arithmetic (eight for ten with the usual five stages). Every lane
    does the arithmetic its channel does in upFixed, in the same order, so the outputs and the
    states of channels 0 to 2 are the same bit for bit. Lane 3 of each unit's states, which
    no output reads and which in upFixed follows channel 0's input, is given channel 0's
    state, so that a pair that turns alike again finds its lanes alike. */
template <int Direct, int Delayed>
void upUnlikePair (const float* const* const* in, float* const* const* out, int numSamples,
                   const float* coefficients, __m128* const* states) noexcept
{
    static_assert (Direct == Delayed || Direct == Delayed + 1);
    constexpr int numStages = Direct + Delayed;

    // The coefficients are read from memory as operands, which leaves the registers to the
    // chains' states.
    alignas (16) float alphaAudio[(size_t) numStages][4], alphaCutoff[(size_t) Direct][4];
    __m128 audio[(size_t) numStages], cutoff[(size_t) Direct];
    StateChain<Direct> direct;
    StateChain<Delayed> delayed;
    StateChain<Delayed> cutoffBoth;
    StateChain<Direct - Delayed> cutoffDirect;
    for (int s = 0; s < numStages; ++s)
    {
        _mm_store_ps (alphaAudio[s], _mm_set1_ps (coefficients[s]));
        audio[s] = _mm_movelh_ps (states[0][s], states[1][s]);
    }

    for (int s = 0; s < Direct; ++s)
    {
        const float delayedAlpha = s < Delayed ? coefficients[Direct + s] : 0.0f;
        _mm_store_ps (alphaCutoff[s], _mm_setr_ps (coefficients[s], coefficients[s], delayedAlpha, delayedAlpha));
        alignas (16) float a[4], b[4], da[4] {}, db[4] {};
        _mm_store_ps (a, states[0][s]);
        _mm_store_ps (b, states[1][s]);
        if (s < Delayed)
        {
            _mm_store_ps (da, states[0][Direct + s]);
            _mm_store_ps (db, states[1][Direct + s]);
        }
        cutoff[s] = _mm_setr_ps (a[2], b[2], da[2], db[2]);
    }

    direct.load (audio);
    delayed.load (audio + Direct);
    cutoffBoth.load (cutoff);
    cutoffDirect.load (cutoff + Delayed);

    const float* aL = in[0][0];
    const float* aR = in[0][1];
    const float* aC = in[0][2];
    const float* bL = in[1][0];
    const float* bR = in[1][1];
    const float* bC = in[1][2];
    float* oaL = out[0][0];
    float* oaR = out[0][1];
    float* oaC = out[0][2];
    float* obL = out[1][0];
    float* obR = out[1][1];
    float* obC = out[1][2];

    for (int i = 0; i < numSamples; ++i)
    {
        const __m128 x = _mm_movelh_ps (_mm_unpacklo_ps (_mm_load_ss (aL + i), _mm_load_ss (aR + i)),
                                        _mm_unpacklo_ps (_mm_load_ss (bL + i), _mm_load_ss (bR + i)));
        const __m128 cAB = _mm_unpacklo_ps (_mm_load_ss (aC + i), _mm_load_ss (bC + i));

        const __m128 d = direct.run (x, alphaAudio);
        const __m128 e = delayed.run (x, alphaAudio + Direct);

        __m128 c = cutoffBoth.run (_mm_movelh_ps (cAB, cAB), alphaCutoff);
        if constexpr (Direct > Delayed)
            c = _mm_shuffle_ps (cutoffDirect.run (c, alphaCutoff + Delayed), c, _MM_SHUFFLE (3, 2, 1, 0));

        // Sample 2i of a channel is its direct output, 2i + 1 its delayed one.
        const __m128 lo = _mm_unpacklo_ps (d, e), hi = _mm_unpackhi_ps (d, e);
        const __m128 cutoffs = _mm_shuffle_ps (c, c, _MM_SHUFFLE (3, 1, 2, 0));
        _mm_storel_pi (reinterpret_cast<__m64*> (oaL + 2 * i), lo);
        _mm_storeh_pi (reinterpret_cast<__m64*> (oaR + 2 * i), lo);
        _mm_storel_pi (reinterpret_cast<__m64*> (obL + 2 * i), hi);
        _mm_storeh_pi (reinterpret_cast<__m64*> (obR + 2 * i), hi);
        _mm_storel_pi (reinterpret_cast<__m64*> (oaC + 2 * i), cutoffs);
        _mm_storeh_pi (reinterpret_cast<__m64*> (obC + 2 * i), cutoffs);
    }

    // Back into each unit's lanes: channels 0, 1 from the stereo register, channel 2 from the
    // cutoff register, lane 3 a copy of channel 0.
    direct.save (audio);
    delayed.save (audio + Direct);
    cutoffBoth.save (cutoff);
    cutoffDirect.save (cutoff + Delayed);
    alignas (16) float p[(size_t) numStages][4], c[(size_t) Direct][4];
    for (int s = 0; s < numStages; ++s)
        _mm_store_ps (p[s], audio[s]);
    for (int s = 0; s < Direct; ++s)
        _mm_store_ps (c[s], cutoff[s]);
    for (int s = 0; s < numStages; ++s)
    {
        const float* cutoffLanes = s < Direct ? c[s] + 0 : c[s - Direct] + 2;
        states[0][s] = _mm_setr_ps (p[s][0], p[s][1], cutoffLanes[0], p[s][0]);
        states[1][s] = _mm_setr_ps (p[s][2], p[s][3], cutoffLanes[1], p[s][2]);
    }
}

using UpPairKernel = void (*) (const float* const* const*, float* const* const*, int, const float*, __m128* const*) noexcept;

/** upUnlikePair for the usual totals; null for others. */
UpPairKernel findUpUnlikePairKernel (int numStages) noexcept
{
    switch (numStages)
    {
        case 2: return upUnlikePair<1, 1>;
        case 3: return upUnlikePair<2, 1>;
        case 4: return upUnlikePair<2, 2>;
        case 5: return upUnlikePair<3, 2>;
        case 6: return upUnlikePair<3, 3>;
        case 7: return upUnlikePair<4, 3>;
        case 8: return upUnlikePair<4, 4>;
        default: return nullptr;
    }
}

/** upTransposed alone (four channels, any length), for the usual totals; null for others. */
UpKernel findUpTransposedKernel (int numStages) noexcept
{
    switch (numStages)
    {
        case 2: return upTransposed<1, 1>;
        case 3: return upTransposed<2, 1>;
        case 4: return upTransposed<2, 2>;
        case 5: return upTransposed<3, 2>;
        case 6: return upTransposed<3, 3>;
        case 7: return upTransposed<4, 3>;
        case 8: return upTransposed<4, 4>;
        default: return nullptr;
    }
}

/** True when lanes 0, 1 and 3 of every state register hold the same bits: channels 0 and 1
    (and lane 3, which repeats channel 0) would give the same outputs for the same input. */
inline bool lanesAlike (const __m128* states, int numStates) noexcept
{
    for (int s = 0; s < numStates; ++s)
    {
        const __m128i bits = _mm_castps_si128 (states[s]);
        const __m128i lane0 = _mm_shuffle_epi32 (bits, _MM_SHUFFLE (0, 0, 0, 0));
        if ((_mm_movemask_epi8 (_mm_cmpeq_epi32 (bits, lane0)) & 0xF0FF) != 0xF0FF)
            return false;
    }
    return true;
}

DownKernel findDownKernel (int numStages) noexcept
{
    switch (numStages)
    {
        case 2: return downFixed<1, 1>;
        case 3: return downFixed<2, 1>;
        case 4: return downFixed<2, 2>;
        case 5: return downFixed<3, 2>;
        case 6: return downFixed<3, 3>;
        case 7: return downFixed<4, 3>;
        case 8: return downFixed<4, 4>;
        default: return nullptr;
    }
}
} // namespace

HalfBandOversampler::Path HalfBandOversampler::design (float transitionWidth, float stopbandDb, double& latencyOut)
{
    using Design = juce::dsp::FilterDesign<float>;
    using Poly = juce::dsp::Polynomial<float>;
    auto structure = Design::designIIRLowpassHalfBandPolyphaseAllpassMethod (transitionWidth, stopbandDb);

    Path p;
    for (int i = 0; i < structure.directPath.size(); ++i)
        p.coefficients.push_back (structure.directPath.getObjectPointer (i)->coefficients[0]);
    for (int i = 1; i < structure.delayedPath.size(); ++i)
        p.coefficients.push_back (structure.delayedPath.getObjectPointer (i)->coefficients[0]);
    p.numStages = (int) p.coefficients.size();
    p.directStages = p.numStages - p.numStages / 2;

    // The latency comes from the equivalent single IIR filter of both paths, as for JUCE's
    // stage, so that hosts see the same delay compensation.
    const auto product = [] (auto& path, Poly& numerator, Poly& denominator)
    {
        for (auto* f : path)
        {
            const auto* c = f->getRawCoefficients();
            if (f->getFilterOrder() == 1)
            {
                numerator = numerator.getProductWith (Poly ({ c[0], c[1] }));
                denominator = denominator.getProductWith (Poly ({ 1.0f, c[2] }));
            }
            else
            {
                numerator = numerator.getProductWith (Poly ({ c[0], c[1], c[2] }));
                denominator = denominator.getProductWith (Poly ({ 1.0f, c[3], c[4] }));
            }
        }
    };

    Poly n1 ({ 1.0f }), d1 ({ 1.0f }), n2 ({ 1.0f }), d2 ({ 1.0f });
    product (structure.directPath, n1, d1);
    product (structure.delayedPath, n2, d2);
    auto numerator = n1.getProductWith (d2).getSumWith (n2.getProductWith (d1));
    auto denominator = d1.getProductWith (d2);

    juce::dsp::IIR::Coefficients<float> equivalent;
    equivalent.coefficients.clear();
    const float inversion = 1.0f / denominator[0];
    for (int i = 0; i <= numerator.getOrder(); ++i)
        equivalent.coefficients.add (numerator[i] * inversion);
    for (int i = 1; i <= denominator.getOrder(); ++i)
        equivalent.coefficients.add (denominator[i] * inversion);

    latencyOut += (double) (float) (-(equivalent.getPhaseForFrequency (0.0001, 1.0)) / (0.0001 * juce::MathConstants<double>::twoPi));
    return p;
}

void HalfBandOversampler::prepare (int channels, int maxBlockSize, int stage)
{
    jassert (channels >= 1 && channels <= maxChannels);
    numChannels = juce::jlimit (1, maxChannels, channels);
    stage = juce::jmax (0, stage);

    // The first stage sees the audio band right up to its edge and gets half the transition
    // width; each later stage has more room and relaxes its stopband by 8 dB.
    const float widthScale = stage == 0 ? 1.0f : 2.0f;
    const float relax = stageStopbandStepDb * (float) stage;

    double total = 0.0;
    up = design (upTransitionWidth * widthScale, upStopbandDb + relax, total);
    float upLatency = (float) total;
    double downTotal = 0.0;
    down = design (downTransitionWidth * widthScale, downStopbandDb + relax, downTotal);
    // Like JUCE's stage latency, counted at the upsampled rate and reported at the host rate.
    latency = (upLatency + (float) downTotal) / 2.0f;

    stateUp.assign ((size_t) up.numStages, _mm_setzero_ps());
    stateDown.assign ((size_t) down.numStages, _mm_setzero_ps());
    buffer.setSize (maxChannels, 2 * juce::jmax (1, maxBlockSize));
    buffer.clear();
    discard.assign ((size_t) juce::jmax (1, maxBlockSize), 0.0f);
    reset();
}

void HalfBandOversampler::reset (int first, int count) noexcept
{
    alignas (16) float keep[4];
    for (int c = 0; c < maxChannels; ++c)
        keep[c] = (c >= first && c < first + count) ? 0.0f : 1.0f;
    const __m128 mask = _mm_cmpneq_ps (_mm_load_ps (keep), _mm_setzero_ps());

    for (auto& s : stateUp)
        s = _mm_and_ps (s, mask);
    for (auto& s : stateDown)
        s = _mm_and_ps (s, mask);
    delayDown = _mm_and_ps (delayDown, mask);
}

juce::dsp::AudioBlock<float> HalfBandOversampler::processSamplesUp (const float* const* input, int numSamples) noexcept
{
    numSamples = juce::jlimit (0, buffer.getNumSamples() / 2, numSamples);

    alignas (16) float lanes[4] {};
    float* out[maxChannels];
    for (int c = 0; c < maxChannels; ++c)
        out[c] = buffer.getWritePointer (c);

    const float* alpha = up.coefficients.data();
    __m128* state = stateUp.data();

    if (auto* kernel = findUpKernel (up.numStages); kernel != nullptr && up.directStages == up.numStages - up.numStages / 2)
        kernel (input, out, numChannels, numSamples, alpha, state);
    else for (int i = 0; i < numSamples; ++i)
    {
        for (int c = 0; c < numChannels; ++c)
            lanes[c] = input[c][i];
        const __m128 x = _mm_load_ps (lanes);

        __m128 direct = x;
        for (int s = 0; s < up.directStages; ++s)
            direct = allpass (direct, _mm_set1_ps (alpha[s]), state[s]);

        __m128 delayed = x;
        for (int s = up.directStages; s < up.numStages; ++s)
            delayed = allpass (delayed, _mm_set1_ps (alpha[s]), state[s]);

        alignas (16) float d[4], e[4];
        _mm_store_ps (d, direct);
        _mm_store_ps (e, delayed);
        for (int c = 0; c < numChannels; ++c)
        {
            out[c][2 * i] = d[c];
            out[c][2 * i + 1] = e[c];
        }
    }

    for (auto& s : stateUp)
        s = snapToZero (s);

    return juce::dsp::AudioBlock<float> (buffer).getSubsetChannelBlock (0, (size_t) numChannels)
                                              .getSubBlock (0, (size_t) (2 * numSamples));
}

void HalfBandOversampler::processSamplesDown (juce::dsp::AudioBlock<float>& output) noexcept
{
    const int channels = juce::jmin ((int) output.getNumChannels(), numChannels);
    const int numSamples = juce::jmin ((int) output.getNumSamples(), buffer.getNumSamples() / 2);

    const float* in[maxChannels];
    for (int c = 0; c < maxChannels; ++c)
        in[c] = buffer.getReadPointer (c);

    const float* alpha = down.coefficients.data();
    __m128* state = stateDown.data();

    if (auto* kernel = findDownKernel (down.numStages); kernel != nullptr && down.directStages == down.numStages - down.numStages / 2)
    {
        float* out[maxChannels] {};
        for (int c = 0; c < channels; ++c)
            out[c] = output.getChannelPointer ((size_t) c);
        kernel (in, out, channels, numSamples, alpha, state, delayDown);
    }
    else
    {
        downGeneric (output, channels, numSamples);
    }

    for (auto& s : stateDown)
        s = snapToZero (s);
}

void HalfBandOversampler::processSamplesUpPair (HalfBandOversampler& a, const float* const* inputA,
                                                HalfBandOversampler& b, const float* const* inputB, int numSamples) noexcept
{
    const int n = juce::jlimit (0, juce::jmin (a.buffer.getNumSamples(), b.buffer.getNumSamples()) / 2, numSamples);
    auto* kernel = findUpTransposedKernel (a.up.numStages);
    auto* unlikeKernel = findUpUnlikePairKernel (a.up.numStages);
    const auto alike = [n] (const HalfBandOversampler& u, const float* const* input)
    {
        return u.numChannels == 3 && lanesAlike (u.stateUp.data(), u.up.numStages)
            && std::memcmp (input[0], input[1], sizeof (float) * (size_t) n) == 0;
    };

    if (&a == &b || kernel == nullptr || unlikeKernel == nullptr || n != numSamples || n == 0
        || a.up.directStages != a.up.numStages - a.up.numStages / 2 || a.up.coefficients != b.up.coefficients
        || a.numChannels != 3 || b.numChannels != 3)
    {
        a.processSamplesUp (inputA, numSamples);
        b.processSamplesUp (inputB, numSamples);
        return;
    }

    if (! alike (a, inputA) || ! alike (b, inputB))
    {
        // Both units' channels in two registers.
        const float* const* in[] { inputA, inputB };
        float* outA[] { a.buffer.getWritePointer (0), a.buffer.getWritePointer (1), a.buffer.getWritePointer (2) };
        float* outB[] { b.buffer.getWritePointer (0), b.buffer.getWritePointer (1), b.buffer.getWritePointer (2) };
        float* const* out[] { outA, outB };
        __m128* states[] { a.stateUp.data(), b.stateUp.data() };
        unlikeKernel (in, out, n, a.up.coefficients.data(), states);

        for (auto* unit : { &a, &b })
            for (auto& st : unit->stateUp)
                st = snapToZero (st);
        return;
    }

    // Channel 1 of each would repeat channel 0 bit for bit, and lane 3 repeats channel 0 too:
    // the four lanes carry channels 0 and 2 of both, and the rest is copied back.
    constexpr int maxStages = 16;
    jassert (a.up.numStages <= maxStages);
    __m128 states[maxStages];
    for (int s = 0; s < a.up.numStages; ++s)
        states[s] = _mm_shuffle_ps (a.stateUp[(size_t) s], b.stateUp[(size_t) s], _MM_SHUFFLE (2, 0, 2, 0));

    const float* in[] { inputA[0], inputA[2], inputB[0], inputB[2] };
    float* out[] { a.buffer.getWritePointer (0), a.buffer.getWritePointer (2), b.buffer.getWritePointer (0), b.buffer.getWritePointer (2) };
    kernel (in, out, 4, n, a.up.coefficients.data(), states);

    for (int s = 0; s < a.up.numStages; ++s)
    {
        a.stateUp[(size_t) s] = snapToZero (_mm_shuffle_ps (states[s], states[s], _MM_SHUFFLE (0, 1, 0, 0)));
        b.stateUp[(size_t) s] = snapToZero (_mm_shuffle_ps (states[s], states[s], _MM_SHUFFLE (2, 3, 2, 2)));
    }

    for (auto* unit : { &a, &b })
        std::memcpy (unit->buffer.getWritePointer (1), unit->buffer.getReadPointer (0), sizeof (float) * 2 * (size_t) n);
}

void HalfBandOversampler::processSamplesDownPair (HalfBandOversampler& a, juce::dsp::AudioBlock<float>& outputA,
                                                  HalfBandOversampler& b, juce::dsp::AudioBlock<float>& outputB) noexcept
{
    const int n = juce::jmin ((int) outputA.getNumSamples(), a.buffer.getNumSamples() / 2);
    auto* kernel = findDownPairKernel (a.down.numStages);
    const bool together = &a != &b && kernel != nullptr
                          && n == juce::jmin ((int) outputB.getNumSamples(), b.buffer.getNumSamples() / 2)
                          && juce::jmin ((int) outputA.getNumChannels(), a.numChannels) == 2
                          && juce::jmin ((int) outputB.getNumChannels(), b.numChannels) == 2
                          && a.down.directStages == a.down.numStages / 2
                          && a.down.coefficients == b.down.coefficients
                          && upperLanesAtRest (a.stateDown.data(), a.down.numStages, a.delayDown)
                          && upperLanesAtRest (b.stateDown.data(), b.down.numStages, b.delayDown);

    if (! together)
    {
        a.processSamplesDown (outputA);
        b.processSamplesDown (outputB);
        return;
    }

    const float* inA[] { a.buffer.getReadPointer (0), a.buffer.getReadPointer (1) };
    const float* inB[] { b.buffer.getReadPointer (0), b.buffer.getReadPointer (1) };
    float* outA[] { outputA.getChannelPointer (0), outputA.getChannelPointer (1) };
    float* outB[] { outputB.getChannelPointer (0), outputB.getChannelPointer (1) };
    const float* const* in[] { inA, inB };
    float* const* out[] { outA, outB };
    __m128* states[] { a.stateDown.data(), b.stateDown.data() };
    __m128* delays[] { &a.delayDown, &b.delayDown };
    kernel (in, out, n, a.down.coefficients.data(), states, delays);

    for (auto* unit : { &a, &b })
        for (auto& st : unit->stateDown)
            st = snapToZero (st);
}

juce::dsp::AudioBlock<float> HalfBandOversampler::getUpsampledBlock (int numSamples) noexcept
{
    numSamples = juce::jlimit (0, buffer.getNumSamples() / 2, numSamples);
    return juce::dsp::AudioBlock<float> (buffer).getSubsetChannelBlock (0, (size_t) numChannels)
                                              .getSubBlock (0, (size_t) (2 * numSamples));
}

void HalfBandOversampler::processSamplesDown (float* const* outputs, int numSamples, unsigned activeLanes) noexcept
{
    activeLanes &= (1u << numChannels) - 1u;
    numSamples = juce::jlimit (0, juce::jmin (buffer.getNumSamples() / 2, (int) discard.size()), numSamples);
    if (activeLanes == 0 || numSamples == 0)
        return;

    // Idle lanes run along (they share the registers), write to the discard buffer and get
    // their states back afterwards, bit for bit.
    float* out[maxChannels] {};
    alignas (16) float keepBits[4] {};
    for (int c = 0; c < numChannels; ++c)
    {
        const bool active = ((activeLanes >> c) & 1u) != 0 && outputs[c] != nullptr;
        out[c] = active ? outputs[c] : discard.data();
        keepBits[c] = active ? 0.0f : 1.0f;
    }
    const __m128 keep = _mm_cmpneq_ps (_mm_load_ps (keepBits), _mm_setzero_ps());

    constexpr size_t maxSaved = 16;
    __m128 saved[maxSaved + 1];
    const size_t numSaved = juce::jmin (maxSaved, stateDown.size());
    jassert (numSaved == stateDown.size());
    for (size_t s = 0; s < numSaved; ++s)
        saved[s] = stateDown[s];
    saved[numSaved] = delayDown;

    juce::dsp::AudioBlock<float> view (out, (size_t) numChannels, (size_t) numSamples);
    if (auto* kernel = findDownKernel (down.numStages); kernel != nullptr && down.directStages == down.numStages - down.numStages / 2)
    {
        const float* in[maxChannels];
        for (int c = 0; c < maxChannels; ++c)
            in[c] = buffer.getReadPointer (c);
        kernel (in, out, numChannels, numSamples, down.coefficients.data(), stateDown.data(), delayDown);
    }
    else
    {
        downGeneric (view, numChannels, numSamples);
    }

    const auto blend = [keep] (__m128 now, __m128 before)
    {
        return _mm_or_ps (_mm_and_ps (keep, before), _mm_andnot_ps (keep, now));
    };
    for (size_t s = 0; s < stateDown.size(); ++s)
    {
        const __m128 snapped = snapToZero (stateDown[s]);
        stateDown[s] = s < numSaved ? blend (snapped, saved[s]) : snapped;
    }
    delayDown = blend (delayDown, saved[numSaved]);
}

void HalfBandOversampler::downGeneric (juce::dsp::AudioBlock<float>& output, int channels, int numSamples) noexcept
{
    const float* in[maxChannels];
    for (int c = 0; c < maxChannels; ++c)
        in[c] = buffer.getReadPointer (c);

    const float* alpha = down.coefficients.data();
    __m128* state = stateDown.data();
    const __m128 half = _mm_set1_ps (0.5f);
    __m128 delay = delayDown;

    alignas (16) float a[4] {}, b[4] {};

    for (int i = 0; i < numSamples; ++i)
    {
        for (int c = 0; c < channels; ++c)
        {
            a[c] = in[c][2 * i];
            b[c] = in[c][2 * i + 1];
        }

        __m128 direct = _mm_load_ps (a);
        for (int s = 0; s < down.directStages; ++s)
            direct = allpass (direct, _mm_set1_ps (alpha[s]), state[s]);

        __m128 delayed = _mm_load_ps (b);
        for (int s = down.directStages; s < down.numStages; ++s)
            delayed = allpass (delayed, _mm_set1_ps (alpha[s]), state[s]);

        alignas (16) float y[4];
        _mm_store_ps (y, _mm_mul_ps (_mm_add_ps (delay, direct), half));
        delay = delayed;

        for (int c = 0; c < channels; ++c)
            output.getChannelPointer ((size_t) c)[i] = y[c];
    }

    delayDown = delay;
}
