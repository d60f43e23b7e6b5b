#include "gui/PbSlider.h"

void PbSlider::mouseUp (const juce::MouseEvent& e)
{
    setValue (centre, juce::sendNotificationSync);
    juce::Slider::mouseUp (e);
}
