/*
 * Paints a rotary slider as a captioned value field, splitting its local bounds into a caption
 * column and the field beside it. The bar goes down before the texts so that it does not cover
 * them, and the frame goes on last, over the bar's edge. Full scale comes from
 * ZuCLAF_RackFxNumbBox, so both boxes read "maxval" alike.
 */
#include "gui/lookandfeel/ZuCLAF_RackFxLeftLabelNumbBox.h"
#include "gui/lookandfeel/ZuCLAF_RackFxNumbBox.h"

namespace
{
constexpr float captionShare = 0.3f, captionGapShare = 0.05f, barAlpha = 0.3f, defaultFontSize = 0.75f;
}

void ZuCLAF_RackFxLeftLabelNumbBox::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float,
                                                      juce::Slider& slider)
{
    const auto local = slider.getLocalBounds();
    const int x = local.getX(), y = local.getY(), w = local.getWidth(), h = local.getHeight();
    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    // At 100 x 20 the column is 30 wide and the field is { 31, 1, 68, 18 }, one pixel clear of the
    // column and the edges.
    const int cw = juce::jmin ((int) (captionShare * (float) w), w);
    const juce::Rectangle<int> field { x + cw + 1, y + 1, juce::jmax (0, w - cw - 2), juce::jmax (0, h - 2) };
    g.setColour (slider.findColour (juce::Slider::trackColourId));
    g.fillRect (field);

    if (slider.isEnabled())
    {
        const auto& props = slider.getProperties();
        if (props["barflag"].toString().getIntValue() > 0)
        {
            double n = slider.getValue() / ZuCLAF_RackFxNumbBox::maxValueOf (slider);
            // With a maxval of 1, -0.5 becomes 0.25 and 0 becomes 0.5: the bar still starts at the
            // field's left edge, and 0 fills half of it.
            if (props["bipolar"].toString().getIntValue() > 0)
                n = (1.0 + n) * 0.5;
            g.setColour (slider.findColour (juce::Slider::thumbColourId).withAlpha (barAlpha));
            g.fillRect (juce::Rectangle<float> ((float) field.getX(), (float) field.getY(),
                                                juce::jmax (0.0f, (float) (field.getWidth() * n)), (float) field.getHeight()));
        }
        const float fontSize = props.contains ("fontsize") ? (float) props["fontsize"].toString().getDoubleValue() : defaultFontSize;
        const auto text = slider.findColour (juce::Slider::textBoxTextColourId);
        drawText (g, slider.getTextFromValue (slider.getValue()), "SemiBold",
                  juce::Rectangle<int> (x + cw, y, w - cw, h).toFloat(), fontSize, text, juce::Justification::centred);
        // The gap between caption and field is at least one pixel; a column 30 wide gives 1.5, cut
        // to 1.
        const int k = juce::jlimit (1, juce::jmax (1, cw), (int) (captionGapShare * (float) cw));
        drawText (g, slider.getName(), "SemiBold", juce::Rectangle<int> (x, y, juce::jmax (0, cw - k), h).toFloat(),
                  fontSize, text, juce::Justification::centred);
    }

    g.setColour (slider.isMouseOverOrDragging() ? slider.findColour (juce::Slider::textBoxHighlightColourId).withAlpha (0.7f)
                                                : slider.findColour (juce::Slider::textBoxOutlineColourId));
    g.drawRect (field, 1);
}
