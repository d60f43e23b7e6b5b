#pragma once

#include "synth/LadderFilterX2.h"

#include <juce_dsp/juce_dsp.h>
#include <cmath>
#include <complex>
#include <vector>

namespace vantor::test
{
/** Magnitude response measured from a recorded input and output: the averaged cross spectrum
    over the averaged input power (Hann-windowed segments, half overlap), so uncorrelated noise
    and a short delay leave the magnitude alone. Bin k is k * rate / segment length. */
inline std::vector<double> measureMagnitude (const std::vector<float>& in, const std::vector<float>& out, int fftOrder = 12)
{
    const int size = 1 << fftOrder;
    juce::dsp::FFT fft (fftOrder);
    std::vector<float> window ((size_t) size);
    for (int i = 0; i < size; ++i)
        window[(size_t) i] = (float) (0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * i / size));

    std::vector<std::complex<double>> cross ((size_t) size / 2 + 1);
    std::vector<double> power ((size_t) size / 2 + 1);
    std::vector<float> x ((size_t) size * 2), y ((size_t) size * 2);

    for (size_t start = 0; start + (size_t) size <= juce::jmin (in.size(), out.size()); start += (size_t) size / 2)
    {
        std::fill (x.begin(), x.end(), 0.0f);
        std::fill (y.begin(), y.end(), 0.0f);
        for (size_t i = 0; i < (size_t) size; ++i)
        {
            x[i] = in[start + i] * window[i];
            y[i] = out[start + i] * window[i];
        }

        fft.performRealOnlyForwardTransform (x.data(), true);
        fft.performRealOnlyForwardTransform (y.data(), true);

        for (size_t k = 0; k <= (size_t) size / 2; ++k)
        {
            const std::complex<double> X (x[2 * k], x[2 * k + 1]), Y (y[2 * k], y[2 * k + 1]);
            cross[k] += std::conj (X) * Y;
            power[k] += std::norm (X);
        }
    }

    std::vector<double> magnitude (cross.size());
    for (size_t k = 0; k < cross.size(); ++k)
        magnitude[k] = power[k] > 0.0 ? std::abs (cross[k]) / power[k] : 0.0;
    return magnitude;
}

/** The small-signal response the ladder's current coefficients give at `hz`, with the ladder
    running at `ladderRate`: four one-pole stages (the first fed through the loop's DC blocker),
    the loop closed through a one-sample delay, the saturation curves taken at their unity
    slope, and the mode's output mix. */
inline double predictedMagnitude (const LadderFilterX2<float>& f, double hz, double ladderRate)
{
    using C = std::complex<double>;
    const C z1 = std::polar (1.0, -juce::MathConstants<double>::twoPi * hz / ladderRate);   // z^-1
    const double a1 = f.getCutoffTransform(), b0 = f.getB0(), b1 = f.getB1(), r = f.getDcBlockCoef();
    const double k = -4.0 * f.getResonance();

    const C stage = (b0 + b1 * z1) / (1.0 - a1 * z1);
    const C blocker = (1.0 - z1) / (1.0 - r * z1);
    const C first = (b0 * blocker + b1 * z1) / (1.0 - a1 * z1);
    const C loop = k * (double) f.getFeedbackGain() * (double) f.getFeedbackDrive() * z1 * first * stage * stage * stage;
    const C node = (1.0 - k * (double) f.getInputCompensation()) / (1.0 - loop);

    const auto w = f.getOutputWeights();
    const C mix = (double) w[0] + first * ((double) w[1] + stage * ((double) w[2] + stage * ((double) w[3] + stage * (double) w[4])));
    return std::abs (node * mix) * (double) f.getInputGain() * (double) f.getDrive();
}

inline double toDb (double gain)
{
    return 20.0 * std::log10 (juce::jmax (gain, 1.0e-12));
}

/** Uniform white noise in -level..level from a fixed seed. */
inline std::vector<float> whiteNoise (size_t length, float level, juce::int64 seed = 1234)
{
    juce::Random random (seed);
    std::vector<float> v (length);
    for (auto& s : v)
        s = level * (2.0f * random.nextFloat() - 1.0f);
    return v;
}
} // namespace vantor::test
