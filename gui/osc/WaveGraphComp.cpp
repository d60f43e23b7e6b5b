/*
 * Draws one oscillator cycle from three tabulated shapes and keeps it in step with the engine. New
 * values come from the enclosing strip through updateWaveDisp() or from the oscillator record at a
 * poll tick; both paths store them and set newData. The redraw tick turns newData into a stale
 * path and calls updatePath(), which recomputes the points, strokes them and gives the outline to
 * the drawable child. updatePolling() starts and stops the poll and redraw timers together.
 */
#include "gui/osc/WaveGraphComp.h"

#include "gui/osc/ModOscUnitPanel.h"
#include "model/OscData.h"

#include <cmath>

namespace
{
    constexpr float piOver32 = 0.09817477f, oneOverPi = 0.31830916f;
    constexpr int tablePoints = 64;
    constexpr float inputRange = 127.0f;

    // x counts 64ths of a cycle, since 64 x pi/32 is a full turn, and the results span 0..1. The
    // saw reaches 32/64 + 0.5 = 1 at x = 31 and restarts from 0 just above it. The triangle comes
    // from acos undoing a sine, which leaves straight ramps; the clamp keeps acos inside its
    // domain.
    float shapeValue (int shape, float x)
    {
        switch (shape)
        {
            case 0: return 0.5f * (std::sin (piOver32 * (x + 1.0f)) + 1.0f);
            case 1: return x <= 31.0f ? (x + 1.0f) / 64.0f + 0.5f : (x + 1.0f) / 64.0f - 0.5f;
            default: return 1.0f - std::acos (juce::jlimit (-1.0f, 1.0f, std::sin (piOver32 * (x + 1.0f) + 0.25f))) * oneOverPi;
        }
    }

    /** The shape tabulated at 64 points over the inputs 0..127 plus a guard point, read back
        with linear interpolation. */
    struct ShapeTables
    {
        ShapeTables()
        {
            // The 64 points lie 127/63 inputs apart. Entry 64 repeats entry 63, so that read() can
            // take k + 1 even at the top input, where pos is 63.
            for (int s = 0; s < 3; ++s)
                for (int k = 0; k <= tablePoints; ++k)
                    values[(size_t) s][(size_t) k] = shapeValue (s, inputRange * (float) juce::jmin (k, tablePoints - 1) / (float) (tablePoints - 1));
        }

        float read (int shape, float input) const
        {
            // Input 10 gives pos = 10 x 63 / 127 = 4.96, so the result is 4 % of entry 4 and 96 %
            // of entry 5.
            const float pos = juce::jlimit (0.0f, inputRange, input) * (float) (tablePoints - 1) / inputRange;
            const int k = (int) pos;
            const float frac = pos - (float) k;
            const auto& t = values[(size_t) shape];
            return t[(size_t) k] + frac * (t[(size_t) k + 1] - t[(size_t) k]);
        }

        std::array<std::array<float, tablePoints + 1>, 3> values;
    };

    const ShapeTables& tables()
    {
        // Built on the first call and then shared by every graph.
        static const ShapeTables t;
        return t;
    }
}

WaveGraphComp::WaveGraphComp (OscData& d, int index) : unitIndex (index), data (d)
{
    baseColor = themeColour (3);
    addAndMakeVisible (waveDrawable);
    waveDrawable.setInterceptsMouseClicks (false, false);
    // The poll and redraw timers are left to updatePolling(), because the graph has no parent yet
    // whose visibility could be checked.
    startTimer (startupTimer, startupMs);
    startTimer (watchdogTimer, watchdogMs);
}

WaveGraphComp::~WaveGraphComp()
{
    for (int id : { pollTimer, redrawTimer, startupTimer, watchdogTimer })
        stopTimer (id);
}

float WaveGraphComp::shapeAt (int shape, int j)
{
    return tables().read (juce::jlimit (0, 2, shape), (float) j);
}

std::array<juce::Point<float>, 64> WaveGraphComp::wavePoints (float w, float h, float pwValue, float g, int wave)
{
    std::array<juce::Point<float>, numPoints> points;
    // A 2-pixel margin keeps the line's thickness inside the graph. With h = 104, A is 100, so v =
    // 1 lands at y = 2 and v = 0 at y = 102.
    const float A = juce::jmax (h - 4.0f, 0.0f);
    const float step = juce::jmax (w - 4.0f, 0.0f) / (float) numPoints;
    const float p = juce::jlimit (0.1f, 0.9f, pwValue);

    for (int j = 0; j < numPoints; ++j)
    {
        float c = 0.0f;
        switch (wave)
        {
            case 0: c = g * shapeAt (1, j); break;
            // At p = 0.5 the points 0..31 are high and 32..63 low.
            case 1: c = (float) j / (float) numPoints < p ? g : 0.0f; break;
            default: c = g * shapeAt (2, j); break;
        }
        // A crossfade: g = 0 leaves the pure sine, g = 1 the pure edge wave. With g = 0.25, a sine
        // of 0.8 and a saw of 0.6 give 0.6 + 0.15 = 0.75.
        const float v = shapeAt (0, j) * (1.0f - g) + c;
        points[(size_t) j] = { 2.0f + (float) j * step, 2.0f + A - v * A };
    }
    return points;
}

