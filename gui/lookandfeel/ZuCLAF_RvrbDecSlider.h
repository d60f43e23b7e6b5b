#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The reverb's decay slider: drawn exactly as ZuCLAF_DecSlider, with a shared instance of its
    own so the reverb panels hold it apart from the oscillator panels. */
class ZuCLAF_RvrbDecSlider : public ZuCLAF_Base
{
public:
    ZuCLAF_RvrbDecSlider() = default;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                           juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_RvrbDecSlider)
};
