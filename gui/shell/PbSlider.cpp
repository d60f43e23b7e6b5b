/*
 * Sends the wheel to its centre while the drag is still open, before the base class ends it.
 */
#include "gui/shell/PbSlider.h"

void PbSlider::mouseUp (const juce::MouseEvent& e)
{
    setValue (centre, juce::sendNotificationSync);
    juce::Slider::mouseUp (e);
}
