/*
 * Only passes the mode labels and settings to RackFxChoiceSelector and adds no behaviour of its
 * own.
 */
#include "gui/fx/LofiButton.h"

LofiButton::LofiButton() : RackFxChoiceSelector ({ "1", "2", "3" }, "Selects the mode of the bit crusher", { 0.29f, 0.35f }) {}
