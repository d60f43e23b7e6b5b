#pragma once

#include "gui/foundation/Vantor_ColorTheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>
#include <vector>

class FxLofiData;
class ZuMidiFxPanelBase;

/** One cycle of a sine as the lo-fi unit turns it out: held in steps as long as the engine's
    current resampling rate makes them and quantised to its current level count, over a cached
    grid. A watchdog (timer 3) keeps the take-over (timer 0) and redraw (timer 1) polls running
    only while the display is showing, enabled and its panel open; a one-shot (timer 2) redraws
    once more a little after construction. */
class LofiDispPanel : public juce::Component,
                      private juce::MultiTimer
{
public:
    LofiDispPanel (ZuMidiFxPanelBase& owner, FxLofiData& model, juce::Colour background, juce::Colour line);
    ~LofiDispPanel() override;

    void setColorMode (int skin);

    void resized() override;
    void paint (juce::Graphics&) override;
    void enablementChanged() override;

    /** The picture's 512 held values (0 top .. 1 bottom of the wave's band) for a rate in Hz
        and a level count; rates outside 0 .. 44100 Hz and counts below 2 are taken at the limit. */
    static std::vector<float> heldWave (int rateHz, int levels);

    /** The take-over poll: a new pair from the model (or any pair after an enablement change)
        becomes the current pair and marks the picture for a redraw. */
    void takeOver();
    /** The watchdog's check: polls run only while showing, enabled and the panel open. */
    void checkPolling();
    bool isPolling() const { return isTimerRunning (takeOverTimer) || isTimerRunning (redrawTimer); }

    std::pair<int, int> getCurrentPair() const noexcept { return current; }
    juce::Image getComposite() const;
    juce::Image getBackground() const;

    static constexpr int takeOverTimer = 0, redrawTimer = 1, lateRedrawTimer = 2, watchdogTimer = 3;
    static constexpr int firstPollMs = 60, pollMs = 50, lateRedrawMs = 1800, watchdogMs = 1000, numPoints = 512;

private:
    void timerCallback (int timerId) override;
    void createBgImg();
    void createImg (std::pair<int, int> pair);

    juce::SharedResourcePointer<Vantor_ColorTheme> theme;
    int skin = 0;
    juce::Colour backgroundColour, lineColour;
    float scale = 1.0f;
    bool refresh = false, newData = false, rebuild = true;
    juce::Image background, composite;
    juce::CriticalSection imageLock;
    ZuMidiFxPanelBase& panel;
    FxLofiData& fxData;
    std::pair<int, int> current { 44100, 65535 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LofiDispPanel)
};
