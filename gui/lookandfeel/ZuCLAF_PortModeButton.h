#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The portamento-mode toggle: two halves captioned "Rate" (toggle off) and "Time" (toggle on) in
    "SemiBold", the active half filled; painted by TwoHalfButtonPainter. Everything, captions
    included, is painted with the background; the button's own text is never shown. */
class ZuCLAF_PortModeButton : public ZuCLAF_Base
{
public:
    ZuCLAF_PortModeButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    static constexpr float captionHeightFactor = 0.83f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_PortModeButton)
};
