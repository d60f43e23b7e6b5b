#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

#include <utility>

/** The usage help of the multi-point envelope editor: two fixed lines, whatever text the label
    holds, in its text colour and justification over its background colour.

    Properties: "fontsize" (default 0.6, of the upper line's height), "fontface" (default
    "Medium"). */
class ZuCLAF_MpenvDescrptLabel : public ZuCLAF_Base
{
public:
    ZuCLAF_MpenvDescrptLabel() = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;

    /** The upper and the lower line; an odd pixel goes to the upper one. */
    static std::pair<juce::Rectangle<int>, juce::Rectangle<int>> lines (int width, int height);

    static constexpr auto upperText = "(Right) click a blank = adds a break point";
    static constexpr auto lowerText = "Right click a control point = break > curve > delete";
    static constexpr float defaultFontFactor = 0.6f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_MpenvDescrptLabel)
};
