/*
 * Draws a horizontal two-thumb slider as layered lines. drawLinearSlider takes its coordinates
 * from geometry, which only calculates and paints nothing, then lays down the base line, the range
 * and the markers in that order, so later layers cover earlier ones. A disabled slider stops after
 * the base line.
 */
#include "gui/lookandfeel/ZuCLAF_StrtEndSlider.h"

#include "gui/lookandfeel/WidgetLookFrame.h"

#include <cmath>

namespace
{
constexpr float thicknessFactor = 0.25f;   // of the height, for very low sliders
constexpr float markerOffset = 1.0f;       // so that meeting ends still show two markers
constexpr float idleMarkerAlpha = 0.5f;

float heldBetween (float pos, float low, float high)
{
    // A NaN or infinite position falls back to the low end. The inner jmax keeps the limits in
    // order, as jlimit requires.
    return std::isfinite (pos) ? juce::jlimit (low, juce::jmax (low, high), pos) : low;
}

void strokeLine (juce::Graphics& g, juce::Line<float> line, float width)
{
    juce::Path p;
    p.startNewSubPath (line.getStart());
    p.lineTo (line.getEnd());
    // The rounded caps reach half the width past each end, so a 2-pixel line runs 1 pixel beyond
    // its points.
    g.strokePath (p, { width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded });
}
} // namespace

ZuCLAF_StrtEndSlider::Geometry ZuCLAF_StrtEndSlider::geometry (juce::Rectangle<float> area,
                                                               float minSliderPos, float maxSliderPos)
{
    const auto x = area.getX();
    const auto y = area.getY();
    const auto w = juce::jmax (0.0f, area.getWidth());
    const auto h = juce::jmax (0.0f, area.getHeight());
    const auto middle = y + 0.5f * h;
    // The ends are limited before the marker offset is applied, so a thumb at the area's left
    // edge, x = 0, puts its marker at -1.
    const auto start = heldBetween (minSliderPos, x, x + w);
    const auto end = heldBetween (maxSliderPos, x, x + w);

    // The line is a quarter of the height up to the 2-pixel maximum: height 4 gives 1 pixel, and 8
    // or more gives 2.
    return { juce::jmin (thicknessFactor * h, maximumLineThickness),
             { x, middle, x + w, middle },
             { start, middle, end, middle },
             { start - markerOffset, y, start - markerOffset, y + h },
             { end + markerOffset, y, end + markerOffset, y + h } };
}

void ZuCLAF_StrtEndSlider::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                             float, float minSliderPos, float maxSliderPos,
                                             juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto geo = geometry (juce::Rectangle<int> (x, y, width, height).toFloat(), minSliderPos,
                               maxSliderPos);

    if (geo.lineThickness <= 0.0f)
        return;

    g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
    strokeLine (g, geo.baseLine, geo.lineThickness);

    if (! slider.isEnabled())
        return;

    const auto hovered = WidgetLookFrame::isHovered (slider);
    const auto thumbColour = slider.findColour (juce::Slider::thumbColourId);

    g.setColour (hovered ? thumbColour : slider.findColour (juce::Slider::trackColourId));
    strokeLine (g, geo.rangeLine, geo.lineThickness);

    // withAlpha replaces the thumb colour's own alpha instead of multiplying it, so a translucent
    // thumb colour still gives opaque markers while hovered.
    g.setColour (thumbColour.withAlpha (hovered ? 1.0f : idleMarkerAlpha));
    g.drawLine (geo.startMarker, markerThickness);
    g.drawLine (geo.endMarker, markerThickness);
}