void WaveGraphComp::updateWaveDisp()
{
    auto* strip = findParentComponentOfClass<ModOscUnitPanel>();
    if (strip == nullptr)
        return;
    const auto info = strip->getWaveInfo();
    pw = info.pw;
    edge = info.edge;
    waveIndex = info.waveIndex;
    // The path is not touched here; the next redraw tick rebuilds it.
    newData = true;
}

void WaveGraphComp::updatePath()
{
    if (pathDirty)
    {
        // Before layout the points would all collapse onto one corner; keep the path stale so
        // the first real size builds it.
        if (getWidth() <= 0 || getHeight() <= 0)
            return;
        const auto points = wavePoints ((float) getWidth(), (float) getHeight(), pw, edge, waveIndex);
        juce::Path path;
        path.startNewSubPath (points[0]);
        for (size_t j = 1; j < points.size(); ++j)
            path.lineTo (points[j]);
        wavePath = path;
        pathDirty = false;
    }

    if (wavePath.isEmpty())
        return;

    // Runs even when the points are current, which is how colorMapping() gets a new gradient onto
    // an unchanged curve.
    juce::Path outline;
    juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createStrokedPath (outline, wavePath, {}, 1.0f);
    waveDrawable.setFill (juce::FillType (gradient));
    waveDrawable.setPath (outline);
}

void WaveGraphComp::setUnitIndex (int index)
{
    unitIndex = index;
    if (getWidth() > 0)
        updatePath();
}

void WaveGraphComp::updateGradient()
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    const float s = display != nullptr ? (float) display->scale : 1.0f;
    const float w = (float) getWidth(), h = (float) getHeight();
    const float ym = 2.0f * s + juce::jmax (h * s - 4.0f * s, 0.0f) / 2.0f;
    const auto edgeColour = themeColour (24).darker (0.8f).withAlpha (0.5f);
    // Both ends share the height ym, so the colour changes only from left to right, from the dim
    // edge colour to the lighter middle stop and back.
    gradient = juce::ColourGradient (edgeColour, 2.0f * s, ym, edgeColour, 2.0f * s + juce::jmax (w * s - 4.0f * s, 0.0f), ym, false);
    gradient.addColour (0.5, themeColour (24).brighter (0.3f));
}

void WaveGraphComp::colorMapping()
{
    baseColor = themeColour (3);
    // Before layout there is nothing to span; resized() builds the gradient once there is a size.
    if (getWidth() > 0)
        updateGradient();
    updatePath();
    repaint();
}

void WaveGraphComp::resized()
{
    // The points are laid out in pixels, so a new size needs a new path now, not at the next
    // engine update: a hidden or switched-off graph runs no redraw timer.
    updateGradient();
    pathDirty = true;
    updatePath();
    if (shownAndEnabled())
        newData = true;
    // Settles the timers now instead of waiting up to a second for the watchdog.
    updatePolling();
}

void WaveGraphComp::enablementChanged()
{
    updatePolling();
    repaint();
}

bool WaveGraphComp::shownAndEnabled() const
{
    // Visible up through every parent below the top level: whether the window itself is open
    // is the host's business, and a closed editor deletes the graph with it.
    for (auto* c = static_cast<const juce::Component*> (this); c->getParentComponent() != nullptr; c = c->getParentComponent())
        if (! c->isVisible())
            return false;
    return isVisible() && isEnabled();
}

void WaveGraphComp::updatePolling()
{
    if (shownAndEnabled())
    {
        // A running timer is left alone, since starting it again would reset its countdown on
        // every watchdog tick.
        for (int id : { pollTimer, redrawTimer })
            if (! isTimerRunning (id))
                startTimer (id, pollMs);
    }
    else
    {
        for (int id : { pollTimer, redrawTimer })
            if (isTimerRunning (id))
                stopTimer (id);
    }
}

void WaveGraphComp::timerCallback (int timerID)
{
    switch (timerID)
    {
        case pollTimer:
            if (juce::isPositiveAndBelow (unitIndex, OscData::numOscUnits))
            {
                auto& rec = data.oscUnits[(size_t) unitIndex];
                // Taking and clearing the flag is one step and comes before the reads, so a change
                // flagged while the fields are being read stays pending for the next poll.
                if (rec.modOscDispChanged.exchange (false, std::memory_order_acquire))
                {
                    waveIndex = juce::jlimit (0, 2, (int) rec.modOscDispWave2);
                    edge = rec.modOscDispEdge;
                    pw = rec.modOscDispPw;
                    newData = true;
                }
            }
            break;

        case redrawTimer:
            if (newData)
            {
                newData = false;
                pathDirty = true;
                updatePath();
            }
            break;

        case startupTimer:
            // Fires once. The strip is found through the parents, which the constructor cannot do,
            // so its values are fetched here, provided the graph has been laid out.
            stopTimer (startupTimer);
            if (getWidth() > 0)
            {
                updateWaveDisp();
                newData = true;
            }
            break;

        case watchdogTimer:
            // Hiding or showing a parent calls none of the overrides here, so this tick is what
            // notices it.
            updatePolling();
            break;

        default:
            break;
    }
}
