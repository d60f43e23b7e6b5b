#include "gui/modulation/LfoWavePath.h"

#include <cmath>
#include <initializer_list>

namespace
{
    // Waves run from 93 (bottom) to 20 (top) of the 100-unit box, so a stroke at either
    // level stays clear of the button frame.
    constexpr float bottom = 93.0f;
    constexpr float top = 20.0f;
    constexpr float span = bottom - top;
    constexpr int curveSteps = 100;

    // The hump reaches y = 0 and overhangs the box by this much on either side, so once it
    // is fitted with its proportions kept it looks narrower and taller than the straight waves.
    constexpr float humpOverhang = 11.0f;

    juce::Path polyline (std::initializer_list<juce::Point<float>> points)
    {
        juce::Path p;
        auto it = points.begin();
        p.startNewSubPath (*it);

        for (++it; it != points.end(); ++it)
            p.lineTo (*it);

        return p;
    }

    juce::Path sineHump()
    {
        juce::Path p;
        p.startNewSubPath (-humpOverhang, bottom);
        p.lineTo (-humpOverhang, bottom);
        const float stepX = (100.0f + 2.0f * humpOverhang) / (float) curveSteps;

        for (int i = 1; i < curveSteps; ++i)
        {
            const float s = std::sin (juce::MathConstants<float>::pi * (float) i / (float) curveSteps);
            p.lineTo (-humpOverhang + stepX * (float) i, (1.0f - s) * bottom);
        }

        return p;
    }

    juce::Path sCurve()
    {
        // Two power-2.5 halves that meet in the middle of the span at x = 50.
        constexpr float k = 2.828427f;
        juce::Path p;
        p.startNewSubPath (0.0f, bottom);

        for (int j = 1; j < curveSteps; ++j)
        {
            const float e = (float) j / (float) curveSteps;
            const float rise = j < curveSteps / 2 ? k * std::pow (e, 2.5f)
                                                  : 1.0f - k * std::pow (1.0f - e, 2.5f);
            p.lineTo ((float) j, bottom - span * rise);
        }

        return p;
    }
}

LfoWavePath::LfoWavePath()
{
    constexpr float third = 33.3333f, twoThirds = 66.6666f;
    const float half = top + span * 0.5f;
    const float thirdStepOfFour = top + span * 0.333333f;
    const float secondStepOfFour = top + span * 0.666666f;
    const float zigHigh = top + 17.0f, zigLow = bottom - 17.0f;

    waves[0] = sineHump();
    waves[1] = polyline ({ { 0.0f, bottom }, { 50.0f, top }, { 100.0f, bottom } });
    waves[2] = polyline ({ { 0.0f, bottom }, { 100.0f, top } });
    waves[3] = sCurve();
    waves[4] = polyline ({ { 0.0f, bottom }, { 25.0f, zigHigh }, { 75.0f, zigLow }, { 100.0f, top } });
    waves[5] = polyline ({ { 10.0f, 85.0f }, { 50.0f, 85.0f }, { 50.0f, 25.0f }, { 90.0f, 25.0f } });
    waves[6] = polyline ({ { 0.0f, bottom }, { third, bottom }, { third, half }, { twoThirds, half },
                           { twoThirds, top }, { 100.0f, top } });
    waves[7] = polyline ({ { 0.0f, bottom }, { 25.0f, bottom }, { 25.0f, secondStepOfFour },
                           { 50.0f, secondStepOfFour }, { 50.0f, thirdStepOfFour },
                           { 75.0f, thirdStepOfFour }, { 75.0f, top }, { 100.0f, top } });
}

juce::Path LfoWavePath::getWavePath (int index) const
{
    if (index < 0 || index >= numWaves)
        return {};

    return waves[(size_t) index];
}
