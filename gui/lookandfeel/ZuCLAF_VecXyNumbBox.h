#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The vector oscillator's number box: as ZuCLAF_PnameNumbBox on a whole-area background, with a
    wider margin, a thin bright outline around its bar, "Medium" text squeezed down to 30 %, and
    "dispbipolar" to draw a unipolar value's bar from the centre (half of "maxval" at the middle). */
class ZuCLAF_VecXyNumbBox : public ZuCLAF_Base
{
public:
    ZuCLAF_VecXyNumbBox() = default;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle,
                           float rotaryEndAngle, juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_VecXyNumbBox)
};
