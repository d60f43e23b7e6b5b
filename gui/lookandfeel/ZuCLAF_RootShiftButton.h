#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The scaler's root-shift toggle: the button-on colour across an enabled button that is on, the
    button colour otherwise, a 1 px button-on frame while enabled under the mouse, and the text (up
    to two lines, "SemiBold" at 0.41 x the height) only while enabled: text-on colour when on,
    text-off colour when off, brighter while the mouse is over it. */
class ZuCLAF_RootShiftButton : public ZuCLAF_Base
{
public:
    ZuCLAF_RootShiftButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override;

    static constexpr float fontFactor = 0.41f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_RootShiftButton)
};
