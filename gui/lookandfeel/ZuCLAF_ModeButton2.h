#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The stacked two-name mode toggle: "name1" in the top half, "name2" in the bottom half, in
    "SemiBold" at "fontsize" (default 0.8) of a half's height, coloured as ZuCLAF_ModeButton.
    While hovered a line in the on colour runs along the top and the bottom edge. It paints the
    same whether enabled or not. */
class ZuCLAF_ModeButton2 : public ZuCLAF_Base
{
public:
    ZuCLAF_ModeButton2() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    /** Two halves trunc(h / 2) high: with an odd height the last row belongs to neither. */
    static juce::Rectangle<int> topHalf (int w, int h);
    static juce::Rectangle<int> bottomHalf (int w, int h);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_ModeButton2)
};
