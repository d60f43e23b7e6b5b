/*
 * Tests for the right button first and returns after opening the learn window, so TextButton never
 * sees that press.
 */
#include "gui/foundation/MappableButton.h"

#include "gui/foundation/MidiLearnRightClick.h"

MappableButton::~MappableButton() = default;

void MappableButton::mouseDown (const juce::MouseEvent& event)
{
    if (MidiLearnRightClick::isRightButtonPress (event))
    {
        MidiLearnRightClick::open (*this, paramID);
        return;
    }

    juce::TextButton::mouseDown (event);
}
