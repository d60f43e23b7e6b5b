/*
 * Supplies the gate's level rule, knee position and drawing to the shared dynamics display, which
 * holds the threshold, ratio, level and reduction used here. Curve and dot are computed separately
 * from the same knee and slope, so a change to one formula must be made in the other too. Items
 * are drawn from back to front: crosshair, curve, dot, then reduction bar.
 */
#include "gui/fx/GateDispPanel.h"
#include "gui/fx/ZuRackFx_GatePanel.h"
#include "fx/FxGateData.h"

#include <cmath>

namespace
{
constexpr float levelLift = 1.01f, minReduction = 1e-5f, spanDb = 60.0f, floorDb = -60.0f;
constexpr float dashShare = 0.0144f, gapShare = 0.0245f;
constexpr juce::uint32 gridColour = 0xff3f3f3f;
}

GateDispPanel::GateDispPanel (ZuRackFx_GatePanel& owner, FxGateData& model, juce::Colour first, juce::Colour accent)
    : DynamicsDispPanel (owner, model.display, first, accent)
{
}

float GateDispPanel::nextLevel (float m, float) const noexcept
{
    // The factor 1.01 lifts the shown level by about 0.09 dB.
    return m < silenceLevel ? 0.0f : levelLift * m;
}

float GateDispPanel::kneePosition() const noexcept
{
    // The parameter is already a fraction of the 60 dB scale (0.8 is -12 dB), so it only needs
    // limiting.
    return (float) juce::jlimit (0.0, 1.0, threshold);
}

float GateDispPanel::belowKneeSlope() const noexcept
{
    // The tiny value makes the line practically vertical. Otherwise the lower limit of 1 prevents
    // a division by zero and a factor above 1; ratio 4 gives 0.25.
    return ratio > verticalRatio ? 1e-8f : 1.0f / (float) juce::jmax (ratio, 1.0);
}

void GateDispPanel::drawBackground (juce::Graphics& g)
{
    const float Wp = (float) getWidth() * scale, Hp = (float) getHeight() * scale;
    const juce::Rectangle<float> card (1.0f + 2.0f * scale, 3.0f, juce::jmax (juce::jmax (Wp - 2.0f, 0.0f) - 4.0f * scale, 0.0f),
                                       juce::jmax (juce::jmax (Hp - 2.0f, 0.0f) - 4.0f, 0.0f));
    drawCardAndGrid (g, card, juce::Colour (gridColour));
    g.drawRect (barFrame, scale);
    g.drawRect (plot, scale);
}

void GateDispPanel::drawItems (juce::Graphics& g)
{
    const float Hp = (float) getHeight() * scale;
    drawCrosshair (g, juce::jmax (1.0f, dashShare * Hp * scale), juce::jmax (1.0f, gapShare * Hp * scale));

    const float t = kneePosition();
    const float k = belowKneeSlope();
    const auto curveColour = accentColour.brighter (0.3f);
    juce::Path curve;
    curve.startNewSubPath (toPlot (1.0f, 1.0f));
    curve.lineTo (toPlot (t, t));
    // With t = 0.8 and k = 0.25 the line meets the bottom at 0.8 - 0.2 = 0.6.
    curve.lineTo (toPlot (t - t * k, 0.0f));
    g.setColour (curveColour);
    g.strokePath (curve, juce::PathStrokeType (1.3f * scale));

    if (std::isfinite (level))
    {
        // A level of 0.1 is -20 dB, so u = 40 / 60 = 0.667; with t = 0.8 and k = 0.25 the dot sits
        // at 0.8 - 0.25 * 0.133 = 0.767 across. Levels of 0.001 and less end at u = 0 and get no
        // dot.
        const float u = (juce::jmax (20.0f * std::log10 (juce::jmax (level, 0.001f)), -100.0f) - floorDb) / spanDb;
        if (u > 0.0f)
        {
            const auto centre = u >= t ? toPlot (u, u) : toPlot (t + k * (u - t), u);
            g.fillEllipse (juce::Rectangle<float> (dotSize, dotSize).withCentre (centre));
        }
    }

    if (std::isfinite (reduction) && reduction > minReduction)
    {
        g.setColour (accentColour.darker (0.35f));
        // Limiting the reduction to 1 keeps the bar no taller than the plot.
        g.fillRect (barFrame.withHeight (juce::jmax (juce::jmin (reduction, 1.0f) * plot.getHeight(), 0.0f)));
    }
}
