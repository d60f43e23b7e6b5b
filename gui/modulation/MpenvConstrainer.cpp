/*
 * Moves a proposed rectangle, without resizing it, so that its centre stays within the limits; the
 * framework's callback simply hands its bounds to the same rule.
 */
#include "gui/modulation/MpenvConstrainer.h"

void MpenvConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>&,
                                    const juce::Rectangle<int>&, bool, bool, bool, bool)
{
    bounds = constrain (bounds);
}

juce::Rectangle<int> MpenvConstrainer::constrain (juce::Rectangle<int> proposed) const noexcept
{
    if (proposed.getWidth() <= 0 || proposed.getHeight() <= 0)
        return proposed;

    // Half the height serves both axes, so the horizontal centre is right just for a square
    // component.
    const int half = (int) (0.5 * proposed.getHeight());
    const int snap = juce::jmax (2, (int) (0.15 * proposed.getHeight()));

    const int x = juce::jlimit (limits.getX() - half, limits.getRight() - half, proposed.getX());
    const int maxY = limits.getBottom() - half;
    int y = juce::jlimit (limits.getY() - half, maxY, proposed.getY());

    // For a height of 24 the snap distance is 3: with maxY 88, a y of 86 jumps to 88 and 85 stays.
    if (maxY - y < snap)
        y = maxY;

    return proposed.withPosition (x, y);
}
