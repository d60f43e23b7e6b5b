/*
 * Lets the framework apply its own limits first, then shrinks a result that is still too wide or
 * too high to the largest size asked for at that moment.
 */
#include "plugin/hostwindow/ScreenFitConstrainer.h"

ScreenFitConstrainer::ScreenFitConstrainer (std::function<juce::Rectangle<int>()> largest)
    : largestSize (std::move (largest))
{
}

void ScreenFitConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                                        const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                                        bool isStretchingBottom, bool isStretchingRight)
{
    juce::ComponentBoundsConstrainer::checkBounds (bounds, previousBounds, limits, isStretchingTop, isStretchingLeft,
                                                   isStretchingBottom, isStretchingRight);

    const auto largest = largestSize != nullptr ? largestSize() : juce::Rectangle<int>();
    if (largest.isEmpty() || (bounds.getWidth() <= largest.getWidth() && bounds.getHeight() <= largest.getHeight()))
        return;

    // The largest size has the window's aspect ratio already; the edges not dragged stay put.
    const auto right = bounds.getRight(), bottom = bounds.getBottom();
    bounds.setSize (largest.getWidth(), largest.getHeight());
    // setSize keeps the top left corner, so a drag of the left edge needs x moved. With x 100,
    // width 1000 and a largest width of 800, right is 1100 and x becomes 300.
    if (isStretchingLeft)
        bounds.setX (right - bounds.getWidth());
    if (isStretchingTop)
        bounds.setY (bottom - bounds.getHeight());
}
