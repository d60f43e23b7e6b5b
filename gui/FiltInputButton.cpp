#include "gui/FiltInputButton.h"

FiltInputButton::FiltInputButton () {}
FiltInputButton::~FiltInputButton() = default;

void FiltInputButton::setOscMode (int mode) { oscMode = mode; }
