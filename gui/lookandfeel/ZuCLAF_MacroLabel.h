#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The editable name of a macro: a thin grey rounded frame with the name centred inside, always
    in "Medium", whatever face or justification the label carries. Nothing is filled, so the
    panel behind shows through. Property: "fontsize" (default 0.65 of the label's height). */
class ZuCLAF_MacroLabel : public ZuCLAF_Base
{
public:
    ZuCLAF_MacroLabel() = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;

    static constexpr juce::uint32 frameColour = 0xff808080;
    static constexpr float frameThickness = 0.5f;
    static constexpr float frameCornerSize = 1.0f;
    static constexpr float defaultFontFactor = 0.65f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_MacroLabel)
};
