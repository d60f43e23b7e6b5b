/*
 * Builds a bare component and keeps none of its constructor arguments.
 */
#include "gui/ZuMidiLearnWndw.h"

ZuMidiLearnWndw::ZuMidiLearnWndw (juce::Component*, juce::String, juce::Colour, juce::Colour, juce::Colour, juce::Colour, juce::Colour, juce::Colour, juce::String) {}
ZuMidiLearnWndw::~ZuMidiLearnWndw() = default;
