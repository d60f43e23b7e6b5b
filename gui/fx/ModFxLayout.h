#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** The body geometry the modulation effects' panels share inside the inner rectangle of the
    unit's body: a picture band above the control area, and the control area's two rows of boxes.
    Every product is cut to whole pixels. */
namespace ModFxLayout
{
/** The unit's inner rectangle, and the control area in its lower share; the control area's
    rounded box is added to `card`. */
struct Body
{
    juce::Rectangle<int> inner, controls;

    /** The band above the control area, for the picture. */
    juce::Rectangle<int> above() const { return inner.withBottom (controls.getY()); }
};
Body body (juce::Rectangle<int> unitArea, float fx, float fy, float controlShare, juce::Path& card);

/** The band above the control area of a panel with a stereo meter: the meter strip at the
    band's foot, meterShare of its height less meterInset of the strip above and below, and the
    picture above the strip less its gap. */
struct MeterBand
{
    juce::Rectangle<int> meter, picture;
};
MeterBand meterBand (const Body&, float meterShare, float meterInset, float pictureGapShare);

/** The band's upper part less a gap of gapShare of it, at least one pixel. */
juce::Rectangle<int> lessGap (juce::Rectangle<int> band, float gapShare);

/** Two rows of equal boxes centred in columns across the control area. */
struct Grid
{
    int upperY = 0, lowerY = 0, boxW = 0, boxH = 0, columns = 0;
    std::array<int, 3> columnX {};

    juce::Rectangle<int> cell (int row, int column) const
    {
        return { columnX[(size_t) column], row == 0 ? upperY : lowerY, boxW, boxH };
    }

    /** Sets each box into its cell, the upper row first. */
    template <typename Box, size_t N>
    void place (const std::array<Box*, N>& boxes) const
    {
        for (size_t i = 0; i < N; ++i)
            boxes[i]->setBounds (cell ((int) i / columns, (int) i % columns));
    }
};

/** columns 2 or 3 boxes per row, each widthShare of the area's width wide. */
Grid grid (juce::Rectangle<int> area, int columns, float widthShare);
}
