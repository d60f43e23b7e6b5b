#include "synth/LadderFilterX2.h"

#include <emmintrin.h>
#include <cmath>
#include <cstring>

namespace
{
// Two neighbouring table entries in the low lanes. The pair sits at any float position, so it
// is copied as eight bytes rather than read through a double pointer it may not be aligned for.
inline __m128 loadAdjacentPair (const float* p) noexcept
{
    double bits;
    std::memcpy (&bits, p, sizeof (bits));
    return _mm_castpd_ps (_mm_set_sd (bits));
}

/** b / sqrt (1 + b^2) with b = x + k x^3: unity slope at 0, a soft knee, and a ceiling of 1,
    so a saturated stage input or feedback can never exceed full scale. It only fills the curve
    tables, once per filter, so it takes the exact square root and division: an estimate
    instruction would gain nothing here and would give each processor maker's designs tables of
    their own last bits, and with them renders of their own. */
float algebraicSaturation (float x, float cubic) noexcept
{
    const float b = x + cubic * x * x * x;
    return b / std::sqrt (1.0f + b * b);
}

/** Below this a state that only decays is flushed to zero, so silence never runs into
    denormals, whatever the thread's floating-point mode. */
constexpr float flushThreshold = 1.0e-20f;

float flushed (float v) noexcept
{
    return std::abs (v) < flushThreshold ? 0.0f : v;
}
} // namespace

template <typename SampleType>
template <typename Function>
void LadderFilterX2<SampleType>::CurveTable::initialise (Function&& function, float minInput, float maxInput)
{
    // Sample points, scaler and offset as juce::dsp::LookupTableTransform sets them up, so the
    // curves keep the values they have always had.
    lo = minInput;
    hi = maxInput;
    scaler = (float) (numPoints - 1) / (maxInput - minInput);
    offset = -minInput * scaler;

    for (int i = 0; i < numPoints; ++i)
        data[(size_t) i] = function (juce::jlimit (minInput, maxInput,
                                                   juce::jmap ((float) i, 0.0f, (float) (numPoints - 1), minInput, maxInput)));
    data[(size_t) numPoints] = data[(size_t) numPoints - 1];
}

template <typename SampleType>
float LadderFilterX2<SampleType>::CurveTable::valueAt (float index) const noexcept
{
    const auto i = (unsigned int) index;
    const float f = index - (float) i;
    const float x0 = data[i];
    return x0 + f * (data[i + 1] - x0);
}

template <typename SampleType>
LadderFilterX2<SampleType>::LadderFilterX2()
    : state (2, std::array<float, 5> {}), hpState (2, std::array<float, 2> {})
{
    inputCurve.initialise ([] (float x) { return algebraicSaturation (x, 0.18f); }, -5.0f, 5.0f);
    feedbackCurve.initialise ([] (float x) { return algebraicSaturation (x, 0.21f); }, -10.0f, 10.0f);
    dcBlockCurve.initialise ([] (float x) { return std::pow (1.0f - x, 0.38f); }, 0.0f, 1.0f, 128);

    setSampleRate (1000.0f);
    setDrive (1.2f);
    setMode (Mode::lowPass12);
    reset();
    dcBlockCoef = 1.0f;
    dirty = true;
}

template <typename SampleType>
void LadderFilterX2<SampleType>::prepare (const juce::dsp::ProcessSpec& spec)
{
    setSampleRate ((float) spec.sampleRate);
    state.resize (juce::jmax ((size_t) 2, (size_t) spec.numChannels), std::array<float, 5> {});
    hpState.resize (state.size(), std::array<float, 2> {});
    reset();
}

template <typename SampleType>
void LadderFilterX2<SampleType>::setSampleRate (float sampleRateHz) noexcept
{
    cutoffScaler = -6.2831855f / juce::jmax (8000.0f, sampleRateHz);
}

