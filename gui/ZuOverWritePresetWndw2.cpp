/*
 * Builds a bare component; the editor reference, file name and colours are not kept.
 */
#include "gui/ZuOverWritePresetWndw2.h"

ZuOverWritePresetWndw2::ZuOverWritePresetWndw2 (VantorAudioProcessorEditor&, juce::String, juce::Colour, juce::Colour, juce::Colour, juce::Colour, juce::Colour, juce::Colour) {}
ZuOverWritePresetWndw2::~ZuOverWritePresetWndw2() = default;
