#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** A two-state mode toggle showing both mode names side by side: "name1" (toggle off) in the
    left half, "name2" (toggle on) in the right, the current one in the on-text colour and the
    other in the off-text colour, in "Bold" at "fontsize" (default 0.8) of the height. No
    background; a 1-pixel frame in the on colour while the enabled button is hovered. A disabled
    button paints nothing at all. */
class ZuCLAF_ModeButton : public ZuCLAF_Base
{
public:
    ZuCLAF_ModeButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    struct NameAreas
    {
        juce::Rectangle<int> name1, name2;
    };

    /** Two halves trunc(w / 2) wide: with an odd width the last column belongs to neither. */
    static NameAreas nameAreas (int w, int h);

    /** Both names, the current one first, each fitted on one line squeezed to half its width at
        most; shared with the stacked look. */
    static void drawNames (juce::Graphics&, juce::TextButton&, NameAreas, const juce::Font&);

    static constexpr float defaultFontFactor = 0.8f;
    static constexpr float nameMinimumScale = 0.5f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_ModeButton)
};
