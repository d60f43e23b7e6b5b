#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The flat value box of the effect racks: a filled box, an optional value bar and the value
    text. Properties on the slider: "barflag" (> 0 draws the bar), "bipolar" (> 0 grows it from the
    middle), "dispbi" (> 0 maps 0..maxval onto -1..1), "maxval" (bar full scale, default 1; 0 or
    less counts as 1), "fontsize" (text height over box height, default 0.6). A disabled box shows
    only its fill. */
class ZuCLAF_RackFxNumbBox : public ZuCLAF_Base
{
public:
    ZuCLAF_RackFxNumbBox() = default;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float startAngle, float endAngle, juce::Slider&) override;

    /** The value bar inside a box of width x height for a value; empty when none is drawn. */
    static juce::Rectangle<float> barBounds (const juce::Slider&, int width, int height);

    /** "maxval" of a component, with 0 or less (or a missing one) read as 1. */
    static double maxValueOf (const juce::Component&);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_RackFxNumbBox)
};
