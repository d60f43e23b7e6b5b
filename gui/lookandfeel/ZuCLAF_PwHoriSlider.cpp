/*
 * Paints the pulse-width slider from back to front: fill, end texts, centre tick, track, then, for
 * an enabled slider, the modulation bars, the thumb and the hover edge lines. The static helpers
 * turn plain sizes into geometry, and drawLinearSlider feeds them. Two sets of sizes run through
 * the drawing: w and h are the whole widget, while x, y, width and height are the slider area
 * handed in. The clamped thumb position is worked out once and shared, so bars and thumb start
 * from the same x.
 */
#include "gui/lookandfeel/ZuCLAF_PwHoriSlider.h"

#include "gui/lookandfeel/LookShapes.h"
#include "gui/lookandfeel/WaveSliderModBars.h"
#include "gui/lookandfeel/WidgetLookFrame.h"

#include <cmath>

namespace
{
constexpr float lowestThumb = 0.07f, highestThumb = 0.93f;   // of the width
constexpr float trackFactor = 0.15f;                         // of the slider area's height
// Multiplies the track thickness to give half the thumb: at height 20 the track is 3 thick and the
// thumb reaches 4.8 to each side, 5.4 under the mouse.
constexpr float thumbWidth = 1.6f, hoverThumbWidth = 1.8f;   // of the track thickness, each side
constexpr float thumbShoulder = 0.25f;                       // of the height
constexpr float thumbStroke = 1.3f;
constexpr float endTextSize = 1.2f;                          // of the text band
constexpr float minimumHorizontalScale = 0.3f;
constexpr float edgeThickness = 2.0f;
constexpr auto face = "Medium";

// Turns NaN, infinity and negatives into 0. Casting a non-finite value to int, as endTextArea
// would otherwise do, is undefined.
float atLeastZero (float v) { return std::isfinite (v) ? juce::jmax (v, 0.0f) : 0.0f; }
} // namespace

// With w = 200 the limits are 14 and 186, so 5 gives 14, 100 stays and 195 gives 186. A non-finite
// position counts as 0 and lands on the lower limit.
float ZuCLAF_PwHoriSlider::thumbPosition (float sliderPos, float w)
{
    w = atLeastZero (w);
    const auto p = std::isfinite (sliderPos) ? sliderPos : 0.0f;
    return p < lowestThumb * w ? lowestThumb * w : juce::jmin (p, highestThumb * w);
}

float ZuCLAF_PwHoriSlider::thumbHalfWidth (float height, bool hover)
{
    return (hover ? hoverThumbWidth : thumbWidth) * trackFactor * atLeastZero (height);
}

juce::Rectangle<int> ZuCLAF_PwHoriSlider::endTextArea (float w, float h)
{
    const auto width = (int) atLeastZero (w);
    const auto height = (int) atLeastZero (h);
    const auto x = (int) (0.05f * (float) width);
    const auto top = (int) (0.68f * (float) height);

    // For 200 x 40 this is { 10, 27, 180, 12 }, which leaves one pixel row free at the bottom. The
    // jmax calls keep tiny widgets from giving a negative width or height.
    return { x, juce::jmin (height - 1, top), juce::jmax (width - 2 * x, 0), juce::jmax (height - 1 - top, 0) };
}

void ZuCLAF_PwHoriSlider::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                            float sliderPos, float, float, juce::Slider::SliderStyle,
                                            juce::Slider& slider)
{
    const auto w = (float) slider.getWidth();
    const auto h = (float) slider.getHeight();

    if (w <= 0.0f || h <= 0.0f)
        return;

    const auto fill = slider.findColour (juce::Slider::rotarySliderFillColourId);
    const auto hover = WidgetLookFrame::isHovered (slider);

    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    const auto textArea = endTextArea (w, h);
    const auto font = WidgetLookFrame::font (*this, face, endTextSize * (float) textArea.getHeight());
    const auto text = slider.findColour (juce::Slider::textBoxTextColourId);
    WidgetLookFrame::drawFittedText (g, "10%", textArea, font, text, juce::Justification::left,
                                     minimumHorizontalScale);
    WidgetLookFrame::drawFittedText (g, "90%", textArea, font, text, juce::Justification::right,
                                     minimumHorizontalScale);

    g.setColour (fill.withAlpha (0.7f));
    g.drawLine (0.5f * w, 0.5f * h, 0.5f * w, 0.9f * h, 1.0f);

    juce::Path trackLine;
    trackLine.startNewSubPath ((float) x, 0.5f * (float) height);
    trackLine.lineTo ((float) (x + width), 0.5f * (float) height);
    g.setColour (fill);
    g.strokePath (trackLine, { trackFactor * atLeastZero ((float) height), juce::PathStrokeType::curved,
                               juce::PathStrokeType::rounded });

    if (! slider.isEnabled())
        return;

    const auto p = thumbPosition (sliderPos, w);
    WaveSliderModBars::draw (g, slider, WaveSliderModBars::Style::oneColour, p,
                             WaveSliderModBars::pulseWidthBandHeight (h), (float) x, (float) width);

    const auto thumb = LookShapes::hangingThumb (p, (float) y + 0.5f * (float) height - 1.0f,
                                                 thumbHalfWidth ((float) height, hover), thumbShoulder * h);
    const auto thumbColour = slider.findColour (juce::Slider::thumbColourId);
    g.setColour (hover ? thumbColour.brighter (0.5f) : thumbColour);
    g.fillPath (thumb);
    g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
    g.strokePath (thumb, juce::PathStrokeType (thumbStroke));

    if (hover)
        LookShapes::edgeLines (g, w, h, edgeThickness, slider.findColour (juce::Slider::textBoxHighlightColourId));
}
