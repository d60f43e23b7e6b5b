/*
 * Paints a slider from back to front: background, plate, track, hover frame, value fill and thumb.
 * drawLinearSlider packs its integers into a rectangle and passes it to the static
 * drawDecaySlider, which needs no instance, so another look can call it. geometry works out lines
 * and sizes without drawing anything, which keeps layout apart from colour.
 */
#include "gui/lookandfeel/ZuCLAF_DecSlider.h"

#include "gui/lookandfeel/WidgetLookFrame.h"
#include "gui/lookandfeel/ZuCLAF_HoriSlider.h"

namespace
{
constexpr float trackFactor = 0.25f;         // of the height
constexpr float valueFillNarrowing = 1.4f;   // the fill sits inside the track
constexpr float thumbFactor = 1.7f;          // of the track width
constexpr float valueFillAlpha = 0.7f;
constexpr float plateDarkening = 0.2f;
constexpr float cornerSize = 1.0f;
constexpr float frameThickness = 1.0f;
constexpr float hoverBrightness = 0.5f;
constexpr float thumbRingThickness = 1.0f;

void strokeLine (juce::Graphics& g, juce::Line<float> line, float width)
{
    juce::Path p;
    p.startNewSubPath (line.getStart());
    p.lineTo (line.getEnd());
    g.strokePath (p, { width, juce::PathStrokeType::curved, juce::PathStrokeType::square });
}
} // namespace

ZuCLAF_DecSlider::Geometry ZuCLAF_DecSlider::geometry (juce::Rectangle<float> area, float sliderPos,
                                                       float componentWidth)
{
    const auto w = juce::jmax (0.0f, area.getWidth());
    const auto h = juce::jmax (0.0f, area.getHeight());
    const auto cy = area.getY() + 0.5f * h;
    // Thicknesses follow the height: an area 20 high gives a track of 5, a fill of 5 - 1.4 = 3.6
    // and a thumb of 1.7 x 5 = 8.5. At a height of 9.6 or less the fill stays at its minimum of 1.
    const auto s = trackFactor * h;
    // The thumb's limits come from the component's width, while the track spans the area. The fill
    // ends at the limited position, so it meets the thumb.
    const auto cx = ZuCLAF_HoriSlider::clampedThumbX (sliderPos, componentWidth);

    return { { area.getX(), cy, area.getX() + w, cy },
             s,
             { area.getX(), cy, cx, cy },
             juce::jmax (s - valueFillNarrowing, minimumValueFillWidth),
             { cx, cy },
             thumbFactor * s };
}

void ZuCLAF_DecSlider::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                         float sliderPos, float, float, juce::Slider::SliderStyle,
                                         juce::Slider& slider)
{
    drawDecaySlider (g, { x, y, width, height }, sliderPos, slider);
}

void ZuCLAF_DecSlider::drawDecaySlider (juce::Graphics& g, juce::Rectangle<int> area, float sliderPos,
                                        juce::Slider& slider)
{
    const auto background = slider.findColour (juce::Slider::backgroundColourId);
    const auto bounds = slider.getLocalBounds().toFloat();

    g.fillAll (background);
    g.setColour (background.darker (plateDarkening));
    g.fillRoundedRectangle (bounds, cornerSize);

    const auto geo = geometry (area.toFloat(), sliderPos, bounds.getWidth());

    // The fill's minimum width would still leave a line in an area without height, so stop before
    // stroking.
    if (geo.trackWidth <= 0.0f)
        return;

    g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
    strokeLine (g, geo.track, geo.trackWidth);

    if (! slider.isEnabled())
        return;

    const auto hovered = WidgetLookFrame::isHovered (slider);
    const auto thumbColour = slider.findColour (juce::Slider::thumbColourId);

    if (hovered)
    {
        g.setColour (thumbColour);
        g.drawRoundedRectangle (bounds, cornerSize, frameThickness);
    }

    g.setColour (slider.findColour (juce::Slider::trackColourId).withAlpha (valueFillAlpha));
    strokeLine (g, geo.valueFill, geo.valueFillWidth);

    const auto thumb = ZuCLAF_HoriSlider::circle (geo.thumbCentre, geo.thumbDiameter);
    g.setColour (hovered ? thumbColour.brighter (hoverBrightness) : thumbColour);
    g.fillEllipse (thumb);
    g.setColour (juce::Colour (ZuCLAF_HoriSlider::thumbRingColour));
    g.drawEllipse (thumb, thumbRingThickness);
}
