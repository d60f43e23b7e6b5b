/*
 * Holds and draws the four cells of one step and delays their write-back. Mouse handlers and
 * setState() change cellStates at once and start the timer; flush() then turns the cells into note
 * flags and passes them to the enclosing GridPanel. Because the timer is restarted by later
 * changes, the write carries the latest state.
 */
#include "gui/midifx/arp/GridUnit.h"

#include "gui/midifx/arp/GridPanel.h"

namespace
{
constexpr int roleLane = 42;
constexpr float beatBrightness = 1.2f, offBeatBrightness = 0.4f;
} // namespace

GridUnit::GridUnit (int unit, int step)
    : beat (step % 4 == 0), unitIndex (unit), stepIndex (step)
{
    // Presses fall through to the grid, which can then follow a drag from column to column.
    setInterceptsMouseClicks (false, false);
}

GridUnit::~GridUnit()
{
    stopTimer();
}

int GridUnit::cellAt (juce::Point<float> p) const
{
    for (int c = 0; c < 4; ++c)
        if (cells[(size_t) c].contains (p))
            return c;
    return -1;
}

void GridUnit::mouseDown (const juce::MouseEvent& e)
{
    const auto c = cellAt (e.position);
    if (c >= 0)
    {
        cellStates[(size_t) c] = ! cellStates[(size_t) c];
        lastCell = c;
        startTimer (mouseWriteMs);
    }
    repaint();
}

void GridUnit::mouseDrag (const juce::MouseEvent& e)
{
    // A drag needs a cell touched earlier, since its state is what gets copied.
    if (lastCell < 0)
        return;
    const auto c = cellAt (e.position);
    if (c < 0)
        return;
    // Staying in the same cell changes nothing. On entering another one, the previous cell's state
    // is copied, so a press that cleared a cell goes on clearing.
    if (c != lastCell)
    {
        cellStates[(size_t) c] = cellStates[(size_t) lastCell];
        lastCell = c;
        startTimer (mouseWriteMs);
    }
    repaint();
}

void GridUnit::mouseDown2 (const juce::MouseEvent& e, bool state)
{
    const auto c = cellAt (e.position);
    if (c < 0)
        return;
    cellStates[(size_t) c] = state;
    lastCell = c;
    startTimer (mouseWriteMs);
    repaint();
}

void GridUnit::setState (const std::array<bool, 4>& states)
{
    cellStates = states;
    repaint();
    // This replaces a pending mouse write, which loses nothing because flush() reads the cells
    // when it runs.
    startTimer (otherWriteMs);
}

void GridUnit::setSkin (int mode, juce::Colour f)
{
    skinMode = mode;
    fill = f;
    repaint();
}

void GridUnit::timerCallback()
{
    flush();
}

void GridUnit::flush()
{
    // Stopping first makes the repeating timer fire once, and lets a direct call cancel the
    // scheduled write.
    stopTimer();
    // The grid and the engine count from the bottom cell.
    std::array<bool, 4> noteFlags {};
    // The order is reversed: a lit top cell, index 0, sets flag 3, and the bottom cell sets flag
    // 0.
    for (int m = 0; m < 4; ++m)
        noteFlags[(size_t) m] = cellStates[(size_t) (3 - m)];
    if (auto* grid = findParentComponentOfClass<GridPanel>())
        grid->setMode2StepState (stepIndex, noteFlags);
}

void GridUnit::enablementChanged()
{
    repaint();
}

void GridUnit::paint (juce::Graphics& g)
{
    const auto lane = theme->getColour (roleLane, skinMode);
    g.fillAll (lane);
    g.setColour (lane.brighter (beat ? beatBrightness : offBeatBrightness));
    g.strokePath (outline, juce::PathStrokeType (0.5f));
    // A disabled step shows its outline without fills, while its cells keep their state.
    if (! isEnabled())
        return;
    g.setColour (fill);
    for (int c = 0; c < 4; ++c)
        if (cellStates[(size_t) c])
        {
            const auto r = cells[(size_t) c];
            g.fillRect (r.getX() + 2.0f, r.getY() + 2.0f, juce::jmax (0.0f, r.getWidth() - 4.0f), juce::jmax (0.0f, r.getHeight() - 4.0f));
        }
}

void GridUnit::resized()
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    // Three pixels are kept free above and below. At height 46 a cell is (46 - 6) / 4 = 10 high,
    // so the tops lie at 3, 13, 23 and 33.
    const auto d = juce::jmax (0.0f, 0.25f * juce::jmax (0.0f, h - 6.0f));
    for (int c = 0; c < 4; ++c)
        cells[(size_t) c] = { 1.5f, 3.0f + (float) c * d, juce::jmax (0.0f, w - 3.0f), d };
    outline.clear();
    outline.addRectangle (cells[0].getX(), cells[0].getY(), cells[0].getWidth(), cells[3].getBottom() - cells[0].getY());
    // Three lines suffice to divide four cells, as the rectangle already closes the last one.
    for (int c = 0; c < 3; ++c)
    {
        outline.startNewSubPath (cells[(size_t) c].getBottomLeft());
        outline.lineTo (cells[(size_t) c].getBottomRight());
    }
}
