#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** The pieces the effect panels' body layouts share, all in whole pixels: the padded inner area,
    a rounded control box, and three equal boxes centred in a line. */
namespace RackFxBodyLayout
{
/** The body inside its pads. The pads are shares of the body's width and height, each 2 to
    10 px; the area starts one pixel further right where it has any width. */
juce::Rectangle<int> inner (juce::Rectangle<int> body, float padXShare, float padYShare);

/** Adds one control box, one pixel inside the given area, with corners of 2. */
void addControlBox (juce::Path& boxes, int x, int y, int width, int height);
void addControlBox (juce::Path& boxes, juce::Rectangle<int> area);

/** Three boxes in a line, across a width or down a height: each a share of the length long,
    with gaps a share of what they leave, centred. */
struct Spans
{
    int size;
    std::array<int, 3> start;
};
Spans threeSpans (int start, int length, float boxShare, float gapShare);
}
