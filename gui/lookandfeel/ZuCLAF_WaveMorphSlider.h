#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The saw-to-pulse balance slider: a thin track, a five-cornered thumb hanging from the top edge
    down to the track, a centre tick, a ramp icon under the left end and a pulse icon under the
    right, and the modulation bars of its two slots (WaveSliderModBars). A disabled slider shows
    no thumb and no bars; edge lines show while the mouse is over it. No background is painted. */
class ZuCLAF_WaveMorphSlider : public ZuCLAF_Base
{
public:
    ZuCLAF_WaveMorphSlider();

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                           juce::Slider&) override;

    /** The boxes of the two end icons in a w x h widget: the leftmost and rightmost fifth of a
        band from 0.7 h, one pixel short of the bottom. */
    static std::pair<juce::Rectangle<float>, juce::Rectangle<float>> iconBoxes (float w, float h);

private:
    juce::Path rampIcon, pulseIcon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_WaveMorphSlider)
};
