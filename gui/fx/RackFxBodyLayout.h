#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** The pieces the effect panels' body layouts share, all in whole pixels: the padded inner area,
    a rounded control box, and three equal columns centred in a width. */
namespace RackFxBodyLayout
{
/** The body inside its pads. The pads are shares of the body's width and height, each 2 to
    10 px; the area starts one pixel further right where it has any width. */
struct Inner
{
    int x, y, width, height;
};
Inner inner (juce::Rectangle<int> body, float padXShare, float padYShare);

/** Adds one control box, one pixel inside the given area, with corners of 2. */
void addControlBox (juce::Path& boxes, int x, int y, int width, int height);

/** Three boxes a share of the width wide, with gaps a share of what they leave, centred. */
struct Columns
{
    int width;
    std::array<int, 3> x;
};
Columns threeColumns (int x, int width, float boxShare, float gapShare);
}
