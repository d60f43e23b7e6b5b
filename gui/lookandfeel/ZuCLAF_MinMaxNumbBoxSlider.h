#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The MIDI-effect number boxes: a rounded box in the text-box outline colour (darker under the mouse, much darker when disabled), the value text in "SemiBold" while enabled, and an outline in the darkened background colour while enabled under the mouse. */
class ZuCLAF_MinMaxNumbBoxSlider : public ZuCLAF_Base
{
public:
    ZuCLAF_MinMaxNumbBoxSlider() = default;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_MinMaxNumbBoxSlider)
};
