/*
 * Carries live phases from the engine to the screen with three timers on one component. The poll
 * timer copies a finished trace into a local list, the redraw timer turns a fresh list into one
 * path of thin bars, and the slower watchdog starts or stops those two as the component becomes
 * visible or hidden. The unit's ready flag passes the trace buffer between engine and GUI.
 */
#include "gui/modulation/LfoWavePhasePosOverlay.h"

#include "model/LfoData.h"

namespace
{
constexpr int watchdogPeriodMs = 500;
constexpr int pollPeriodMs = 40;
constexpr int pollPeriodOnReparentMs = 43;
constexpr float markerWidth = 0.5f;
} // namespace

LfoWavePhasePosOverlay::LfoWavePhasePosOverlay (LfoData& d, int unitIndex, juce::Colour markerColour)
    : data (d), unit (juce::jlimit (0, LfoData::numUnits - 1, unitIndex))
{
    positions.reserve (LfoData::traceCapacity);
    markerPath.preallocateSpace (1024);
    markers.setFill (markerColour.brighter (0.7f));
    markers.setInterceptsMouseClicks (false, false);
    setInterceptsMouseClicks (false, false);
    addAndMakeVisible (markers);
    startTimer (watchdogTimer, watchdogPeriodMs);
}

LfoWavePhasePosOverlay::~LfoWavePhasePosOverlay()
{
    stopTimer (pollTimer);
    stopTimer (redrawTimer);
    stopTimer (watchdogTimer);
}

void LfoWavePhasePosOverlay::followShowing (int periodMs)
{
    if (isShowing() && isEnabled())
    {
        // Timers already running are left alone, so a repeated check neither restarts their
        // countdown nor changes their period.
        for (int id : { (int) pollTimer, (int) redrawTimer })
            if (! isTimerRunning (id))
                startTimer (id, periodMs);
    }
    else
    {
        stopTimer (pollTimer);
        stopTimer (redrawTimer);
    }
}

void LfoWavePhasePosOverlay::parentHierarchyChanged()
{
    followShowing (pollPeriodOnReparentMs);
}

void LfoWavePhasePosOverlay::takePositions()
{
    auto& record = data.lfoUnits[(size_t) unit];
    // The engine refills the trace only while the flag is clear, so the copy cannot overlap a refill.
    if (! record.traceReady.load (std::memory_order_acquire))
        return;

    const auto& trace = record.phaseTrace;
    positions.assign (trace.begin(), trace.begin() + (std::ptrdiff_t) juce::jmin (trace.size(), positions.capacity()));
    // This release store must follow the copy: once the engine sees the flag clear, it may
    // overwrite the trace.
    record.traceReady.store (false, std::memory_order_release);
    redrawPending = true;
}

void LfoWavePhasePosOverlay::timerCallback (int timerID)
{
    switch (timerID)
    {
        case watchdogTimer: followShowing (pollPeriodMs); break;
        case pollTimer:     takePositions(); break;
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

void LfoWavePhasePosOverlay::resized()
{
    area = getLocalBounds().toFloat();
    redrawPending = true;
}

void LfoWavePhasePosOverlay::updateDrawable()
{
    markerPath.clear();
    // Negative, NaN and infinite entries draw nothing, and a phase above 1 is held at the right
    // edge. On a width of 200, a phase of 0.25 gives a bar at x = 50.
    for (float p : positions)
        if (p >= 0.0f && std::isfinite (p))
            markerPath.addRectangle (juce::jmin (p, 1.0f) * area.getWidth(), area.getY(), markerWidth, area.getHeight());
    markers.setPath (markerPath);
}
