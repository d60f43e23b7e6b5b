/*
 * Passes three wave names and a 0.33 factor to OscTypeButton.
 */
#include "gui/osc/ModOscWaveButton.h"

ModOscWaveButton::ModOscWaveButton() : OscTypeButton ({ "Saw", "Pulse", "Tri" }, 0.33f) {}

ModOscWaveButton::~ModOscWaveButton() = default;
