#pragma once

#include "gui/vector/VecPadPanel.h"
#include "gui/vector/VecPathPoint.h"

#include <array>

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

    void resized() override;
    void colorMapping() override;
    void pointPressed (XyControlPoint&, const juce::MouseEvent& inPad) override;

    /** The five points from SynthGlobalData, laid out. */
    void updateControlPointsFromData();
    /** The five default points, laid out and written into SynthGlobalData. */
    void initialize();
    /** Stores the path mode (0 once, 1 loop, 2 back and forth) and redraws the path. */
    void setPathMode (int mode);
    int getPathMode() const noexcept { return pathMode; }
    void updateDrawable();
    void setXyFactor (juce::Point<float>) {}

    static constexpr int numPoints = 5;
    static const std::array<juce::Point<float>, numPoints> defaultPoints;
    static constexpr int writeDelayMs = 10, firstReadDelayMs = 300;
    static constexpr float radiusShare = 0.063f;

    int pathMode = 0;
    juce::DrawablePath crossShape, pathShape;
    std::array<VecPathPoint, numPoints> points;

private:
    void handleDragged() override { updateDrawable(); }
    void writeRested() override { writePointsToData(); }
    void redrawDue() override { updateDrawable(); }
    void writePointsToData();

    SynthGlobalData& synthData;
    bool pointsTouched = false;   // a point was pressed since construction

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VecOsc_PathPanel)
};
