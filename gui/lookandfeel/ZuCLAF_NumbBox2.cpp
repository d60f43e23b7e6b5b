/*
 * Leaves the whole painting to NumberBoxBar, choosing the withMinimum variant; the slider position
 * and angles are not passed on.
 */
#include "gui/lookandfeel/ZuCLAF_NumbBox2.h"

#include "gui/lookandfeel/NumberBoxBar.h"

void ZuCLAF_NumbBox2::drawRotarySlider (juce::Graphics& g, int, int, int width, int height, float, float,
                                        float, juce::Slider& slider)
{
    NumberBoxBar::paintBox (g, slider, *this, width, height, NumberBoxBar::Variant::withMinimum);
}
