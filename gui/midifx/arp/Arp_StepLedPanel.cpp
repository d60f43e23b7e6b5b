/*
 * Moves a translucent marker to the step the engine is playing. A poll timer calls updatePos(),
 * which reads the layer's current step and repositions the marker when it has changed. A slower
 * timer and the visibility and enablement callbacks all lead to checkPolling(), which alone starts
 * the poll timer. Cell rectangles must be supplied before a marker can appear.
 */
#include "gui/midifx/arp/Arp_StepLedPanel.h"

#include "midifx/MidiFxArpData.h"

namespace
{
constexpr float markerAlpha = 0.65f;
} // namespace

// The clamp keeps the index valid for data.layers, which updatePos() uses without a further check.
Arp_StepLedPanel::Arp_StepLedPanel (ZuMidiFX_ArpSeq*, MidiFxArpData& model, int unit)
    : data (model), unitIndex (juce::jlimit (0, MidiFxArpData::numLayers - 1, unit))
{
    addAndMakeVisible (marker);
    marker.setInterceptsMouseClicks (false, false);
    setInterceptsMouseClicks (false, false);
}

Arp_StepLedPanel::~Arp_StepLedPanel()
{
    stopTimer (pollTimer);
    stopTimer (housekeepingTimer);
}

void Arp_StepLedPanel::shownChanged (bool shown)
{
    if (shown)
        startTimer (housekeepingTimer, housekeepingMs);
    else
        stopTimer (housekeepingTimer);
    checkPolling();
}

void Arp_StepLedPanel::checkPolling()
{
    if (shownWatcher.isShown() && isEnabled())
    {
        // Starting a running timer would reset its countdown, so a poll in progress is left alone.
        if (! isTimerRunning (pollTimer))
            startTimer (pollTimer, pollMs);
    }
    else
        stopTimer (pollTimer);
}

void Arp_StepLedPanel::enablementChanged()
{
    checkPolling();
}

void Arp_StepLedPanel::setBaseBoundsList (const juce::RectangleList<int>& list)
{
    if (list.isEmpty())
        return;
    cells.clearQuick();
    for (auto& r : list)
        cells.add (r);
    takeGeometry();
}

void Arp_StepLedPanel::takeGeometry()
{
    const auto first = cells.getFirst();
    // The marker leaves one pixel above and below: a panel 12 high gives a marker 10 high.
    markerY = (float) first.getY() + 1.0f;
    markerW = (float) juce::jmax (0, first.getWidth());
    markerH = (float) juce::jmax (0, getHeight() - 2);
}

void Arp_StepLedPanel::updatePos()
{
    const auto stepNow = data.layers[(size_t) unitIndex].curStep.load (std::memory_order_relaxed);
    // With no cells the method returns before lastStep is stored, so the step is still treated as
    // new once cells arrive.
    if (stepNow == lastStep || cells.isEmpty())
        return;
    lastStep = stepNow;
    if (stepNow < 0 || stepNow >= MidiFxArpData::numSteps)
    {
        marker.setVisible (false);
        return;
    }
    marker.setVisible (true);
    // Steps beyond the cell list use the last cell: with 16 cells, step 20 is drawn at cell 15.
    const auto cell = cells[juce::jlimit (0, cells.size() - 1, stepNow)];
    markerRect = { (float) cell.getX(), markerY, markerW, markerH };
    marker.setRectangle (juce::Parallelogram<float> (markerRect));
}

void Arp_StepLedPanel::setColorMode (int mode)
{
    skinMode = mode;
    repaint();
}

void Arp_StepLedPanel::setColours (juce::Colour bg, juce::Colour mark)
{
    background = bg;
    markerColour = mark;
    marker.setFill (juce::FillType (mark.withAlpha (markerAlpha)));
    repaint();
}

void Arp_StepLedPanel::paint (juce::Graphics& g)
{
    g.fillAll (background);
}

void Arp_StepLedPanel::resized()
{
    if (! cells.isEmpty())
        takeGeometry();
    updatePos();
}

void Arp_StepLedPanel::timerCallback (int id)
{
    if (id == housekeepingTimer)
        checkPolling();
    else if (id == pollTimer)
        updatePos();
}
