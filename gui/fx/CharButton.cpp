/*
 * Only configures RackFxChoiceSelector with three texts, a tooltip and two numbers.
 */
#include "gui/fx/CharButton.h"

CharButton::CharButton() : RackFxChoiceSelector ({ "1", "2", "3" }, "Selects the vowel character", { 0.3f, 0.35f }) {}
