/*
 * The background hook floods the button with its body colour and rules the frame on top; the text
 * hook then sets the caption in an inset area. Both take their geometry from static functions of
 * width and height, so no state passes between them.
 */
#include "gui/lookandfeel/ZuCLAF_LoadButton.h"

#include "gui/lookandfeel/ButtonLookFrame.h"

juce::Rectangle<float> ZuCLAF_LoadButton::frameArea (int width, int height)
{
    const auto w = (float) width - 1.0f, h = (float) height - 2.0f;

    if (w <= 0.0f || h <= 0.0f)
        return {};

    return { 0.5f, 0.5f, w, h };
}

juce::Rectangle<int> ZuCLAF_LoadButton::textArea (int width, int height)
{
    // The inset is cut to whole pixels: a height of 24 gives 2 and leaves 20 for the text, while a
    // height of 9 gives none.
    const auto h = juce::jmax (0, height);
    return juce::Rectangle<int> (juce::jmax (0, width), h).reduced ((int) (0.1f * (float) h));
}

void ZuCLAF_LoadButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                              bool highlighted, bool down)
{
    const auto body = b.findColour (down ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId);
    // darker (0) returns the colour unchanged, so one call serves both cases.
    g.fillAll (body.darker (highlighted ? hoverDarkening : 0.0f));

    const auto frame = frameArea (b.getWidth(), b.getHeight());

    if (frame.isEmpty())
        return;

    g.setColour (juce::Colour (highlighted ? hoverFrameColour : frameColour));
    g.drawRect (frame, 1.0f);
}

void ZuCLAF_LoadButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    const auto area = textArea (b.getWidth(), b.getHeight());
    const auto font = ButtonLookFrame::captionFont (*this, "Medium", (float) area.getHeight(), fontFactor,
                                                    ButtonLookFrame::HeightIs::pointHeight);

    ButtonLookFrame::drawCaption (g, b.getButtonText(), area, font,
                                  b.findColour (ButtonLookFrame::captionColourId (b.isDown())));
}
