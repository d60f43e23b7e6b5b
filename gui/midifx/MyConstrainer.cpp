/*
 * Limits a component's position by its centre, using half its height on both axes, which suits
 * square points.
 */
#include "gui/midifx/MyConstrainer.h"

void MyConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>&,
                                 const juce::Rectangle<int>& limits, bool, bool, bool, bool)
{
    if (bounds.getWidth() <= 0 || bounds.getHeight() <= 0)
        return;

    const auto half = (int) ((float) bounds.getHeight() * 0.5f);
    const auto x0 = limits.getX(), y0 = limits.getY(), w = limits.getWidth(), h = limits.getHeight();
    // With limits 0 to 100 and height 10, y may run from -5 to 95, so the centre runs from 0 to
    // 100.
    bounds.setY (juce::jlimit (y0 - half, juce::jmax (y0 - half, y0 + h - half), bounds.getY()));

    if (edgeMode == 0)
        bounds.setX (juce::jmin (x0 - half, x0 + w));
    else if (edgeMode == 1)
        bounds.setX (juce::jmax (x0, x0 + w - half));
    else
        bounds.setX (juce::jlimit (x0 - half, juce::jmax (x0 - half, x0 + w - half), bounds.getX()));
}
