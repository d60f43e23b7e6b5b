/*
 * Clamps a square handle's proposed position on each axis so that its centre stays on or within
 * the limits, and leaves its size alone.
 */
#include "gui/vector/XyConstrainer.h"

void XyConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>&,
                                 const juce::Rectangle<int>&, bool, bool, bool, bool)
{
    if (bounds.getWidth() <= 0 || bounds.getHeight() <= 0)
        return;

    const int half = (int) (bounds.getHeight() * 0.5);
    // With a height of 20 and limits from 0 to 100, the edge may run from -10 to 90.
    const auto clampEdge = [half] (int edge, int start, int length)
    {
        if (edge < start - half)
            return start - half;
        return juce::jmin (edge, start + length - half);
    };

    bounds.setPosition (clampEdge (bounds.getX(), limits.getX(), limits.getWidth()),
                        clampEdge (bounds.getY(), limits.getY(), limits.getHeight()));
}
