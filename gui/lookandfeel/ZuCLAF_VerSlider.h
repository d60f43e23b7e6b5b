#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** A level slider: a rounded line track with a value line from the low end to a round thumb
    (vertical, growing from the bottom; horizontal, from the left, when the slider's style is
    horizontal) and a faint frame while the mouse is over it.

    Colours: rotarySliderOutlineColourId the track, trackColourId the value line, thumbColourId the
    thumb and (at alpha 0.5) the hover frame, backgroundColourId a thin ring around the thumb.
    Nothing fills the background. A disabled slider shows its track only. */
class ZuCLAF_VerSlider : public ZuCLAF_Base
{
public:
    ZuCLAF_VerSlider() = default;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                           juce::Slider&) override;

    struct Geometry
    {
        juce::Line<float> track;       ///< from the low end to the high end
        juce::Line<float> valueLine;   ///< from the low end to the thumb
        float strokeWidth;
        juce::Point<float> thumbCentre;
        float thumbDiameter;
    };

    /** thumbDiameter is the look's thumb radius, taken as a diameter. A position off the track (or
        no number) is held at the nearer end. */
    static Geometry geometry (juce::Rectangle<float> area, float sliderPos, bool horizontal,
                              int thumbDiameter);

    static constexpr float maximumStrokeWidth = 6.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_VerSlider)
};
