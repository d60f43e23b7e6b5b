#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** A horizontal decay slider: a square-ended track on a slightly darker plate, a value fill from
    the left end to the thumb and a thin frame while the mouse is over it.

    Colours: backgroundColourId fills the component (and, darkened, the plate),
    rotarySliderOutlineColourId the track, trackColourId the value fill (at alpha 0.7),
    thumbColourId the thumb and the hover frame. A disabled slider shows background, plate and
    track only. The thumb keeps between 7 % and 93 % of the component's width, as on
    ZuCLAF_HoriSlider. The reverb's decay slider draws the same with a look of its own. */
class ZuCLAF_DecSlider : public ZuCLAF_Base
{
public:
    ZuCLAF_DecSlider() = default;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                           juce::Slider&) override;

    struct Geometry
    {
        juce::Line<float> track;
        float trackWidth;
        juce::Line<float> valueFill;
        float valueFillWidth;
        juce::Point<float> thumbCentre;
        float thumbDiameter;
    };

    /** The slider area as the framework lays it out; sizes below zero count as zero. */
    static Geometry geometry (juce::Rectangle<float> area, float sliderPos, float componentWidth);

    /** The whole drawing, for this look and the reverb's. */
    static void drawDecaySlider (juce::Graphics&, juce::Rectangle<int> area, float sliderPos,
                                 juce::Slider&);

    static constexpr float minimumValueFillWidth = 1.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_DecSlider)
};
