/*
 * Paints a wheel straight from the slider's value: fill, value line, frame, then an inner shadow
 * over them all. The static helpers work out the line's span, its height and the shadow's radius
 * from the component's size; the position and area arguments of drawLinearSlider() are not used.
 */
#include "gui/lookandfeel/ZuCLAF_WheelSlider.h"

#include <cmath>

namespace
{
constexpr float sideInset = 0.5f;
constexpr float endInset = 1.0f;
constexpr float lineBrightness = 0.9f;
constexpr float lineAlpha = 0.8f;
constexpr float frameThickness = 1.0f;
constexpr float shadowFactor = 0.1f;   // of the width
constexpr float shadowBand = 10.0f;    // how far around the wheel the shadow's source reaches
} // namespace

juce::Rectangle<float> ZuCLAF_WheelSlider::innerBox (float width, float height)
{
    return { sideInset, endInset, juce::jmax (width - 2.0f * sideInset, 0.0f),
             juce::jmax (height - 2.0f * endInset, 0.0f) };
}

// The scale is flipped because y grows downwards: value 0.25 at height 102 gives 1 + 100 * 0.75 =
// 76. A value that is not finite puts the line at the bottom. Only the inner height matters here,
// hence the width of 0.
float ZuCLAF_WheelSlider::lineY (double value, float height)
{
    const auto v = std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, (float) value) : 0.0f;
    return endInset + innerBox (0.0f, height).getHeight() * (1.0f - v);
}

// A width of 25 gives 2; below 10 the result is 0 and drawLinearSlider() leaves out the shadow.
int ZuCLAF_WheelSlider::shadowRadius (float width)
{
    return juce::jmax (0, (int) (shadowFactor * width));
}

void ZuCLAF_WheelSlider::drawLinearSlider (juce::Graphics& g, int, int, int, int, float, float, float,
                                           juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto bounds = slider.getLocalBounds().toFloat();
    const auto box = innerBox (bounds.getWidth(), bounds.getHeight());
    const auto y = lineY (slider.getValue(), bounds.getHeight());

    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    g.setColour (slider.findColour (juce::Slider::thumbColourId).brighter (lineBrightness)
                     .withAlpha (lineAlpha));
    g.drawLine (box.getX(), y, box.getRight(), y, lineThickness);

    g.setColour (juce::Colour (frameColour));
    g.drawRect (bounds, frameThickness);

    const auto radius = shadowRadius (bounds.getWidth());

    if (radius <= 0 || bounds.isEmpty())
        return;

    // A band around the wheel casts the shadow; clipped to the wheel, only its inner fall-off
    // shows, darkening every edge inward.
    juce::Path band;
    band.addRectangle (bounds);
    band.addRectangle (bounds.expanded (shadowBand));
    // Even-odd filling makes the inner rectangle a hole. With non-zero winding both rectangles
    // would count as filled, and the shadow would darken the whole wheel instead of its edges.
    band.setUsingNonZeroWinding (false);

    // Restores the clip region when the function returns, so the narrowing below does not outlast
    // the shadow.
    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (bounds.toNearestInt());
    juce::DropShadow (juce::Colours::black, radius, {}).drawForPath (g, band);
}
