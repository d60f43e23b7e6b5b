#include "gui/MappableButton.h"

#include "gui/MidiLearnRightClick.h"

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
