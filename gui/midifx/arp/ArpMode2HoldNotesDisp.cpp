/*
 * Copies a layer's held notes from the model and paints their names in four rows. One timer takes
 * a new list over when displayChanged is set, a second turns newNotes into a repaint, so several
 * lists may share one. checkPolling() starts and stops both; it runs when the display is shown or
 * hidden, when it is enabled or disabled, and once a second from the housekeeping timer.
 */
#include "gui/midifx/arp/ArpMode2HoldNotesDisp.h"

#include "midifx/MidiFxArpData.h"

namespace
{
constexpr int roleLane = 42;
constexpr float cellShare = 0.24f, fontOfCell = 0.7f, minScale = 0.5f, textBrightness = 0.8f;
} // namespace

ArpMode2HoldNotesDisp::ArpMode2HoldNotesDisp (ZuMidiFX_ArpSeq*, int unit, MidiFxArpData& model)
    : unitIndex (juce::jlimit (0, MidiFxArpData::numLayers - 1, unit)), data (model)
{
    // Clicks pass through to whatever lies beneath.
    setInterceptsMouseClicks (false, false);
}

ArpMode2HoldNotesDisp::~ArpMode2HoldNotesDisp()
{
    for (int id : { takeOverTimer, repaintTimer, housekeepingTimer })
        stopTimer (id);
}

void ArpMode2HoldNotesDisp::shownChanged (bool shown)
{
    if (shown)
        startTimer (housekeepingTimer, housekeepingMs);
    else
        stopTimer (housekeepingTimer);
    checkPolling();
}

void ArpMode2HoldNotesDisp::checkPolling()
{
    if (shownWatcher.isShown() && isEnabled())
    {
        // Running timers are left alone, as a restart would put off their next tick.
        for (int t : { takeOverTimer, repaintTimer })
            if (! isTimerRunning (t))
                startTimer (t, pollMs);
    }
    else
    {
        stopTimer (takeOverTimer);
        stopTimer (repaintTimer);
    }
}

void ArpMode2HoldNotesDisp::timerCallback (int id)
{
    if (id == housekeepingTimer)
    {
        checkPolling();
        return;
    }
    if (id == takeOverTimer)
    {
        auto& layer = data.layers[(size_t) unitIndex];
        // The flag is cleared before the list is read: a list published in between sets it again
        // and is fetched at the next tick. Cleared afterwards, that update would be lost.
        if (! layer.displayChanged.exchange (false))
            return;
        // The engine publishes under the model's lock without waiting; this copy never sees a
        // list that is being rewritten.
        std::array<int, MidiFxArpData::numGridNotes> held {};
        const auto count = data.readHeldDisplay (unitIndex, held);
        notes.assign (held.begin(), held.begin() + count);
        newNotes = true;
        return;
    }
    if (id == repaintTimer && newNotes)
    {
        newNotes = false;
        drawNames = true;
        repaint();
    }
}

void ArpMode2HoldNotesDisp::setColorMode (int mode)
{
    skinMode = mode;
    repaint();
}

void ArpMode2HoldNotesDisp::enablementChanged()
{
    checkPolling();
    repaint();
}

void ArpMode2HoldNotesDisp::paint (juce::Graphics& g)
{
    const auto lane = theme->getColour (roleLane, skinMode);
    g.fillAll (lane);
    if (! drawNames || cells.isEmpty() || ! isEnabled())
        return;
    g.setFont (juce::Font ("Medium", cells[0].getHeight() * fontOfCell, juce::Font::bold));
    g.setColour (lane.brighter (textBrightness));
    for (size_t k = 0; k < notes.size() && (int) k < cells.size(); ++k)
        g.drawFittedText (table->name (notes[k]), cells[(int) k].toNearestInt(), juce::Justification::centred, 1, minScale);
    drawNames = false;
}

void ArpMode2HoldNotesDisp::resized()
{
    cells.clearQuick();
    const auto h = (float) juce::jmax (0, getHeight() - 2);
    const auto w = (float) juce::jmax (0, getWidth() - 2);
    const auto cell = cellShare * h;
    if (cell <= 0.0f)
        return;
    // A height of 102 gives h = 100, cell = 24 and top = 3; the four rows fill 96, with 2 spare
    // above and below. Cell 0 starts at 75, cell 3 at 3.
    const auto top = 1.0f + (h - 4.0f * cell) * 0.5f;
    for (int k = 0; k < 4; ++k)
        cells.add ({ 1.0f, top + (float) (3 - k) * cell, w, cell });
}
