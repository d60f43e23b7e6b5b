#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The transposer's value label: its text value as a signed whole number of semitones ("+12 st", "-1 st"; fractions round down) in "SemiBold" at 0.62 x its height. */
class ZuCLAF_TpLabel : public ZuCLAF_Base
{
public:
    ZuCLAF_TpLabel() = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;

    static constexpr float fontFactor = 0.62f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_TpLabel)
};
