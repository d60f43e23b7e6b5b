#pragma once

#include "gui/foundation/ZuGuiBase.h"

#include <array>

class OscData;

/** The live picture of one Mod OSC oscillator: one cycle morphing from a sine to its edge
    wave (saw, pulse, triangle) by the edge amount, as a 2-pixel line with a horizontal
    gradient. It shows the strip's control values and, at every poll, the values the engine
    handed back through the oscillator record's changed flag. The poll and redraw timers run at
    60 ms only while the graph and all its parents are visible and it is enabled; a 1-second
    watchdog starts and stops them. They read relaxed atomics only and take no lock.
    Message thread only. */
class WaveGraphComp : public ZuGuiBase
{
public:
    WaveGraphComp (OscData&, int unitIndex);
    ~WaveGraphComp() override;

    /** Takes pulse width, edge and wave from the enclosing strip; without one nothing changes. */
    void updateWaveDisp();
    /** Rebuilds the polyline if it is stale, then the stroked outline. */
    void updatePath();
    void setUnitIndex (int);

    void colorMapping() override;
    void resized() override;
    void enablementChanged() override;
    void timerCallback (int timerID) override;

    /** The 64 points of a cycle in a w x h graph; the pulse width is held to 0.1 .. 0.9. */
    static std::array<juce::Point<float>, 64> wavePoints (float w, float h, float pw, float edge, int waveIndex);
    /** The three shapes at point j (0..63), as the graph reads them: 0 sine, 1 saw, 2 triangle. */
    static float shapeAt (int shape, int j);

    bool isPolling() const { return isTimerRunning (pollTimer); }

    static constexpr int numPoints = 64;
    static constexpr int pollTimer = 0, redrawTimer = 1, startupTimer = 2, watchdogTimer = 3;
    static constexpr int pollMs = 60, startupMs = 2000, watchdogMs = 1000;

    int unitIndex;
    float pw = 0.5f, edge = 0.0f;
    int waveIndex = 0;
    bool newData = false, pathDirty = true;
    juce::Path wavePath;

private:
    void updateGradient();
    bool shownAndEnabled() const;
    void updatePolling();

    juce::ColourGradient gradient;
    juce::DrawablePath waveDrawable;
    OscData& data;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveGraphComp)
};
