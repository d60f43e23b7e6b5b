/*
 * Shows a draggable handle over a cross and marks engine positions beside it. Drags arrive through
 * VecPadPanel, which stores new factors and restarts writeTimer; when that fires, the factors go
 * to the enclosing VecOsc_CenterPanel. In the other direction, pollTimer fetches positions from
 * OscData and rebuilds the marks. Both paths convert through the shared geometry.
 */
#include "gui/VecOsc_XyPanel.h"

#include "gui/VecOsc_CenterPanel.h"
#include "model/OscData.h"

namespace
{
using Theme = Vantor_ColorTheme;
constexpr juce::uint32 crossColour = 0xff555555;
constexpr float markAlpha = 0.2f;
} // namespace

VecOsc_XyPanel::VecOsc_XyPanel (OscData& osc)
    : VecPadPanel (writeDelayMs), oscData (osc), shownWatcher (*this, [this] (bool shown) { updatePolling (shown); })
{
    addAndMakeVisible (layer);
    layer.toBack();
    layer.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (markShape);
    markShape.setInterceptsMouseClicks (false, false);
    markShape.setFill (themeColour (Theme::accent).withAlpha (markAlpha));
    addAndMakeVisible (point);
    point.setMouseCursor (juce::MouseCursor::NoCursor);
    point.setPosFactor ({ 0.5f, 0.5f });
}

VecOsc_XyPanel::~VecOsc_XyPanel()
{
    for (int id : { (int) redrawTimer, (int) writeTimer, (int) pollTimer })
        stopTimer (id);
    layer.removeAllChildren();
}

void VecOsc_XyPanel::updatePolling (bool shown)
{
    // The discs follow the engine only while someone can see them.
    if (shown)
        startTimer (pollTimer, pollMs);
    else
        stopTimer (pollTimer);
}

void VecOsc_XyPanel::resized()
{
    // The steps below read the geometry, so it is laid out first; the handle then returns to its
    // stored factors and keeps its relative place across a resize.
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
    point.setPosFactor (f);
}

void VecOsc_XyPanel::timerCallback (int timerID)
{
    if (timerID == pollTimer)
    {
        if (oscData.takeVecTrace (received))
        {
            // Swapped rather than copied, so both vectors keep their storage for the next poll.
            std::swap (positions, received);
            updateXyModPos();
        }
        return;
    }

    // The remaining timers are one-shot, unlike the poll timer, which returned above and keeps
    // running.
    stopTimer (timerID);
    if (timerID == writeTimer)
        if (auto* panel = findParentComponentOfClass<VecOsc_CenterPanel>())
            panel->setXyKnobValues (point.getPosFactor());
}

void VecOsc_XyPanel::updateXyModPos()
{
    markShape.setPath (geometry.discs (positions));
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
    markShape.setFill (themeColour (Theme::accent).withAlpha (markAlpha));
    updateDrawable();
}
