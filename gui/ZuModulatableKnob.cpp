#include "gui/ZuModulatableKnob.h"

ZuModulatableKnob::ZuModulatableKnob (int) {}
ZuModulatableKnob::~ZuModulatableKnob() = default;

void ZuModulatableKnob::setAttachments (juce::AudioProcessorValueTreeState&, juce::String) {}
void ZuModulatableKnob::setBgColor (juce::Colour) {}
void ZuModulatableKnob::setTextColor (juce::Colour) {}
void ZuModulatableKnob::setTrkBgColor (juce::Colour) {}
void ZuModulatableKnob::setPopupDispState (bool) {}
