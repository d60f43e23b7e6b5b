/*
 * Hands the slider painting to NumberBoxBar in its parameterName variant, passing on only the size
 * and the slider itself.
 */
#include "gui/lookandfeel/ZuCLAF_PnameNumbBox.h"

#include "gui/lookandfeel/NumberBoxBar.h"

void ZuCLAF_PnameNumbBox::drawRotarySlider (juce::Graphics& g, int, int, int width, int height, float, float,
                                           float, juce::Slider& slider)
{
    NumberBoxBar::paintNamedBox (g, slider, *this, width, height, NumberBoxBar::NamedVariant::parameterName);
}
