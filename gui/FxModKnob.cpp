#include "gui/FxModKnob.h"

FxModKnob::FxModKnob () {}
FxModKnob::~FxModKnob() = default;

void FxModKnob::setOutlineColor (juce::Colour) {}
