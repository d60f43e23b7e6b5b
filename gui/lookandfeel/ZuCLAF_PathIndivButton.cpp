/*
 * Paints a small toggle as a full ground with a rounded body over it, then outlines and caption.
 * The toggle state picks the body and caption colours, and hovering only adds an outline.
 */
#include "gui/lookandfeel/ZuCLAF_PathIndivButton.h"

#include "gui/lookandfeel/ButtonLookFrame.h"
#include "gui/lookandfeel/TextButtonShapes.h"
#include "gui/lookandfeel/WidgetLookFrame.h"

juce::Rectangle<float> ZuCLAF_PathIndivButton::bodyArea (int w, int h)
{
    // The height sets the inset on both axes, so the margin is even: 100 x 20 gives 0.6 a side and
    // a body of 98.8 x 18.8.
    const auto d = bodyInsetFactor * (float) h;
    return TextButtonShapes::inset (juce::Rectangle<int> (w, h).toFloat(), d, d);
}

void ZuCLAF_PathIndivButton::drawButtonBackground (juce::Graphics& g, juce::Button& b,
                                                   const juce::Colour&, bool highlighted, bool)
{
    const auto body = bodyArea (b.getWidth(), b.getHeight());
    const auto on = b.getToggleState();

    g.fillAll (b.findColour (juce::TextButton::buttonColourId));

    g.setColour (b.findColour (ButtonLookFrame::bodyColourId (on)));
    g.fillRoundedRectangle (body, cornerSize);

    // The off body has the colour of the ground, so this outline alone sets it apart.
    if (! on)
    {
        g.setColour (b.findColour (juce::TextButton::textColourOffId));
        g.drawRoundedRectangle (body, cornerSize, offOutline);
    }

    // Follows the same edge as the off outline and is wider, so it must come last to cover it.
    if (highlighted)
    {
        g.setColour (b.findColour (juce::TextButton::buttonOnColourId));
        g.drawRoundedRectangle (body, cornerSize, hoverOutline);
    }
}

void ZuCLAF_PathIndivButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    drawText (g, b.getButtonText(), "SemiBold", b.getLocalBounds().toFloat(),
              WidgetLookFrame::readFloatDirect (b, "fontsize", defaultFontFactor),
              ButtonLookFrame::captionColour (b, ButtonLookFrame::OnWhen::toggled),
              juce::Justification::centred);
}
