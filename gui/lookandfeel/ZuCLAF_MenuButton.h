#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The rack header's menu button: three bars inside a margin of max(8 % of the height, 1 px) plus
    6 %, in the text-on colour while pressed and the text-off colour otherwise; a grey frame shows
    under the mouse. The background hook stores the icon area for the text hook that follows it in
    the same paint. */
class ZuCLAF_MenuButton : public ZuCLAF_Base
{
public:
    ZuCLAF_MenuButton();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override;

private:
    juce::Path bars;
    juce::Rectangle<float> buttonBounds, workingBounds, iconArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_MenuButton)
};
