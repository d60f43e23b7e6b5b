#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The arpeggiator's lane-page tabs: "bgcolor" across the tab, the button-on colour over the inner
    area of an enabled tab that is on (darker under the mouse), a thin button-on frame under the
    mouse, and, while enabled, the text in "Medium" in the text-on colour while pressed or on and
    the text-off colour otherwise. */
class ZuCLAF_ParamPageButton : public ZuCLAF_Base
{
public:
    ZuCLAF_ParamPageButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_ParamPageButton)
};
