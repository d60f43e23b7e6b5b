/*
 * Draws a linear slider in layers: geometry() turns the area and position into a track, a value
 * line and a thumb, then drawLinearSlider() paints them in that order with the hover frame on top.
 * Both orientations share the same painting code, as geometry() has already settled which end is
 * the low one.
 */
#include "gui/lookandfeel/ZuCLAF_VerSlider.h"

#include "gui/lookandfeel/WidgetLookFrame.h"
#include "gui/lookandfeel/ZuCLAF_HoriSlider.h"

#include <cmath>

namespace
{
constexpr float strokeFactor = 0.25f;   // of the slider's thickness
constexpr float hoverBrightness = 0.5f;
constexpr float thumbRingThickness = 0.5f;
constexpr float hoverFrameAlpha = 0.5f;

// The bounds may come in either order, because a vertical track passes its bottom, the larger y,
// first. The first bound is also the fallback for a position that is not finite: with a = 100 and
// b = 0, 130 gives 100, -5 gives 0 and NaN gives 100.
float heldBetween (float pos, float a, float b)
{
    const auto low = juce::jmin (a, b);
    const auto high = juce::jmax (a, b);
    return std::isfinite (pos) ? juce::jlimit (low, high, pos) : a;
}

// A stroked path can have round caps, which reach half of the width beyond both ends;
// Graphics::drawLine would end flat.
void strokeLine (juce::Graphics& g, juce::Line<float> line, float width)
{
    juce::Path p;
    p.startNewSubPath (line.getStart());
    p.lineTo (line.getEnd());
    g.strokePath (p, { width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded });
}
} // namespace

ZuCLAF_VerSlider::Geometry ZuCLAF_VerSlider::geometry (juce::Rectangle<float> area, float sliderPos,
                                                       bool horizontal, int thumbDiameter)
{
    const auto x = area.getX();
    const auto y = area.getY();
    const auto w = juce::jmax (0.0f, area.getWidth());
    const auto h = juce::jmax (0.0f, area.getHeight());

    if (horizontal)
    {
        const auto cy = y + 0.5f * h;
        const juce::Point<float> low (x, cy), thumb (heldBetween (sliderPos, x, x + w), cy);
        return { { low, { x + w, cy } }, { low, thumb },
                 juce::jmin (strokeFactor * h, maximumStrokeWidth), thumb,
                 (float) juce::jmax (0, thumbDiameter) };
    }

    // For an area 20 wide and 100 high at the origin with sliderPos 30, low is (10, 100), the
    // thumb sits at (10, 30) and the stroke is 5 wide; from a width of 24 on it stays at 6.
    const auto cx = x + 0.5f * w;
    const juce::Point<float> low (cx, y + h), thumb (cx, heldBetween (sliderPos, y + h, y));
    return { { low, { cx, y } }, { low, thumb },
             juce::jmin (strokeFactor * w, maximumStrokeWidth), thumb,
             (float) juce::jmax (0, thumbDiameter) };
}

void ZuCLAF_VerSlider::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                         float sliderPos, float, float, juce::Slider::SliderStyle,
                                         juce::Slider& slider)
{
    const auto geo = geometry (juce::Rectangle<int> (x, y, width, height).toFloat(), sliderPos,
                               slider.isHorizontal(), getSliderThumbRadius (slider));

    if (geo.strokeWidth > 0.0f)
    {
        g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
        strokeLine (g, geo.track, geo.strokeWidth);
    }

    // Leaving here, after the track, is what keeps the value line, thumb and hover frame off a
    // disabled slider.
    if (! slider.isEnabled())
        return;

    if (geo.strokeWidth > 0.0f)
    {
        g.setColour (slider.findColour (juce::Slider::trackColourId));
        strokeLine (g, geo.valueLine, geo.strokeWidth);
    }

    const auto hovered = WidgetLookFrame::isHovered (slider);
    const auto thumbColour = slider.findColour (juce::Slider::thumbColourId);
    const auto thumb = ZuCLAF_HoriSlider::circle (geo.thumbCentre, geo.thumbDiameter);

    // A thumb diameter of 0 leaves nothing to fill, and the ring is skipped with it.
    if (! thumb.isEmpty())
    {
        g.setColour (hovered ? thumbColour.brighter (hoverBrightness) : thumbColour);
        g.fillEllipse (thumb);
        g.setColour (slider.findColour (juce::Slider::backgroundColourId));
        g.drawEllipse (thumb, thumbRingThickness);
    }

    // Framed around the whole component, not the x, y, width, height area the track was laid out
    // in.
    if (hovered)
    {
        g.setColour (thumbColour.withAlpha (hoverFrameAlpha));
        g.drawRect (slider.getLocalBounds(), 1);
    }
}
