#pragma once

#include "gui/foundation/ZuGuiBase.h"

#include <vector>

class LfoData;

/** The thin markers over the LFO curve where the running LFO instances are now. It takes the
    phases the engine recorded in one block through the unit's ready flag and polls only while
    it is showing and enabled. */
class LfoWavePhasePosOverlay : public ZuGuiBase
{
public:
    LfoWavePhasePosOverlay (LfoData&, int unitIndex, juce::Colour markerColour);
    ~LfoWavePhasePosOverlay() override;

    void timerCallback (int timerID) override;
    void parentHierarchyChanged() override;
    void resized() override;
    void updateDrawable();

    const std::vector<float>& getPositions() const noexcept { return positions; }
    const juce::Path& getMarkerPath() const noexcept { return markerPath; }

    enum TimerIds { pollTimer = 0, redrawTimer = 1, watchdogTimer = 2 };

private:
    void followShowing (int periodMs);
    void takePositions();

    LfoData& data;
    const int unit;
    std::vector<float> positions;
    bool redrawPending = false;
    juce::Rectangle<float> area;
    juce::Path markerPath;
    juce::DrawablePath markers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LfoWavePhasePosOverlay)
};
