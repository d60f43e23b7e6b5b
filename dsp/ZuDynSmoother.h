#pragma once

#include <juce_dsp/juce_dsp.h>
#include <array>

namespace zu::zudsp
{

/** Control-signal smoother: two cascaded one-pole low-passes per channel (two channels)
    sharing one corner frequency. Two stages give a gentle, overshoot-free approach that
    hides the steps of block-rate control values such as delay times.

    No allocation; audio thread only. */
template <typename T>
class ZuDynSmoother
{
public:
    /** Takes a changed sample rate, recomputes the coefficient and clears all stages. */
    void prepare (juce::dsp::ProcessSpec spec) noexcept;
    /** All four stage values to 0. */
    void reset() noexcept;

    /** Corner frequency of each stage in Hz. At or above half the sample rate the smoother
        passes its input through; zero or negative frequencies hold the output still. */
    void setBaseFreqHz (T hz) noexcept                  { baseFreqHz = hz; calcCoef(); }
    /** Recomputes the coefficient; the sensitivity has no effect on the smoothing. */
    void setSens (T) noexcept                           { calcCoef(); }
    void calcCoef() noexcept;

    /** Starts channel 0 or 1 at a value without a transient. */
    void setState (T value, int channel) noexcept;
    /** Lets channel 1 continue from channel 0's first-stage value. */
    void fixHistDif() noexcept                          { stage1[1] = stage2[1] = stage1[0]; }

    /** One smoothed sample of channel 0 or 1. The stages run in double precision: at slow
        corners a float state stops moving once a step falls below half an ulp, short of
        its target (0.07 % at 1 Hz). */
    T processSample (T x, int channel) noexcept
    {
        const double g = coef < 1.0 ? coef : 1.0;
        stage1[channel] += ((double) x - stage1[channel]) * g;
        stage2[channel] += (stage1[channel] - stage2[channel]) * g;
        return static_cast<T> (stage2[channel]);
    }

    /** Channels 0 and 1 of the block in place, over its whole length. */
    void process (juce::dsp::AudioBlock<T>& block) noexcept;
    /** As process, with the stage values loaded from and stored back to the owner's arrays,
        so one coefficient can serve several histories. */
    void process (juce::dsp::AudioBlock<T>& block, std::array<T, 2>& firstStage, std::array<T, 2>& secondStage) noexcept;

    T getCoef() const noexcept                          { return static_cast<T> (coef); }

private:
    T sampleRate = T (44100);
    T invSampleRate = T (1) / T (44100);
    T baseFreqHz = T (2);
    double coef = 0.0;
    double stage1[2] = { 0.0, 0.0 };
    double stage2[2] = { 0.0, 0.0 };
};

extern template class ZuDynSmoother<float>;
extern template class ZuDynSmoother<double>;

} // namespace zu::zudsp
