#pragma once

#include "gui/foundation/ZuGuiBase.h"

class SahData;

/** The sample-and-hold display: a trace of the unit's output that sweeps from left to right,
    one step per poll while the value changes, and starts over at the left edge. It polls only
    while showing and enabled. */
class ZuSah_WaveDispPanel : public ZuGuiBase
{
public:
    explicit ZuSah_WaveDispPanel (SahData&);
    ~ZuSah_WaveDispPanel() override;

    void timerCallback (int timerID) override;
    void enablementChanged() override;
    void resized() override;
    void updateDrawable();

    const juce::Path& getTracePath() const noexcept { return tracePath; }
    float getSweepPosition() const noexcept { return sweepX; }
    float getShownValue() const noexcept { return shownValue; }

    enum TimerIds { pollTimer = 0, redrawTimer = 1, watchdogTimer = 2 };
    static constexpr float sweepStep = 1.0f / 128.0f;

private:
    SahData& data;
    float shownValue = 1.0f;
    float sweepX = 0.0f;
    juce::Path tracePath;
    float x0 = 0, y0 = 0, w = 0, h = 0, thickness = 1.0f;
    bool redrawPending = false;
    juce::DrawablePath frame, trace;
    juce::Colour traceColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuSah_WaveDispPanel)
};
