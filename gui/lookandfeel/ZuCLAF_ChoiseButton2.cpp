/*
 * Paints a toggle as two separate rounded boxes in one background pass. The toggle state is read
 * once per paint and passed to drawChoice, which fills or outlines a box and then puts the caption
 * on it; hover lines follow last. Nothing is kept between paints.
 */
#include "gui/lookandfeel/ZuCLAF_ChoiseButton2.h"

#include "gui/lookandfeel/ButtonLookFrame.h"
#include "gui/lookandfeel/TextButtonShapes.h"
#include "gui/lookandfeel/WidgetLookFrame.h"

namespace
{
constexpr auto defaultFill = "0xff202020";
constexpr auto defaultChoice = "----";
constexpr float sideMarginFactor = 0.03f;
constexpr float outlineThickness = 1.0f;
constexpr float hoverThickness = 1.5f;
} // namespace

ZuCLAF_ChoiseButton2::Choices ZuCLAF_ChoiseButton2::choices (int w, int h)
{
    // A 102-pixel-wide button gives a 100-pixel frame and a 96-pixel area: each part is 46.5 wide,
    // each choice 43.71 after its margins, and the gap between them 5.79.
    const auto frame = TextButtonShapes::inset (juce::Rectangle<int> (w, h).toFloat(), 1.0f, 1.0f);
    const auto area = TextButtonShapes::inset (frame, 2.0f, 1.0f);
    const auto c1 = juce::jmin (choiceWidthFactor * frame.getWidth(), area.getWidth());
    // In frames narrower than about 57 pixels two full parts no longer fit, so the second gets
    // what is left instead of overlapping the first: a 40-pixel frame gives 18.6 and 17.4.
    const auto c2 = juce::jmin (c1, area.getWidth() - c1);
    const auto m = sideMarginFactor * c1;

    return { { area.getX() + m, area.getY(), juce::jmax (0.0f, c1 - 2.0f * m), area.getHeight() },
             { area.getRight() - c2 + m, area.getY(), juce::jmax (0.0f, c2 - 2.0f * m), area.getHeight() } };
}

void ZuCLAF_ChoiseButton2::drawButtonBackground (juce::Graphics& g, juce::Button& b,
                                                 const juce::Colour&, bool highlighted, bool)
{
    g.fillAll (WidgetLookFrame::readColour (b, "bgcolor", defaultFill));

    const auto [first, second] = choices (b.getWidth(), b.getHeight());
    const auto secondActive = b.getToggleState();
    const auto font = WidgetLookFrame::font (
        *this, "SemiBold", WidgetLookFrame::readFloatDirect (b, "fontsize", defaultFontFactor) * first.getHeight());

    const auto drawChoice = [&] (const juce::Identifier& key, juce::Rectangle<float> area, bool active)
    {
        juce::Path box;
        box.addRoundedRectangle (area, cornerSize);

        if (active)
        {
            g.setColour (b.findColour (juce::TextButton::buttonOnColourId));
            g.fillPath (box);
        }
        else
        {
            g.setColour (b.findColour (juce::TextButton::buttonColourId));
            // The stroke is centred on the box's edge, so half a pixel of it lies outside the
            // area.
            g.strokePath (box, juce::PathStrokeType (outlineThickness));
        }

        ButtonLookFrame::drawCaption (g, WidgetLookFrame::readText (b, key, defaultChoice),
                                      area.toNearestInt(), font,
                                      b.findColour (ButtonLookFrame::captionColourId (active)));
    };

    drawChoice ("choice1", first, ! secondActive);
    drawChoice ("choice2", second, secondActive);

    if (highlighted)
    {
        g.setColour (b.findColour (juce::TextButton::buttonOnColourId));
        TextButtonShapes::drawSideLines (
            g, TextButtonShapes::inset (b.getLocalBounds().toFloat(), 1.0f, 1.0f), hoverThickness);
    }
}

void ZuCLAF_ChoiseButton2::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}
