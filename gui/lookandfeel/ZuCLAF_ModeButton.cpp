/*
 * Paints both names of a two-state button and shows the state by swapping their colours, never
 * their places. The background pass adds only a hover frame; the text pass builds the font and the
 * areas and hands them to drawNames. That method is static and takes its areas from the caller, so
 * another layout can reuse the naming and colouring.
 */
#include "gui/lookandfeel/ZuCLAF_ModeButton.h"

#include "gui/lookandfeel/ButtonLookFrame.h"
#include "gui/lookandfeel/WidgetLookFrame.h"

namespace
{
constexpr auto defaultName = "----";
} // namespace

// Truncation makes both halves equal: a width of 101 gives two of 50, and the second starts at 50.
ZuCLAF_ModeButton::NameAreas ZuCLAF_ModeButton::nameAreas (int w, int h)
{
    const auto half = juce::jmax (0, (int) (0.5f * (float) w));
    return { { 0, 0, half, h }, { half, 0, half, h } };
}

void ZuCLAF_ModeButton::drawNames (juce::Graphics& g, juce::TextButton& b, NameAreas areas,
                                   const juce::Font& font)
{
    const auto name1 = WidgetLookFrame::readText (b, "name1", defaultName);
    const auto name2 = WidgetLookFrame::readText (b, "name2", defaultName);
    const auto onText = b.findColour (juce::TextButton::textColourOnId);
    const auto offText = b.findColour (juce::TextButton::textColourOffId);

    const auto draw = [&] (const juce::String& name, juce::Rectangle<int> area, juce::Colour colour)
    {
        ButtonLookFrame::drawCaption (g, name, area, font, colour, juce::Justification::centred,
                                      nameMinimumScale);
    };

    // Toggle on makes name2 the current name. The on-text colour marks the current name in either
    // state, so it does not stand for the toggle being on.
    if (b.getToggleState())
    {
        draw (name2, areas.name2, onText);
        draw (name1, areas.name1, offText);
    }
    else
    {
        draw (name1, areas.name1, onText);
        draw (name2, areas.name2, offText);
    }
}

void ZuCLAF_ModeButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                              bool highlighted, bool)
{
    // Being highlighted is not enough: a disabled button gets no frame, though its names are still
    // drawn.
    if (! (highlighted && b.isEnabled()))
        return;

    g.setColour (b.findColour (juce::TextButton::buttonOnColourId));
    g.drawRect (b.getLocalBounds(), 1);
}

void ZuCLAF_ModeButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    // A disabled button keeps its caption, dimmed, so it still says what it does.
    const ButtonLookFrame::DimmedWhenDisabled dim (g, b);

    // dim is a named local so that it lives until the method ends and spans the drawing below; as
    // an unnamed temporary it would be gone before this line.
    const auto font = ButtonLookFrame::captionFont (
        *this, "Bold", (float) b.getHeight(), WidgetLookFrame::readFloat (b, "fontsize", defaultFontFactor),
        ButtonLookFrame::HeightIs::fontHeight);

    drawNames (g, b, nameAreas (b.getWidth(), b.getHeight()), font);
}
