#pragma once

#include "gui/foundation/ZuBgComp.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/foundation/ZuShowingPoll.h"

#include <array>

class OscData;

/** The phase-distortion curve of one of the two PD oscillators: one cosine period read through
    the two-segment phase map that the breakpoint (X, Y) and the Y multiplier define, drawn as a
    1.5 px line. It follows the values the audio side publishes (the sounding voice's, or the
    parameters while no voice sounds), polled every 40 ms while it can be seen, and, before the
    first note, the breakpoints the page pushes in. */
class PdOscDisp : public ZuGuiBase
{
public:
    /** The tree is not kept: the choice of oscillator lives in the panel above. */
    PdOscDisp (OscData&, juce::ValueTree);
    ~PdOscDisp() override;

    void resized() override;
    void timerCallback (int timerID) override;
    void colorMapping() override;

    /** Shows oscillator `index` (0 or 1) and redraws shortly after. */
    void setDispOscIndex (int index);
    /** A breakpoint of oscillator n (0 or 1) with the oscillator's current Y multiplier; another
        n is ignored. Redraws shortly after. */
    void setXyVal (juce::Point<float> xy, int n);
    /** Rebuilds the curve from the shown oscillator's values. */
    void createPath();
    /** Takes the published values when the audio side has raised its flag, then redraws. */
    void pollEngine();

    struct Breakpoint
    {
        float yMul = 0.0f, y = 0.0f, x = 0.0f;
    };

    /** The 80-point curve of a breakpoint fitted into `area`, before it is stroked. */
    static juce::Path curvePath (Breakpoint, juce::Rectangle<float> area);
    /** The drawing area of a display with these bounds. */
    static juce::Rectangle<float> drawingArea (juce::Rectangle<int> bounds);

    int getDispOscIndex() const noexcept { return shownIndex; }
    const Breakpoint& getBreakpoint (int n) const { return breakpoints[(size_t) juce::jlimit (0, 1, n)]; }
    bool isPolling() const { return pollTimer.isTimerRunning(); }

    enum TimerIds { redrawTimer = 0 };
    static constexpr int pointerDelayMs = 5, resizeDelayMs = 10, pollMs = 40, numPoints = 80;
    static constexpr float lineWidth = 1.5f;

    juce::DrawablePath curve;

private:
    struct PollTimer : juce::Timer
    {
        explicit PollTimer (PdOscDisp& d) : display (d) {}
        void timerCallback() override { display.pollEngine(); }
        PdOscDisp& display;
    };

    OscData& oscData;
    std::array<Breakpoint, 2> breakpoints {};
    juce::Rectangle<float> area;
    int shownIndex = 0;
    ZuBgComp background;
    PollTimer pollTimer { *this };
    ZuShowingPoll poll { *this, pollTimer, pollMs };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PdOscDisp)
};
