#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** One step of an arpeggiator value lane: an outlined cell with, while enabled, a faint bar from the value down, a bright value line and the lane name and value (x 100 for "Vel", "Gate", "Prob" and "Mod"). A slider named "Oct" is an octave selector instead: five stacked cells, the one of the value filled and labelled -2 to +2. */
class ZuCLAF_ArpMSlider : public ZuCLAF_Base
{
public:
    ZuCLAF_ArpMSlider() = default;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                           juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_ArpMSlider)
};
