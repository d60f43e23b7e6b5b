/*
 * Draws a clipper's transfer curve into a cached image that paint() merely copies to the screen.
 * The poll takes mode and scale from the model when its flag is raised, keeps them in current and
 * has createImg() redraw the curve on a copy of the background. The background is built on demand,
 * so a resize or colour change just clears it before calling createImg(). A second timer starts
 * and stops the poll. imageLock guards both images.
 */
#include "gui/fx/ClipDispPanel.h"
#include "gui/midifx/ZuMidiFxPanelBase.h"
#include "gui/fx/RackFxPanelSetup.h"
#include "gui/fx/RackFxResponseGrid.h"
#include "fx/FxClipData.h"

#include <bit>
#include <cmath>

namespace
{
constexpr juce::uint32 cardColour = 0xff161616, axisColour = 0xff606060, outlineColour = 0xff000000;
constexpr float cardCorner = 4.0f, axisSegment = 0.5f, axisStroke = 0.3f, curveMargin = 0.1f;
constexpr float inputSpan = 6.0f, pointStep = 1.0f / 1024.0f;
constexpr float halfPi = 1.5707964f, cubicTerm = 0.333333f, cubicLimit = 2.0f / 3.0f;

/** 1 / sqrt (x) from the bit-level first guess, refined by one Newton step. */
float fastInvSqrt (float x)
{
    const float half = 0.5f * x;
    auto i = std::bit_cast<juce::uint32> (x);
    i = 0x5f3759dfu - (i >> 1);
    float y = std::bit_cast<float> (i);
    return y * (1.5f - half * y * y);
}
}

ClipDispPanel::ClipDispPanel (ZuMidiFxPanelBase& owner, FxClipData& model, juce::Colour bg, juce::Colour line)
    : backgroundColour (bg), lineColour (line), panel (owner), fxData (model)
{
    startTimer (watchdogTimer, watchdogMs);
}

ClipDispPanel::~ClipDispPanel()
{
    stopTimer (pollTimer);
    stopTimer (watchdogTimer);
}

// At x = 1 the modes give 1, about 0.707, 2/3 and 1. The sine is not held beyond that: it folds
// back, to 0 at x = 2 and -1 at x = 3.
float ClipDispPanel::transfer (int mode, float x)
{
    switch (juce::jlimit (0, 3, mode))
    {
        case 0: return juce::jlimit (-1.0f, 1.0f, x);
        case 1: return x * fastInvSqrt (1.0f + x * x);
        case 2:
        {
            const float t = x / 6.0f;
            // In terms of x this is -1 < x < 1. The cubic reaches 1 - 1/3 = 2/3 at the edge, so it
            // meets the flat part without a step.
            if (t > -1.0f / 6.0f && t < 1.0f / 6.0f)
                return x - cubicTerm * x * x * x;
            return x >= 1.0f ? cubicLimit : -cubicLimit;
        }
        default: return std::sin (x * halfPi);
    }
}

void ClipDispPanel::setColorMode (int s)
{
    skin = s;
    backgroundColour = theme->getColour (RackFxPanelSetup::displayBody, s);
    lineColour = theme->getColour (RackFxPanelSetup::boxTextHighlight, s);
    {
        const juce::ScopedLock sl (imageLock);
        // An invalid background makes createImg() draw a new one in the new colours; without this
        // the old card would be copied again.
        background = {};
    }
    createImg (current);
    repaint();
}

void ClipDispPanel::timerCallback (int timerId)
{
    if (timerId == pollTimer)
        poll();
    else if (timerId == watchdogTimer)
        checkPolling();
}

void ClipDispPanel::poll()
{
    // Clear first, then read: a mode the engine publishes meanwhile raises the flag again.
    const bool fresh = fxData.displayPending.exchange (false);
    // Without a new mode or a pending refresh the tick costs no drawing.
    if (! fresh && ! refresh)
        return;
    refresh = false;
    current = { fxData.displayMode.load(), fxData.displayScale.load() };
    createImg (current);
    repaint();
}

void ClipDispPanel::checkPolling()
{
    if (isShowing() && isEnabled() && ! panel.isMinimised())
    {
        // Restarting a running poll on each check would keep resetting its interval.
        if (! isTimerRunning (pollTimer))
            startTimer (pollTimer, pollMs);
    }
    else
    {
        stopTimer (pollTimer);
    }
}

