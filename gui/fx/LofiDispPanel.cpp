/*
 * Draws a sine cycle reduced in rate and level count over a cached grid. Data moves in stages: the
 * take-over poll copies the model's pair into current and sets newData, the redraw poll turns that
 * into rebuild and a repaint, and paint then builds the composite image from background and wave.
 * Several changes between two redraw ticks therefore cost one rebuild. Both images are drawn
 * privately and put in place under imageLock, which is held just for the exchange or for reading.
 */
#include "gui/fx/LofiDispPanel.h"
#include "gui/midifx/ZuMidiFxPanelBase.h"
#include "gui/fx/RackFxPanelSetup.h"
#include "gui/fx/RackFxResponseGrid.h"
#include "fx/FxLofiData.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace
{
constexpr juce::uint32 cardColour = 0xff161616, gridColour = 0xff505050, outlineColour = 0xff000000;
constexpr float cardCorner = 4.0f, verticalStep = 0.05f, horizontalStep = 0.07f;
// 19 lines at 0.05 give twenty equal columns, while 14 lines at 0.07 end at 0.98 of the height and
// leave a narrow last strip.
constexpr int verticalLines = 19, horizontalLines = 14;
constexpr float verticalThickness = 0.5f, horizontalThickness = 0.3f, waveMargin = 0.1f;
constexpr int fullRate = 44100, counterSpan = 128;
constexpr float pointStep = 0.0019569471f;      // 1 / 511
constexpr float invFullRate = 2.2675737e-5f;    // 1 / 44100

/** One cycle of the picture's sine, 0.5 at the start, 0 (the top) at a quarter. */
const juce::dsp::LookupTableTransform<float>& sineCycle()
{
    // The sine is turned over and scaled to 0 .. 1 because y grows downwards: its peak becomes 0
    // and its trough 1. The table is built on first use and shared by all displays.
    static const juce::dsp::LookupTableTransform<float> table (
        [] (float x) { return 1.0f - (std::sin (juce::MathConstants<float>::twoPi * x) + 1.0f) * 0.5f; }, 0.0f, 1.0f,
        128);
    return table;
}
}

LofiDispPanel::LofiDispPanel (ZuMidiFxPanelBase& owner, FxLofiData& model, juce::Colour bg, juce::Colour line)
    : backgroundColour (bg), lineColour (line), panel (owner), fxData (model)
{
    // Builds the table now, so the first paint does not have to.
    sineCycle();
    startTimer (takeOverTimer, firstPollMs);
    startTimer (redrawTimer, firstPollMs);
    startTimer (lateRedrawTimer, lateRedrawMs);
    startTimer (watchdogTimer, watchdogMs);
}

LofiDispPanel::~LofiDispPanel()
{
    for (int id : { takeOverTimer, redrawTimer, lateRedrawTimer, watchdogTimer })
        stopTimer (id);
}

void LofiDispPanel::setColorMode (int s)
{
    skin = s;
    backgroundColour = theme->getColour (RackFxPanelSetup::displayBody, s);
    lineColour = theme->getColour (RackFxPanelSetup::boxTextHighlight, s);
    // The body colour is painted into the background image, so that image must be drawn again
    // before the composite is rebuilt from it.
    createBgImg();
    rebuild = true;
    repaint();
}

void LofiDispPanel::timerCallback (int timerId)
{
    switch (timerId)
    {
        case takeOverTimer: takeOver(); break;
        case redrawTimer:
            if (newData)
            {
                newData = false;
                rebuild = true;
                repaint();
            }
            break;
        case lateRedrawTimer:
            // JUCE timers repeat, so this one stops itself. It only sets the flag; the redraw poll
            // acts on it, at once if running or else after the watchdog has started it again.
            stopTimer (lateRedrawTimer);
            newData = true;
            break;
        case watchdogTimer: checkPolling(); break;
        default: break;
    }
}

void LofiDispPanel::takeOver()
{
    // Clear first, then read: a pair the engine writes meanwhile raises the flag again.
    const bool fresh = fxData.newData.exchange (false);
    // With refresh set, the pair is read even though the model reports nothing new.
    if (! fresh && ! refresh)
        return;
    refresh = false;
    current = { fxData.rateDisplay.load(), fxData.levelsDisplay.load() };
    newData = true;
}

void LofiDispPanel::checkPolling()
{
    if (isShowing() && isEnabled() && ! panel.isMinimised())
    {
        // Only stopped timers are started, so running ones keep their first interval of 60 ms and
        // restarted ones get 50 ms.
        for (int id : { takeOverTimer, redrawTimer })
            if (! isTimerRunning (id))
                startTimer (id, pollMs);
    }
    else
    {
        stopTimer (takeOverTimer);
        stopTimer (redrawTimer);
    }
}

void LofiDispPanel::resized()
{
    // The scale must be read before the background is drawn, as it sets the image's size in
    // physical pixels.
    scale = RackFxResponseGrid::displayScale();
    createBgImg();
    newData = true;
    rebuild = true;
}

void LofiDispPanel::enablementChanged()
{
    // The next take-over re-reads the model; the picture loses or regains its wave at once.
    refresh = true;
    rebuild = true;
    repaint();
}

void LofiDispPanel::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    // Images are built here on demand, from the last pair taken over; before the first one that is
    // 44100 Hz and 65535 levels.
    if (rebuild)
        createImg (current);
    rebuild = false;
    const juce::ScopedLock sl (imageLock);
    if (composite.isValid())
        g.drawImage (composite, getLocalBounds().toFloat());
}

