/*
 * Layers a horizontal slider from back to front: centre tick, end icons, track, modulation bars,
 * thumb and last the hover lines. The two icon outlines are built once in the constructor and only
 * fitted into the boxes from iconBoxes() at paint time. Tick, icons and edge lines are placed by
 * the component's full size, while the track and the bars take the x and width handed to
 * drawLinearSlider().
 */
#include "gui/lookandfeel/ZuCLAF_WaveMorphSlider.h"

#include "gui/lookandfeel/LookShapes.h"
#include "gui/lookandfeel/WaveSliderModBars.h"
#include "gui/lookandfeel/WidgetLookFrame.h"

#include <cmath>

namespace
{
constexpr float iconTop = 0.7f;           // of the height
constexpr float iconBoxWidth = 0.2f;      // of the width
constexpr float iconStroke = 1.5f;
constexpr float thumbWidthFactor = 0.65f; // of the thumb radius, each side
constexpr float thumbShoulder = 0.25f;    // of the height
constexpr float thumbStroke = 1.5f;
constexpr float edgeThickness = 2.0f;

// Also turns NaN and infinities into 0, so iconBoxes() works on finite sizes only.
float atLeastZero (float v) { return std::isfinite (v) ? juce::jmax (v, 0.0f) : 0.0f; }

// The path stays open: the last point is not joined to the first, so the ramp has no base line.
juce::Path polyline (std::initializer_list<juce::Point<float>> points)
{
    juce::Path p;
    auto first = true;

    for (const auto& pt : points)
    {
        if (first)
            p.startNewSubPath (pt);
        else
            p.lineTo (pt);
        first = false;
    }

    return p;
}
} // namespace

// The points lie in a 100 by 100 square with y growing downwards: the ramp climbs from the lower
// left to the top right, then drops straight down.
ZuCLAF_WaveMorphSlider::ZuCLAF_WaveMorphSlider()
    : rampIcon (polyline ({ { 0, 100 }, { 100, 0 }, { 100, 100 } })),
      pulseIcon (polyline ({ { 0, 50 }, { 0, 0 }, { 50, 0 }, { 50, 100 }, { 100, 100 }, { 100, 50 } }))
{
}

// A widget 100 by 40 has a band of 12, so the boxes are 20 wide and 11 high, at x 0 and 80 and y
// 28. In a band thinner than a pixel the jmin takes off the whole band, so the height ends at 0
// rather than below it.
std::pair<juce::Rectangle<float>, juce::Rectangle<float>> ZuCLAF_WaveMorphSlider::iconBoxes (float w, float h)
{
    w = atLeastZero (w);
    h = atLeastZero (h);
    const auto band = (1.0f - iconTop) * h;
    const auto height = band - juce::jmin (1.0f, band);
    const auto width = iconBoxWidth * w;

    return { { 0.0f, iconTop * h, width, height }, { w - width, iconTop * h, width, height } };
}

void ZuCLAF_WaveMorphSlider::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                               float sliderPos, float, float, juce::Slider::SliderStyle,
                                               juce::Slider& slider)
{
    const auto w = (float) slider.getWidth();
    const auto h = (float) slider.getHeight();
    const auto track = slider.findColour (juce::Slider::trackColourId);
    const auto outline = slider.findColour (juce::Slider::textBoxOutlineColourId);
    const auto yc = (float) y + 0.5f * (float) height;

    if (w <= 0.0f || h <= 0.0f)
        return;

    g.setColour (track.withAlpha (0.8f));
    g.drawLine (0.5f * w, 0.5f * h, 0.5f * w, 0.85f * h, 1.0f);

    const auto [leftBox, rightBox] = iconBoxes (w, h);
    const auto text = slider.findColour (juce::Slider::textBoxTextColourId);
    LookShapes::strokeFitted (g, rampIcon, leftBox, true, iconStroke, text);
    LookShapes::strokeFitted (g, pulseIcon, rightBox, true, iconStroke, text);

    juce::Path trackLine;
    trackLine.startNewSubPath ((float) x, yc);
    trackLine.lineTo ((float) (x + width), yc);
    g.setColour (track);
    // The line is at least 2 thick; the 5 % share takes over above a height of 40, giving 3 at 60.
    g.strokePath (trackLine, { juce::jmax (2.0f, 0.05f * (float) height), juce::PathStrokeType::curved,
                               juce::PathStrokeType::rounded });

    // A position that is not a finite number leaves out the bars as well as the thumb.
    if (slider.isEnabled() && std::isfinite (sliderPos))
    {
        WaveSliderModBars::draw (g, slider, WaveSliderModBars::Style::shadedHalves, sliderPos,
                                 WaveSliderModBars::waveMorphBandHeight (h), (float) x, (float) width);

        // Painted after the bars so that they cannot cover it. A thumb radius of 10 gives 6.5 to
        // each side of sliderPos.
        const auto thumb = LookShapes::hangingThumb (
            sliderPos, yc - 1.0f, thumbWidthFactor * (float) getSliderThumbRadius (slider), thumbShoulder * h);
        g.setColour (slider.findColour (juce::Slider::thumbColourId));
        g.fillPath (thumb);
        g.setColour (outline);
        g.strokePath (thumb, juce::PathStrokeType (thumbStroke));
    }

    // Outside the enabled branch, so the hover state alone decides whether the edge lines appear.
    if (WidgetLookFrame::isHovered (slider))
        LookShapes::edgeLines (g, w, h, edgeThickness, outline);
}
