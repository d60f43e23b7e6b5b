#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The title of every rack unit and the captions inside the note chance and velocity panels: the
    label's background, then its text in "Medium" at "fontsize" x its height (default 0.8), fitted
    on one line with its justification. */
class ZuCLAF_FxUnitLabel : public ZuCLAF_Base
{
public:
    ZuCLAF_FxUnitLabel() = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;

    static constexpr float defaultFontFactor = 0.8f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_FxUnitLabel)
};
