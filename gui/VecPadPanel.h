#pragma once

#include "gui/VecPadGeometry.h"
#include "gui/XyControlPoint.h"
#include "gui/ZuGuiBase.h"

/** The press and drag of a vector pad's round handles, shared by the XY pad and the path pad.
    A press selects a handle and starts dragging it; a drag moves it inside its constrainer and
    stores the factors of the spot under its centre; the release stores them once more and lets
    go. Each stored move (re)starts the write timer, so the owner writes once the pointer rests. */
class VecPadPanel : public ZuGuiBase,
                    public XyControlPoint::Pad
{
public:
    enum TimerIds { redrawTimer = 0, writeTimer = 1, pollTimer = 2 };

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void pointPressed (XyControlPoint&, const juce::MouseEvent& inPad) override;

    /** The dragged handle's centre as factors; nothing without a dragged handle. */
    void updateControlPointAtLocation();

    VecPadGeometry geometry;
    XyControlPoint* selectedPoint = nullptr;
    juce::ComponentDragger dragger;

protected:
    explicit VecPadPanel (int writeDelayMs) : writeDelay (writeDelayMs) {}

    /** A drag moved the selected handle. */
    virtual void handleDragged() {}

private:
    int writeDelay;
};
