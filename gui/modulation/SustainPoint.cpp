/*
 * Draws the marker and moves it with the pointer inside the constrainer's limits. Drags and the
 * release restart a one-shot timer, whose callback reports the resting place through onSettled.
 */
#include "gui/modulation/SustainPoint.h"

SustainPoint::SustainPoint()
{
    setMouseCursor (juce::MouseCursor::NoCursor);
}

SustainPoint::~SustainPoint() { stopTimer(); }

void SustainPoint::resized()
{
    // Example: a handle of 14 by 22 gives r = 12 by 20 at (1, 1), so d = 0.9 * 20 - 1 = 17. The
    // top lies at y 1, the shoulders at about 10 and the tip at 18.
    const juce::Rectangle<float> r { 1.0f, 1.0f, (float) juce::jmax (0, getWidth() - 2), (float) juce::jmax (0, getHeight() - 2) };
    const float d = juce::jmax (0.0f, 0.9f * r.getHeight() - r.getY());
    const float ty = juce::jmin (0.9f * r.getHeight(), r.getY());

    marker.clear();
    if (r.isEmpty())
        return;

    // A flat top with a point down toward the drawing area.
    marker.startNewSubPath (r.getX(), ty);
    marker.lineTo (r.getRight(), ty);
    marker.lineTo (r.getRight(), 0.59f * d);
    marker.lineTo (r.getCentreX(), ty + d);
    marker.lineTo (r.getX(), 0.59f * d);
    marker.closeSubPath();
}

void SustainPoint::paint (juce::Graphics& g)
{
    if (marker.isEmpty())
        return;

    g.setColour (juce::Colour (markerColour));
    if (isMouseOverOrDragging())
        g.strokePath (marker, juce::PathStrokeType (1.0f));
    else
        g.fillPath (marker);
}

void SustainPoint::mouseEnter (const juce::MouseEvent&) { repaint(); }

void SustainPoint::mouseExit (const juce::MouseEvent&)
{
    if (! isMouseOverOrDragging())
        repaint();
}

void SustainPoint::mouseDown (const juce::MouseEvent& e)
{
    grabbed = ! e.mods.isRightButtonDown();
    if (grabbed)
        grab = e.getPosition();
}

void SustainPoint::mouseDrag (const juce::MouseEvent& e)
{
    if (! grabbed || getParentComponent() == nullptr)
        return;

    // Measured in the parent, because the handle itself moves during the drag; subtracting grab
    // keeps the held spot under the pointer.
    const auto inParent = e.getEventRelativeTo (getParentComponent()).getPosition();
    setBounds (constrainer.constrain (getBounds().withPosition (inParent - grab)));
    // Every move starts the 100 ms again; a pause that long during the drag also reports.
    startTimer (100);
}

void SustainPoint::mouseUp (const juce::MouseEvent&)
{
    if (! grabbed)
        return;

    grabbed = false;
    if (onReleased)
        onReleased();
    startTimer (100);
}

void SustainPoint::timerCallback()
{
    stopTimer();
    if (onSettled)
        onSettled();
}
