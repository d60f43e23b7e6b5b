#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The text line of the tooltip strip: the label's text in "Medium" at a point height of three
    quarters of the label, in its text colour at alpha 0.7 and its justification, squeezed down to
    a tenth of its width before it is cut, so even long tooltips stay readable in one line. No
    background: the strip behind shows through. */
class ZuCLAF_TooltipLabel : public ZuCLAF_Base
{
public:
    ZuCLAF_TooltipLabel() = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;

    static constexpr float pointHeightFactor = 0.75f;
    static constexpr float textAlpha = 0.7f;
    static constexpr float minimumHorizontalScale = 0.1f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_TooltipLabel)
};
