#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** A horizontal slider as a thin line track with a round thumb and no value fill (the filter
    balance).

    Colours: backgroundColourId fills the whole component, rotarySliderOutlineColourId the track,
    thumbColourId the thumb (brighter and larger while hovered). A disabled slider shows background
    and track only. The thumb keeps between 7 % and 93 % of the component's width, so it never
    hangs over the ends of a long slider. Whatever the style, the track runs across the area. */
class ZuCLAF_HoriSlider : public ZuCLAF_Base
{
public:
    ZuCLAF_HoriSlider() = default;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                           juce::Slider&) override;

    struct Geometry
    {
        juce::Line<float> track;
        float trackWidth;
        juce::Point<float> thumbCentre;
        float thumbDiameter;
    };

    /** The slider area as the framework lays it out; sizes below zero count as zero. */
    static Geometry geometry (juce::Rectangle<float> area, float sliderPos, float componentWidth,
                              bool hovered);

    /** sliderPos held between 7 % and 93 % of the component's width; a position that is no
        number sits at the lower limit. Shared by the decay sliders. */
    static float clampedThumbX (float sliderPos, float componentWidth);

    /** A circle of the diameter around the centre. */
    static juce::Rectangle<float> circle (juce::Point<float> centre, float diameter);

    static constexpr float thumbLowerLimit = 0.07f;
    static constexpr float thumbUpperLimit = 0.93f;
    static constexpr juce::uint32 thumbRingColour = 0x90292929;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_HoriSlider)
};
