#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The envelope page toggle: two halves captioned "1" (toggle off) and "2" (toggle on) in
    "Bold", the active half filled; painted by TwoHalfButtonPainter. Everything, captions
    included, is painted with the background; the button's own text is never shown. */
class ZuCLAF_EnvPageButton : public ZuCLAF_Base
{
public:
    ZuCLAF_EnvPageButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    static constexpr float captionHeightFactor = 0.97f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_EnvPageButton)
};
