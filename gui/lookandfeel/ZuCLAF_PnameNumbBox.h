#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** A flat number box with the parameter's short name (the slider's name) at the left and its
    value at the right, over an optional value bar in the track colour ("barflag"; "bipolar" grows
    it from the centre). No bar shows while the value sits at the range's start. A disabled box
    shows its fill and a fainter outline only. Properties: "barflag", "bipolar", "maxval",
    "fontsize" (default 0.6), "fontface" (default "Medium"). */
class ZuCLAF_PnameNumbBox : public ZuCLAF_Base
{
public:
    ZuCLAF_PnameNumbBox() = default;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle,
                           float rotaryEndAngle, juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_PnameNumbBox)
};
