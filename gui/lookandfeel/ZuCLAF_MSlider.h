#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

#include <optional>

/** One bar of a multi-slider row (step values, per-step amounts): a dark column, the value bar in
    it and, optionally, the step number along the bottom edge.

    Colours: thumbColourId, much darkened, fills the column and, at full alpha (0.2 when disabled),
    the bar; textBoxTextColourId draws the step number (the component's name), and a fully
    transparent text colour leaves it out. Property "isbi" (integer, default 0): exactly 1 draws a
    bipolar bar from the middle, growing up for values above 0.5 and down for values below; at 0.5
    a 1-pixel line marks the middle. */
class ZuCLAF_MSlider : public ZuCLAF_Base
{
public:
    ZuCLAF_MSlider() = default;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                           juce::Slider&) override;

    /** The column behind the bar in a bar of the given local size. */
    static juce::Rectangle<float> column (float width, float height);

    /** What the bar fills: a rectangle, or (bipolar at exactly 0.5) none, when middleLine() is
        drawn instead. area is the slider area, sliderPos the thumb's position in it. */
    static std::optional<juce::Rectangle<float>> bar (juce::Rectangle<float> area, float sliderPos,
                                                      bool bipolar, double value,
                                                      float componentHeight);
    static juce::Line<float> middleLine (juce::Rectangle<float> area, float componentHeight);

    /** The step number's area: the bottom 12 % of the bar above a 2-pixel gap. */
    static juce::Rectangle<int> textArea (int width, int height);

    static constexpr float columnDarkening = 3.5f;
    static constexpr float disabledBarAlpha = 0.2f;
    static constexpr float textAreaTop = 0.88f;   // of the height
    static constexpr int textBottomGap = 2;
    static constexpr float fontPointFactor = 0.85f;   // of the text area's height

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_MSlider)
};
