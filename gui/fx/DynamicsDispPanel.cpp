/*
 * Runs a level display for a dynamics effect: timers gather data, and paint() builds the picture
 * that it shows. New levels, settings and sizes only set dirty; the repaint timer turns that into
 * rebuild and a repaint, so many changes between two ticks cost one drawing. Derived classes draw
 * the fixed background and the moving items through virtual methods, and the picture is a copy of
 * the background with the items on top. displayLock guards the images.
 */
#include "gui/fx/DynamicsDispPanel.h"
#include "gui/midifx/ZuMidiFxPanelBase.h"
#include "gui/foundation/ShownInPanelWatcher.h"
#include "gui/fx/RackFxPanelSetup.h"
#include "gui/fx/RackFxResponseGrid.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <cmath>

namespace
{
constexpr double ln20 = 2.995732273553991, ratioSpan = 0.47368421052631576;    // 9 / 19
constexpr float marginShare = 0.07f, barColumnShare = 0.1f, dotShare = 0.05f, barGapShare = 0.25f;
constexpr float cardCorner = 3.0f;
constexpr juce::uint32 crosshairColour = 0xffb5b5b5, cardColour = 0xff161616;
std::atomic<int> displaysAlive { 0 };
}

int DynamicsDispPanel::liveDisplays() noexcept
{
    return displaysAlive.load();
}

DynamicsDispPanel::DynamicsDispPanel (ZuMidiFxPanelBase& owner, FxLevelList& levels, juce::Colour first,
                                      juce::Colour accent)
    : firstColour (first), accentColour (accent), panel (owner), levelList (levels)
{
    // Only timers start here. The drawing methods are virtual and would not reach the derived
    // class from this constructor, so the first background comes from resized() or setColorMode().
    startTimer (levelTimer, pollMs);
    startTimer (repaintTimer, pollMs);
    startTimer (startUpTimer, startUpMs);
    startTimer (watchdogTimer, watchdogMs);
    ++displaysAlive;
}

DynamicsDispPanel::~DynamicsDispPanel()
{
    const juce::ScopedLock sl (displayLock);
    // All timers stop before the members their callbacks use are destroyed.
    for (int id : { changeTimer, levelTimer, repaintTimer, startUpTimer, watchdogTimer })
        stopTimer (id);
    --displaysAlive;
}

void DynamicsDispPanel::setThresh (double value)
{
    threshold = value;
    // Each call restarts the delay, so a quick run of changes leads to one redraw after the last
    // of them.
    startTimer (changeTimer, changeDelayMs);
}

void DynamicsDispPanel::setRatio (double value)
{
    // Maps 0 to a ratio of 1 and 1 to about 1 + 9/19 * (20 - 1) = 10. The exponential leaves fine
    // steps at the low end: 0.5 gives about 2.6.
    ratio = 1.0 + ratioSpan * (juce::dsp::FastMathApproximations::exp (value * ln20) - 1.0);
    startTimer (changeTimer, changeDelayMs);
}

void DynamicsDispPanel::setColorMode (int s)
{
    skin = s;
    firstColour = theme->getColour (RackFxPanelSetup::displayBody, s);
    accentColour = theme->getColour (RackFxPanelSetup::boxTextHighlight, s);
    // The picture is copied from the background, so the background has to be in the new colours
    // before the rebuild.
    createBgImg();
    rebuild = true;
    repaint();
}

// Both inputs run from 0 to 1 across the plot; q is flipped because pixels count downwards, so (0,
// 0) is the bottom left corner.
juce::Point<float> DynamicsDispPanel::toPlot (float p, float q) const noexcept
{
    return { plot.getX() + p * plot.getWidth(), plot.getY() + (1.0f - q) * plot.getHeight() };
}

bool DynamicsDispPanel::isShownForPolling() const
{
    if (isShowing())
        return true;
    // An editor drawn off screen has no window; its displays run while they are in it and visible.
    return getTopLevelComponent()->getPeer() == nullptr
        && findParentComponentOfClass<juce::AudioProcessorEditor>() != nullptr
        && ShownInPanelWatcher::isShownInPanel (*this);
}

// The watchdog timer itself keeps running while the other two are stopped, which is how the
// display comes back to life.
void DynamicsDispPanel::checkPolling()
{
    if (isShownForPolling() && isEnabled() && ! panel.isMinimised())
    {
        for (int id : { levelTimer, repaintTimer })
            if (! isTimerRunning (id))
                startTimer (id, pollMs);
    }
    else
    {
        stopTimer (levelTimer);
        stopTimer (repaintTimer);
    }
}

