#pragma once

#include "gui/foundation/Vantor_ColorTheme.h"

#include <juce_dsp/juce_dsp.h>
#include <juce_gui_basics/juce_gui_basics.h>

class FxSvfData;
class ZuMidiFxPanelBase;

/** The state-variable filter's response: the magnitude of the six coefficients the engine last
    handed over, at 80 frequencies, stroked over a cached grid. A watchdog (timer 2) keeps the
    take-over (timer 0) and redraw (timer 1) timers running only while the display is showing,
    enabled and its panel open. */
class SvfDispPanel : public juce::Component,
                     private juce::MultiTimer
{
public:
    SvfDispPanel (ZuMidiFxPanelBase& owner, FxSvfData& model, juce::Colour background, juce::Colour curve);
    ~SvfDispPanel() override;

    void setColorMode (int skin);
    /** Takes the model's list over now, whether or not it is new (after a type click). */
    void forceToRepaint();
    /** Builds the curve from the list taken over; a list of other than six values keeps the last curve. */
    void rebuildCurve();

    void resized() override;
    void enablementChanged() override;
    void paint (juce::Graphics&) override;

    static constexpr int takeOverTimer = 0, redrawTimer = 1, watchdogTimer = 2;
    static constexpr int watchdogMs = 600, pollMs = 50, numPoints = 80;

    bool isPolling() const { return isTimerRunning (takeOverTimer); }
    const juce::Path& getCurve() const noexcept { return curve; }
    const juce::Image& getBackground() const noexcept { return background; }
    juce::Colour getCurveColour() const noexcept { return curveColour; }
    void setCoefficientList (std::vector<float> list);
    /** The watchdog's check: polls run only while showing, enabled and the panel open. */
    void checkPolling();
    /** The take-over poll: a new list from the model marks the curve for a redraw. */
    void takeOver();

private:
    /** The model's current list into the display's; the caller holds the model's lock. */
    void copyModelCurve();
    void timerCallback (int timerId) override;
    void rebuildBackground();

    juce::SharedResourcePointer<Vantor_ColorTheme> theme;
    juce::Colour backgroundColour, curveColour;
    int skin = 0;
    bool newData = false, rebuild = true;
    juce::Image background;
    juce::Path curve;
    juce::dsp::IIR::Coefficients<float>::Ptr coefficients;
    std::vector<double> frequencies, magnitudes;
    std::vector<float> coefficientList;
    FxSvfData& fxData;
    ZuMidiFxPanelBase& panel;
    juce::CriticalSection displayLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SvfDispPanel)
};
