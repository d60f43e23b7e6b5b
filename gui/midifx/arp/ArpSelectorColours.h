#pragma once

class ArpChoiceSelector;

/** What the arpeggiator's row selectors share: their theme roles, their colours and their
    side-by-side layout. */
namespace ArpSelectorColours
{
constexpr int roleBody = 32, roleBox = 33, roleLane = 42, roleUnit1 = 24, roleUnit2 = 25;
constexpr unsigned int textOff = 0xff909090;

/** Unit colour on, lane colour off, on the box background. */
void colourUnitRow (ArpChoiceSelector& selector, int unitIndex);
/** The choices side by side in equal cells, centred, inset vertically by the given margin. */
void layoutRow (ArpChoiceSelector& selector, int verticalMargin);
} // namespace ArpSelectorColours
