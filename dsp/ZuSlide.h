#pragma once

#include <juce_dsp/juce_dsp.h>

namespace zu::zudsp
{

/** Two-channel slew limiter with separate rise and fall times: each sample the output
    covers a fixed fraction of its distance to the input, a one-pole lag whose time constant
    is about the slide time. Used on held random values and gate levels.

    Blocks of one or two channels, any length. No allocation; audio thread only. */
template <typename T>
class ZuSlide
{
public:
    /** Takes the sample rate; the slide times must be set again afterwards. */
    void prepare (const juce::dsp::ProcessSpec& spec) noexcept  { sampleRate = static_cast<T> (spec.sampleRate); }
    /** Both channel states to 0. */
    void reset() noexcept                                       { state[0] = state[1] = T (0); }

    /** Rise time in seconds; anything shorter than 10 samples acts as 10 samples. */
    void setSlideUp (T seconds) noexcept                        { slideUpCoef = coefFor (seconds); }
    /** Fall time in seconds; anything shorter than 10 samples acts as 10 samples. */
    void setSlideDown (T seconds) noexcept                      { slideDownCoef = coefFor (seconds); }
    /** Sets the output of channel 0 or 1; other channel numbers are ignored. */
    void setState (T value, int channel) noexcept               { if (channel == 0 || channel == 1) state[channel] = value; }

    /** Slews channels 0 and 1 of the block in place; states within 1e-8 of 0 end at exactly 0. */
    void processBlock (juce::dsp::AudioBlock<T>& block, int numSamples) noexcept;

private:
    T coefFor (T seconds) const noexcept
    {
        const T samples = seconds * sampleRate;
        return T (1) / (samples > T (10) ? samples : T (10));
    }

    T sampleRate = T (1000);
    T state[2] = { T (0), T (0) };
    T slideUpCoef = T (0.001);
    T slideDownCoef = T (0.001);
};

extern template class ZuSlide<float>;
extern template class ZuSlide<double>;

} // namespace zu::zudsp
