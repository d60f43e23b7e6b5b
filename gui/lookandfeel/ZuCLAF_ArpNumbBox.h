#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The arpeggiator's number boxes: the text-box background less 1 px, an optional value bar ("barflag"; from the left, or from the centre with "bipolar"; "maxval" fills it, 0 or less counting as 1), the value text while enabled, and a frame that thickens under the mouse. */
class ZuCLAF_ArpNumbBox : public ZuCLAF_Base
{
public:
    ZuCLAF_ArpNumbBox() = default;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_ArpNumbBox)
};
