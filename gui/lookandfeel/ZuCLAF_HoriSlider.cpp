/*
 * Paints a slider from back to front: background, track line, then the thumb with its ring.
 * geometry() works out all sizes and positions without drawing, with clampedThumbX() supplying the
 * thumb's centre, and drawLinearSlider() paints from that result. circle() converts centre and
 * diameter into the bounds an ellipse needs.
 */
#include "gui/lookandfeel/ZuCLAF_HoriSlider.h"

#include "gui/lookandfeel/WidgetLookFrame.h"

#include <cmath>

namespace
{
constexpr float trackFactor = 0.2f;          // of the height
constexpr float thumbFactor = 2.5f;          // of the track width
constexpr float hoveredThumbFactor = 3.3f;
constexpr float hoverBrightness = 0.5f;
constexpr float thumbRingThickness = 1.0f;
} // namespace

float ZuCLAF_HoriSlider::clampedThumbX (float sliderPos, float componentWidth)
{
    const auto width = juce::jmax (0.0f, componentWidth);
    const auto low = thumbLowerLimit * width;
    const auto high = thumbUpperLimit * width;

    // The finite test must be explicit, since NaN fails the comparison and would pass through
    // jmin. Positive infinity also lands on the lower limit. With a width of 200 the range is 14
    // to 186, so 5 becomes 14 and 195 becomes 186.
    if (! std::isfinite (sliderPos) || sliderPos < low)
        return low;

    return juce::jmin (sliderPos, high);
}

juce::Rectangle<float> ZuCLAF_HoriSlider::circle (juce::Point<float> centre, float diameter)
{
    const auto d = juce::jmax (0.0f, diameter);
    return { centre.x - 0.5f * d, centre.y - 0.5f * d, d, d };
}

ZuCLAF_HoriSlider::Geometry ZuCLAF_HoriSlider::geometry (juce::Rectangle<float> area, float sliderPos,
                                                         float componentWidth, bool hovered)
{
    const auto w = juce::jmax (0.0f, area.getWidth());
    const auto h = juce::jmax (0.0f, area.getHeight());
    const auto cy = area.getY() + 0.5f * h;
    // Track and thumb both scale from the height: 20 pixels give a track of 4 and a thumb of 10,
    // or 13.2 while hovered.
    const auto s = trackFactor * h;

    return { { area.getX(), cy, area.getX() + w, cy },
             s,
             { clampedThumbX (sliderPos, componentWidth), cy },
             (hovered ? hoveredThumbFactor : thumbFactor) * s };
}

void ZuCLAF_HoriSlider::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                          float sliderPos, float, float, juce::Slider::SliderStyle,
                                          juce::Slider& slider)
{
    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    const auto hovered = WidgetLookFrame::isHovered (slider);
    const auto geo = geometry (juce::Rectangle<int> (x, y, width, height).toFloat(), sliderPos,
                               (float) slider.getLocalBounds().getWidth(), hovered);

    // Without height the thumb's diameter is zero too, so nothing is left to draw over the
    // background.
    if (geo.trackWidth <= 0.0f)
        return;

    juce::Path track;
    track.startNewSubPath (geo.track.getStart());
    track.lineTo (geo.track.getEnd());
    g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
    // The rounded caps reach half the track width beyond each end of the line.
    g.strokePath (track, { geo.trackWidth, juce::PathStrokeType::curved,
                           juce::PathStrokeType::rounded });

    if (! slider.isEnabled())
        return;

    const auto thumb = circle (geo.thumbCentre, geo.thumbDiameter);
    const auto thumbColour = slider.findColour (juce::Slider::thumbColourId);
    g.setColour (hovered ? thumbColour.brighter (hoverBrightness) : thumbColour);
    g.fillEllipse (thumb);
    g.setColour (juce::Colour (thumbRingColour));
    g.drawEllipse (thumb, thumbRingThickness);
}
