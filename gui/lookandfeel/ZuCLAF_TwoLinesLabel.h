#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** A caption that may run over two lines: the label's background, then its text in "Medium" at
    "fontsize" x its height (default 0.47) with its justification, a line break starting the
    second line. */
class ZuCLAF_TwoLinesLabel : public ZuCLAF_Base
{
public:
    ZuCLAF_TwoLinesLabel() = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;

    static constexpr float defaultFontFactor = 0.47f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_TwoLinesLabel)
};
