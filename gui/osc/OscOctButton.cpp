/*
 * Sets up a five-button octave row in which the parameter value is the button index, so 2 means
 * octave 0.
 */
#include "gui/osc/OscOctButton.h"

namespace
{
constexpr int inset = 3;
// Five times 0.2 fills the inner width.
constexpr float buttonWidthFactor = 0.2f;
constexpr float litTextBrighten = 0.1f;
constexpr int numTooltipButtons = 3;
} // namespace

OscOctButton::OscOctButton()
    : OctaveButtonRow (5, { "-2", "-1", "0", "+1", "+2" }, "ClockType", litTextBrighten)
{
    for (int i = 0; i < numTooltipButtons; ++i)
        getButton (i).setTooltip ("Controls the octave of the oscillator (-2 to +2)");
}

OscOctButton::~OscOctButton() = default;

void OscOctButton::resized()
{
    layOutButtons (inset, buttonWidthFactor);
}
