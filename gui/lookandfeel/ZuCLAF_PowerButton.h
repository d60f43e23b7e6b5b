#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The rotary motion's on/off switch: the button colour and over it "bglayercolor" (default fully
    transparent) across the whole button, a text-on frame under the mouse, and a power symbol in
    the text-on colour while toggled and the text-off colour otherwise, enabled or not. */
class ZuCLAF_PowerButton : public ZuCLAF_Base
{
public:
    ZuCLAF_PowerButton();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&,
                               bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    /** The symbol's box: 7 % of the height in from every side. */
    static juce::Rectangle<float> iconBox (float width, float height);

private:
    juce::Path iconPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_PowerButton)
};
