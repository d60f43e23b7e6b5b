#pragma once

#include "gui/foundation/Vantor_ColorTheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

class EqData;
class ZuMidiFxPanelBase;

/** The three-band EQ's response: the magnitudes the engine last handed over, in dB, stroked over
    a cached grid. A watchdog (timer 1) keeps the take-over poll (timer 0) running only while the
    display is showing, enabled and its panel open. */
class Eq3DispPanel2 : public juce::Component,
                      private juce::MultiTimer
{
public:
    Eq3DispPanel2 (ZuMidiFxPanelBase& owner, EqData& model, juce::Colour background, juce::Colour curve);
    ~Eq3DispPanel2() override;

    void setColorMode (int skin);
    /** Builds the curve from the list taken over. */
    void rebuildCurve();
    /** The take-over poll: a new list from the model marks the curve for a redraw. */
    void takeOver();
    /** The watchdog's check. */
    void checkPolling();

    void resized() override;
    void enablementChanged() override;
    void paint (juce::Graphics&) override;

    static constexpr int pollTimer = 0, watchdogTimer = 1;
    static constexpr int watchdogMs = 800, pollMs = 60;

    bool isPolling() const { return isTimerRunning (pollTimer); }
    const juce::Path& getCurve() const noexcept { return curve; }
    const juce::Image& getBackground() const noexcept { return background; }
    juce::Colour getCurveColour() const noexcept { return curveColour; }
    void setMagnitudes (std::vector<double> list);

private:
    void timerCallback (int timerId) override;
    void rebuildBackground();

    juce::SharedResourcePointer<Vantor_ColorTheme> theme;
    juce::Colour backgroundColour, curveColour;
    int skin = 0;
    bool rebuild = true;
    juce::Image background;
    juce::Path curve;
    std::vector<double> magnitudes;
    EqData& fxData;
    ZuMidiFxPanelBase& panel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Eq3DispPanel2)
};
