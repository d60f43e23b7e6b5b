/*
 * Tracks the pressed handle in selectedPoint, which pointPressed sets and mouseUp clears; while it
 * is null, a press or drag on the bare pad moves nothing.
 */
#include "gui/VecPadPanel.h"

void VecPadPanel::pointPressed (XyControlPoint& p, const juce::MouseEvent& e)
{
    selectedPoint = &p;
    mouseDown (e);
}

void VecPadPanel::mouseDown (const juce::MouseEvent& e)
{
    if (selectedPoint != nullptr)
        dragger.startDraggingComponent (selectedPoint, e);
}

void VecPadPanel::mouseDrag (const juce::MouseEvent& e)
{
    if (selectedPoint == nullptr)
        return;

    dragger.dragComponent (selectedPoint, e, &selectedPoint->constrainer);
    // Runs after the move, so the stored factors already respect the constrainer.
    updateControlPointAtLocation();
    handleDragged();
}

void VecPadPanel::mouseUp (const juce::MouseEvent&)
{
    // Must come before the selection is cleared, or it would return without storing.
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