template <typename SampleType>
void LadderFilterX2<SampleType>::setDrive (float d) noexcept
{
    drive = d;
    gain = 0.6103f * std::pow (drive, -2.642f) + 0.3903f;
    drive2 = 0.96f + 0.04f * drive;
    gain2 = 0.6103f * std::pow (drive2, -2.642f) + 0.3903f;
}

template <typename SampleType>
void LadderFilterX2<SampleType>::setWeights (Mode m) noexcept
{
    // Input node, stages 1-4; the high-pass rows are the binomial expansions of (1 - lp)^k.
    static constexpr float weights[numModes][5] = {
        { 0,  0,  0,  0, 0 },
        { 0,  1,  0,  0, 0 },
        { 0,  0,  1,  0, 0 },
        { 0,  0,  0,  1, 0 },
        { 0,  0,  0,  0, 1 },
        { 1, -1,  0,  0, 0 },
        { 1, -2,  1,  0, 0 },
        { 1, -3,  3, -1, 0 },
        { 1, -4,  6, -4, 1 },
        { 0,  2, -2,  0, 0 },
    };

    const auto& w = weights[juce::jlimit (0, numModes - 1, (int) m)];
    A0 = w[0] * outputWeightScale;
    A1 = w[1] * outputWeightScale;
    A2 = w[2] * outputWeightScale;
    A3 = w[3] * outputWeightScale;
    A4 = w[4] * outputWeightScale;

    // Low-pass modes take half the input back out of the loop, which keeps their pass band
    // level as the resonance rises.
    comp = (m >= Mode::lowPass6 && m <= Mode::lowPass24) ? 0.5f : 0.0f;
}

template <typename SampleType>
void LadderFilterX2<SampleType>::setMode (Mode m) noexcept
{
    if (m == mode)
        return;

    setWeights (m);
    mode = m;
    reset();
}

template <typename SampleType>
void LadderFilterX2<SampleType>::updateCoefs() noexcept
{
    a1 = std::exp (cutoffHz * cutoffScaler);
    b0 = 0.7692308f * (1.0f - a1);
    b1 = 0.23076923f * (1.0f - a1);
    dcBlockCoef = 0.997f + 0.003000021f * dcBlockCurve (juce::jlimit (0.0f, 1.0f, resonance));
}

template <typename SampleType>
void LadderFilterX2<SampleType>::reset() noexcept
{
    for (auto& s : state)
        s.fill (0.0f);

    for (auto& h : hpState)
        h.fill (0.0f);

    a1 = 1.0e-5f;
}

template <typename SampleType>
bool LadderFilterX2<SampleType>::channelStatesAlike (size_t a, size_t b) const noexcept
{
    if (a >= state.size() || b >= state.size())
        return false;

    // Bits, not values: a -0 beside a +0 may come out differently.
    return std::memcmp (state[a].data(), state[b].data(), sizeof (state[a])) == 0
        && std::memcmp (hpState[a].data(), hpState[b].data(), sizeof (hpState[a])) == 0;
}

template <typename SampleType>
void LadderFilterX2<SampleType>::copyChannelState (size_t from, size_t to) noexcept
{
    if (from >= state.size() || to >= state.size())
        return;

    state[to] = state[from];
    hpState[to] = hpState[from];
}

