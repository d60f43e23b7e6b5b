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
    so a saturated stage input or feedback can never exceed full scale. The reciprocal square
    root is an SSE estimate refined by one Newton-Raphson step. */
float algebraicSaturation (float x, float cubic) noexcept
{
    const float b = x + cubic * x * x * x;
    const float v = 1.0f + b * b;
    const float estimate = _mm_cvtss_f32 (_mm_rsqrt_ss (_mm_set_ss (v)));
    return b * estimate * (1.5f - 0.5f * v * estimate * estimate);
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
    : state (2, std::array<float, 5> {})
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

    a1 = 1.0e-5f;
    hpPrevInput = _mm_setzero_ps();
    hpPrevOutput = _mm_setzero_ps();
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
    // At resonance exactly 0 the feedback term is -0 x (something finite): adding it leaves
    // the stage input as it is, so the loop without it gives the same bits.
    process (block, numSamples, resonance != 0.0f);
}

template <typename SampleType>
void LadderFilterX2<SampleType>::process (juce::dsp::AudioBlock<float>& block, int numSamples, bool withFeedback) noexcept
{
    const int n = juce::jmin (numSamples, (int) block.getNumSamples());
    if (n <= 0 || block.getNumChannels() < 2)
        return;

    float* left = block.getChannelPointer (0);
    float* right = block.getChannelPointer (1);

    saturateInput (left, n);
    saturateInput (right, n);

    if (withFeedback)
        runStages<true> (left, right, n);
    else
        runStages<false> (left, right, n);
}

template <typename SampleType>
template <bool withFeedback>
void LadderFilterX2<SampleType>::runStages (float* left, float* right, int n) noexcept
{
    // Channel 0 in lane 0, channel 1 in lane 1; lanes 2 and 3 stay at zero throughout.
    const __m128 zero = _mm_setzero_ps();
    const __m128 a1v = _mm_set1_ps (a1), b0v = _mm_set1_ps (b0), b1v = _mm_set1_ps (b1);
    const __m128 rv = _mm_set1_ps (dcBlockCoef);
    const __m128 kv = _mm_set1_ps (-4.0f * resonance);
    const __m128 gain2v = _mm_set1_ps (gain2), compv = _mm_set1_ps (comp), drive2v = _mm_set1_ps (drive2);
    const __m128 w0 = _mm_set1_ps (A0), w1 = _mm_set1_ps (A1), w2 = _mm_set1_ps (A2), w3 = _mm_set1_ps (A3), w4 = _mm_set1_ps (A4);
    const __m128 fbLo = _mm_set1_ps (feedbackCurve.lo), fbHi = _mm_set1_ps (feedbackCurve.hi);
    const __m128 fbScaler = _mm_set1_ps (feedbackCurve.scaler), fbOffset = _mm_set1_ps (feedbackCurve.offset);
    const float* fbTable = feedbackCurve.data.data();

    auto& sl = state[0];
    auto& sr = state[1];
    __m128 s0 = _mm_setr_ps (sl[0], sr[0], 0.0f, 0.0f);
    __m128 s1 = _mm_setr_ps (sl[1], sr[1], 0.0f, 0.0f);
    __m128 s2 = _mm_setr_ps (sl[2], sr[2], 0.0f, 0.0f);
    __m128 s3 = _mm_setr_ps (sl[3], sr[3], 0.0f, 0.0f);
    __m128 s4 = _mm_setr_ps (sl[4], sr[4], 0.0f, 0.0f);
    __m128 hpIn = hpPrevInput, hpOut = hpPrevOutput;

    for (int i = 0; i < n; ++i)
    {
        const __m128 dx = _mm_unpacklo_ps (_mm_load_ss (left + i), _mm_load_ss (right + i));

        __m128 a = dx;

        if constexpr (withFeedback)
        {
            // Saturated feedback of both lanes: the curve table read at two positions.
            const __m128 limited = _mm_min_ps (_mm_max_ps (_mm_mul_ps (drive2v, s4), fbLo), fbHi);
            const __m128 index = _mm_add_ps (_mm_mul_ps (fbScaler, limited), fbOffset);
            const __m128i whole = _mm_cvttps_epi32 (index);
            const __m128 frac = _mm_sub_ps (index, _mm_cvtepi32_ps (whole));
            const int k0 = _mm_cvtsi128_si32 (whole);
            const int k1 = _mm_cvtsi128_si32 (_mm_shuffle_epi32 (whole, _MM_SHUFFLE (1, 1, 1, 1)));
            // (t[k0], t[k0 + 1]) and (t[k1], t[k1 + 1]) interleave into (x0 of both, x1 of both).
            const __m128 pairs = _mm_unpacklo_ps (loadAdjacentPair (fbTable + k0), loadAdjacentPair (fbTable + k1));
            const __m128 x1 = _mm_movehl_ps (pairs, pairs);
            const __m128 fb = _mm_movelh_ps (_mm_add_ps (pairs, _mm_mul_ps (frac, _mm_sub_ps (x1, pairs))), zero);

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
        _mm_store_ss (left + i, y);
        _mm_store_ss (right + i, _mm_shuffle_ps (y, y, _MM_SHUFFLE (1, 1, 1, 1)));
    }

    const __m128 regs[5] { s0, s1, s2, s3, s4 };
    alignas (16) float lanes[4];
    for (size_t k = 0; k < 5; ++k)
    {
        _mm_store_ps (lanes, regs[k]);
        sl[k] = flushed (lanes[0]);
        sr[k] = flushed (lanes[1]);
    }

    _mm_store_ps (lanes, hpIn);
    hpPrevInput = _mm_setr_ps (flushed (lanes[0]), flushed (lanes[1]), 0.0f, 0.0f);
    _mm_store_ps (lanes, hpOut);
    hpPrevOutput = _mm_setr_ps (flushed (lanes[0]), flushed (lanes[1]), 0.0f, 0.0f);
}

template class LadderFilterX2<float>;
