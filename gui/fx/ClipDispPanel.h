#pragma once

#include "gui/foundation/Vantor_ColorTheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>

class FxClipData;
class ZuMidiFxPanelBase;

/** The clipper's transfer curve, output over an input of -3 .. 3 around centre axes, for the
    mode the engine runs. Every 200 ms a poll (timer 0) takes a newly published mode over; a
    watchdog (timer 1) keeps that poll running only while the display is showing, enabled and
    its panel open. The picture is cached and rebuilt only for a new mode, a resize or new colours. */
class ClipDispPanel : public juce::Component,
                      private juce::MultiTimer
{
public:
    ClipDispPanel (ZuMidiFxPanelBase& owner, FxClipData& model, juce::Colour background, juce::Colour line);
    ~ClipDispPanel() override;

    void setColorMode (int skin);

    void resized() override;
    void paint (juce::Graphics&) override;
    void enablementChanged() override;

    /** The curve of a mode (0 Hard, 1 Soft, 2 Cubic, 3 Sine; others as the nearest) at input x. */
    static float transfer (int mode, float x);

    /** One tick of the poll: a newly published mode (or any after an enablement change) is
        drawn at once. */
    void poll();
    /** The watchdog's check. */
    void checkPolling();
    bool isPolling() const { return isTimerRunning (pollTimer); }

    std::pair<int, float> getCurrentPair() const noexcept { return current; }
    juce::Image getComposite() const;

    static constexpr int pollTimer = 0, watchdogTimer = 1;
    static constexpr int pollMs = 200, watchdogMs = 1000, numPoints = 1024;

private:
    void timerCallback (int timerId) override;
    void createBgImg();
    void createImg (std::pair<int, float> pair);

    juce::SharedResourcePointer<Vantor_ColorTheme> theme;
    int skin = 0;
    juce::Colour backgroundColour, lineColour;
    float scale = 1.0f;
    bool refresh = false;
    std::pair<int, float> current { 0, 1.0f };
    juce::Image background, composite;
    juce::CriticalSection imageLock;
    ZuMidiFxPanelBase& panel;
    FxClipData& fxData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClipDispPanel)
};
