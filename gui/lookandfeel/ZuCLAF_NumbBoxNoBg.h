#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The flat number box without its whole-area fills: only the box fill, the bar, the value text
    and the outline are painted, so the panel shows around the box. Otherwise as ZuCLAF_NumbBox. */
class ZuCLAF_NumbBoxNoBg : public ZuCLAF_Base
{
public:
    ZuCLAF_NumbBoxNoBg() = default;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle,
                           float rotaryEndAngle, juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_NumbBoxNoBg)
};
