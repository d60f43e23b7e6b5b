#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The octave panel's value label: its text value as a signed whole number of octaves ("+1 oct", "0 oct", "-1 oct"; fractions round down) in "SemiBold" at 0.62 x its height. */
class ZuCLAF_OctLabel : public ZuCLAF_Base
{
public:
    ZuCLAF_OctLabel() = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;

    static constexpr float fontFactor = 0.62f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_OctLabel)
};
