#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The flat number box: a whole-area background and an optional "bglayercolor" layer, the box
    fill, an optional value bar ("barflag") growing from the left to "maxval" (or, with "bipolar",
    from -"maxval" at the left through 0 at the middle), the value text and an outline that
    thickens under the mouse. A disabled box shows its fills and a fainter outline only. */
class ZuCLAF_NumbBox : public ZuCLAF_Base
{
public:
    ZuCLAF_NumbBox() = default;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle,
                           float rotaryEndAngle, juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_NumbBox)
};
