/*
 * Supplies the compressor's part of a DynamicsDispPanel: how the level falls, where the knee lies
 * and what is drawn. The base class owns the timers, the images and the values level, reduction,
 * threshold and ratio, and calls these overrides when it lays out or redraws. Curve, dot and
 * crosshair share one scale of 0 to 1 per axis, which toPlot() turns into pixels.
 */
#include "gui/fx/CompDispPanel.h"
#include "gui/fx/ZuRackFx_CompPanel.h"
#include "fx/FxCompData.h"

#include <cmath>

namespace
{
constexpr float riseShare = 0.1f, keepShare = 0.9f;
constexpr float barTopShare = 0.12f, minReduction = 1e-5f, spanDb = 66.0f, floorDb = -60.0f;
constexpr float dashShare = 0.0149f, gapShare = 0.026f, cardInset = 3.0f;
constexpr juce::uint32 gridColour = 0xff333333, plotFrameColour = 0xff383838,
                       dotColour = 0xffb5b5b5, barLineColour = 0xff3f3f3f;
}

CompDispPanel::CompDispPanel (ZuRackFx_CompPanel& owner, FxCompData& model, juce::Colour first, juce::Colour accent)
    : DynamicsDispPanel (owner, model.display, first, accent)
{
}

float CompDispPanel::nextLevel (float m, float current) const noexcept
{
    // From 1.0 a block of 0.5 gives 0.05 + 0.9 = 0.95, while a block of 2.0 is taken at once.
    const float next = m >= current ? m : riseShare * m + keepShare * current;
    // The cut to zero ends the decay, so in silence the level stops changing and causes no more
    // redraws.
    return next < silenceLevel ? 0.0f : next;
}

void CompDispPanel::layOutExtras()
{
    // Relies on plot and barFrame, which the base class sets just before this call.
    const float top = plot.getY() + barTopShare * plot.getHeight();
    barArea = { barFrame.getX(), top, barFrame.getWidth(), juce::jmax (plot.getBottom() - top, 0.0f) };
}

float CompDispPanel::kneePosition() const noexcept
{
    // A threshold of 0.5 lands at about 0.616, which is about -19.4 dB on this axis. Negative
    // values are raised to 0, as pow() would give NaN for them.
    return (float) std::pow (juce::jmax (threshold, 0.0), 0.7);
}

void CompDispPanel::drawBackground (juce::Graphics& g)
{
    const float Wp = (float) getWidth() * scale, Hp = (float) getHeight() * scale;
    const juce::Rectangle<float> card (cardInset, cardInset, juce::jmax (juce::jmax (Wp - 2.0f, 0.0f) - 4.0f, 0.0f),
                                       juce::jmax (juce::jmax (Hp - 2.0f, 0.0f) - 4.0f, 0.0f));
    drawCardAndGrid (g, card, juce::Colour (gridColour));
    g.setColour (juce::Colour (plotFrameColour));
    g.drawRect (plot, 1.0f);
}

void CompDispPanel::drawItems (juce::Graphics& g)
{
    const float t = kneePosition();
    // A ratio below 1 would bend the curve upwards, so 1, a straight line, is the least.
    const float r = (float) juce::jmax (ratio, 1.0);
    const auto knee = toPlot (t, t);

    juce::Path curve;
    curve.startNewSubPath (toPlot (0.0f, 0.0f));
    curve.lineTo (knee);
    // With the knee at 0.6 and a ratio of 4 the curve ends at 0.6 + 0.4 / 4 = 0.7.
    curve.lineTo (toPlot (1.0f, t + (1.0f - t) / r));
    g.setColour (accentColour);
    g.strokePath (curve, juce::PathStrokeType (1.2f * scale));

    const float Hi = (float) getBackground().getHeight();
    drawCrosshair (g, juce::jmax (1.0f, dashShare * Hi * scale), juce::jmax (1.0f, gapShare * Hi * scale));

    if (std::isfinite (level))
    {
        const float L = juce::jmax (level, 0.001f);
        // Full level 1.0 gives 60 / 66, about 0.91. The floor of 0.001 is -60 dB and gives 0, for
        // which no dot is drawn; it also keeps the logarithm finite.
        const float u = (juce::jmax (20.0f * std::log10 (L), -100.0f) - floorDb) / spanDb;
        // The same bend as the curve's, so the dot sits on the line.
        const float o = u <= t ? u : t + (u - t) / r;
        if (u > 0.0f)
        {
            g.setColour (juce::Colour (dotColour));
            g.fillEllipse (juce::Rectangle<float> (dotSize, dotSize).withCentre (toPlot (u, o)));
        }
    }

    if (std::isfinite (reduction) && reduction > minReduction)
    {
        g.setColour (accentColour.darker (0.35f));
        // A reduction above 1 fills the bar area and goes no further.
        g.fillRect (barArea.withHeight (juce::jmax (juce::jmin (reduction, 1.0f) * barArea.getHeight(), 0.0f)));
    }
    g.setColour (juce::Colour (barLineColour));
    g.drawLine (barArea.getX(), barArea.getY(), barArea.getRight(), barArea.getY(), scale);
    g.drawRect (barFrame, 1.0f);
}
