/*
 * Draws a round drag handle and hands its mouse events to the component that holds it. A press,
 * unless with the right button, goes to an enclosing XyPanel or, failing that, to a Pad; drags,
 * releases and double-clicks go to the direct parent. The handle does not move itself: that is
 * left to its holder.
 */
#include "gui/vector/XyControlPoint.h"

#include "gui/vector/XyPanel.h"

namespace
{
// Until the holder hands in a skin mode the handle uses two of the single colours.
constexpr int initialFillEntry = Theme::stepSeqColour, initialOutlineEntry = Theme::pointOutline;
constexpr float fillBrighten = 0.5f, outlineDarken = 1.5f;
constexpr float hotDiscInset = 0.25f, hotRing = 0.12f, hotRingBrighten = 0.7f, hotRingAlpha = 0.8f, ring = 0.15f;
} // namespace

XyControlPoint::XyControlPoint()
    : fillColour (theme->getEntry (initialFillEntry)),
      outlineColour (theme->getEntry (initialOutlineEntry))
{
}

XyControlPoint::~XyControlPoint() = default;

void XyControlPoint::setSkinMode (int mode)
{
    skinMode = mode;
    fillColour = theme->getColour (Theme::accent, mode).brighter (fillBrighten);
    outlineColour = fillColour.darker (outlineDarken);
    repaint();
}

juce::Rectangle<float> XyControlPoint::getRect() const
{
    return getBounds().toFloat();
}

void XyControlPoint::resized()
{
    pointRect = getLocalBounds().toFloat().reduced (1.0f);
    pointRect.setSize (juce::jmax (0.0f, pointRect.getWidth()), juce::jmax (0.0f, pointRect.getHeight()));
}

bool XyControlPoint::isHighlighted() const
{
    return isMouseOverOrDragging();
}

void XyControlPoint::paint (juce::Graphics& g)
{
    drawCtrlPoint (g);
}

void XyControlPoint::drawCtrlPoint (juce::Graphics& g)
{
    const auto r = pointRect;
    if (r.isEmpty())
        return;

    // In an 18-pixel area the idle handle is a full disc with a 2.7-pixel outline. Under the mouse
    // or during a drag the disc shrinks by 4.5 on each side to 9, inside a ring 2.16 wide.
    if (isHighlighted())
    {
        g.setColour (fillColour);
        g.fillEllipse (r.reduced (hotDiscInset * r.getWidth()));
        g.setColour (fillColour.brighter (hotRingBrighten).withAlpha (hotRingAlpha));
        g.drawEllipse (r, juce::jmax (1.0f, hotRing * r.getWidth()));
    }
    else
    {
        g.setColour (fillColour);
        g.fillEllipse (r);
        g.setColour (outlineColour);
        g.drawEllipse (r, juce::jmax (1.0f, ring * r.getWidth()));
    }
}

void XyControlPoint::mouseEnter (const juce::MouseEvent&)
{
    repaint();
}

void XyControlPoint::mouseExit (const juce::MouseEvent&)
{
    // During a drag the highlight stays on, so there is nothing to redraw.
    if (! isMouseOverOrDragging())
        repaint();
}

void XyControlPoint::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    if (auto* pad = findParentComponentOfClass<XyPanel>())
    {
        // Set before the press is passed on, so that this handle is already the selected one when
        // the pad's mouseDown runs.
        pad->selectedPoint = this;
        pad->mouseDown (e.getEventRelativeTo (getParentComponent()));
    }
    else if (auto* other = findParentComponentOfClass<Pad>())
    {
        other->pointPressed (*this, e.getEventRelativeTo (getParentComponent()));
    }
}

void XyControlPoint::mouseDrag (const juce::MouseEvent& e)
{
    // The event is passed on unconverted, so the parent gets positions relative to the handle,
    // whereas releases and double-clicks arrive in the parent's own coordinates.
    if (auto* parent = getParentComponent())
        parent->mouseDrag (e);
}

void XyControlPoint::mouseUp (const juce::MouseEvent& e)
{
    if (auto* parent = getParentComponent())
        parent->mouseUp (e.getEventRelativeTo (parent));
}

void XyControlPoint::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (auto* parent = getParentComponent())
        parent->mouseDoubleClick (e.getEventRelativeTo (parent));
}
