#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** A value box with its caption (the slider's name) at the left: the caption takes 30 % of the
    width, the framed value field the rest. Properties: "barflag", "bipolar" (maps -maxval..maxval
    onto the field), "maxval" (0 or less counts as 1), "fontsize" (default 0.75). A disabled slider
    keeps its field and frame and shows no bar, value or caption. */
class ZuCLAF_RackFxLeftLabelNumbBox : public ZuCLAF_Base
{
public:
    ZuCLAF_RackFxLeftLabelNumbBox() = default;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float startAngle, float endAngle, juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_RackFxLeftLabelNumbBox)
};
