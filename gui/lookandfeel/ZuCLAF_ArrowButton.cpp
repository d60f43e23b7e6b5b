/*
 * Paints a bodiless arrow button entirely in the background pass: the button text picks an icon,
 * arrowBand gives the area it is fitted into, and a hover frame goes on last. The text is only a
 * key, so the header's empty drawButtonText override keeps it from showing.
 */
#include "gui/lookandfeel/ZuCLAF_ArrowButton.h"

#include "gui/lookandfeel/IconLookFrame.h"
#include "resources/icons/ZuIconData.h"

namespace
{
constexpr float outerInsetFactor = 0.08f;
constexpr float minimumOuterInset = 1.0f;
constexpr float innerInsetFactor = 0.05f;
constexpr float bandInsetFactor = 0.15f;

juce::Path arrowFor (const juce::String& text)
{
    if (text == "<") return IconLookFrame::load (ZuIconData::arrowLeftSvgData);
    if (text == ">") return IconLookFrame::load (ZuIconData::arrowRightSvgData);
    if (text == "up") return IconLookFrame::load (ZuIconData::arrowUpSvgData);
    if (text == "down") return IconLookFrame::load (ZuIconData::arrowDownSvgData);
    // An empty path, so the button shows nothing but its hover frame.
    return {};
}
} // namespace

juce::Rectangle<float> ZuCLAF_ArrowButton::arrowBand (float width, float height)
{
    // All insets follow the height, even at the sides. For 40 x 20 they are 1.6, then 0.84, then
    // 2.27 at top and bottom, leaving a band about 35.1 x 10.6. Below a height of 12.5 the
    // one-pixel minimum takes over.
    const juce::Rectangle<float> bounds (juce::jmax (0.0f, width), juce::jmax (0.0f, height));
    const auto r1 = bounds.reduced (juce::jmax (outerInsetFactor * bounds.getHeight(), minimumOuterInset));
    const auto r2 = r1.reduced (innerInsetFactor * r1.getHeight());
    const auto k = bandInsetFactor * r2.getHeight();

    return { r2.getX(), r2.getY() + k, r2.getWidth(), juce::jmax (0.0f, r2.getHeight() - 2.0f * k) };
}

void ZuCLAF_ArrowButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                               bool highlighted, bool)
{
    const auto bounds = b.getLocalBounds().toFloat();
    const auto colour = b.findColour (b.isDown() ? juce::TextButton::textColourOnId
                                                 : juce::TextButton::textColourOffId)
                            .withAlpha (b.isEnabled() ? 1.0f : disabledAlpha);

    IconLookFrame::fill (g, IconLookFrame::fitted (arrowFor (b.getButtonText()),
                                                   arrowBand (bounds.getWidth(), bounds.getHeight())),
                         colour);

    if (highlighted)
    {
        g.setColour (b.findColour (juce::TextButton::textColourOffId).withAlpha (hoverFrameAlpha));
        g.drawRect (bounds, 1.0f);
    }
}
