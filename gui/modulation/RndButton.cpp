/*
 * Records on each click whether the right button was down.
 */
#include "gui/modulation/RndButton.h"

RndButton::~RndButton() = default;

void RndButton::clicked (const juce::ModifierKeys& modifiers)
{
    rightClickFlag = modifiers.isRightButtonDown() ? 1 : 0;
}
