#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** A unit-number badge: a square in "bgcolor" (default 0xff202020) with an ellipse in the label's
    background colour 1 pixel inside it and the label's text over it, in its text colour and
    justification.

    Properties: "fontsize" (default 0.8 of the badge's height), "fontface" (default "Bold"). */
class ZuCLAF_VecUnitLabel : public ZuCLAF_Base
{
public:
    ZuCLAF_VecUnitLabel() = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;

    /** The label's bounds reduced by 1 on every side. */
    static juce::Rectangle<int> badge (int width, int height);

    static constexpr float defaultFontFactor = 0.8f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_VecUnitLabel)
};
