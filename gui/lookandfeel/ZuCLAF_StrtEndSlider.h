#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** A two-value slider that picks a start and an end step: a thin base line, the chosen range over
    it and a 2-pixel marker just outside each end.

    Colours: rotarySliderOutlineColourId the base line; the range line in thumbColourId while
    hovered, else trackColourId; the markers in thumbColourId at alpha 1.0 while hovered, else 0.5.
    A disabled slider shows the base line only. It serves horizontal sliders: whatever the style,
    the lines run across the area and the markers stand across it. */
class ZuCLAF_StrtEndSlider : public ZuCLAF_Base
{
public:
    ZuCLAF_StrtEndSlider() = default;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                           juce::Slider&) override;

    struct Geometry
    {
        float lineThickness;
        juce::Line<float> baseLine;
        juce::Line<float> rangeLine;
        juce::Line<float> startMarker;   ///< just left of the start
        juce::Line<float> endMarker;     ///< just right of the end
    };

    /** The slider area and the two thumb positions as the framework gives them. */
    static Geometry geometry (juce::Rectangle<float> area, float minSliderPos, float maxSliderPos);

    static constexpr float maximumLineThickness = 2.0f;
    static constexpr float markerThickness = 2.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_StrtEndSlider)
};
