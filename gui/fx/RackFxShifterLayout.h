#pragma once

#include <juce_graphics/juce_graphics.h>

/** The body of the two shifter panels: a header image over a box of two rows of number boxes.
    Every share is of the inner rectangle and each result is cut to whole pixels. */
struct RackFxShifterLayout
{
    juce::Rectangle<int> inner;         // the content rectangle less its margins
    juce::Rectangle<float> headerImage; // the upper share, less one pixel each way
    juce::Rectangle<int> controlBox;    // the rounded box behind the controls
    int firstRowY = 0, secondRowY = 0, boxHeight = 0;

    static RackFxShifterLayout make (juce::Rectangle<int> content);
};
