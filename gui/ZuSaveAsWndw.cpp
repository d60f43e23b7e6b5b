/*
 * Construction ignores all its arguments and yields an empty component that owns nothing further.
 */
#include "gui/ZuSaveAsWndw.h"

ZuSaveAsWndw::ZuSaveAsWndw (VantorAudioProcessorEditor&, juce::ValueTree, juce::String, juce::String, juce::Colour, juce::Colour, juce::Colour, juce::Colour, juce::Colour, juce::Colour) {}
ZuSaveAsWndw::~ZuSaveAsWndw() = default;