void DynamicsDispPanel::timerCallback (int timerId)
{
    switch (timerId)
    {
        case changeTimer:
        case startUpTimer:
            // These two timers fire once per start; without the stop they would mark the display
            // dirty forever.
            stopTimer (timerId);
            dirty = true;
            break;
        case levelTimer:
            takeLevels();
            break;
        case repaintTimer:
            if (dirty)
            {
                // Cleared before the redraw is requested; the picture itself is built in paint().
                dirty = false;
                rebuild = true;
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

// Keeps the highest finite level of the batch and lets nextLevel() decide how the display moves
// towards it. An empty batch leaves the level where it is.
void DynamicsDispPanel::takeLevels()
{
    const int n = levelList.takeLevels (taken.data(), (int) taken.size());

    // Values that are not finite never reach the picture: a list of only such values counts as empty.
    float newLevel = level;
    bool any = false;
    float m = 0.0f;
    // The first finite value is taken whatever its size, so a batch of negative values still
    // yields its highest.
    for (int i = 0; i < n; ++i)
        if (std::isfinite (taken[(size_t) i]) && (! any || taken[(size_t) i] > m))
        {
            m = taken[(size_t) i];
            any = true;
        }
    if (any)
        newLevel = nextLevel (m, level);

    float newReduction = reduction;
    const float value = levelList.getGainReduction();
    if (std::isfinite (value))
        newReduction = (value + reduction) * 0.5f;

    // Unchanged values do not mark the display dirty, so a steady signal costs no drawing.
    if (newLevel != level || newReduction != reduction)
    {
        level = newLevel;
        reduction = newReduction;
        dirty = true;
    }
}

void DynamicsDispPanel::resized()
{
    scale = RackFxResponseGrid::displayScale();
    // All sizes here are in image pixels. For 400 x 200 at scale 1: margin 14, plot 334.8 x 172, r
    // 50.2, g 12.55, and the bar frame starts at x 361.35 with width 25.1.
    const float Wp = (float) getWidth() * scale, Hp = (float) getHeight() * scale;
    const float m = marginShare * Hp;
    const float Aw = juce::jmax (Wp - 2.0f * m, 0.0f);
    const float c = juce::jmin (barColumnShare * Aw, Aw);
    plot = { m, m, Aw - c, juce::jmax (Hp - 2.0f * m, 0.0f) };
    dotSize = juce::jmax (dotShare * Aw, 0.0f);
    const float r = juce::jmax ((Wp - 1.0f) - (plot.getX() + Aw) + c, 0.0f);
    const float g = juce::jmax (barGapShare * r, 2.0f);
    const float barX = juce::jmin (plot.getRight(), Wp - 1.0f) + g;
    barFrame = { barX, plot.getY(), juce::jmax (r - 2.0f * g, 0.0f), plot.getHeight() };
    // The derived class needs plot and barFrame for its own areas, and the background drawing
    // after it may use them all.
    layOutExtras();

    createBgImg();
    // Until the delay has passed, paint() stretches the old picture to the new size, so dragging
    // an edge does not rebuild it at every step.
    startTimer (changeTimer, resizeDelayMs);
}

void DynamicsDispPanel::enablementChanged()
{
    startTimer (changeTimer, changeDelayMs);
}

void DynamicsDispPanel::createBgImg()
{
    const int w = juce::jmax (1, juce::roundToInt ((float) getWidth() * scale));
    const int h = juce::jmax (1, juce::roundToInt ((float) getHeight() * scale));
    // Drawn without the lock into a local image; only the swap at the end needs it.
    juce::Image image (juce::Image::RGB, w, h, true);
    {
        juce::Graphics g (image);
        g.fillAll (firstColour);
        drawBackground (g);
    }
    const juce::ScopedLock sl (displayLock);
    background = std::move (image);
}

// Called by paint() with displayLock held. A disabled display gets the bare background.
void DynamicsDispPanel::createDispImg()
{
    if (! background.isValid())
        return;
    auto image = background.createCopy();
    if (isEnabled())
    {
        juce::Graphics g (image);
        drawItems (g);
    }
    picture = std::move (image);
    ++pictureBuilds;
}

void DynamicsDispPanel::paint (juce::Graphics& g)
{
    const juce::ScopedLock sl (displayLock);
    // Without a background the flag is still cleared below, and the previous picture, if there is
    // one, is shown.
    if (rebuild && background.isValid())
        createDispImg();
    if (picture.isValid())
        g.drawImage (picture, getLocalBounds().toFloat());
    rebuild = false;
}

void DynamicsDispPanel::drawCrosshair (juce::Graphics& g, float dash, float gap)
{
    // The knee lies on the diagonal, so one number places both lines.
    const auto knee = toPlot (kneePosition(), kneePosition());
    const float dashes[] = { dash, gap };
    g.setColour (juce::Colour (crosshairColour));
    g.drawDashedLine ({ knee.x, plot.getY(), knee.x, plot.getBottom() }, dashes, 2, 0.5f * scale);
    g.drawDashedLine ({ plot.getX(), knee.y, plot.getRight(), knee.y }, dashes, 2, 0.5f * scale);
}

void DynamicsDispPanel::drawCardAndGrid (juce::Graphics& g, juce::Rectangle<float> card, juce::Colour gridColour)
{
    g.setColour (juce::Colour (cardColour));
    g.fillRoundedRectangle (card, cardCorner);
    g.drawRoundedRectangle (card, cardCorner, 0.5f);

    g.setColour (gridColour);
    // Seven lines each way divide the plot into eight equal parts; its outer edges are left to the
    // derived class.
    for (int k = 1; k <= 7; ++k)
    {
        const float x = plot.getX() + (float) k * plot.getWidth() / 8.0f;
        const float y = plot.getY() + (float) k * plot.getHeight() / 8.0f;
        g.drawLine (x, plot.getY(), x, plot.getBottom(), 0.5f * scale);
        g.drawLine (plot.getX(), y, plot.getRight(), y, 0.5f * scale);
    }
}
