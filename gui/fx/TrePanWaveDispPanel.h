#pragma once

#include "gui/foundation/ShownInPanelWatcher.h"
#include "gui/foundation/Vantor_ColorTheme.h"

#include <juce_dsp/juce_dsp.h>
#include <juce_gui_basics/juce_gui_basics.h>

class FxTrePanData;
class ZuMidiFxPanelBase;

/** Two cycles of the tremolo/panner's modulation wave for each channel, as the settings shape it:
    the chosen waveform bent towards a square by the shape, scaled in height by the depth, and
    shifted by the start position (left) and the start position plus the phase (right).

    The curves are rebuilt only when the model's flag says something changed (the engine posts
    while it plays, the panel after a control change) or on a resize, never on a plain repaint.
    The flag is polled (timer 0) and turned into a rebuild (timer 1), with a second repaint 50 ms
    later (timer 2); a watchdog (timer 3) keeps the polls running only while the display is
    shown, enabled and its panel open. Message thread only. */
class TrePanWaveDispPanel : public juce::Component,
                            private juce::MultiTimer
{
public:
    TrePanWaveDispPanel (ZuMidiFxPanelBase& owner, FxTrePanData& model);
    ~TrePanWaveDispPanel() override;

    void setColorMode (int scheme);
    /** Rebuilds both curves from the model's settings; a disabled display keeps its curves. */
    void createWavePath();

    void resized() override;
    void paint (juce::Graphics&) override;
    void parentHierarchyChanged() override;
    void enablementChanged() override;

    static constexpr int takeOverTimer = 0, rebuildTimer = 1, repaintTimer = 2, watchdogTimer = 3;
    static constexpr int pollMs = 60, repaintMs = 50, watchdogMs = 1000, numPoints = 128;

    bool isPolling() const { return isTimerRunning (takeOverTimer) || isTimerRunning (rebuildTimer); }
    /** The watchdog's check: polls run only while shown, enabled and the panel open. */
    void checkPolling();

    const juce::Path& getRightPath() const noexcept { return rightPath; }
    const juce::Path& getLeftPath() const noexcept { return leftPath; }
    juce::Rectangle<float> getCurveArea() const noexcept { return curveArea; }
    juce::Colour getBackgroundColour() const noexcept { return backgroundColour; }
    int curveBuilds = 0;    // curves rebuilt so far

private:
    void timerCallback (int timerId) override;
    bool shouldPoll() const;
    void startPolling();
    void stopPolling();
    void buildPath (juce::Path& path, int wave, float offset, float shapeFactor, juce::Rectangle<float> target) const;

    juce::SharedResourcePointer<Vantor_ColorTheme> theme;
    std::array<juce::dsp::LookupTableTransform<float>, 3> tables;   // sine, triangle, saw
    juce::Rectangle<float> curveArea;
    bool newData = false, rebuild = true, repaintPending = false;
    int scheme = 0;
    juce::Colour backgroundColour;
    juce::Path rightPath, leftPath;
    FxTrePanData& fxData;
    ZuMidiFxPanelBase& panel;
    juce::CriticalSection displayLock;
    ShownInPanelWatcher shownWatcher;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrePanWaveDispPanel)
};