juce::Image LofiDispPanel::getComposite() const
{
    const juce::ScopedLock sl (imageLock);
    // The returned image shares its pixels with the member, but a later rebuild puts a new image
    // in place instead of drawing into this one.
    return composite;
}

juce::Image LofiDispPanel::getBackground() const
{
    const juce::ScopedLock sl (imageLock);
    return background;
}

std::vector<float> LofiDispPanel::heldWave (int rateHz, int levels)
{
    const float r = (float) juce::jlimit (0, fullRate, rateHz);
    // Fewer than two levels are raised to 2, which also keeps the division by L below valid.
    const float L = (float) juce::jmax (levels, 2);
    const float rel = r * invFullRate;
    // The step grows with the square of the rate, from 1 at 0 Hz to 128 at full rate. Half the
    // rate gives 0.25 * 127 + 1 = 32.75, cut to 32.
    const int k = juce::jlimit (1, counterSpan, (int) (rel * rel * 127.0f + 1.0f));

    std::vector<float> values ((size_t) numPoints);
    int counter = 0;
    float held = 0.0f;
    for (int p = 1; p <= numPoints; ++p)
    {
        counter -= k;
        // A new value is taken whenever the counter runs out. With k = 128 that is every point;
        // with k = 32 it is points 1, 4, 8, 12 and so on. The counter starts at 0, so point 1
        // always takes one and the initial held value is never output.
        if (counter <= 0)
        {
            counter += counterSpan;
            // The last point lies at 512 / 511, just past the cycle; processSample limits its
            // input to the table's range.
            const float f = sineCycle().processSample ((float) p * pointStep);
            // Rounds down to a grid of 2 / L: with L = 8 the step is 0.25, and f = 0.6 becomes
            // floor(2.4) * 0.25 = 0.5.
            held = std::floor (f * L * 0.5f) * 2.0f / L;
        }
        values[(size_t) (p - 1)] = held;
    }
    return values;
}

void LofiDispPanel::createBgImg()
{
    const float w = (float) getWidth() * scale, h = (float) getHeight() * scale;
    // At least one pixel each way keeps the image valid for a component that has no size yet.
    juce::Image image (juce::Image::RGB, juce::jmax (1, juce::roundToInt (w)), juce::jmax (1, juce::roundToInt (h)), true);
    {
        juce::Graphics g (image);
        g.fillAll (backgroundColour);
        const float x0 = 1.0f, y0 = 1.0f, W = juce::jmax (w - 2.0f, 0.0f), H = juce::jmax (h - 2.0f, 0.0f);
        g.setColour (juce::Colour (cardColour));
        g.fillRoundedRectangle (x0, y0, W, H, cardCorner);
        g.setColour (juce::Colour (gridColour));
        for (int i = 1; i <= verticalLines; ++i)
        {
            const float x = x0 + (float) i * verticalStep * W;
            g.drawLine (x, y0, x, y0 + H, verticalThickness * scale);
        }
        for (int i = 1; i <= horizontalLines; ++i)
        {
            const float y = y0 + (float) i * horizontalStep * H;
            g.drawLine (x0, y, x0 + W, y, horizontalThickness * scale);
        }
    }
    const juce::ScopedLock sl (imageLock);
    background = image;
}

void LofiDispPanel::createImg (std::pair<int, int> pair)
{
    juce::Image base;
    {
        const juce::ScopedLock sl (imageLock);
        base = background;
    }
    // There is no background if a paint comes before the first resize or colour change, so it is
    // made here.
    if (! base.isValid())
    {
        createBgImg();
        const juce::ScopedLock sl (imageLock);
        base = background;
    }
    // A juce::Image copy shares its pixels, so drawing the wave without createCopy would spoil the
    // cached background.
    auto image = base.createCopy();

    // When disabled, the composite stays a plain copy of the background, without wave or outline.
    if (isEnabled())
    {
        const float W = juce::jmax ((float) image.getWidth() - 2.0f, 0.0f);
        const float H = juce::jmax ((float) image.getHeight() - 2.0f, 0.0f);
        const float x0 = 1.0f, y0 = 1.0f;
        juce::Path path;
        path.startNewSubPath (x0, y0 + 0.5f * H);
        const auto values = heldWave (pair.first, pair.second);
        for (int p = 1; p <= numPoints; ++p)
            path.lineTo (x0 + (float) p * pointStep * W, values[(size_t) (p - 1)] * H);

        const auto bounds = path.getBounds();
        // scaleToFit divides by the path's width and height, so a path without extent must not
        // reach it.
        if (W > 0.0f && bounds.getWidth() > 0.0f && bounds.getHeight() > 0.0f)
        {
            // The wave is stretched to fill the band between the margins, whatever its own height:
            // H = 200 gives a = 20 and a band of 160 pixels.
            const float a = juce::jmax (waveMargin * H, 1.0f);
            path.scaleToFit (x0, y0 + a, W, juce::jmax (H - 2.0f * a, 0.0f), false);
        }
        juce::Graphics g (image);
        g.setColour (lineColour);
        g.strokePath (path, juce::PathStrokeType (scale, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
        g.setColour (juce::Colour (outlineColour));
        // Drawn last, so the outline covers the ends of the wave at the card's edges.
        g.drawRoundedRectangle (x0, y0, W, H, cardCorner, scale);
    }

    const juce::ScopedLock sl (imageLock);
    composite = image;
}
