#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The cached background of the filter and EQ response displays: a dark inner card with
    horizontal level lines, a logarithmic frequency grid from 25 Hz to 19.9 kHz and the 0 dB line,
    drawn once at the display's pixel scale. */
namespace RackFxResponseGrid
{
struct Style
{
    float innerCorner;
    bool bottomLine;    // a line along the card's bottom edge
    bool outline;       // a thin black outline around the card
};

/** An RGB image of round(width x scale) by round(height x scale) pixels, at least 1 x 1. */
juce::Image render (int width, int height, float scale, juce::Colour background, Style style);

/** The primary display's scale factor, 1 without a display. */
float displayScale();
}
