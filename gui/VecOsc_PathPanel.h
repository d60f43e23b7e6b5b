#pragma once

#include "gui/ShownInPanelWatcher.h"
#include "gui/VecPadPanel.h"
#include "gui/VecPathPoint.h"

#include <array>
#include <utility>
#include <vector>

class OscData;
class SynthGlobalData;

/** The vector section's path pad: five numbered points the mixing position travels through
    (0 to 4, closed back to 0 in the looping mode), and a disc at every position the sounding
    voices were at in the last audio block. The points are not parameters: they live in
    SynthGlobalData, which the engine reads and the state stores. A drag moves a point at once
    and writes all five into the model once the pointer has rested for `writeDelayMs` (and after
    release). */
class VecOsc_PathPanel : public VecPadPanel
{
public:
    VecOsc_PathPanel (SynthGlobalData&, OscData&);
    ~VecOsc_PathPanel() override;

    void resized() override;
    void timerCallback (int timerID) override;
    void colorMapping() override;
    void pointPressed (XyControlPoint&, const juce::MouseEvent& inPad) override;

    /** The five points from SynthGlobalData, laid out. */
    void updateControlPointsFromData();
    /** The five default points, laid out and written into SynthGlobalData. */
    void initialize();
    /** Stores the path mode (0 once, 1 loop, 2 back and forth) and redraws the path. */
    void setPathMode (int mode);
    int getPathMode() const noexcept { return pathMode; }
    void updateXyModPos();
    void updateDrawable();
    void setXyFactor (juce::Point<float>) {}

    static constexpr int numPoints = 5;
    static const std::array<juce::Point<float>, numPoints> defaultPoints;
    static constexpr int writeDelayMs = 10, pollMs = 40, firstReadDelayMs = 300;
    static constexpr float radiusShare = 0.063f;

    int pathMode = 0;
    juce::DrawableComposite layer;
    juce::DrawablePath crossShape, pathShape;
    juce::DrawablePath markShape;
    std::array<VecPathPoint, numPoints> points;
    std::vector<std::pair<float, float>> positions;

private:
    void handleDragged() override { updateDrawable(); }
    void writePointsToData();
    void updatePolling (bool shown);

    SynthGlobalData& synthData;
    OscData& oscData;
    bool pointsTouched = false;   // a point was pressed since construction
    std::vector<std::pair<float, float>> received;
    ShownInPanelWatcher shownWatcher;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VecOsc_PathPanel)
};
