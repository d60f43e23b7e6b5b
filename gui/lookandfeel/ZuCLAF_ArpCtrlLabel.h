#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** Captions of an arpeggiator layer's controls: the label's background, then its text in "Medium" at 0.655 x its height, fitted on one line with its justification. */
class ZuCLAF_ArpCtrlLabel : public ZuCLAF_Base
{
public:
    ZuCLAF_ArpCtrlLabel() = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;

    static constexpr float fontFactor = 0.655f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_ArpCtrlLabel)
};
