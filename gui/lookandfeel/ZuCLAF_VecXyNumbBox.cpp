/*
 * Hands a rotary slider to NumberBoxBar as its vectorXy variant; position and angle arguments are
 * ignored.
 */
#include "gui/lookandfeel/ZuCLAF_VecXyNumbBox.h"

#include "gui/lookandfeel/NumberBoxBar.h"

void ZuCLAF_VecXyNumbBox::drawRotarySlider (juce::Graphics& g, int, int, int width, int height, float, float,
                                            float, juce::Slider& slider)
{
    NumberBoxBar::paintNamedBox (g, slider, *this, width, height, NumberBoxBar::NamedVariant::vectorXy);
}
