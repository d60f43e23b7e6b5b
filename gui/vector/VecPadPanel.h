#pragma once

#include "gui/foundation/ShownInPanelWatcher.h"
#include "gui/vector/VecPadGeometry.h"
#include "gui/vector/XyControlPoint.h"
#include "gui/foundation/ZuGuiBase.h"

#include <utility>
#include <vector>

class OscData;

/** What the XY pad and the path pad share: the press and drag of their round handles, and the
    discs at every position the sounding voices mixed at in the last audio block.
    A press selects a handle and starts dragging it; a drag moves it inside its constrainer and
    stores the factors of the spot under its centre; the release stores them once more and lets
    go. Each stored move (re)starts the write timer, so the owner writes once the pointer rests.
    The discs come from the engine's published position list, polled every `pollMs` while the
    pad is shown. */
class VecPadPanel : public ZuGuiBase,
                    public XyControlPoint::Pad
{
public:
    enum TimerIds { redrawTimer = 0, writeTimer = 1, pollTimer = 2 };

    ~VecPadPanel() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void pointPressed (XyControlPoint&, const juce::MouseEvent& inPad) override;
    void timerCallback (int timerID) override;

    /** The dragged handle's centre as factors; nothing without a dragged handle. */
    void updateControlPointAtLocation();
    /** Rebuilds the discs from `positions`. */
    void updateXyModPos();

    static constexpr int pollMs = 40;

    VecPadGeometry geometry;
    XyControlPoint* selectedPoint = nullptr;
    juce::ComponentDragger dragger;
    juce::DrawableComposite layer;   // each pad's own drawing, behind the discs and handles
    juce::DrawablePath markShape;
    std::vector<std::pair<float, float>> positions;

protected:
    VecPadPanel (int writeDelayMs, OscData&, float discAlpha);

    /** A drag moved the selected handle. */
    virtual void handleDragged() {}
    /** The pointer has rested after a move: write the handles where they belong. */
    virtual void writeRested() = 0;
    /** The redraw timer ran out. */
    virtual void redrawDue() {}
    /** Colours the discs from the theme. */
    void colourMarks();

private:
    void updatePolling (bool shown);

    int writeDelay;
    float discAlpha;
    OscData& oscData;
    std::vector<std::pair<float, float>> received;
    ShownInPanelWatcher shownWatcher;
};
