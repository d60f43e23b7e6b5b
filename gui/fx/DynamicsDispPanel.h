#pragma once

#include "gui/foundation/Vantor_ColorTheme.h"
#include "fx/FxLevelList.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class ZuMidiFxPanelBase;

/** What the compressor and gate displays share: a cached background with a grid, over which a
    transfer curve from the panel's threshold and ratio, a dashed crosshair through the knee, a
    dot for the current input level and a gain-reduction bar are drawn from the unit's level
    list and reduction.

    Timers (message thread): 0 marks the picture changed 10 ms after a threshold, ratio or
    enablement change (100 ms after a resize); 1 takes the engine's levels over every 60 ms;
    2 rebuilds the picture at most every 60 ms when something changed; 3 marks it changed once,
    1.5 s after construction; 4 is a 1 s watchdog that keeps 1 and 2 running only while the
    display is shown, enabled and its panel open. Geometry and images are in physical pixels. */
class DynamicsDispPanel : public juce::Component,
                          private juce::MultiTimer
{
public:
    DynamicsDispPanel (ZuMidiFxPanelBase& owner, FxLevelList& levels, juce::Colour first, juce::Colour accent);
    ~DynamicsDispPanel() override;

    /** The threshold parameter's value 0..1. */
    void setThresh (double value);
    /** The ratio parameter's value 0..1, shaped to 1 .. about 9.99. */
    void setRatio (double value);
    /** Colours of the scheme (roles 51 and 24), a new background and a rebuilt picture. */
    void setColorMode (int skin);

    void resized() override;
    void enablementChanged() override;
    void paint (juce::Graphics&) override;

    enum TimerId : int { changeTimer = 0, levelTimer = 1, repaintTimer = 2, startUpTimer = 3, watchdogTimer = 4 };
    static constexpr int changeDelayMs = 10, resizeDelayMs = 100, pollMs = 60, startUpMs = 1500, watchdogMs = 1000;

    /** The watchdog's check: the polls run only while the display is shown, enabled and open. */
    void checkPolling();
    bool isPolling() const { return isTimerRunning (levelTimer) || isTimerRunning (repaintTimer); }
    bool isChangePending() const { return isTimerRunning (changeTimer); }
    /** Timer 1's work: takes the levels over and updates level and reduction. */
    void takeLevels();

    /** Displays alive now: none once every editor is closed, so none of their timers remain. */
    static int liveDisplays() noexcept;

    float getLevel() const noexcept { return level; }
    float getReduction() const noexcept { return reduction; }
    double getThreshold() const noexcept { return threshold; }
    double getRatio() const noexcept { return ratio; }
    int getPictureBuilds() const noexcept { return pictureBuilds; }
    const juce::Image& getBackground() const noexcept { return background; }
    /** The plot, in the picture's pixels. */
    juce::Rectangle<float> getPlotArea() const noexcept { return plot; }
    /** A normalised point (p, q) of the plot in the picture's pixels. */
    juce::Point<float> toPlot (float p, float q) const noexcept;

protected:
    /** The level after a tick that brought data, from the block maximum m and the level shown. */
    virtual float nextLevel (float m, float current) const noexcept = 0;
    /** The static picture: card, grid and frames. */
    virtual void drawBackground (juce::Graphics&) = 0;
    /** Curve, crosshair, dot and bar over the background. */
    virtual void drawItems (juce::Graphics&) = 0;
    /** Unit-specific geometry after the shared plot and bar frame. */
    virtual void layOutExtras() {}

    /** The knee's place on the level scale, 0..1. */
    virtual float kneePosition() const noexcept = 0;

    void drawCrosshair (juce::Graphics&, float dash, float gap);
    /** The dark rounded card, then the plot's grid of eighths in `gridColour`, which stays the
        current colour for the frames drawn after it. */
    void drawCardAndGrid (juce::Graphics&, juce::Rectangle<float> card, juce::Colour gridColour);

    juce::SharedResourcePointer<Vantor_ColorTheme> theme;
    juce::Colour firstColour, accentColour;
    float scale = 1.0f;
    juce::Rectangle<float> plot, barFrame;
    float dotSize = 0.0f;
    double threshold = 0.8, ratio = 4.0;
    float level = 0.0f, reduction = 0.0f;

private:
    void timerCallback (int timerId) override;
    void createBgImg();
    void createDispImg();
    bool isShownForPolling() const;

    ZuMidiFxPanelBase& panel;
    FxLevelList& levelList;
    int skin = 0;
    bool dirty = false, rebuild = true;
    int pictureBuilds = 0;
    juce::Image background, picture;
    std::array<float, FxLevelList::capacity> taken {};
    juce::CriticalSection displayLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DynamicsDispPanel)
};
