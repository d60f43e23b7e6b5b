/*
 * Draws a sweeping trace of one engine value, driven by three timers. The slow watchdog starts and
 * stops the two fast ones as the panel is shown, hidden, enabled or disabled. The poll timer
 * copies a changed value into shownValue and sets redrawPending; the redraw timer clears that flag
 * and lets updateDrawable append a point.
 */
#include "gui/modulation/ZuSah_WaveDispPanel.h"

#include "gui/modulation/ModUnitControlStyle.h"
#include "model/SahData.h"

namespace
{
constexpr int watchdogPeriodMs = 600;
constexpr int pollPeriodMs = 43;
constexpr float minShownValue = 1.0e-8f;
// Steps of 1/128 make 126/128 = 0.984 the last point drawn; 127/128 = 0.992 passes this limit and
// restarts the sweep.
constexpr float sweepEnd = 0.99f;
} // namespace

ZuSah_WaveDispPanel::ZuSah_WaveDispPanel (SahData& d) : data (d)
{
    const auto accent = theme->getEntry (ModUnitControlStyle::accentEntry);
    traceColour = accent.brighter (0.35f);
    for (auto* p : { &frame, &trace })
    {
        p->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*p);
    }
    auto base = accent.darker (0.07f);
    setBaseColor (base);
    // A path point takes three floats (marker, x, y), and one sweep stores at most 127 points.
    tracePath.preallocateSpace (3 * 130);
    startTimer (watchdogTimer, watchdogPeriodMs);
}

ZuSah_WaveDispPanel::~ZuSah_WaveDispPanel()
{
    for (int id : { (int) pollTimer, (int) redrawTimer, (int) watchdogTimer })
        stopTimer (id);
}

void ZuSah_WaveDispPanel::timerCallback (int timerID)
{
    switch (timerID)
    {
        case watchdogTimer:
            if (isShowing() && isEnabled())
            {
                // Timers already running are left alone, because startTimer would restart their
                // countdown.
                for (int id : { (int) pollTimer, (int) redrawTimer })
                    if (! isTimerRunning (id))
                        startTimer (id, pollPeriodMs);
            }
            else
            {
                stopTimer (pollTimer);
                stopTimer (redrawTimer);
            }
            break;

        case pollTimer:
        {
            // The engine adds a tiny random amount to each value it hands over, so a running unit
            // changes at every poll and a stopped one never does.
            const float r = data.displayValue.load (std::memory_order_relaxed);
            // NaN compares unequal to everything, so without the finite test it would count as a
            // change.
            if (std::isfinite (r) && r != shownValue)
            {
                shownValue = juce::jlimit (minShownValue, 1.0f, r);
                redrawPending = true;
            }
            break;
        }

        case redrawTimer:
            if (redrawPending)
            {
                redrawPending = false;
                updateDrawable();
            }
            break;

        default: break;
    }
}

void ZuSah_WaveDispPanel::enablementChanged()
{
    // Drawing waits for the next redraw tick or, if that timer is stopped, for the watchdog to
    // restart it.
    redrawPending = true;
}

void ZuSah_WaveDispPanel::resized()
{
    const auto b = getLocalBounds().toFloat();
    x0 = b.getX() + 0.015f * b.getWidth();
    y0 = b.getY() + 0.041f * b.getHeight();
    w = juce::jmax (0.0f, b.getWidth() - 0.03f * b.getWidth());
    h = juce::jmax (0.0f, b.getHeight() - 0.082f * b.getHeight());
    thickness = juce::jmax (1.0f, 0.019f * b.getHeight());
    updateDrawable();
}

// More than a repaint: while the panel is enabled and has a width, each call moves the sweep on by
// one step.
void ZuSah_WaveDispPanel::updateDrawable()
{
    if (isEnabled())
    {
        trace.setVisible (true);
        if (w > 0.0f)
        {
            // Screen y grows downwards, so value 1 lies at y0 and 0.25 with h = 80 lies at y0 +
            // 60.
            const float y = y0 + (1.0f - shownValue) * h;
            sweepX += sweepStep;
            if (sweepX > sweepEnd)
            {
                // The old trace stays on screen until the next point is drawn.
                sweepX = 0.0f;
                tracePath.clear();
                tracePath.startNewSubPath (x0, y);
            }
            else
            {
                if (tracePath.isEmpty())
                    tracePath.startNewSubPath (x0, y);
                tracePath.lineTo (x0 + sweepX * w, y);
                juce::Path stroked;
                juce::PathStrokeType (thickness).createStrokedPath (stroked, tracePath);
                trace.setFill (traceColour);
                trace.setPath (stroked);
            }
        }
    }
    else
    {
        // The path and sweep position are kept, so the trace resumes where it stopped.
        trace.setVisible (false);
    }

    juce::Path outline, rect;
    rect.addRectangle (getLocalBounds().toFloat());
    juce::PathStrokeType (1.0f).createStrokedPath (outline, rect);
    frame.setPath (outline);
    frame.setFill (baseColor.withAlpha (0.5f));
}
