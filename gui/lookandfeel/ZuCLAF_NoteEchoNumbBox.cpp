/*
 * Paints a slider as bare text with a hover frame, using the slider's own bounds and value in
 * place of the rotary arguments.
 */
#include "gui/lookandfeel/ZuCLAF_NoteEchoNumbBox.h"

#include "gui/lookandfeel/WidgetLookFrame.h"

void ZuCLAF_NoteEchoNumbBox::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float,
                                               juce::Slider& s)
{
    const auto enabled = s.isEnabled();
    g.fillAll (s.findColour (juce::Slider::backgroundColourId));

    // withAlpha replaces the text colour's own alpha, so an enabled box has opaque text whatever
    // the colour was set to. The closing 0.3 lets long text be squeezed to 30 % of its width.
    WidgetLookFrame::drawFittedText (g, s.getTextFromValue (s.getValue()), s.getLocalBounds(),
                                     WidgetLookFrame::fontWithPointHeight (
                                         *this, "SemiBold",
                                         WidgetLookFrame::readFloat (s, "fontsize", 0.7f) * (float) s.getHeight()),
                                     s.findColour (juce::Slider::textBoxTextColourId).withAlpha (enabled ? 1.0f : 0.35f),
                                     juce::Justification::centred, 0.3f);

    if (enabled && WidgetLookFrame::isHovered (s))
    {
        g.setColour (s.findColour (juce::Slider::rotarySliderOutlineColourId));
        g.drawRect (s.getLocalBounds(), 1);
    }
}
