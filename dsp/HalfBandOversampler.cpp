#include "dsp/HalfBandOversampler.h"

namespace
{
// Normal-quality settings of the first (and only) two-times stage: transition widths and
// stopband levels of the up and down filters.
constexpr float upTransitionWidth = 0.12f * 0.5f;
constexpr float upStopbandDb = -70.0f;
constexpr float downTransitionWidth = 0.15f * 0.5f;
constexpr float downStopbandDb = -60.0f;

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
    __m128 alpha[Stages], state[Stages];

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

// The stage counts the normal-quality design gives at the fixed widths and levels above.
constexpr int upDirect = 3, upDelayed = 2, downDirect = 2, downDelayed = 2;

void upFixed (const float* const* in, float* const* out, int channels, int numSamples,
              const float* coefficients, __m128* states) noexcept
{
    Cascade<upDirect> direct (coefficients, states);
    Cascade<upDelayed> delayed (coefficients + upDirect, states + upDirect);
    // Unused lanes repeat channel 0; lanes never mix and their results are not read.
    const float* c0 = in[0];
    const float* c1 = channels > 1 ? in[1] : c0;
    const float* c2 = channels > 2 ? in[2] : c0;
    const float* c3 = channels > 3 ? in[3] : c0;
    alignas (16) float d[4], e[4];

    for (int i = 0; i < numSamples; ++i)
    {
        const __m128 x = _mm_setr_ps (c0[i], c1[i], c2[i], c3[i]);
        _mm_store_ps (d, direct.run (x));
        _mm_store_ps (e, delayed.run (x));

        for (int c = 0; c < channels; ++c)
        {
            out[c][2 * i] = d[c];
            out[c][2 * i + 1] = e[c];
        }
    }

    direct.store (states);
    delayed.store (states + upDirect);
}

void downFixed (const float* const* in, float* const* out, int channels, int numSamples,
                const float* coefficients, __m128* states, __m128& delay) noexcept
{
    Cascade<downDirect> direct (coefficients, states);
    Cascade<downDelayed> delayed (coefficients + downDirect, states + downDirect);
    const __m128 half = _mm_set1_ps (0.5f);
    __m128 last = delay;
    alignas (16) float a[4] {}, b[4] {}, y[4];

    for (int i = 0; i < numSamples; ++i)
    {
        for (int c = 0; c < channels; ++c)
        {
            a[c] = in[c][2 * i];
            b[c] = in[c][2 * i + 1];
        }

        const __m128 directOut = direct.run (_mm_load_ps (a));
        _mm_store_ps (y, _mm_mul_ps (_mm_add_ps (last, directOut), half));
        last = delayed.run (_mm_load_ps (b));

        for (int c = 0; c < channels; ++c)
            out[c][i] = y[c];
    }

    delay = last;
    direct.store (states);
    delayed.store (states + downDirect);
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

void HalfBandOversampler::prepare (int channels, int maxBlockSize)
{
    jassert (channels >= 1 && channels <= maxChannels);
    numChannels = juce::jlimit (1, maxChannels, channels);

    double total = 0.0;
    up = design (upTransitionWidth, upStopbandDb, total);
    float upLatency = (float) total;
    double downTotal = 0.0;
    down = design (downTransitionWidth, downStopbandDb, downTotal);
    // Like JUCE's stage latency, counted at the upsampled rate and reported at the host rate.
    latency = (upLatency + (float) downTotal) / 2.0f;

    stateUp.assign ((size_t) up.numStages, _mm_setzero_ps());
    stateDown.assign ((size_t) down.numStages, _mm_setzero_ps());
    buffer.setSize (maxChannels, 2 * juce::jmax (1, maxBlockSize));
    buffer.clear();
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

    if (up.directStages == upDirect && up.numStages == upDirect + upDelayed)
        upFixed (input, out, numChannels, numSamples, alpha, state);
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

    if (down.directStages == downDirect && down.numStages == downDirect + downDelayed)
    {
        float* out[maxChannels] {};
        for (int c = 0; c < channels; ++c)
            out[c] = output.getChannelPointer ((size_t) c);
        downFixed (in, out, channels, numSamples, alpha, state, delayDown);
    }
    else
    {
        downGeneric (output, channels, numSamples);
    }

    for (auto& s : stateDown)
        s = snapToZero (s);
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
