/*
 * Draws one cycle of a cosine whose phase is bent at a breakpoint, for one of two oscillators.
 * Breakpoints arrive either directly through setXyVal or from the engine's atomics through
 * pollEngine, and both are kept so that switching oscillators has values ready. Resizing,
 * switching and pointer moves only start the redraw timer; createPath then builds the curve from
 * the stored breakpoint and area.
 */
#include "gui/osc/PdOscDisp.h"

#include "model/OscData.h"

#include <cmath>

namespace
{
constexpr float xLow = 0.02f, xHigh = 0.98f;
constexpr float phaseStep = 0.0125f;
constexpr float cyclesToRadians = 5.969026f;   // 1.9 pi: the last point stops short of a full turn
constexpr float smallDisplay = 33.333336f, smallMargin = 2.0f, marginShare = 0.06f, maxMargin = 8.0f;
} // namespace

PdOscDisp::PdOscDisp (OscData& data, juce::ValueTree)
    : oscData (data)
{
    background.setColour (themeColour (Theme::controlBg));
    background.setOpaque (true);
    background.setBufferedToImage (true);
    addAndMakeVisible (background);
    background.toBack();
    background.setInterceptsMouseClicks (false, false);

    curve.setFill (themeColour (Theme::accent));
    addAndMakeVisible (curve);
    curve.setInterceptsMouseClicks (false, false);

    poll.setWanted (true);
}

PdOscDisp::~PdOscDisp()
{
    stopTimer (redrawTimer);
    pollTimer.stopTimer();
}

juce::Rectangle<float> PdOscDisp::drawingArea (juce::Rectangle<int> b)
{
    const float h = (float) b.getHeight();
    // Six percent of 33.33 is the fixed margin of 2, so the two cases meet there; the cap of 8
    // applies from a height of about 133.
    const float margin = h < smallDisplay ? smallMargin : juce::jmin (maxMargin, marginShare * h);
    return { (float) b.getX() + margin, (float) b.getY() + margin,
             juce::jmax (0.0f, (float) b.getWidth() - 2.0f * margin), juce::jmax (0.0f, h - 2.0f * margin) };
}

void PdOscDisp::resized()
{
    background.setBounds (getLocalBounds());
    area = drawingArea (getLocalBounds());
    // Starting a running timer resets it, so a continuous resize redraws once it pauses.
    startTimer (redrawTimer, resizeDelayMs);
}

void PdOscDisp::setDispOscIndex (int index)
{
    shownIndex = juce::jlimit (0, 1, index);
    startTimer (redrawTimer, pointerDelayMs);
}

void PdOscDisp::setXyVal (juce::Point<float> xy, int n)
{
    if (n < 0 || n > 1)
        return;

    // x and y come from the caller, so a drag shows without waiting for pollEngine; only the range
    // is read from the parameter.
    breakpoints[(size_t) n] = { oscData.oscUnits[(size_t) n].synth_pdoscN_yrange.value.load(), xy.y, xy.x };
    startTimer (redrawTimer, pointerDelayMs);
}

void PdOscDisp::timerCallback (int timerID)
{
    if (timerID != redrawTimer)
        return;

    // Timers repeat, so stopping it here makes each request redraw once.
    stopTimer (redrawTimer);
    createPath();
}

void PdOscDisp::pollEngine()
{
    if (! oscData.pdDispChanged.load())
        return;

    // Lowered before the copy: values published meanwhile raise it again for the next poll.
    oscData.pdDispChanged = false;
    for (size_t n = 0; n < breakpoints.size(); ++n)
    {
        const auto& unit = oscData.oscUnits[n];
        breakpoints[n] = { unit.pdDispYRange.load(), unit.pdDispY.load(), unit.pdDispX.load() };
    }
    createPath();
}

juce::Path PdOscDisp::curvePath (Breakpoint bp, juce::Rectangle<float> a)
{
    juce::Path path;
    if (! (std::isfinite (bp.x) && std::isfinite (bp.y) && std::isfinite (bp.yMul)))
        return path;

    // Keeping x off 0 and 1 keeps both divisions below finite.
    const float x = juce::jlimit (xLow, xHigh, bp.x);
    const float d = bp.yMul * ((xHigh - xLow) * bp.y + xLow);
    // d is the phase reached at x, and these are the slopes on either side. With x 0.25, y 0.5 and
    // yMul 1, d is 0.5, low is 2 and high about 0.67: both pieces meet at 0.5 and the second would
    // reach 1 at p = 1.
    const float low = (1.0f / x) * d;
    const float high = (1.0f - d) * (1.0f / (1.0f - x));

    float p = 0.0f;
    for (int i = 0; i < numPoints; ++i)
    {
        const float phi = p < x ? low * p : (p - x) * high + d;
        // Screen y grows downward, so the cosine's 1 at phase 0 lands on the bottom edge.
        const juce::Point<float> point { a.getX() + p * a.getWidth(),
                                         a.getY() + (1.0f + std::cos (phi * cyclesToRadians)) * 0.5f * a.getHeight() };
        if (i == 0)
            path.startNewSubPath (point);
        else
            path.lineTo (point);
        p += phaseStep;
    }

    if (a.getWidth() > 0.0f && a.getHeight() > 0.0f)
        path.scaleToFit (a.getX(), a.getY(), a.getWidth(), a.getHeight(), true);
    return path;
}

void PdOscDisp::createPath()
{
    // Computed right here: 80 cosines cost less than starting a thread for them.
    const auto centre = curvePath (breakpoints[(size_t) shownIndex], area);
    juce::Path outline;
    // The stroke becomes an outline shape, because curve is coloured through its fill.
    juce::PathStrokeType (lineWidth).createStrokedPath (outline, centre, {}, 1.0f);
    curve.setPath (outline);
    repaint();
}

void PdOscDisp::colorMapping()
{
    panelBgColor = themeColour (Theme::controlBg);
    background.setColour (themeColour (Theme::controlBg));
    // The background is buffered to an image, which the panel's own repaint would not refresh.
    background.repaint();
    curve.setFill (themeColour (Theme::accent));
    repaint();
}
