/*
 * Builds a browser component whose refresh and row selection do nothing.
 */
#include "gui/ZuPresetManager2.h"

ZuPresetManager2::ZuPresetManager2 (juce::ValueTree, juce::String const&, ZuPresetDataBaseData&) {}

void ZuPresetManager2::refresh() {}

void ZuPresetManager2::updateActivePresetRowSelect() {}
