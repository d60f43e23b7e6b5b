#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** One step of the semitone lane (value 0..24 = -12..+12): 25 stacked cells, the centre one outlined brighter, the cell of the value filled in the thumb colour, and the signed offset written about five cells tall six cells away from the filled cell, towards the centre. A disabled step shows only its background. */
class ZuCLAF_TuneMSlider : public ZuCLAF_Base
{
public:
    ZuCLAF_TuneMSlider() = default;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                           juce::Slider&) override;
    static constexpr int cellCount = 25;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_TuneMSlider)
};
