/*
 * Runs a band-pass whose centre glides on each sample while the filter coefficients are refreshed
 * once per coefInterval samples. prepare has to come first, because glide and coefficients both
 * scale with the sample rate. setCutoffSmth just stores a time, which the next processBlock turns
 * into a glide coefficient. Integrator states and the glided centre carry over from block to
 * block.
 */
#include "fx/BpUnit2.h"

void BpUnit2::prepare (const juce::dsp::ProcessSpec& spec) noexcept
{
    sampleRate = juce::jmax ((float) spec.sampleRate, 1000.0f);
    invSampleRate = 1.0f / sampleRate;
    coefCountdown = 0;
    g = 0.0f; h = 1.0f; k = 0.2f;
    smoothCoef = 0.0f;
    reset();
}

void BpUnit2::reset() noexcept
{
    s1 = {};
    s2 = {};
    cutoffSmoothed = 0.0f;
}

// Both curves meet at 0.03 s for x = 0.5; x = 0.75 gives 0.57 * 0.5^1.9 + 0.03, about 0.183 s. x
// must not be negative, as the fractional power would be NaN.
float BpUnit2::glideSeconds (float x) noexcept
{
    if (x > 0.5f)
        return 0.57f * std::pow (2.0f * (x - 0.5f), 1.9f) + 0.03f;
    if (x < 0.5f)
        return 0.0285f * std::pow (2.0f * x, 1.3f) + 0.0015f;
    return 0.03f;
}

void BpUnit2::setCutoffSmth (float x) noexcept
{
    smoothTime = glideSeconds (x);
}

void BpUnit2::processBlock (const juce::dsp::AudioBlock<float>& in, juce::dsp::AudioBlock<float>& out,
                            float centreHz, float damping, int numSamples) noexcept
{
    const int numChannels = (int) std::min ({ out.getNumChannels(), in.getNumChannels(), (size_t) 2 });
    const int n = (int) std::min ({ (size_t) juce::jmax (numSamples, 0), in.getNumSamples(), out.getNumSamples() });

    // The centre never reaches Nyquist, where the prewarped gain has its pole.
    const float target = juce::jlimit (0.0f, 0.49f * sampleRate, centreHz);
    // ln 2 over the time in samples closes about half the remaining gap per smoothTime. The floor
    // of one sample keeps the coefficient below 1, so the glide cannot overshoot.
    smoothCoef = 0.693147f / juce::jmax (sampleRate * smoothTime, 1.0f);
    // Forces a refresh on the first sample, so a new damping value takes effect at once.
    coefCountdown = 0;

    for (int i = 0; i < n; ++i)
    {
        cutoffSmoothed += (target - cutoffSmoothed) * smoothCoef;
        if (--coefCountdown <= 0)
        {
            k = 2.0f * damping;
            const float w = juce::MathConstants<float>::pi * cutoffSmoothed * invSampleRate;
            const float w2 = w * w;
            // Rational approximation of tan (w), the prewarped integrator gain.
            g = w * (((w2 - 378.0f) * w2 + 17325.0f) * w2 - 135135.0f)
                  / (((28.0f * w2 - 3150.0f) * w2 + 62370.0f) * w2 - 135135.0f);
            g *= (2.0f * sampleRate) * (invSampleRate * 0.5f);
            h = 1.0f / (1.0f + g * (k + g));
            coefCountdown = coefInterval;
        }

        for (int c = 0; c < numChannels; ++c)
        {
            const float x = in.getChannelPointer ((size_t) c)[i];
            auto& z1 = s1[(size_t) c];
            auto& z2 = s2[(size_t) c];
            // h resolves the delay-free feedback loop, so v already includes this sample's own
            // feedback; both states then advance by the trapezoidal rule.
            const float v = (g * (x - z2) + z1) * h;
            z1 = 2.0f * v - z1;
            z2 = z2 + 2.0f * g * v;
            out.getChannelPointer ((size_t) c)[i] = 2.0f * k * v;
        }
    }

    // At the centre v is x / k, so 2 * k * v is twice the input and this gain makes it 2.6 times.
    for (int c = 0; c < numChannels; ++c)
        juce::FloatVectorOperations::multiply (out.getChannelPointer ((size_t) c), 1.3f, n);

    for (auto* z : { &s1[0], &s1[1], &s2[0], &s2[1] })
        if (std::abs (*z) <= 1.0e-8f)
            *z = 0.0f;
}
