/*
 * Draws two cycles of a modulation wave for the left and right channels, the right one shifted by
 * the phase setting. The take-over timer asks the model for a change and sets newData, the rebuild
 * timer turns that into a rebuild and a repaint, and paint() then has both paths made from the
 * model's current settings. The watchdog, the shown-state callback and changes of parent start or
 * stop the polling. Changes to size or settings only mark the curves; the work waits for the next
 * paint.
 */
#include "gui/fx/TrePanWaveDispPanel.h"
#include "gui/midifx/ZuMidiFxPanelBase.h"
#include "gui/fx/RackFxPanelSetup.h"
#include "fx/FxTrePanData.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <limits>

namespace
{
constexpr float twoPi = 6.2831855f, pointStep = 0.007874016f;     // 1 / 127
constexpr float bandShare = 0.12f, maxShape = 0.99f, minDepth = 0.01f;
constexpr float rightDarker = 0.85f, leftBrighter = 0.3f;
constexpr size_t tablePoints = 128;

float cyclePosition (float x)
{
    // The arithmetic reduces to x wrapped into one cycle, so 1 lands on 0 again. The triangle
    // therefore runs from -1 at 0 to 1 at 0.5, and the saw falls from 1 towards -1.
    return std::fmod (((x - 0.5f) * 2.0f + 1.0f) * 0.5f, 1.0f);
}

float sine (float x)     { return -std::sin (twoPi * (x - 0.5f)); }
float triangle (float x) { return 1.0f - 4.0f * std::abs (cyclePosition (x) - 0.5f); }
float saw (float x)      { return 1.0f - 2.0f * cyclePosition (x); }
}

TrePanWaveDispPanel::TrePanWaveDispPanel (ZuMidiFxPanelBase& owner, FxTrePanData& model)
    : fxData (model), panel (owner), shownWatcher (*this, [this] (bool) { checkPolling(); })
{
    // The order matches the model's wave number, which createWavePath() limits to 0..2 and
    // buildPath() uses as the index.
    tables[0].initialise (sine, 0.0f, 1.0f, tablePoints);
    tables[1].initialise (triangle, 0.0f, 1.0f, tablePoints);
    tables[2].initialise (saw, 0.0f, 1.0f, tablePoints);
    backgroundColour = theme->getColour (RackFxPanelSetup::displayBody, scheme);
    // Room for both curves' points up front, so a rebuild does not grow them.
    rightPath.preallocateSpace (640);
    leftPath.preallocateSpace (640);
    startTimer (watchdogTimer, watchdogMs);
}

TrePanWaveDispPanel::~TrePanWaveDispPanel()
{
    const juce::ScopedLock sl (displayLock);
    for (int id : { takeOverTimer, rebuildTimer, repaintTimer, watchdogTimer })
        stopTimer (id);
}

void TrePanWaveDispPanel::setColorMode (int s)
{
    scheme = s;
    backgroundColour = theme->getColour (RackFxPanelSetup::displayBody, s);
    repaint();
}

void TrePanWaveDispPanel::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    // A band of 12 % stays free above and below: a height of 100 gives a curve area from 12 to 88.
    // The jmax calls keep very small sizes from going negative.
    curveArea = { 2.0f, bandShare * h, juce::jmax (w - 4.0f, 0.0f), juce::jmax (h - 2.0f * bandShare * h, 0.0f) };
    rebuild = true;
}

bool TrePanWaveDispPanel::shouldPoll() const
{
    // Shown inside the editor rather than on screen, so an editor rendered off screen polls too;
    // a unit taken out of the rack has no editor above it.
    return findParentComponentOfClass<juce::AudioProcessorEditor>() != nullptr
           && ShownInPanelWatcher::isShownInPanel (*this) && isEnabled() && ! panel.isMinimised();
}

void TrePanWaveDispPanel::startPolling()
{
    // Starting a running timer resets its countdown, so repeated checks must leave running polls
    // alone.
    if (! isTimerRunning (takeOverTimer))
        startTimer (takeOverTimer, pollMs);
    if (! isTimerRunning (rebuildTimer))
        startTimer (rebuildTimer, pollMs);
}

void TrePanWaveDispPanel::stopPolling()
{
    stopTimer (takeOverTimer);
    stopTimer (rebuildTimer);
    stopTimer (repaintTimer);
}

void TrePanWaveDispPanel::parentHierarchyChanged()
{
    if (shouldPoll())
    {
        // The curves were dropped when the display left the rack: draw them afresh.
        rebuild = true;
        startPolling();
    }
    else
    {
        stopPolling();
        rightPath.clear();
        leftPath.clear();
    }
}

void TrePanWaveDispPanel::checkPolling()
{
    if (shouldPoll())
        startPolling();
    else
        stopPolling();
}

void TrePanWaveDispPanel::enablementChanged()
{
    repaint();
}