void ClipDispPanel::resized()
{
    scale = RackFxResponseGrid::displayScale();
    {
        const juce::ScopedLock sl (imageLock);
        // The background's pixel size follows the component's size and the display scale, so the
        // old one no longer fits.
        background = {};
    }
    createImg (current);
}

void ClipDispPanel::enablementChanged()
{
    // The next tick re-reads the model; the picture loses or regains its curve at once.
    refresh = true;
    createImg (current);
    repaint();
}

void ClipDispPanel::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    const juce::ScopedLock sl (imageLock);
    if (composite.isValid())
        g.drawImage (composite, getLocalBounds().toFloat());
}

// The returned handle shares its pixels with the cache, but createImg() replaces the composite
// instead of drawing into it, so a picture handed out keeps its content.
juce::Image ClipDispPanel::getComposite() const
{
    const juce::ScopedLock sl (imageLock);
    return composite;
}

// Runs with imageLock held by createImg(). Both image sides are at least 1 pixel, since an image
// of size zero would be invalid.
void ClipDispPanel::createBgImg()
{
    const float w = (float) getWidth() * scale, h = (float) getHeight() * scale;
    juce::Image image (juce::Image::RGB, juce::jmax (1, juce::roundToInt (w)), juce::jmax (1, juce::roundToInt (h)), true);
    if (w > 0.0f)
    {
        juce::Graphics g (image);
        g.fillAll (backgroundColour);
        const juce::Rectangle<float> box (scale, scale, juce::jmax (w - 2.0f * scale, 0.0f),
                                          juce::jmax (h - 2.0f * scale, 0.0f));
        g.setColour (juce::Colour (cardColour));
        g.fillRoundedRectangle (box, cardCorner);
        juce::Path axes;
        // Each axis is a thin rectangle whose outline is then stroked, so its full thickness is
        // 0.5 + 0.3 = 0.8 times the scale.
        axes.addLineSegment ({ box.getX(), box.getCentreY(), box.getRight(), box.getCentreY() }, axisSegment * scale);
        axes.addLineSegment ({ box.getCentreX(), box.getY(), box.getCentreX(), box.getBottom() }, axisSegment * scale);
        g.setColour (juce::Colour (axisColour));
        g.strokePath (axes, juce::PathStrokeType (axisStroke * scale));
    }
    background = image;
}

void ClipDispPanel::createImg (std::pair<int, float> pair)
{
    const juce::ScopedLock sl (imageLock);
    if (! background.isValid())
        createBgImg();
    // The curve goes onto a copy, which leaves the background clean for the next mode.
    auto image = background.createCopy();

    const float W = juce::jmax ((float) image.getWidth() - 2.0f, 0.0f);
    const float H = juce::jmax ((float) image.getHeight() - 2.0f, 0.0f);
    const float x0 = 1.0f, y0 = 1.0f;
    {
        juce::Graphics g (image);
        // A scale that is not a positive finite number has no curve to show.
        const float a = pair.second;
        if (W > 0.0f && isEnabled() && std::isfinite (a) && a > 0.0f)
        {
            juce::Path path;
            for (int j = 0; j < numPoints; ++j)
            {
                // j runs from -3 * a through 0 at j = 512 to just under 3 * a at j = 1023.
                const float x = inputSpan * ((float) j * pointStep - 0.5f) * a;
                // The output is negated because y grows downwards. Position and size are
                // provisional here; the fit below sets both.
                const juce::Point<float> point (x0 + x * W, -transfer (pair.first, x) * H);
                if (j == 0)
                    path.startNewSubPath (point);
                else
                    path.lineTo (point);
            }
            const auto bounds = path.getBounds();
            // The fit divides by the width and height of the path, so a flat or non-finite curve
            // is left out.
            if (bounds.getWidth() > 0.0f && bounds.getHeight() > 0.0f && std::isfinite (bounds.getWidth())
                && std::isfinite (bounds.getHeight()))
            {
                const float e = juce::jmax (curveMargin * H, 1.0f);
                // Width and height are stretched independently, so the curve fills its area
                // whatever the scale. With H = 100 the margin e is 10 and the curve spans y 11 to
                // 91.
                path.scaleToFit (x0, y0 + e, W, juce::jmax (H - 2.0f * e, 0.0f), false);
                g.setColour (lineColour);
                g.strokePath (path, juce::PathStrokeType (scale, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
            }
        }
        // Drawn last, over the curve's ends, and also when the display is disabled.
        g.setColour (juce::Colour (outlineColour));
        g.drawRoundedRectangle (x0, y0, W, H, cardCorner, scale);
    }
    composite = image;
}
