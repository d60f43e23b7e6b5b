#pragma once

#include <juce_graphics/juce_graphics.h>

/** The drawn waves of the effect and oscillator wave buttons: 101-point polylines stretched to
    cover the box (0, 0, 100, 100), y downwards, meant to be stretched again into a button and
    stroked. */
class WaveIconPaths
{
public:
    WaveIconPaths() = delete;

    enum class Wave
    {
        sine,       ///< mid-height, top at x 25, bottom at x 75, mid-height again
        triangle,   ///< bottom-left corner, apex at the top centre, bottom-right corner
        fallingRamp,///< one straight line from the top-left to the bottom-right corner
        risingSaw,  ///< a rise from the bottom-left to the top at x 99, then straight down
        pulse       ///< up at x 1, along the top to x 49, down at x 50, up again at x 100
    };

    static juce::Path make (Wave);

    static constexpr int numPoints = 101;
};
