#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** A tab-like button: on a "bgcolor" fill, a body with corners of 4 pixels that stay square on
    the sides where the button joins a neighbour, a bright frame on a slightly smaller outline
    while the enabled button is hovered, and always a dark grey 1-pixel outline. A disabled button
    has no fill, only a darkened outline. The caption is drawn as on the selector boxes, its
    colour following the toggle state alone. */
class ZuCLAF_FlatTabButton : public ZuCLAF_Base
{
public:
    ZuCLAF_FlatTabButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    /** The tab outline of a w x h button with the given connected-edge flags; empty when the
        button is 1 pixel or less wide or high. */
    static juce::Path tabPath (int w, int h, int connectedEdges);

    static constexpr float cornerSize = 4.0f;
    static constexpr float hoverScale = 0.93f;
    static constexpr juce::uint32 outlineColour = 0xff202020;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_FlatTabButton)
};
