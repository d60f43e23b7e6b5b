/*
 * Draws a filter's magnitude response from six coefficients held by the model. The take-over timer
 * has the model refresh them and copies a new list, which sets newData; the redraw timer turns
 * that into a rebuild and a repaint. The path itself is computed in paint(), so several changes
 * between two paints cost one rebuild. The grid is a separate cached image, renewed on a change of
 * size or colour.
 */
#include "gui/fx/SvfDispPanel.h"
#include "gui/midifx/ZuMidiFxPanelBase.h"
#include "gui/fx/RackFxPanelSetup.h"
#include "gui/fx/RackFxResponseGrid.h"
#include "fx/FxSvfData.h"

#include <cmath>

namespace
{
constexpr double sampleRate = 44100.0;
constexpr double logSpan = 6.902742737158594, logStart = 2.995732273553991;    // ln 995, ln 20
// Level scale: 0 dB at half the height, 0.02625 of it per dB, deep stop bands below the bottom.
constexpr float maxMag = 23.9f, floorMag = 0.063096f, floorY = 0.941668f, heightScale = 1.2f;
constexpr float curveCorner = 16.0f, curveWidth = 1.5f;
}

SvfDispPanel::SvfDispPanel (ZuMidiFxPanelBase& owner, FxSvfData& model, juce::Colour bg, juce::Colour curveCol)
    : backgroundColour (bg), curveColour (curveCol), coefficients (new juce::dsp::IIR::Coefficients<float>()),
      fxData (model), panel (owner)
{
    // Only the watchdog starts here; it starts the two polls once the display is visible, so the
    // first curve can take a little over watchdogMs to appear.
    startTimer (watchdogTimer, watchdogMs);
}

SvfDispPanel::~SvfDispPanel()
{
    const juce::ScopedLock sl (displayLock);
    stopTimer (takeOverTimer);
    stopTimer (redrawTimer);
    stopTimer (watchdogTimer);
}

void SvfDispPanel::setColorMode (int s)
{
    skin = s;
    backgroundColour = theme->getColour (RackFxPanelSetup::panelBg, s);
    curveColour = theme->getColour (RackFxPanelSetup::boxTextHighlight, s);
    rebuildBackground();
    repaint();
}

void SvfDispPanel::setCoefficientList (std::vector<float> list)
{
    const juce::ScopedLock sl (displayLock);
    coefficientList = std::move (list);
    rebuild = true;
}

void SvfDispPanel::forceToRepaint()
{
    {
        // displayLock is taken before curveLock. Code that needs both must keep this order, or two
        // threads could deadlock.
        const juce::ScopedLock sl (displayLock);
        fxData.updateDisplayCoefs();
        const juce::ScopedLock ml (fxData.curveLock);
        copyModelCurve();
        rebuild = true;
    }
    // No repaint is asked for here: the redraw timer does that on its next tick, or once polling
    // resumes.
    newData = true;
}

void SvfDispPanel::timerCallback (int timerId)
{
    if (timerId == watchdogTimer)
        checkPolling();
    else if (timerId == takeOverTimer)
        takeOver();
    else if (timerId == redrawTimer && newData)
    {
        newData = false;
        rebuild = true;
        repaint();
    }
}

void SvfDispPanel::checkPolling()
{
    {
        if (isShowing() && isEnabled() && ! panel.isMinimised())
        {
            if (! isTimerRunning (takeOverTimer))
                startTimer (takeOverTimer, pollMs);
            if (! isTimerRunning (redrawTimer))
                startTimer (redrawTimer, pollMs);
        }
        else
        {
            stopTimer (takeOverTimer);
            stopTimer (redrawTimer);
        }
    }
}

void SvfDispPanel::takeOver()
{
    {
        // The engine only posts what it played; the coefficients are made here, off the audio thread.
        fxData.updateDisplayCoefs();
        bool taken = false;
        {
            const juce::ScopedLock ml (fxData.curveLock);
            // A display built after the last change (an editor opened again) has no curve yet:
            // it takes the one in force, which the engine sends again only when something moves.
            if (fxData.curveNew || coefficientList.empty())
            {
                copyModelCurve();
                taken = ! coefficientList.empty();
            }
        }
        newData = newData || taken;
        if (taken)
            rebuild = true;
    }
}

