#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The voice number and the one-letter captions of a harmonizer row: the label's text in "Medium" at 0.62 x its height. */
class ZuCLAF_HarmNumbLabel : public ZuCLAF_Base
{
public:
    ZuCLAF_HarmNumbLabel() = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;

    static constexpr float fontFactor = 0.62f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_HarmNumbLabel)
};
