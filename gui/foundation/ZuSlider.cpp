/*
 * Passes presses and drags on to the JUCE slider, except those that MidiLearnRightClick reports as
 * a right button press, which are dropped.
 */
#include "gui/foundation/ZuSlider.h"

#include "gui/foundation/MidiLearnRightClick.h"

ZuSlider::~ZuSlider() = default;

void ZuSlider::mouseDown (const juce::MouseEvent& event)
{
    if (! MidiLearnRightClick::isRightButtonPress (event))
        juce::Slider::mouseDown (event);
}

void ZuSlider::mouseDrag (const juce::MouseEvent& event)
{
    if (! MidiLearnRightClick::isRightButtonPress (event))
        juce::Slider::mouseDrag (event);
}
