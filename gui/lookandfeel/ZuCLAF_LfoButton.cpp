/*
 * Paints a toggle in two passes. drawButtonBackground() builds one rounded shape and fills or
 * strokes it according to toggle and mouse state; drawButtonText() then looks up an icon by the
 * button's text, fits it into iconBox() and fills it in one colour. The text therefore acts as a
 * key and is never drawn itself.
 */
#include "gui/lookandfeel/ZuCLAF_LfoButton.h"

#include "gui/lookandfeel/IconLookFrame.h"
#include "resources/icons/ZuIconData.h"

namespace
{
constexpr auto emptySlot = "----";
constexpr float iconInsetFactor = 0.2f;
constexpr float plugInsetFactor = 0.06f;

// Parsed at every paint: the icons are small and the look stays free of members.
juce::Path iconFor (const juce::String& text, bool on)
{
    // The match is exact, including case, and "SC" alone depends on the toggle state. Any other
    // text yields an empty path.
    if (text == "Sync") return IconLookFrame::load (ZuIconData::svgMetronome);
    if (text == "Phi") return IconLookFrame::load (ZuIconData::svgPhi);
    if (text == "Exp") return IconLookFrame::load (ZuIconData::svgExp);
    if (text == "Sat") return IconLookFrame::load (ZuIconData::svgSat);
    if (text == "SC") return on ? IconLookFrame::load (ZuIconData::svgSc2) : IconLookFrame::load (ZuIconData::svgSc);
    return {};
}
} // namespace

juce::Rectangle<float> ZuCLAF_LfoButton::iconBox (const juce::String& text, int width, int height)
{
    const auto w = (float) juce::jmax (0, width);
    const auto h = juce::jmax (0, height);
    // The inset is cut to whole pixels: a height of 24 gives 4, leaving a box 16 high. For "SC" at
    // a width of 50 about 3 more comes off every side, giving 44 by 10.
    const auto v = (int) (iconInsetFactor * (float) h);
    const juce::Rectangle<float> box (0.0f, (float) v, w, (float) juce::jmax (h - 2 * v, 0));

    return text == "SC" ? box.reduced (plugInsetFactor * box.getWidth()) : box;
}

void ZuCLAF_LfoButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                             bool highlighted, bool)
{
    const auto active = b.isEnabled() && b.getButtonText() != emptySlot;
    // The 1-pixel inset leaves room for the hover outline, whose 2-pixel stroke is centred on the
    // edge and reaches 1 pixel outwards.
    const juce::Rectangle<float> area (1.0f, 1.0f, juce::jmax ((float) b.getWidth() - 2.0f, 0.0f),
                                       juce::jmax ((float) b.getHeight() - 2.0f, 0.0f));

    if (area.isEmpty())
        return;

    juce::Path shape;
    shape.addRoundedRectangle (area, cornerSize);
    const auto onColour = b.findColour (juce::TextButton::buttonOnColourId);

    if (b.getToggleState())
        IconLookFrame::fill (g, shape, onColour);

    // The faint outline is drawn in every state; the bold one goes over it.
    IconLookFrame::stroke (g, shape, 1.0f, onColour.withAlpha (outlineAlpha));

    if (active && highlighted)
        IconLookFrame::stroke (g, shape, hoverOutlineWidth, onColour);
}

void ZuCLAF_LfoButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    if (! b.isEnabled())
        return;

    const auto text = b.getButtonText();
    // Read once for two uses: the icon's colour and the choice between the two "SC" icons.
    const auto on = b.getToggleState();
    const auto colour = b.findColour (on && text != emptySlot ? juce::TextButton::textColourOnId
                                                              : juce::TextButton::textColourOffId);

    IconLookFrame::fill (g, IconLookFrame::fitted (iconFor (text, on), iconBox (text, b.getWidth(), b.getHeight())),
                         colour);
}