void SvfDispPanel::copyModelCurve()
{
    // A copy, not an exchange: the model keeps the curve in force for a type click on the lit
    // button and for the next display, instead of the list this display held before.
    coefficientList.assign (fxData.curveCoefs.begin(), fxData.curveCoefs.end());
    fxData.curveNew = false;
}

void SvfDispPanel::rebuildCurve()
{
    const juce::ScopedLock sl (displayLock);
    // The list is read as b0, b1, b2, a0, a1, a2. Returning before the path is touched keeps the
    // last curve.
    if (coefficientList.size() != 6)
        return;
    const auto& c = coefficientList;
    coefficients = new juce::dsp::IIR::Coefficients<float> (c[0], c[1], c[2], c[3], c[4], c[5]);

    frequencies.resize (numPoints);
    magnitudes.resize (numPoints);
    for (int n = 0; n < numPoints; ++n)
    {
        // The step is 1 / 80, so points are spaced evenly in pitch: n = 40 gives 20 * sqrt (995),
        // about 631 Hz, and the last point lies near 18.3 kHz, below half the sample rate.
        const float position = (float) n * 0.0125f;
        frequencies[(size_t) n] = (float) std::exp ((double) position * logSpan + logStart);
    }
    coefficients->getMagnitudeForFrequencyArray (frequencies.data(), magnitudes.data(), numPoints, sampleRate);

    const float xs = (float) juce::jmax (getWidth() - 2, 0) / (float) numPoints;
    const float ys = (float) juce::jmax (getHeight() - 2, 0) * heightScale;
    juce::Path p;
    for (int n = 0; n < numPoints; ++n)
    {
        const float m = juce::jmin ((float) magnitudes[(size_t) n], maxMag);
        float q = floorY;
        // A NaN magnitude fails this test and stays at floorY, so no non-finite point enters the
        // path. Magnitudes under floorMag, about -24 dB, stay there too.
        if (std::isfinite (m) && m >= floorMag && m > 0.0f)
        {
            const float d = 20.0f * std::log10 (m);
            // At 0 dB the inner sum is 1, so q is 0.41668, and times heightScale that is half the
            // height. The 1.69 cap flattens the curve above about 18.4 dB, just under the top
            // edge.
            q = 1.0f - 0.58332f * juce::jmin (0.1f + 0.0375f * (juce::jmax (d, -24.0f) + 24.0f), 1.69f);
        }
        const juce::Point<float> pt ((float) (n + 1) * xs, q * ys);
        if (n == 0)
            p.startNewSubPath (pt);
        else
            p.lineTo (pt);
    }
    // The new path is built aside and swapped in only when complete.
    curve.swapWithPath (p);
}

void SvfDispPanel::resized()
{
    rebuildBackground();
    rebuild = true;
}

void SvfDispPanel::enablementChanged()
{
    repaint();
}

void SvfDispPanel::rebuildBackground()
{
    auto image = RackFxResponseGrid::render (getWidth(), getHeight(), RackFxResponseGrid::displayScale(),
                                             backgroundColour, { 4.0f, false, true });
    // The grid is rendered before the lock is taken, so the lock covers only the move.
    const juce::ScopedLock sl (displayLock);
    background = std::move (image);
}

void SvfDispPanel::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    if (rebuild)
        rebuildCurve();
    const juce::ScopedLock sl (displayLock);
    if (background.isValid())
        g.drawImage (background, getLocalBounds().toFloat());
    if (! curve.isEmpty() && isEnabled())
    {
        g.setColour (curveColour);
        g.strokePath (curve.createPathWithRoundedCorners (curveCorner), juce::PathStrokeType (curveWidth));
    }
    // Cleared even when rebuildCurve() rejected the list, so a bad list is not tried again at
    // every paint.
    rebuild = false;
}
