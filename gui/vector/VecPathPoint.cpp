/*
 * Draws a path point as a numbered square, or as a ring around a disc while the pointer is on it.
 * The number is turned into a path on layout, so painting only fills it.
 */
#include "gui/vector/VecPathPoint.h"

namespace
{
constexpr float labelHeight = 0.9f, corner = 1.0f;
constexpr float hotDiscInset = 0.25f, hotRing = 0.12f, hotRingBrighten = 0.7f, hotRingAlpha = 0.8f;
} // namespace

void VecPathPoint::setIndex (int i)
{
    index = i;
    // Rebuilds the label path, which would otherwise keep the old number.
    resized();
}

void VecPathPoint::resized()
{
    XyControlPoint::resized();
    labelPath.clear();
    look->createTextPath (labelPath, juce::String (index), "Bold", pointRect, labelHeight, juce::Justification::centred);
}

void VecPathPoint::paint (juce::Graphics& g)
{
    const auto r = pointRect;
    if (r.isEmpty())
        return;

    if (isMouseOverOrDragging())
    {
        g.setColour (fillColour);
        // For a width of 20 the disc is 10 wide and the ring 2.4 thick.
        g.fillEllipse (r.reduced (hotDiscInset * r.getWidth()));
        g.setColour (fillColour.brighter (hotRingBrighten).withAlpha (hotRingAlpha));
        g.drawEllipse (r, juce::jmax (1.0f, hotRing * r.getWidth()));
        return;
    }

    g.setColour (fillColour);
    g.fillRoundedRectangle (r, corner);
    g.setColour (outlineColour);
    g.fillPath (labelPath);
}
