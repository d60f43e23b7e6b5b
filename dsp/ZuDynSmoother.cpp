/*
 * Smooths control values by running each channel through two one-pole stages that share one
 * coefficient. Each sample moves the first stage towards the input, then the second towards the
 * first. Preparing clears the stages, so a starting value has to be set afterwards.
 */
#include "dsp/ZuDynSmoother.h"
#include "dsp/BlockLoops.h"
#include <cmath>

namespace zu::zudsp
{

template <typename T>
void ZuDynSmoother<T>::prepare (juce::dsp::ProcessSpec spec) noexcept
{
    const auto rate = static_cast<T> (spec.sampleRate);

    if (rate != sampleRate && rate > T (0))
    {
        sampleRate = rate;
        invSampleRate = T (1) / rate;
    }

    calcCoef();
    reset();
}

template <typename T>
void ZuDynSmoother<T>::reset() noexcept
{
    stage1[0] = stage1[1] = stage2[0] = stage2[1] = T (0);
}

template <typename T>
void ZuDynSmoother<T>::calcCoef() noexcept
{
    const T w = juce::MathConstants<T>::pi * baseFreqHz * invSampleRate;

    // Bilinear pre-warp of the corner. The tangent turns negative beyond half the sample
    // rate, which would make the stages diverge, so the range is closed at both ends.
    if (! (w > T (0)))
    {
        // With 0 both stages keep their values; the negated test above sends a not-a-number w here
        // too.
        coef = 0.0;
        return;
    }

    if (w >= juce::MathConstants<T>::halfPi)
    {
        coef = 1.0;
        return;
    }

    // At a quarter of the sample rate w is pi / 4, t is 1 and the result is 1; higher corners give
    // more than 1, which processSample caps.
    const double t = std::tan (static_cast<double> (w));
    coef = static_cast<double> (static_cast<T> (2.0 * t / (t + 1.0)));
}

template <typename T>
void ZuDynSmoother<T>::setState (T value, int channel) noexcept
{
    if (channel == 0 || channel == 1)
        stage1[channel] = stage2[channel] = value;
}

template <typename T>
void ZuDynSmoother<T>::process (juce::dsp::AudioBlock<T>& block) noexcept
{
    processInPlace (block, 2, block.getNumSamples(),
                    [this] (T x, int channel) noexcept { return processSample (x, channel); });
}

template <typename T>
void ZuDynSmoother<T>::process (juce::dsp::AudioBlock<T>& block, std::array<T, 2>& firstStage, std::array<T, 2>& secondStage) noexcept
{
    // The loaded values replace the smoother's own history, and the advanced ones stay in it after
    // the call.
    stage1[0] = firstStage[0];
    stage1[1] = firstStage[1];
    stage2[0] = secondStage[0];
    stage2[1] = secondStage[1];

    process (block);

    firstStage = { static_cast<T> (stage1[0]), static_cast<T> (stage1[1]) };
    secondStage = { static_cast<T> (stage2[0]), static_cast<T> (stage2[1]) };
}

template class ZuDynSmoother<float>;
template class ZuDynSmoother<double>;

} // namespace zu::zudsp
