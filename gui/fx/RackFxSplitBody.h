#pragma once

#include <juce_graphics/juce_graphics.h>

/** The body geometry the lo-fi, clipper and overdrive panels share: the inner rectangle inside
    the unit's content area, and the split of it into a picture strip above two rows of boxes. */
namespace RackFxSplitBody
{
/** The content area less margins of fx of its width and fy of its height (each 2 .. 10 px),
    one more pixel off the left while anything is left. */
juce::Rectangle<int> innerArea (juce::Rectangle<int> content, float fx, float fy);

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