template <typename SampleType>
void LadderFilterX2<SampleType>::saturateInput (float* x, int n) const noexcept
{
    // Drive, hard limit inside the curve's range, saturate, make-up gain; four samples at a
    // time, each lane doing what the scalar tail does.
    const __m128 driveV = _mm_set1_ps (drive), gainV = _mm_set1_ps (gain);
    const __m128 loV = _mm_set1_ps (-3.0f), hiV = _mm_set1_ps (3.0f);
    const __m128 scalerV = _mm_set1_ps (inputCurve.scaler), offsetV = _mm_set1_ps (inputCurve.offset);
    const float* t = inputCurve.data.data();
    int i = 0;

    for (; i + 4 <= n; i += 4)
    {
        const __m128 limited = _mm_max_ps (_mm_min_ps (_mm_mul_ps (_mm_loadu_ps (x + i), driveV), hiV), loV);
        const __m128 index = _mm_add_ps (_mm_mul_ps (scalerV, limited), offsetV);
        const __m128i whole = _mm_cvttps_epi32 (index);
        const __m128 frac = _mm_sub_ps (index, _mm_cvtepi32_ps (whole));

        alignas (16) int k[4];
        _mm_store_si128 (reinterpret_cast<__m128i*> (k), whole);
        const __m128 x0 = _mm_setr_ps (t[k[0]], t[k[1]], t[k[2]], t[k[3]]);
        const __m128 x1 = _mm_setr_ps (t[k[0] + 1], t[k[1] + 1], t[k[2] + 1], t[k[3] + 1]);
        const __m128 y = _mm_add_ps (x0, _mm_mul_ps (frac, _mm_sub_ps (x1, x0)));
        _mm_storeu_ps (x + i, _mm_mul_ps (y, gainV));
    }

    for (; i < n; ++i)
    {
        const float limited = juce::jmax (juce::jmin (x[i] * drive, 3.0f), -3.0f);
        x[i] = inputCurve.valueAt (inputCurve.indexOf (limited)) * gain;
    }
}

template <typename SampleType>
void LadderFilterX2<SampleType>::processLoopSSE (juce::dsp::AudioBlock<float>& block, int numSamples) noexcept
{
    const int n = juce::jmin (numSamples, (int) block.getNumSamples());
    if (n <= 0 || block.getNumChannels() < 2)
        return;

    const Lane pair[] { { this, 0, block.getChannelPointer (0) }, { this, 1, block.getChannelPointer (1) } };
    processLanes (pair, 2, n);
}

template <typename SampleType>
void LadderFilterX2<SampleType>::processLanes (const Lane* lanes, int numLanes, int n) noexcept
{
    numLanes = juce::jmin (numLanes, maxLanes);
    if (n <= 0 || numLanes <= 0)
        return;

    bool withFeedback = false;

    for (int k = 0; k < numLanes; ++k)
    {
        lanes[k].filter->saturateInput (lanes[k].samples, n);
        // At resonance exactly 0 the feedback term is -0 x (something finite): adding it leaves
        // the stage input as it is, so the loop without it gives the same values.
        withFeedback = withFeedback || lanes[k].filter->resonance != 0.0f;
    }

    // Up to two lanes need two table reads a sample in the feedback path, more need four.
    if (numLanes <= 2)
    {
        if (withFeedback)
            runStages<true, false> (lanes, numLanes, n);
        else
            runStages<false, false> (lanes, numLanes, n);
    }
    else
    {
        if (withFeedback)
            runStages<true, true> (lanes, numLanes, n);
        else
            runStages<false, true> (lanes, numLanes, n);
    }
}

