#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The flat number box whose bar runs from "minval" (empty) to "maxval" (full); its text may be
    squeezed to 30 % of its width before it is cut. Otherwise as ZuCLAF_NumbBox. */
class ZuCLAF_NumbBox2 : public ZuCLAF_Base
{
public:
    ZuCLAF_NumbBox2() = default;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle,
                           float rotaryEndAngle, juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_NumbBox2)
};
