/*
 * Paints a vertical value bar in layers: the column, then the bar or the middle line, then the
 * slider's name. The thumb position sets the bar's moving edge, and in bipolar mode the value
 * decides which side of the middle may be filled. The static geometry functions turn negative
 * sizes into zero, so the paint hook can fill what they return without checks of its own.
 */
#include "gui/lookandfeel/ZuCLAF_MSlider.h"

#include "gui/lookandfeel/WidgetLookFrame.h"

#include <cmath>

namespace
{
constexpr float columnSideInset = 0.5f;
constexpr float barSideInset = 0.25f;
constexpr float middleLineThickness = 1.0f;
constexpr float textMinimumScale = 0.1f;
} // namespace

juce::Rectangle<float> ZuCLAF_MSlider::column (float width, float height)
{
    return { columnSideInset, 0.0f, juce::jmax (width - 2.0f * columnSideInset, 0.0f),
             juce::jmax (height, 0.0f) };
}

std::optional<juce::Rectangle<float>> ZuCLAF_MSlider::bar (juce::Rectangle<float> area,
                                                           float sliderPos, bool bipolar,
                                                           double value, float componentHeight)
{
    const auto left = area.getX() + barSideInset;
    const auto width = juce::jmax (area.getWidth() - 2.0f * barSideInset, 0.0f);
    const auto bottom = area.getY() + juce::jmax (area.getHeight(), 0.0f);
    // A NaN or infinite position falls to the bottom, which leaves a unipolar bar empty; other
    // positions are held inside the area.
    const auto pos = std::isfinite (sliderPos) ? juce::jlimit (area.getY(), juce::jmax (area.getY(), bottom), sliderPos)
                                               : bottom;

    // y grows downwards, so the bar hangs from pos to the bottom: in an area from 0 to 100, a pos
    // of 30 gives a bar 70 high.
    if (! bipolar)
        return juce::Rectangle<float> (left, pos, width, bottom - pos);

    // The middle comes from the component's height, not from the slider area, so it stays at the
    // component's centre even if the area is offset.
    const auto middle = 0.5f * juce::jmax (componentHeight, 0.0f);

    // With a height of 100 and a pos of 20, the bar runs from 20 to 50. Should pos lie on the
    // wrong side of the middle for the value, the height becomes zero, not negative.
    if (value > 0.5)
        return juce::Rectangle<float> (left, juce::jmin (pos, middle), width,
                                       juce::jmax (middle - pos, 0.0f));
    if (value < 0.5)
        return juce::Rectangle<float> (left, juce::jmin (pos, middle), width,
                                       juce::jmax (pos - middle, 0.0f));
    // Reached at exactly 0.5, and also for a NaN value, which fails both comparisons.
    return std::nullopt;
}

juce::Line<float> ZuCLAF_MSlider::middleLine (juce::Rectangle<float> area, float componentHeight)
{
    const auto middle = 0.5f * juce::jmax (componentHeight, 0.0f);
    return { area.getX(), middle, area.getX() + juce::jmax (area.getWidth(), 0.0f), middle };
}

juce::Rectangle<int> ZuCLAF_MSlider::textArea (int width, int height)
{
    const auto h = juce::jmax (0, height);
    // For a height of 60 the top is 52 (52.8 cut), and the gap takes 2 of the 8 pixels left, so
    // the text gets 6. On very low bars the gap shrinks first to what is left.
    const auto top = juce::jmin (h, (int) (textAreaTop * (float) h));
    const auto gap = juce::jmin (textBottomGap, h - top);
    return { 0, top, juce::jmax (0, width), h - top - gap };
}

void ZuCLAF_MSlider::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                       float sliderPos, float, float, juce::Slider::SliderStyle,
                                       juce::Slider& slider)
{
    const auto bounds = slider.getLocalBounds();
    const auto area = juce::Rectangle<int> (x, y, width, height).toFloat();
    const auto thumbColour = slider.findColour (juce::Slider::thumbColourId);
    const auto bipolar = WidgetLookFrame::readInt (slider, "isbi", 0) == 1;

    g.setColour (thumbColour.darker (columnDarkening));
    g.fillRect (column ((float) bounds.getWidth(), (float) bounds.getHeight()));

    // withAlpha replaces the thumb colour's own alpha, so a translucent thumb colour still gives
    // an opaque bar while enabled.
    g.setColour (thumbColour.withAlpha (slider.isEnabled() ? 1.0f : disabledBarAlpha));

    if (const auto r = bar (area, sliderPos, bipolar, slider.getValue(), (float) bounds.getHeight()))
        g.fillRect (*r);
    else
        g.drawLine (middleLine (area, (float) bounds.getHeight()), middleLineThickness);

    const auto textColour = slider.findColour (juce::Slider::textBoxTextColourId);

    if (textColour.isTransparent())
        return;

    const auto text = textArea (bounds.getWidth(), bounds.getHeight());
    WidgetLookFrame::drawFittedText (
        g, slider.getName(), text,
        WidgetLookFrame::fontWithPointHeight (*this, "SemiBold", fontPointFactor * (float) text.getHeight()),
        textColour, juce::Justification::centred, textMinimumScale);
}
