#pragma once

#include <juce_graphics/juce_graphics.h>

/** The body geometry the lo-fi and clipper panels share: the split of the inner
    rectangle inside the unit's content area into a picture strip above two rows of boxes. */
namespace RackFxSplitBody
{
struct Split
{
    int stripHeight;        // the picture strip above, less a 1 px gap
    juce::Rectangle<int> lowerBox;  // the rounded box behind the control rows
    int row1Y, row2Y, rowHeight;    // the two rows of boxes inside it
};

/** Two thirds of the inner area's height for the controls below a strip; the second row is
    centred in the lower half of the rows' band. */
Split split (juce::Rectangle<int> inner);
}
