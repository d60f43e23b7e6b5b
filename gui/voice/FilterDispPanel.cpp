/*
 * Shows two filter response curves, each a faint fill under a brighter outline. Data arrives
 * through a shared record guarded by a lock and a changed flag: the timer copies it, the path
 * makers turn it into paths, and updateDisplay() turns the paths into drawables. Resizing only
 * raises the flag, so the next poll rebuilds the paths for the new area.
 */
#include "gui/voice/FilterDispPanel.h"

namespace
{
constexpr float fillAlpha = 0.08f;
constexpr float outlineWidth = 1.5f;
constexpr float curve1Brighten = 0.1f, curve2Darken = 0.1f;
constexpr int reservedPathCoordinates = 1024;
} // namespace

FilterDispPanel::FilterDispPanel (SynthGlobalData&, FilterData& data, juce::Colour background, juce::Colour curve)
    : filterData (data),
      curveColours { curve, curve },
      bgComp (background),
      showingWatcher (*this, [this] (bool shown) { showingChanged (shown); })
{
    addAndMakeVisible (bgComp);
    bgComp.setOpaque (true);
    bgComp.setBufferedToImage (true);
    bgComp.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (composite);
    composite.setInterceptsMouseClicks (false, false);

    for (auto& c : curves)
        c.preallocateSpace (reservedPathCoordinates);

    // The stored curves were left by the previous display, at its size; they show until the
    // first poll redraws them.
    for (size_t i = 0; i < curves.size(); ++i)
        curves[i] = filterData.savedCurvePaths[i];

    markNewData();
    colorMapping();
    bgComp.toBack();
    showingChanged (showingWatcher.isShown());
}

FilterDispPanel::~FilterDispPanel()
{
    stopTimer (pollTimer);
    for (size_t i = 0; i < curves.size(); ++i)
        filterData.savedCurvePaths[i] = curves[i];
    // DrawableComposite deletes the children it still holds when it is destroyed, but these
    // drawables are array members, so they must be detached first.
    composite.removeAllChildren();
}

void FilterDispPanel::showingChanged (bool shown)
{
    if (shown)
    {
        // Starting a timer that already runs would restart its interval.
        if (! isTimerRunning (pollTimer))
            startTimer (pollTimer, pollMs);
    }
    else
    {
        stopTimer (pollTimer);
    }
}

void FilterDispPanel::markNewData()
{
    const juce::ScopedLock sl (filterData.displayLock);
    filterData.displayChanged = true;
}

void FilterDispPanel::timerCallback (int timerID)
{
    if (timerID != pollTimer || ! filterData.displayChanged.load())
        return;

    std::array<FilterPathMaker::Snapshot, 2> snapshots;
    {
        // Copying the records and clearing the flag under one lock keeps a writer holding that
        // lock from publishing in between, which would lose its update.
        const juce::ScopedLock sl (filterData.displayLock);
        snapshots = { filterData.filter[0].displayState, filterData.filter[1].displayState };
        filterData.displayChanged = false;
    }

    for (size_t i = 0; i < snapshots.size(); ++i)
    {
        // An off filter is cleared even before the panel has a size. Otherwise a zero width keeps
        // the old curve, and resized() raises the flag again.
        if (std::get<0> (snapshots[i]) <= 0)
        {
            curves[i].clear();
        }
        else if (drawArea.getWidth() > 0.0f)
        {
            makers[i].setTypeCfReso (snapshots[i]);
            makers[i].createPath (drawArea, curves[i]);
        }
    }

    updateDisplay();
}

void FilterDispPanel::updateDisplay()
{
    // Children are re-added on each call because their order sets the stacking.
    composite.removeAllChildren();
    for (size_t j = 0; j < curves.size(); ++j)
    {
        auto& fill = drawables[2 * j];
        auto& outline = drawables[2 * j + 1];
        fill.setFill (curveColours[j].withAlpha (fillAlpha));
        fill.setPath (curves[j]);

        juce::Path stroked;
        juce::PathStrokeType (outlineWidth).createStrokedPath (stroked, curves[j]);
        outline.setFill (curveColours[j]);
        outline.setPath (stroked);
    }

    // Curve 1 lies on top.
    for (auto index : { 2, 3, 0, 1 })
        composite.addAndMakeVisible (drawables[(size_t) index]);
    repaint();
}

void FilterDispPanel::colorMapping()
{
    curveColours = { themeColour (Theme::accent).brighter (curve1Brighten), themeColour (Theme::accent2).darker (curve2Darken) };
    bgComp.setColour (themeColour (Theme::controlBg));
    bgComp.repaint();
    updateDisplay();
}

void FilterDispPanel::resized()
{
    drawArea = getLocalBounds().toFloat();
    bgComp.setBounds (getLocalBounds());
    markNewData();
    updateDisplay();
}
