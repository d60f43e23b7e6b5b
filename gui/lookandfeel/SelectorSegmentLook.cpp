/*
 * Draws a selector segment's body and supplies the colour and box for its icon, leaving the icon
 * itself to the caller. drawBody gets its hover and pressed states as arguments, whereas
 * iconColour asks the button, so a caller should pass flags that match the button's state for both
 * to agree.
 */
#include "gui/lookandfeel/SelectorSegmentLook.h"

#include "gui/lookandfeel/IconLookFrame.h"
#include "gui/lookandfeel/WidgetLookFrame.h"

namespace
{
constexpr float iconInsetFactor = 0.1f;
} // namespace

void SelectorSegmentLook::drawBody (juce::Graphics& g, const juce::Button& b, float cornerSize,
                                    bool highlighted, bool down)
{
    const auto w = b.getWidth(), h = b.getHeight();

    if (w <= 1 || h <= 1)
        return;

    // The half-pixel inset keeps the 1-pixel outline inside the button's bounds.
    const auto shape = IconLookFrame::connectedBody ({ 0.5f, 0.5f, (float) w - 1.0f, (float) h - 1.0f },
                                                     cornerSize, b);
    const auto onColour = b.findColour (juce::TextButton::buttonOnColourId);

    if (! b.isEnabled())
    {
        IconLookFrame::stroke (g, shape, 1.0f, onColour.withAlpha (disabledAlpha));
        // Returning here means a disabled segment shows neither its toggled fill nor the hover
        // ring.
        return;
    }

    if (b.getToggleState() || down)
        IconLookFrame::fill (g, shape, onColour);
    else
        IconLookFrame::stroke (g, shape, 1.0f, b.findColour (juce::TextButton::buttonColourId));

    if (highlighted)
        IconLookFrame::stroke (g, IconLookFrame::scaledAboutCentre (shape, hoverRingScale), hoverRingWidth,
                               onColour.brighter (hoverRingBrightening));
}

juce::Colour SelectorSegmentLook::iconColour (const juce::Button& b)
{
    if (b.getToggleState() || b.isDown())
        return b.findColour (juce::TextButton::textColourOnId);

    // Brightening by 0 leaves the colour unchanged, so one expression serves both cases.
    return b.findColour (juce::TextButton::textColourOffId)
        .brighter (WidgetLookFrame::isHovered (b) ? hoverBrightening : 0.0f);
}

juce::Rectangle<float> SelectorSegmentLook::iconBox (int width, int height)
{
    const auto h = juce::jmax (0, height);
    // A 60 x 24 segment has an inset of 2.4, cut to 2, and so a 56 x 20 box at (2, 2).
    const auto inset = (int) (iconInsetFactor * (float) h);
    return juce::Rectangle<int> (juce::jmax (0, width), h).reduced (inset).toFloat();
}
