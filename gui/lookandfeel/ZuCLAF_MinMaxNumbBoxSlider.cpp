/*
 * Paints a slider as a plain rounded number box. It works from the slider's own size and value, so
 * the rotary bounds, position and angles passed in have no effect.
 */
#include "gui/lookandfeel/ZuCLAF_MinMaxNumbBoxSlider.h"

#include "gui/lookandfeel/WidgetLookFrame.h"

void ZuCLAF_MinMaxNumbBoxSlider::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float,
                                                   juce::Slider& s)
{
    const auto w = (float) s.getWidth(), h = (float) s.getHeight();
    // The half-pixel inset centres the outline on the edge pixels, and jmax keeps a slider under
    // one pixel wide or high from giving a negative size.
    const juce::Rectangle<float> box { 0.5f, 0.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h - 1.0f) };
    const auto enabled = s.isEnabled();
    const auto hot = enabled && WidgetLookFrame::isHovered (s);
    const auto background = s.findColour (juce::Slider::backgroundColourId);

    g.fillAll (background);

    auto fill = s.findColour (juce::Slider::textBoxOutlineColourId);
    // hot already requires enabled, so the two darkenings exclude each other.
    if (! enabled)
        fill = fill.darker (0.5f);
    else if (hot)
        fill = fill.darker (0.15f);
    g.setColour (fill);
    g.fillRoundedRectangle (box, 2.0f);

    if (enabled)
        drawText (g, s.getTextFromValue (s.getValue()), "SemiBold", box.reduced (1.0f), 0.9f,
                  s.findColour (juce::Slider::textBoxTextColourId), juce::Justification::centred);

    if (hot)
    {
        g.setColour (background.darker (0.9f));
        g.drawRoundedRectangle (box, 2.0f, 1.5f);
    }
}
