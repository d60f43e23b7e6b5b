#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The flat text toggle that always shows "ON" or "OFF" by its toggle state, whatever its text,
    in "SemiBold" unless "fontface" names another face. Otherwise it paints as
    ZuCLAF_FlatTextButton. */
class ZuCLAF_FlatOnOffButton : public ZuCLAF_Base
{
public:
    ZuCLAF_FlatOnOffButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_FlatOnOffButton)
};
