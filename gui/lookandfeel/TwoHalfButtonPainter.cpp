/*
 * Paints a toggle as two filled rectangles over a background fill. The paint method takes its
 * geometry from halves, lets the toggle state pick which rectangle gets the on colour, then lays
 * the hover frame and both captions on top. Nothing is kept between paints, so each call works
 * from the button's current size, colours and state.
 */
#include "gui/lookandfeel/TwoHalfButtonPainter.h"

#include "gui/lookandfeel/ButtonLookFrame.h"
#include "gui/lookandfeel/TextButtonShapes.h"
#include "gui/lookandfeel/WidgetLookFrame.h"

namespace
{
constexpr auto defaultFill = "0xff202020";
} // namespace

TwoHalfButtonPainter::Halves TwoHalfButtonPainter::halves (int w, int h)
{
    const auto width = (float) w, height = (float) h;
    // For a negative width jmin picks the width itself, which leaves the right half 0 wide. At 200
    // x 30 each half is 100 wide and dx is 6, so the rectangles span x 6 to 94 and 106 to 194,
    // with y 1 to 29.
    const auto leftWidth = juce::jmin (0.5f * width, width);
    const auto dx = sideInsetFactor * leftWidth;

    // Both halves lose the same side inset, taken from the left half.
    return { TextButtonShapes::inset ({ 0.0f, 0.0f, leftWidth, height }, dx, 1.0f),
             TextButtonShapes::inset ({ leftWidth, 0.0f, width - leftWidth, height }, dx, 1.0f) };
}

float TwoHalfButtonPainter::captionHeight (int h, float heightFactor)
{
    return heightFactor * juce::jmax (0.0f, (float) h - 2.0f);
}

void TwoHalfButtonPainter::paint (juce::LookAndFeel& look, juce::Graphics& g, juce::Button& b,
                                  bool highlighted, const Captions& captions)
{
    g.fillAll (WidgetLookFrame::readColour (b, "bgcolor", defaultFill));

    const auto [left, right] = halves (b.getWidth(), b.getHeight());
    const auto rightActive = b.getToggleState();
    const auto& active = rightActive ? right : left;
    const auto& inactive = rightActive ? left : right;

    g.setColour (b.findColour (juce::TextButton::buttonOnColourId));
    g.fillRect (active);
    g.setColour (b.findColour (juce::TextButton::buttonColourId));
    g.fillRect (inactive);

    if (highlighted)
    {
        g.setColour (b.findColour (juce::TextButton::buttonOnColourId));
        g.drawRect (b.getLocalBounds(), 1);
    }

    const auto font = WidgetLookFrame::font (look, captions.face,
                                             captionHeight (b.getHeight(), captions.heightFactor));

    // The two captions pass opposite flags, so just one of them asks for the on colour.
    ButtonLookFrame::drawCaption (g, captions.left, left.toNearestInt(), font,
                                  b.findColour (ButtonLookFrame::captionColourId (! rightActive)));
    ButtonLookFrame::drawCaption (g, captions.right, right.toNearestInt(), font,
                                  b.findColour (ButtonLookFrame::captionColourId (rightActive)));
}
