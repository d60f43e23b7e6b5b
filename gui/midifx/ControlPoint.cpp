/*
 * Draws a small point and passes its clicks and drags up to the parent, converted to the parent's
 * coordinates. Its own state is mainly a kind flag and a pair of factors; updatePosFactor()
 * derives the factors from a position but does not move the component. resized() prepares the
 * shapes that paint() draws, and isHot() picks between the resting and the hovered look.
 */
#include "gui/midifx/ControlPoint.h"

ControlPoint::ControlPoint()
{
    setMouseCursor (juce::MouseCursor::NoCursor);
}

// Leaves xFactor as it is; the lower limit of the new kind takes effect at the next
// updatePosFactor().
void ControlPoint::setBreakPointFlag (bool isBreak)
{
    breakFlag = isBreak;
    setTooltip (isBreak ? "Break point, right-click > becomes a curve point" : "Curve point, right-click > delete");
}

void ControlPoint::updatePosFactor (juce::Point<float> p)
{
    const auto* parent = getParentComponent();
    // Without a parent that has a size there is nothing to divide by, so the old factors stay.
    if (parent == nullptr || parent->getWidth() <= 0 || parent->getHeight() <= 0)
        return;

    yFactor = juce::jlimit (0.0f, 1.0f, p.y / (float) parent->getHeight());
    // In a parent 400 wide, x = 100 gives 0.25 and x = 500 gives 1; x = -10 gives 0 for a break
    // point but 0.005, or 2 pixels, for a curve point.
    xFactor = juce::jmax (breakFlag ? 0.0f : 0.005f, juce::jmin (1.0f, p.x / (float) parent->getWidth()));
}

void ControlPoint::updatePosFactor (const juce::MouseEvent& e)
{
    if (auto* parent = getParentComponent())
        updatePosFactor (e.getEventRelativeTo (parent).position);
}

void ControlPoint::mouseEnter (const juce::MouseEvent&) { repaint(); }

void ControlPoint::mouseExit (const juce::MouseEvent&)
{
    // While isHot() still holds, the drawing would come out the same, so no repaint is needed.
    if (! isHot())
        repaint();
}

// The converted event still names this point as its originalComponent, so the parent can tell
// which point was pressed.
void ControlPoint::mouseDown (const juce::MouseEvent& e)
{
    if (auto* parent = getParentComponent())
        parent->mouseDown (e.getEventRelativeTo (parent));
}

void ControlPoint::mouseDrag (const juce::MouseEvent& e)
{
    if (auto* parent = getParentComponent())
        parent->mouseDrag (e.getEventRelativeTo (parent));
}

void ControlPoint::mouseUp (const juce::MouseEvent& e)
{
    if (auto* parent = getParentComponent())
        parent->mouseUp (e.getEventRelativeTo (parent));
}

void ControlPoint::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (auto* parent = getParentComponent())
        parent->mouseDoubleClick (e.getEventRelativeTo (parent));
}

bool ControlPoint::isHot() const
{
    return isMouseOverOrDragging();
}

void ControlPoint::resized()
{
    // The margin of 1 leaves room for the outlines, which are centred on the edge of drawRect. A
    // 12 by 12 point gets a 10 by 10 drawRect with the cross meeting at (6, 6).
    drawRect = { 1.0f, 1.0f, (float) juce::jmax (getWidth() - 2, 0), (float) juce::jmax (getHeight() - 2, 0) };
    cross.clear();
    cross.startNewSubPath (drawRect.getX(), drawRect.getCentreY());
    cross.lineTo (drawRect.getRight(), drawRect.getCentreY());
    cross.startNewSubPath (drawRect.getCentreX(), drawRect.getY());
    cross.lineTo (drawRect.getCentreX(), drawRect.getBottom());
}

void ControlPoint::paint (juce::Graphics& g)
{
    const auto w = drawRect.getWidth();
    const auto hot = isHot();
    const auto ring = baseColour.brighter (0.7f).withAlpha (0.8f);

    if (breakFlag)
    {
        if (! hot)
        {
            g.setColour (baseColour);
            g.fillEllipse (drawRect);
            g.setColour (baseColour.darker (1.0f));
            g.drawEllipse (drawRect, juce::jmax (0.11f * w, 1.0f));
        }
        else
        {
            g.setColour (juce::Colours::white);
            // Taking a quarter off each side leaves a disc of half the width, 5 for a drawRect 10
            // wide, with a gap between it and the ring.
            g.fillEllipse (drawRect.reduced (0.25f * w));
            g.setColour (ring);
            g.drawEllipse (drawRect, juce::jmax (0.12f * w, 1.0f));
        }
        return;
    }

    g.setColour (baseColour.brighter (4.0f).withAlpha (0.8f));
    // The cross gets thinner when hot, as the ring is added: at a drawRect width of 10 it goes
    // from 2 to 1, which is also the minimum.
    g.strokePath (cross, juce::PathStrokeType (juce::jmax ((hot ? 0.1f : 0.2f) * w, 1.0f)));
    if (hot)
    {
        g.setColour (ring);
        g.drawEllipse (drawRect, juce::jmax (0.1f * w, 1.0f));
    }
}
