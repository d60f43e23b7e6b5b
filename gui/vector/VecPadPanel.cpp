/*
 * Runs the handle drag and the voice discs for the pads built on it. A press selects a handle,
 * each drag step stores its factors and restarts the write timer, and the derived pad writes when
 * that timer fires. A separate repeating timer fetches the voices' positions while the pad is
 * shown.
 */
#include "gui/vector/VecPadPanel.h"

#include "model/OscData.h"

VecPadPanel::VecPadPanel (int writeDelayMs, OscData& osc, float discAlphaToUse)
    : writeDelay (writeDelayMs), discAlpha (discAlphaToUse), oscData (osc),
      shownWatcher (*this, [this] (bool shown) { updatePolling (shown); })
{
    addAndMakeVisible (layer);
    layer.toBack();
    layer.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (markShape);
    markShape.setInterceptsMouseClicks (false, false);
    colourMarks();
}

VecPadPanel::~VecPadPanel()
{
    for (int id : { (int) redrawTimer, (int) writeTimer, (int) pollTimer })
        stopTimer (id);
    // A JUCE DrawableComposite deletes the children it still holds, and the pads' shapes are
    // members, not heap objects.
    layer.removeAllChildren();
}

void VecPadPanel::updatePolling (bool shown)
{
    // The discs follow the engine only while someone can see them.
    if (shown)
        startTimer (pollTimer, pollMs);
    else
        stopTimer (pollTimer);
}

void VecPadPanel::timerCallback (int timerID)
{
    if (timerID == pollTimer)
    {
        if (oscData.takeVecTrace (received))
        {
            // Swapping hands the old list's storage back for the next poll instead of copying.
            std::swap (positions, received);
            updateXyModPos();
        }
        return;
    }

    // The write and redraw timers fire once per start; stopping comes before the handler so that
    // the handler may start them again.
    stopTimer (timerID);
    if (timerID == writeTimer)
        writeRested();
    else if (timerID == redrawTimer)
        redrawDue();
}

void VecPadPanel::updateXyModPos()
{
    markShape.setPath (geometry.discs (positions));
}

void VecPadPanel::colourMarks()
{
    markShape.setFill (themeColour (Vantor_ColorTheme::accent).withAlpha (discAlpha));
}

void VecPadPanel::pointPressed (XyControlPoint& p, const juce::MouseEvent& e)
{
    selectedPoint = &p;
    mouseDown (e);
}

void VecPadPanel::mouseDown (const juce::MouseEvent& e)
{
    // A press on the bare pad has no selected handle and starts no drag.
    if (selectedPoint != nullptr)
        dragger.startDraggingComponent (selectedPoint, e);
}

void VecPadPanel::mouseDrag (const juce::MouseEvent& e)
{
    if (selectedPoint == nullptr)
        return;

    dragger.dragComponent (selectedPoint, e, &selectedPoint->constrainer);
    updateControlPointAtLocation();
    handleDragged();
}

void VecPadPanel::mouseUp (const juce::MouseEvent&)
{
    // Must come before the handle is let go, since without a selection nothing is stored and no
    // write is scheduled.
    updateControlPointAtLocation();
    selectedPoint = nullptr;
}

void VecPadPanel::updateControlPointAtLocation()
{
    if (selectedPoint == nullptr)
        return;

    selectedPoint->setPosFactor (geometry.factorAt (selectedPoint->getRect().getCentre()));
    startTimer (writeTimer, writeDelay);
}
