#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The rack units' header buttons and the panels' menu buttons: the button colour over the whole
    button and on it the icon named by "svgname" ("power", "minimize" pointing right while off and
    down while toggled on, "menu"), scaled by "scale" (default 1) about the centre of its box. The
    icon takes the text-on colour while toggled and the text-off colour otherwise; under the mouse
    a light grey rectangle runs along the edge. Pressing changes nothing. */
class ZuCLAF_SvgButton : public ZuCLAF_Base
{
public:
    ZuCLAF_SvgButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&,
                               bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}

    /** The icon's box: the bounds less 1 % of the height on every side. */
    static juce::Rectangle<float> iconBox (float width, float height);

    static constexpr juce::uint32 hoverOutline = 0xffaaaaaa;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_SvgButton)
};
