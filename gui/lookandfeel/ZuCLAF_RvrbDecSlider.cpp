/*
 * Passes the slider area and position straight to ZuCLAF_DecSlider's static routine, so a change
 * to the drawing there shows here too.
 */
#include "gui/lookandfeel/ZuCLAF_RvrbDecSlider.h"

#include "gui/lookandfeel/ZuCLAF_DecSlider.h"

void ZuCLAF_RvrbDecSlider::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                             float sliderPos, float, float,
                                             juce::Slider::SliderStyle, juce::Slider& slider)
{
    ZuCLAF_DecSlider::drawDecaySlider (g, { x, y, width, height }, sliderPos, slider);
}
