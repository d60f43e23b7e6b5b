/*
 * Shows live positions with three timers that pass work along. The slow watch timer starts and
 * stops the other two as the component becomes visible and enabled or not; the copy timer takes a
 * trace over from the model and notes a change in received; the draw timer then sets drawMark and
 * asks for a repaint. paint() draws the held steps or positions and clears drawMark.
 */
#include "gui/modulation/StepSeqStepPosLed.h"

#include "model/StepSeqData.h"

StepSeqStepPosLed::StepSeqStepPosLed (StepSeqData& model, int unit, juce::Colour colour, int mode)
    : data (model), unitIndex (juce::jlimit (0, StepSeqData::numUnits - 1, unit)), displayMode (mode),
      drawColour (colour.brighter (0.9f).withAlpha (0.4f))
{
    // Reserved once, so a copy never allocates in the poll.
    steps.reserve (StepSeqData::traceCapacity);
    stepCopy.reserve (StepSeqData::traceCapacity);
    positions.reserve (StepSeqData::traceCapacity);
    positionCopy.reserve (StepSeqData::traceCapacity);
    setInterceptsMouseClicks (false, false);
    startTimer (watchTimer, watchMs);
}

StepSeqStepPosLed::~StepSeqStepPosLed()
{
    const juce::ScopedLock sl (columnLock);
    stopTimer (copyTimer);
    stopTimer (drawTimer);
    stopTimer (watchTimer);
}

void StepSeqStepPosLed::setColumns (const juce::Array<juce::Rectangle<int>>& newColumns)
{
    const juce::ScopedLock sl (columnLock);
    columns = newColumns;
}

void StepSeqStepPosLed::timerCallback (int timerID)
{
    if (timerID == watchTimer)
    {
        const bool poll = isShowing() && isEnabled();
        // Starting a running timer would begin its interval again, so a timer is started just when
        // it is stopped. Hiding or disabling takes effect at the next watch tick, up to about 600
        // ms later.
        for (int t : { (int) copyTimer, (int) drawTimer })
        {
            if (poll && ! isTimerRunning (t))
                startTimer (t, pollMs);
            else if (! poll)
                stopTimer (t);
        }
        return;
    }

    if (timerID == copyTimer)
    {
        // This acquire load keeps the trace reads after the check, and the release store below
        // keeps them before the flag is cleared, when the trace may be refilled.
        if (! data.traceReady.load (std::memory_order_acquire))
            return;

        const auto& unit = data.seqUnits[(size_t) unitIndex];
        bool changed;
        if (displayMode == stepColumns)
        {
            stepCopy.assign (unit.stepTrace.begin(), unit.stepTrace.end());
            changed = stepCopy != steps;
            if (changed)
                std::swap (steps, stepCopy);
        }
        else
        {
            positionCopy.assign (unit.envTrace.begin(), unit.envTrace.end());
            changed = positionCopy != positions;
            if (changed)
                std::swap (positions, positionCopy);
        }
        data.traceReady.store (false, std::memory_order_release);
        // Set by the first changed trace and not cleared again, so from then on the draw timer
        // repaints at every tick.
        if (changed)
            received = true;
        return;
    }

    if (timerID == drawTimer && received)
    {
        drawMark = true;
        repaint();
    }
}

void StepSeqStepPosLed::paint (juce::Graphics& g)
{
    if (! drawMark)
        return;

    g.setColour (drawColour);
    if (displayMode == stepColumns)
    {
        const juce::ScopedLock sl (columnLock);
        for (int s : steps)
            if (s >= 0 && s < columns.size())
            {
                const auto c = columns.getReference (s);
                g.fillRect (c.getX(), 0, c.getWidth(), height);
            }
    }
    else
    {
        // Negative, infinite and NaN positions are skipped. With a width of 300 and a height of
        // 10, position 0.5 gives a 10-pixel square whose left edge is at 150.
        for (float p : positions)
            if (p >= 0.0f && std::isfinite (p))
                g.fillRect (juce::Rectangle<float> (juce::jmin (p, 1.0f) * (float) getWidth(), 0.0f, (float) height, (float) height));
    }
    drawMark = false;
}

void StepSeqStepPosLed::resized()
{
    height = getHeight();
    drawMark = true;
    bounds = getLocalBounds().toFloat();
    markerBox = bounds.withWidth (bounds.getHeight());
}
