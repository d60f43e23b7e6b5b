#include "synth/LadderFilterX2.h"

#include <immintrin.h>
#include <cmath>

namespace
{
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
LadderFilterX2<SampleType>::LadderFilterX2()
    : state (2, std::array<float, 5> {})
{
    inputCurve.initialise ([] (float x) { return algebraicSaturation (x, 0.18f); }, -5.0f, 5.0f, 256);
    feedbackCurve.initialise ([] (float x) { return algebraicSaturation (x, 0.21f); }, -10.0f, 10.0f, 256);
    dcBlockCurve.initialise ([] (float x) { return std::pow (1.0f - x, 0.38f); }, 0.0f, 1.0f, 128);

    setSampleRate (1000.0f);
    setDrive (1.2f);
    setMode (Mode::lowPass12);
    hpPrevInput = 0.0f;
    hpPrevOutput = 0.0f;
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
    hpPrevInput = 0.0f;
    hpPrevOutput = 0.0f;
}

template <typename SampleType>
typename LadderFilterX2<SampleType>::Register LadderFilterX2<SampleType>::hpSSE (Register x, Register r) noexcept
{
    const auto y = x - hpPrevInput + r * hpPrevOutput;
    hpPrevInput = x;
    hpPrevOutput = y;
    return y;
}

template <typename SampleType>
void LadderFilterX2<SampleType>::processLoopSSE (juce::dsp::AudioBlock<float>& block, int numSamples) noexcept
{
    const int n = juce::jmin (numSamples, (int) block.getNumSamples());
    if (n <= 0 || block.getNumChannels() < 2)
        return;

    float* left = block.getChannelPointer (0);
    float* right = block.getChannelPointer (1);

    const auto a1Reg = Register::expand (a1);
    const auto b0Reg = Register::expand (b0);
    const auto b1Reg = Register::expand (b1);
    const auto rReg = Register::expand (dcBlockCoef);
    const auto kReg = Register::expand (-4.0f * resonance);
    const auto gain2Reg = Register::expand (gain2);
    const auto compReg = Register::expand (comp);

    auto& sl = state[0];
    auto& sr = state[1];
    auto s0 = Register::fromNative (_mm_setr_ps (sl[0], sr[0], 0.0f, 0.0f));
    auto s1 = Register::fromNative (_mm_setr_ps (sl[1], sr[1], 0.0f, 0.0f));
    auto s2 = Register::fromNative (_mm_setr_ps (sl[2], sr[2], 0.0f, 0.0f));
    auto s3 = Register::fromNative (_mm_setr_ps (sl[3], sr[3], 0.0f, 0.0f));
    auto s4 = Register::fromNative (_mm_setr_ps (sl[4], sr[4], 0.0f, 0.0f));

    // Input stage: drive, hard limit inside the curve's range, saturate, make-up gain.
    for (auto* x : { left, right })
    {
        juce::FloatVectorOperations::multiply (x, drive, n);
        juce::FloatVectorOperations::clip (x, x, -3.0f, 3.0f, n);

        for (int i = 0; i < n; ++i)
            x[i] = inputCurve.processSampleUnchecked (x[i]);

        juce::FloatVectorOperations::multiply (x, gain, n);
    }

    for (int i = 0; i < n; ++i)
    {
        const auto dx = Register::fromNative (_mm_setr_ps (left[i], right[i], 0.0f, 0.0f));

        const float fbL = feedbackCurve (drive2 * s4.get (0));
        const float fbR = feedbackCurve (drive2 * s4.get (1));
        const auto fb = Register::fromNative (_mm_setr_ps (fbL, fbR, 0.0f, 0.0f));

        const auto a = dx + kReg * (gain2Reg * fb - compReg * dx);
        const auto h = hpSSE (a, rReg);

        const auto b = b1Reg * s0 + a1Reg * s1 + b0Reg * h;
        const auto c = b1Reg * s1 + a1Reg * s2 + b0Reg * b;
        const auto d = b1Reg * s2 + a1Reg * s3 + b0Reg * c;
        const auto e = b1Reg * s3 + a1Reg * s4 + b0Reg * d;

        s0 = a;
        s1 = b;
        s2 = c;
        s3 = d;
        s4 = e;

        const auto y = Register::expand (A0) * a + Register::expand (A1) * b + Register::expand (A2) * c
                     + Register::expand (A3) * d + Register::expand (A4) * e;
        left[i] = y.get (0);
        right[i] = y.get (1);
    }

    const std::array<Register, 5> regs { s0, s1, s2, s3, s4 };
    for (size_t k = 0; k < 5; ++k)
    {
        sl[k] = flushed (regs[k].get (0));
        sr[k] = flushed (regs[k].get (1));
    }

    hpPrevInput = Register::fromNative (_mm_setr_ps (flushed (hpPrevInput.get (0)), flushed (hpPrevInput.get (1)), 0.0f, 0.0f));
    hpPrevOutput = Register::fromNative (_mm_setr_ps (flushed (hpPrevOutput.get (0)), flushed (hpPrevOutput.get (1)), 0.0f, 0.0f));
}

template class LadderFilterX2<float>;
