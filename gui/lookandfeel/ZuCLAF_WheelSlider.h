#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The pitch-bend and modulation wheels: a filled box with a bright line at the value's height, a
    dark frame and a shadow falling inward from every edge.

    Colours: backgroundColourId fills the wheel, thumbColourId (brightened, at alpha 0.8) draws the
    value line; the frame is always 0xff101010. The value is taken as a fraction of the wheel's
    height (0 at the bottom, 1 at the top), so the wheels keep a range of 0 to 1; values outside
    it stay at the nearer end. */
class ZuCLAF_WheelSlider : public ZuCLAF_Base
{
public:
    ZuCLAF_WheelSlider() = default;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                           juce::Slider&) override;

    /** The box the value line spans: the wheel narrowed by 0.5 at the sides and 1 at top and
        bottom. */
    static juce::Rectangle<float> innerBox (float width, float height);

    /** The value line's height in a wheel of that height. */
    static float lineY (double value, float height);

    /** Radius of the inner shadow: a tenth of the width, truncated. */
    static int shadowRadius (float width);

    static constexpr juce::uint32 frameColour = 0xff101010;
    static constexpr float lineThickness = 2.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_WheelSlider)
};
