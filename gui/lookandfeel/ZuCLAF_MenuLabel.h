#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The captions of the top menu bar: a rounded box in the label's background colour with the
    text in "SemiBold" at 0.9 of the label's height, in its text colour and justification. An
    empty text leaves the box alone; enabled or not, the label draws the same. */
class ZuCLAF_MenuLabel : public ZuCLAF_Base
{
public:
    ZuCLAF_MenuLabel() = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;

    static constexpr float cornerSize = 3.0f;
    static constexpr float fontFactor = 0.9f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_MenuLabel)
};
