#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The linear-interpolation switch: paints as ZuCLAF_FlatTextButton with the fixed caption
    "Lin" and a thinner hover outline (0.7), which covers only the outer part of the outline. */
class ZuCLAF_LinIterpButton : public ZuCLAF_Base
{
public:
    ZuCLAF_LinIterpButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    static constexpr float hoverThickness = 0.7f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_LinIterpButton)
};
