#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** The body geometry the modulation effects' panels share: an inner rectangle inside the unit's
    body, a picture band above the control area, and the control area's two rows of boxes.
    Every product is cut to whole pixels. */
namespace ModFxLayout
{
/** The body less its margins: fx and fy of the body's width and height, each 2..10 pixels. */
juce::Rectangle<int> inner (juce::Rectangle<int> body, float fx, float fy);

/** The lower share of the inner rectangle that holds the controls. */
juce::Rectangle<int> controlArea (juce::Rectangle<int> inner, float share);

/** The control area's background card, a pixel inside its edges. */
juce::Path controlCard (juce::Rectangle<int> area);

/** The band's upper part less a gap of gapShare of it, at least one pixel. */
juce::Rectangle<int> lessGap (juce::Rectangle<int> band, float gapShare);

/** Two rows of equal boxes centred in columns across the control area. */
struct Grid
{
    int upperY = 0, lowerY = 0, boxW = 0, boxH = 0;
    std::array<int, 3> columnX {};

    juce::Rectangle<int> cell (int row, int column) const
    {
        return { columnX[(size_t) column], row == 0 ? upperY : lowerY, boxW, boxH };
    }
};

/** columns 2 or 3 boxes per row, each widthShare of the area's width wide. */
Grid grid (juce::Rectangle<int> area, int columns, float widthShare);
}
