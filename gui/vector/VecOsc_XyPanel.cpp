/*
 * Shows one draggable handle over a cross and keeps it in step with the X and Y boxes. The base
 * class handles the drag and, once its write timer runs out, calls writeRested, which passes the
 * handle's factors to the centre panel. Values coming the other way enter through setXyFactor.
 */
#include "gui/vector/VecOsc_XyPanel.h"

#include "gui/vector/VecOsc_CenterPanel.h"

namespace
{
constexpr juce::uint32 crossColour = 0xff555555;
constexpr float markAlpha = 0.2f;
} // namespace

VecOsc_XyPanel::VecOsc_XyPanel (OscData& osc)
    : VecPadPanel (writeDelayMs, osc, markAlpha)
{
    addAndMakeVisible (point);
    point.setMouseCursor (juce::MouseCursor::NoCursor);
    point.setPosFactor ({ 0.5f, 0.5f });
}

void VecOsc_XyPanel::resized()
{
    // The geometry comes first: the drag limits, the handle's bounds, the cross and the discs are
    // derived from it.
    geometry.layOut (getLocalBounds(), radiusShare);
    point.constrainer.limits = geometry.area.toNearestInt();
    point.setBounds (geometry.handleBounds (point.getPosFactor()));
    updateDrawable();
    updateXyModPos();
}

void VecOsc_XyPanel::setXyFactor (juce::Point<float> f)
{
    // A drag owns the handle: automation must not pull it from under the pointer.
    if (selectedPoint != nullptr)
        return;

    point.setCentrePosition (geometry.centreFor (f));
    // Keeps the exact factors, not those of the truncated pixel centre, so a later resize places
    // the handle without added error.
    point.setPosFactor (f);
}

void VecOsc_XyPanel::writeRested()
{
    if (auto* panel = findParentComponentOfClass<VecOsc_CenterPanel>())
        panel->setXyKnobValues (point.getPosFactor());
}

void VecOsc_XyPanel::updateDrawable()
{
    layer.removeAllChildren();
    if (! geometry.crossPath.isEmpty())
    {
        crossShape.setFill (juce::Colour (crossColour));
        crossShape.setPath (VecPadGeometry::outline (geometry.crossPath, VecPadGeometry::crossThickness));
    }
    layer.addAndMakeVisible (crossShape);
    repaint();
}

void VecOsc_XyPanel::colorMapping()
{
    point.setSkinMode (skinMode);
    colourMarks();
    updateDrawable();
}
