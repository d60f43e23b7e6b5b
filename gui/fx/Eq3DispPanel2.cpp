/*
 * Draws an EQ response as a curve over a cached grid image. The poll timer takes a magnitude list
 * from EqData and sets a rebuild flag; the next paint turns the list into a path in pixels and
 * strokes it. New lists and size changes share that flag, so several of them before a paint cost
 * one rebuild. The watchdog timer runs for the display's whole life, because it is what starts the
 * poll.
 */
#include "gui/fx/Eq3DispPanel2.h"
#include "gui/midifx/ZuMidiFxPanelBase.h"
#include "gui/fx/RackFxPanelSetup.h"
#include "gui/fx/RackFxResponseGrid.h"
#include "fx/EqData.h"

#include <cmath>

namespace
{
// Level scale: 0 dB at half the height, +-12.9 dB at the edges; silence far below.
constexpr float xPerEntry = 0.013f, dbOffset = 12.9f, dbScale = 0.03875969f, silenceY = 4.375969f;
// silenceY is where this floor lands: 1 - (-100 + 12.9) * 0.03875969 is about 4.376 heights, far
// below the visible area.
constexpr double dbFloor = -100.0;
constexpr float curveCorner = 16.0f, curveWidth = 1.5f;
}

Eq3DispPanel2::Eq3DispPanel2 (ZuMidiFxPanelBase& owner, EqData& model, juce::Colour bg, juce::Colour curveCol)
    : backgroundColour (bg), curveColour (curveCol), fxData (model), panel (owner)
{
    curve.preallocateSpace (1024);
    startTimer (watchdogTimer, watchdogMs);
}

Eq3DispPanel2::~Eq3DispPanel2()
{
    stopTimer (pollTimer);
    stopTimer (watchdogTimer);
}

void Eq3DispPanel2::setColorMode (int s)
{
    skin = s;
    backgroundColour = theme->getColour (RackFxPanelSetup::displayBody, s);
    curveColour = theme->getColour (RackFxPanelSetup::boxTextHighlight, s);
    // The grid is rendered with the body colour, so a new colour needs a new image.
    rebuildBackground();
    repaint();
}

void Eq3DispPanel2::setMagnitudes (std::vector<double> list)
{
    // The list shows at the next paint; no repaint is requested here.
    magnitudes = std::move (list);
    rebuild = true;
}

void Eq3DispPanel2::timerCallback (int timerId)
{
    if (timerId == watchdogTimer)
        checkPolling();
    else if (timerId == pollTimer)
        takeOver();
}

void Eq3DispPanel2::checkPolling()
{
    if (isShowing() && isEnabled() && ! panel.isMinimised())
    {
        // A poll already running is left alone, since startTimer would begin its interval again.
        if (! isTimerRunning (pollTimer))
            startTimer (pollTimer, pollMs);
    }
    else
    {
        stopTimer (pollTimer);
    }
}

void Eq3DispPanel2::takeOver()
{
    // A display built after the last change (an editor opened again) has no list yet: it takes
    // the one in force, which the engine computes again only when something moves.
    if (! fxData.curveNew.load() && ! magnitudes.empty())
        return;
    fxData.getMagList (magnitudes);
    rebuild = true;
    repaint();
}

void Eq3DispPanel2::rebuildCurve()
{
    const float W = (float) juce::jmax (getWidth() - 2, 0), H = (float) juce::jmax (getHeight() - 2, 0);
    juce::Path p;
    for (size_t k = 0; k < magnitudes.size(); ++k)
    {
        const double m = magnitudes[k];
        float y = silenceY * H;
        // Zero and negative values keep silenceY, as they have no logarithm. A magnitude of 2 is
        // 6.02 dB: (6.02 + 12.9) * 0.03876 = 0.733, so y = 0.267 H.
        if (! std::isfinite (m))
            y = H;      // a broken value draws at the bottom instead of taking the path away
        else if (m > 0.0)
            y = H * (1.0f - ((float) juce::jmax (20.0 * std::log10 (m), dbFloor) + dbOffset) * dbScale);
        // Entries lie 1.3 % of the width apart, so entry 77 is the first to reach the right edge.
        const juce::Point<float> pt (xPerEntry * W * (float) k, y);
        if (k == 0)
            p.startNewSubPath (pt);
        else
            p.lineTo (pt);
    }
    curve.swapWithPath (p);
}

void Eq3DispPanel2::resized()
{
    rebuildBackground();
    // The path is in pixels, so the curve has to be computed again for the new size.
    rebuild = true;
}

void Eq3DispPanel2::enablementChanged()
{
    repaint();
}

void Eq3DispPanel2::rebuildBackground()
{
    background = RackFxResponseGrid::render (getWidth(), getHeight(), RackFxResponseGrid::displayScale(), backgroundColour,
                                             { 2.0f, true, false });
}

void Eq3DispPanel2::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    if (background.isValid())
        g.drawImage (background, getLocalBounds().toFloat());
    if (rebuild)
    {
        rebuild = false;
        rebuildCurve();
    }
    // A disabled display shows the grid alone; the path stays built for when it is enabled again.
    if (! curve.isEmpty() && isEnabled())
    {
        g.setColour (curveColour);
        g.strokePath (curve.createPathWithRoundedCorners (curveCorner), juce::PathStrokeType (curveWidth));
    }
}
