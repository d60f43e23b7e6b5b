/*
 * Paints a two-way toggle in one pass: choices() splits the button's area into two boxes, and
 * drawButtonBackground() fills, outlines and captions them from the toggle state and the button's
 * properties. drawButtonText(), which JUCE calls after the background, is empty, so nothing is
 * drawn over the captions.
 */
#include "gui/lookandfeel/ZuCLAF_VerChoiseButton.h"

#include "gui/lookandfeel/ButtonLookFrame.h"
#include "gui/lookandfeel/TextButtonShapes.h"
#include "gui/lookandfeel/WidgetLookFrame.h"

namespace
{
constexpr auto defaultFill = "0xff202020";
constexpr auto defaultOutline = "0xff202020";
constexpr auto defaultChoice = "----";
constexpr float sideMarginFactor = 0.03f;
constexpr float outlineThickness = 1.0f;
constexpr float hoverOutlineThickness = 2.0f;
} // namespace

ZuCLAF_VerChoiseButton::Choices ZuCLAF_VerChoiseButton::choices (int w, int h)
{
    const auto frame = TextButtonShapes::inset (juce::Rectangle<int> (w, h).toFloat(), 1.0f, 1.0f);
    const auto inner = TextButtonShapes::inset (frame, 1.0f, 1.0f);

    // Half of the frame's height, not of the inner area's, so the bottom part comes out lower.
    const auto t = juce::jmin (0.5f * frame.getHeight(), inner.getHeight());
    // Taken off both sides: an inner width of 100 gives m = 3 and a box width of 94.
    const auto m = sideMarginFactor * inner.getWidth();
    const auto x = inner.getX() + m;
    const auto width = juce::jmax (0.0f, inner.getWidth() - 2.0f * m);

    // Each box is 4 shorter than its share and starts 2 into it, which leaves 4 pixels between the
    // two. With a frame 40 high and an inner area 38 high, t is 20: the top box is 16 high from
    // offset 2, the bottom one 14 high from offset 22. The clamps turn a share under 4 pixels into
    // an empty box.
    return { { x, inner.getY() + 2.0f, width, juce::jmax (0.0f, t - 4.0f) },
             { x, inner.getY() + 2.0f + t, width, juce::jmax (0.0f, inner.getHeight() - t - 4.0f) } };
}

void ZuCLAF_VerChoiseButton::drawButtonBackground (juce::Graphics& g, juce::Button& b,
                                                   const juce::Colour&, bool highlighted, bool)
{
    const auto enabled = b.isEnabled();
    g.fillAll (WidgetLookFrame::readColour (b, "bgcolor", defaultFill));

    const auto [top, bottom] = choices (b.getWidth(), b.getHeight());
    const auto secondActive = b.getToggleState();

    g.setColour (b.findColour (ButtonLookFrame::bodyColourId (enabled)));
    g.fillRect (secondActive ? bottom : top);
    g.setColour (b.findColour (juce::TextButton::buttonColourId));
    g.fillRect (secondActive ? top : bottom);

    g.setColour (WidgetLookFrame::readColour (b, "outlinecolor", defaultOutline));
    const auto thickness = highlighted ? hoverOutlineThickness : outlineThickness;
    g.drawRect (top, thickness);
    g.drawRect (bottom, thickness);

    // The top box sizes the font for both captions, so they match although the bottom box is less
    // high.
    const auto font = WidgetLookFrame::font (
        *this, "Medium", WidgetLookFrame::readFloatDirect (b, "fontsize", defaultFontFactor) * top.getHeight());

    // A disabled mode has no choices to offer.
    const auto caption = [&] (const juce::Identifier& key)
    { return enabled ? WidgetLookFrame::readText (b, key, defaultChoice) : juce::String (defaultChoice); };

    // Exactly one of the two captions gets true here, so their colours swap together with the
    // fills.
    ButtonLookFrame::drawCaption (g, caption ("choice1"), top.toNearestInt(), font,
                                  b.findColour (ButtonLookFrame::captionColourId (! secondActive)));
    ButtonLookFrame::drawCaption (g, caption ("choice2"), bottom.toNearestInt(), font,
                                  b.findColour (ButtonLookFrame::captionColourId (secondActive)));
}

void ZuCLAF_VerChoiseButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}