void TrePanWaveDispPanel::timerCallback (int timerId)
{
    switch (timerId)
    {
        case takeOverTimer:
            if (fxData.takeDisplayFlag())
            {
                newData = true;
                repaintPending = true;
                // Used as a one-shot: its tick stops it again. A further change before that tick
                // restarts the countdown, so the extra repaint follows the last change.
                startTimer (repaintTimer, repaintMs);
            }
            break;
        case rebuildTimer:
            if (newData)
            {
                newData = false;
                rebuild = true;
                repaint();
            }
            break;
        case repaintTimer:
            stopTimer (repaintTimer);
            if (repaintPending)
            {
                repaintPending = false;
                repaint();
            }
            break;
        case watchdogTimer:
            checkPolling();
            break;
        default:
            break;
    }
}

void TrePanWaveDispPanel::createWavePath()
{
    if (! isEnabled())
        return;

    const int wave = juce::jlimit (0, 2, fxData.wave.load());
    const float depth = fxData.depth.value, shape = fxData.shape.value, start = fxData.startPos.value,
                phase = fxData.rightPhase.value;
    if (! (std::isfinite (depth) && std::isfinite (shape) && std::isfinite (start) && std::isfinite (phase)))
    {
        // Nothing sensible to draw from broken settings.
        rightPath.clear();
        leftPath.clear();
        return;
    }

    const float targetW = juce::jmax (curveArea.getWidth() - 2.0f, 0.0f);
    if (targetW <= 0.0f)
        return;
    const float usableH = juce::jmax (curveArea.getHeight() - 2.0f, 0.0f);
    // Depth shrinks the curve evenly from above and below: with a usable height of 100, depth 0.5
    // leaves gaps of 25 and a curve 50 high. At depth 0, minDepth still leaves a height of 1.
    const float gap = (1.0f - juce::jlimit (minDepth, 1.0f, depth)) * 0.5f * usableH;
    const juce::Rectangle<float> target (curveArea.getX() + 1.0f, curveArea.getY() + 1.0f + gap, targetW,
                                         juce::jmax (usableH - 2.0f * gap, 0.0f));
    // Staying below 1 keeps the divisor in buildPath() at 0.01 or more; with s at 1, a wave value
    // of 0 would give 0 / 0.
    const float s = maxShape * juce::jlimit (0.0f, 1.0f, shape);

    buildPath (rightPath, wave, start + phase, s, target);
    buildPath (leftPath, wave, start, s, target);
    ++curveBuilds;
}

void TrePanWaveDispPanel::buildPath (juce::Path& path, int wave, float offset, float s, juce::Rectangle<float> target) const
{
    const auto& table = tables[(size_t) wave];
    path.clear();
    float top = std::numeric_limits<float>::max(), bottom = -std::numeric_limits<float>::max();
    for (int j = 0; j < numPoints; ++j)
    {
        const float t = (float) j * pointStep;
        // The factor 2 puts two cycles across the width: t = 0.75 with no offset gives 1.5, so
        // position 0.5.
        const float p = std::fmod (2.0f * t + offset, 1.0f);
        // The unchecked lookup needs an input inside the table's range. fmod keeps the sign of its
        // input, so a negative sum would otherwise go below 0.
        const float v = table.processSampleUnchecked (juce::jlimit (0.0f, 1.0f, p));
        // Keeps +-1 at +-1 and bends the wave towards a square; positive values go up.
        float z = -((1.0f + s) * v / ((1.0f - s) + 2.0f * s * std::abs (v)));
        // The saw starts at the bottom, where its falling edge ends.
        if (j == 0 && wave == 2)
            z = 1.0f;
        top = juce::jmin (top, z);
        bottom = juce::jmax (bottom, z);
        if (j == 0)
            path.startNewSubPath (t, z);
        else
            path.lineTo (t, z);
    }
    // The curve fills the target whatever its own extent; a flat curve (no spread) sits in the middle.
    const float spread = bottom - top;
    const float ys = spread > 1.0e-6f ? target.getHeight() / spread : 0.0f;
    // Places the smallest z on the target's upper edge: for z from -1 to 1 and a height of 50, ys
    // is 25 and the offset is the upper edge plus 25.
    const float yOffset = spread > 1.0e-6f ? target.getY() - top * ys : target.getCentreY();
    path.applyTransform (juce::AffineTransform::scale (target.getWidth(), ys).translated (target.getX(), yOffset));
}

void TrePanWaveDispPanel::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    if (rebuild)
        createWavePath();
    if (isEnabled())
    {
        const auto curveColour = theme->getColour (RackFxPanelSetup::title, scheme);
        if (! rightPath.isEmpty())
        {
            // The right curve is stroked first, so where the two coincide, as at phase 0, the
            // brighter left one covers it.
            g.setColour (curveColour.darker (rightDarker));
            g.strokePath (rightPath, juce::PathStrokeType (1.0f));
        }
        if (! leftPath.isEmpty())
        {
            g.setColour (curveColour.brighter (leftBrighter));
            g.strokePath (leftPath, juce::PathStrokeType (1.0f));
        }
    }
    g.setColour (juce::Colours::black);
    g.drawRect (getLocalBounds(), 1);
    rebuild = false;
}
