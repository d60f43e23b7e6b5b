#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The wave browser's icon buttons, told apart by their component name since they share one text:
    "bookmark" a bookmark ribbon, "up" an arrow up, "folder" an open folder, "menu" and any other
    name the menu bars. The button colour fills the button, a grey rounded frame shows under the
    mouse, and the icon takes the text-on colour while pressed and the text-off colour otherwise,
    enabled or not. */
class ZuCLAF_BookmarkMenuButton : public ZuCLAF_Base
{
public:
    ZuCLAF_BookmarkMenuButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&,
                               bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    /** The icon's box: 11 % of the width in from the sides and 11 % of the height from top and bottom. */
    static juce::Rectangle<float> iconBox (float width, float height);

    static constexpr juce::uint32 hoverFrameColour = 0xffa0a0a0;
    static constexpr float hoverFrameCorner = 2.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_BookmarkMenuButton)
};
