/*
 * Draws one point of an envelope editor and hands its mouse gestures to that editor, which does
 * the actual editing. Break points appear as discs and other points as crosses, each with a
 * different look under the mouse. Positions are converted to the editor's coordinates before they
 * are passed on, because the point itself may move during a drag.
 */
#include "gui/modulation/EnvControlPoint.h"

#include "gui/modulation/Vantor_MenvEnvDrawPanel.h"

EnvControlPoint::EnvControlPoint (Vantor_MenvEnvDrawPanel& ed, const MpenvPointState& s)
    : state (s), editor (ed)
{
    ink = theme->getEntry (Vantor_ColorTheme::stepSeqColour);
    outline = theme->getEntry (Vantor_ColorTheme::pointOutline);
    // The pointer is hidden over the point, so the hover drawing is what shows the user where the
    // mouse is.
    setMouseCursor (juce::MouseCursor::NoCursor);
}

EnvControlPoint::~EnvControlPoint() = default;

void EnvControlPoint::resized()
{
    // The 1 px margin takes the outer half of the ring: at width 12 the area is 10 wide, and its
    // 1.5 px line reaches 0.75 px beyond it.
    area = { 1.0f, 1.0f, (float) juce::jmax (0, getWidth() - 2), (float) juce::jmax (0, getHeight() - 2) };
    cross.clear();
    cross.startNewSubPath (area.getX(), area.getCentreY());
    cross.lineTo (area.getRight(), area.getCentreY());
    cross.startNewSubPath (area.getCentreX(), area.getY());
    cross.lineTo (area.getCentreX(), area.getBottom());
}

void EnvControlPoint::paint (juce::Graphics& g)
{
    const bool hovered = isMouseOverOrDragging();
    const float w = area.getWidth();

    if (state.breakflag)
    {
        if (hovered)
        {
            // Hovering shrinks the disc to half size inside a ring: with w 10, q is 2.5 and the
            // dot is 5 wide. The limits below keep the reduction within half of each side.
            const float q = 0.25f * w;
            g.setColour (ink);
            g.fillEllipse (area.reduced (juce::jmin (q, 0.5f * w), juce::jmin (q, 0.5f * area.getHeight())));
            g.setColour (ink.brighter (0.7f));
            g.drawEllipse (area, juce::jmax (1.0f, 0.12f * w));
        }
        else
        {
            g.setColour (ink);
            g.fillEllipse (area);
            g.setColour (outline);
            g.drawEllipse (area, juce::jmax (1.0f, 0.15f * w));
        }
        return;
    }

    const float thickness = juce::jmax (1.0f, 0.12f * w);
    g.setColour (ink);
    g.strokePath (cross, juce::PathStrokeType (thickness));
    if (hovered)
    {
        g.setColour (ink.brighter (0.3f));
        g.drawEllipse (area, thickness);
    }
}

void EnvControlPoint::mouseEnter (const juce::MouseEvent&) { repaint(); }

void EnvControlPoint::mouseExit (const juce::MouseEvent&)
{
    // During a drag the point still counts as hovered, so leaving its bounds changes nothing in
    // the drawing.
    if (! isMouseOverOrDragging())
        repaint();
}

void EnvControlPoint::mouseDown (const juce::MouseEvent& e)
{
    // The press names the point; the drag and release below carry only positions, so the editor
    // has to know from here which point is held.
    editor.pointPressed (*this, e.getEventRelativeTo (&editor));
}

void EnvControlPoint::mouseDrag (const juce::MouseEvent& e) { editor.mouseDrag (e.getEventRelativeTo (&editor)); }
void EnvControlPoint::mouseUp (const juce::MouseEvent& e)   { editor.mouseUp (e.getEventRelativeTo (&editor)); }
// Double-clicks on a point are dropped here and not passed to the editor.
void EnvControlPoint::mouseDoubleClick (const juce::MouseEvent&) {}
