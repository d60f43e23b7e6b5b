/*
 * Paints one centred line of text on a plain background, with the inset and the font height both
 * derived from the window's current size.
 */
#include "gui/foundation/ZuMeessageWndw.h"

namespace
{
constexpr float sideInsetFactor = 0.1f, verticalInsetFactor = 0.25f;
constexpr float fontFactor = 0.62f;
constexpr float minHorizontalScale = 0.5f;
} // namespace

ZuMeessageWndw::ZuMeessageWndw (juce::String text, juce::Colour background, juce::Colour textColour)
    : message (std::move (text)), bgColor (background), textColor (textColour)
{
}

ZuMeessageWndw::~ZuMeessageWndw() = default;

juce::Rectangle<int> ZuMeessageWndw::textAreaFor (juce::Rectangle<int> bounds)
{
    // Bounds of 200 x 40 give insets of 20 and 10, so a text area of 160 x 20 and a font height of
    // 12.4.
    const auto dx = (int) ((float) bounds.getWidth() * sideInsetFactor);
    const auto dy = (int) ((float) bounds.getHeight() * verticalInsetFactor);
    return { bounds.getX() + dx, bounds.getY() + dy,
             juce::jmax (0, bounds.getWidth() - 2 * dx), juce::jmax (0, bounds.getHeight() - 2 * dy) };
}

float ZuMeessageWndw::fontHeightFor (int textAreaHeight) noexcept
{
    return (float) textAreaHeight * fontFactor;
}

void ZuMeessageWndw::paint (juce::Graphics& g)
{
    g.fillAll (bgColor);

    const auto area = textAreaFor (getLocalBounds());
    if (area.isEmpty())
        return;

    g.setFont (juce::Font ("SemiBold", fontHeightFor (area.getHeight()), juce::Font::bold));
    g.setColour (textColor);
    // Text that is too wide is squeezed to no less than half its width, then cut short with an
    // ellipsis.
    g.drawFittedText (message, area, juce::Justification::centred, 1, minHorizontalScale);
}
