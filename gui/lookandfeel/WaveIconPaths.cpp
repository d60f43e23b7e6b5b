#include "gui/lookandfeel/WaveIconPaths.h"

#include <cmath>

namespace
{
using Wave = WaveIconPaths::Wave;

// y of point k, with c = k / 100 and d = 2 (c - 0.5) running from -1 to 1, all in single precision
// so the shapes match across builds.
float waveY (Wave wave, int k, float d)
{
    switch (wave)
    {
        case Wave::sine:
            return 100.0f * std::sin (3.1415927f * d);
        case Wave::triangle:
            return 100.0f * (std::abs (std::fmod ((d + 1.0f) * 0.5f, 1.0f) - 0.5f) * 4.0f - 1.0f);
        case Wave::fallingRamp:
            return 100.0f * (std::fmod (0.5f * d, 1.0f) * 2.0f - 1.0f);
        case Wave::risingSaw:
            return k < 100 ? 100.0f * (1.0f - d) : 200.0f;
        case Wave::pulse:
            if (k == 0)
                return 100.0f;
            return (d < 0.0f || k == 100) ? -100.0f : 100.0f;
    }

    return 0.0f;
}
} // namespace

juce::Path WaveIconPaths::make (Wave wave)
{
    juce::Path p;

    for (int k = 0; k < numPoints; ++k)
    {
        const auto c = 0.01f * (float) k;
        const auto d = 2.0f * (c - 0.5f);
        const juce::Point<float> point (100.0f * c, waveY (wave, k, d));

        if (k == 0)
            p.startNewSubPath (point);
        else
            p.lineTo (point);
    }

    p.scaleToFit (0.0f, 0.0f, 100.0f, 100.0f, false);
    return p;
}
