/*
 * Paints buttons that can join into a row: a body shaped by the connected edges, then an icon or a
 * caption. The button text decides which, through a table of icon names and insets and a matching
 * set of paths loaded in the constructor. Toggle, enabled, hover and pressed states change only
 * the colours and the hover outline, not the layout.
 */
#include "gui/lookandfeel/ZuCLAF_PresetButton.h"

#include "gui/lookandfeel/ButtonLookFrame.h"
#include "gui/lookandfeel/IconLookFrame.h"
#include "gui/lookandfeel/WidgetLookFrame.h"
#include "resources/icons/ZuIconData.h"

namespace
{
constexpr auto defaultSvgOnColour = "0xff616263";
constexpr float disabledOnBodyDarkening = 0.38f;
constexpr float hoveredOnDarkening = 0.2f;
constexpr float hoveredOffDarkening = 0.55f;
constexpr float disabledAlpha = 0.3f;

// Pairs an exact button text with the share of the height cut from top and from bottom. A text
// listed here no longer shows as a caption, so iconFor needs a path for it too.
struct IconInset
{
    const char* text;
    float factor;
};

// The chevrons and bars sit in the middle half of the height; the wider undo arrows get more.
constexpr IconInset iconInsets[] = {
    { "<", 0.25f }, { ">", 0.25f }, { "Menu", 0.25f }, { "Undo", 0.15f }, { "Redo", 0.15f },
};
} // namespace

ZuCLAF_PresetButton::ZuCLAF_PresetButton()
    : leftPath (IconLookFrame::load (ZuIconData::arrowLeftSvgData)),
      rightPath (IconLookFrame::load (ZuIconData::arrowRightSvgData)),
      undoPath (IconLookFrame::load (ZuIconData::undoSvgData)),
      redoPath (IconLookFrame::load (ZuIconData::redoSvgData)),
      menuPath (IconLookFrame::load (ZuIconData::menuSvgData))
{
}

// A 40 x 20 button gives 39 x 19 at (0.5, 0.5), or 39.5 x 19 at (0.25, 0.5) when joined on both
// sides. A button too small for its insets gets an empty area, and the background pass then paints
// nothing.
juce::Rectangle<float> ZuCLAF_PresetButton::bodyArea (float width, float height, bool connectedLeft,
                                                       bool connectedRight)
{
    // Joined on both sides the body reaches closer to its neighbours, so the row reads as one bar.
    const auto inset = connectedLeft && connectedRight ? 0.25f : 0.5f;
    const auto bodyWidth = width - 2.0f * inset;

    if (bodyWidth <= 0.0f || height <= 1.0f)
        return {};

    return { inset, 0.5f, bodyWidth, height - 1.0f };
}

bool ZuCLAF_PresetButton::isIconText (const juce::String& text)
{
    // Has neither an inset nor a path, so such a button shows its body alone, without a caption.
    if (text == "Bottom")
        return true;

    for (const auto& i : iconInsets)
        if (text == i.text)
            return true;

    return false;
}

// Only the height shrinks, in whole pixels: "Undo" at height 25 loses 3.75, cut to 3, at top and
// bottom, leaving 19. Text outside the table gets an empty box.
juce::Rectangle<int> ZuCLAF_PresetButton::iconBox (const juce::String& text, int width, int height)
{
    for (const auto& i : iconInsets)
        if (text == i.text)
            return juce::Rectangle<int> (width, height).reduced (0, (int) (i.factor * (float) height));

    return {};
}

// Null means there is no icon to draw, and the caller checks for it. The pointer refers to a
// member of this look.
const juce::Path* ZuCLAF_PresetButton::iconFor (const juce::String& text) const
{
    if (text == "<") return &leftPath;
    if (text == ">") return &rightPath;
    if (text == "Undo") return &undoPath;
    if (text == "Redo") return &redoPath;
    if (text == "Menu") return &menuPath;
    return nullptr;
}

void ZuCLAF_PresetButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                                bool highlighted, bool)
{
    const auto on = b.getToggleState();
    const auto enabled = b.isEnabled();
    const auto area = bodyArea ((float) b.getWidth(), (float) b.getHeight(), b.isConnectedOnLeft(),
                                b.isConnectedOnRight());

    if (area.isEmpty())
        return;

    const auto body = IconLookFrame::connectedBody (area, cornerSize, b);
    const auto onColour = b.findColour (juce::TextButton::buttonOnColourId);
    const auto offColour = b.findColour (juce::TextButton::buttonColourId);

    // Only the on body darkens when disabled; the off body looks the same either way.
    IconLookFrame::fill (g, body, on ? (enabled ? onColour : onColour.darker (disabledOnBodyDarkening))
                                     : offColour);

    // Repaints the same shape over the first fill, with the outline last so that the fill does not
    // cover its inner half.
    if (enabled && highlighted)
    {
        IconLookFrame::fill (g, body, on ? onColour.darker (hoveredOnDarkening)
                                         : offColour.darker (hoveredOffDarkening));
        IconLookFrame::stroke (g, body, outlineWidth, onColour);
    }
}

void ZuCLAF_PresetButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    const auto bounds = b.getLocalBounds();
    const auto on = b.getToggleState();
    const auto text = b.getButtonText();

    // A toggled button's colour is replaced just below, so the pressed or on choice made here
    // shows only while an untoggled button is held down.
    auto colour = b.findColour (ButtonLookFrame::captionColourId (b.isDown() || on))
                      .withAlpha (b.isEnabled() ? 1.0f : disabledAlpha);

    // The toggled colour deliberately ignores the disabled fade: a lit toggle stays readable.
    if (on)
        colour = WidgetLookFrame::readColour (b, "svgoncolor", defaultSvgOnColour);

    if (isIconText (text))
    {
        // The icon is fitted inside the box, which spans the full button width.
        if (const auto* icon = iconFor (text))
            IconLookFrame::fill (g, IconLookFrame::fitted (*icon, iconBox (text, bounds.getWidth(),
                                                                           bounds.getHeight()).toFloat()),
                                 colour);
        return;
    }

    const auto font = ButtonLookFrame::captionFont (*this, "Medium", (float) bounds.getHeight(),
                                                    fontFactor, ButtonLookFrame::HeightIs::pointHeight);
    ButtonLookFrame::drawCaption (g, text, bounds, font, colour);
}