template <typename SampleType>
template <bool withFeedback, bool fourLanes>
void LadderFilterX2<SampleType>::runStages (const Lane* lanes, int numLanes, int n) noexcept
{
    // Lane k carries lanes[k]; lanes without a channel have all coefficients and states at
    // zero, read silence and are never written back.
    alignas (16) float a1s[4] {}, b0s[4] {}, b1s[4] {}, rs[4] {}, ks[4] {}, gain2s[4] {}, comps[4] {}, drive2s[4] {};
    alignas (16) float w0s[4] {}, w1s[4] {}, w2s[4] {}, w3s[4] {}, w4s[4] {};
    alignas (16) float st[7][4] {};
    static const float silence[1] {};
    const float* inputs[4] { silence, silence, silence, silence };
    int stride[4] {};

    for (int k = 0; k < numLanes; ++k)
    {
        const auto& f = *lanes[k].filter;
        a1s[k] = f.a1;
        b0s[k] = f.b0;
        b1s[k] = f.b1;
        rs[k] = f.dcBlockCoef;
        ks[k] = -4.0f * f.resonance;
        gain2s[k] = f.gain2;
        comps[k] = f.comp;
        drive2s[k] = f.drive2;
        w0s[k] = f.A0;
        w1s[k] = f.A1;
        w2s[k] = f.A2;
        w3s[k] = f.A3;
        w4s[k] = f.A4;

        const auto& s = f.state[lanes[k].channel];
        const auto& h = f.hpState[lanes[k].channel];
        for (size_t j = 0; j < 5; ++j)
            st[j][k] = s[j];
        st[5][k] = h[0];
        st[6][k] = h[1];

        inputs[k] = lanes[k].samples;
        stride[k] = 1;
    }

    const __m128 a1v = _mm_load_ps (a1s), b0v = _mm_load_ps (b0s), b1v = _mm_load_ps (b1s);
    const __m128 rv = _mm_load_ps (rs), kv = _mm_load_ps (ks);
    const __m128 gain2v = _mm_load_ps (gain2s), compv = _mm_load_ps (comps), drive2v = _mm_load_ps (drive2s);
    const __m128 w0 = _mm_load_ps (w0s), w1 = _mm_load_ps (w1s), w2 = _mm_load_ps (w2s), w3 = _mm_load_ps (w3s), w4 = _mm_load_ps (w4s);

    // Every ladder builds its feedback curve the same way, so any lane's table serves all.
    const auto& curve = lanes[0].filter->feedbackCurve;
    const __m128 fbLo = _mm_set1_ps (curve.lo), fbHi = _mm_set1_ps (curve.hi);
    const __m128 fbScaler = _mm_set1_ps (curve.scaler), fbOffset = _mm_set1_ps (curve.offset);
    const float* fbTable = curve.data.data();

    __m128 s0 = _mm_load_ps (st[0]), s1 = _mm_load_ps (st[1]), s2 = _mm_load_ps (st[2]);
    __m128 s3 = _mm_load_ps (st[3]), s4 = _mm_load_ps (st[4]);
    __m128 hpIn = _mm_load_ps (st[5]), hpOut = _mm_load_ps (st[6]);

    const float* in0 = inputs[0];
    const float* in1 = inputs[1];
    const float* in2 = inputs[2];
    const float* in3 = inputs[3];
    const int d1 = stride[1], d2 = stride[2], d3 = stride[3];
    float* out0 = lanes[0].samples;
    float* out1 = numLanes > 1 ? lanes[1].samples : nullptr;
    float* out2 = numLanes > 2 ? lanes[2].samples : nullptr;
    float* out3 = numLanes > 3 ? lanes[3].samples : nullptr;

    for (int i = 0; i < n; ++i)
    {
        const __m128 lo = _mm_unpacklo_ps (_mm_load_ss (in0 + i), _mm_load_ss (in1 + i * d1));
        __m128 dx;

        if constexpr (fourLanes)
            dx = _mm_movelh_ps (lo, _mm_unpacklo_ps (_mm_load_ss (in2 + i * d2), _mm_load_ss (in3 + i * d3)));
        else
            dx = lo;

        __m128 a = dx;

        if constexpr (withFeedback)
        {
            // Saturated feedback of every lane: the curve table read at one position per lane.
            const __m128 limited = _mm_min_ps (_mm_max_ps (_mm_mul_ps (drive2v, s4), fbLo), fbHi);
            const __m128 index = _mm_add_ps (_mm_mul_ps (fbScaler, limited), fbOffset);
            const __m128i whole = _mm_cvttps_epi32 (index);
            const __m128 frac = _mm_sub_ps (index, _mm_cvtepi32_ps (whole));
            const int k0 = _mm_cvtsi128_si32 (whole);
            const int k1 = _mm_cvtsi128_si32 (_mm_shuffle_epi32 (whole, _MM_SHUFFLE (1, 1, 1, 1)));
            // (t[k], t[k + 1]) of each lane interleave into (x0 of every lane, x1 of every lane).
            const __m128 pairs01 = _mm_unpacklo_ps (loadAdjacentPair (fbTable + k0), loadAdjacentPair (fbTable + k1));
            __m128 x0, x1;

            if constexpr (fourLanes)
            {
                const int k2 = _mm_cvtsi128_si32 (_mm_shuffle_epi32 (whole, _MM_SHUFFLE (2, 2, 2, 2)));
                const int k3 = _mm_cvtsi128_si32 (_mm_shuffle_epi32 (whole, _MM_SHUFFLE (3, 3, 3, 3)));
                const __m128 pairs23 = _mm_unpacklo_ps (loadAdjacentPair (fbTable + k2), loadAdjacentPair (fbTable + k3));
                x0 = _mm_movelh_ps (pairs01, pairs23);
                x1 = _mm_movehl_ps (pairs23, pairs01);
            }
            else
            {
                x0 = pairs01;
                x1 = _mm_movehl_ps (pairs01, pairs01);
            }

            const __m128 fb = _mm_add_ps (x0, _mm_mul_ps (frac, _mm_sub_ps (x1, x0)));
            a = _mm_add_ps (dx, _mm_mul_ps (kv, _mm_sub_ps (_mm_mul_ps (gain2v, fb), _mm_mul_ps (compv, dx))));
        }

        // DC-blocking high-pass inside the loop: h = a - aPrev + r * hPrev.
        const __m128 h = _mm_add_ps (_mm_sub_ps (a, hpIn), _mm_mul_ps (rv, hpOut));
        hpIn = a;
        hpOut = h;

        const __m128 b = _mm_add_ps (_mm_add_ps (_mm_mul_ps (b1v, s0), _mm_mul_ps (a1v, s1)), _mm_mul_ps (b0v, h));
        const __m128 c = _mm_add_ps (_mm_add_ps (_mm_mul_ps (b1v, s1), _mm_mul_ps (a1v, s2)), _mm_mul_ps (b0v, b));
        const __m128 d = _mm_add_ps (_mm_add_ps (_mm_mul_ps (b1v, s2), _mm_mul_ps (a1v, s3)), _mm_mul_ps (b0v, c));
        const __m128 e = _mm_add_ps (_mm_add_ps (_mm_mul_ps (b1v, s3), _mm_mul_ps (a1v, s4)), _mm_mul_ps (b0v, d));

        s0 = a;
        s1 = b;
        s2 = c;
        s3 = d;
        s4 = e;

        __m128 y = _mm_add_ps (_mm_mul_ps (w0, a), _mm_mul_ps (w1, b));
        y = _mm_add_ps (y, _mm_mul_ps (w2, c));
        y = _mm_add_ps (y, _mm_mul_ps (w3, d));
        y = _mm_add_ps (y, _mm_mul_ps (w4, e));
        _mm_store_ss (out0 + i, y);
        if (out1 != nullptr)
            _mm_store_ss (out1 + i, _mm_shuffle_ps (y, y, _MM_SHUFFLE (1, 1, 1, 1)));

        if constexpr (fourLanes)
        {
            _mm_store_ss (out2 + i, _mm_shuffle_ps (y, y, _MM_SHUFFLE (2, 2, 2, 2)));
            if (out3 != nullptr)
                _mm_store_ss (out3 + i, _mm_shuffle_ps (y, y, _MM_SHUFFLE (3, 3, 3, 3)));
        }
    }

    _mm_store_ps (st[0], s0);
    _mm_store_ps (st[1], s1);
    _mm_store_ps (st[2], s2);
    _mm_store_ps (st[3], s3);
    _mm_store_ps (st[4], s4);
    _mm_store_ps (st[5], hpIn);
    _mm_store_ps (st[6], hpOut);

    for (int k = 0; k < numLanes; ++k)
    {
        auto& f = *lanes[k].filter;
        auto& s = f.state[lanes[k].channel];
        auto& hp = f.hpState[lanes[k].channel];
        for (size_t j = 0; j < 5; ++j)
            s[j] = flushed (st[j][k]);
        hp[0] = flushed (st[5][k]);
        hp[1] = flushed (st[6][k]);
    }
}

template class LadderFilterX2<float>;
