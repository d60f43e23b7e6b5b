#pragma once

#include "gui/vector/XyControlPoint.h"
#include "gui/foundation/ZuGuiBase.h"

/** The square pad of a breakpoint editor: the two centre lines, the phase-transfer curve from
    the lower left corner through the breakpoint to the upper right corner, and the handle.
    A drag moves the handle at once and reaches the editor's parameters only after the pointer
    has rested for `writeDelayMs` (and once more after release), so a drag writes a few values
    instead of one per mouse event. */
class XyPanel : public ZuGuiBase
{
public:
    XyPanel();
    ~XyPanel() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void resized() override;
    void timerCallback (int timerID) override;
    void colorMapping() override;

    /** Places the handle from factors 0..1 and redraws the curve shortly after. */
    void setXyFactor (juce::Point<float> f);
    /** Turns the selected handle's centre into factors; nothing without a selected handle. */
    void updateControlPointAtLocation();
    void updatePhasePath();
    void updateDrawable();

    /** Handle side for a pad of width w. */
    static int handleSize (int w) noexcept { return juce::jmax (2, (int) (0.17f * (float) w)); }

    enum TimerIds { redrawTimer = 0, writeTimer = 1 };
    static constexpr int redrawDelayMs = 5, writeDelayMs = 10;

    juce::Rectangle<float> area, graphArea;
    juce::Path crossPath, phasePath;
    XyControlPoint* selectedPoint = nullptr;
    juce::ComponentDragger dragger;
    juce::DrawableComposite layer;
    juce::DrawablePath crossShape, curveShape;
    XyControlPoint point;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XyPanel)
};
