#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The pulse-width slider: a filled background, "10%" and "90%" along the bottom, a centre tick,
    a track, the modulation bars of its two slots (WaveSliderModBars) and a hanging thumb that
    stays within 7 % and 93 % of the width and widens and brightens while the mouse is over it.
    A disabled slider shows no thumb, bars or edge lines. */
class ZuCLAF_PwHoriSlider : public ZuCLAF_Base
{
public:
    ZuCLAF_PwHoriSlider() = default;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                           juce::Slider&) override;

    /** The thumb's x, held within 7 % and 93 % of the widget's width. */
    static float thumbPosition (float sliderPos, float w);

    /** Half the thumb's width for a slider area of the given height. */
    static float thumbHalfWidth (float height, bool hover);

    /** Where "10%" and "90%" go: the bottom band from 0.68 h, 5 % in from each side. */
    static juce::Rectangle<int> endTextArea (float w, float h);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_PwHoriSlider)
};
