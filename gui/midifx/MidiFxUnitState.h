#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ZuMidiFxPanelBase;

/** The unit state tree every MIDI-effect unit panel writes and reads: its data model's tree
    plus the power and minimised states of the panel's header. */
namespace MidiFxUnitState
{
/** Adds the header states to the model's tree copy and appends it to the parent, without undo. */
void append (juce::ValueTree& parent, juce::ValueTree unitTree, const ZuMidiFxPanelBase& unit);

/** The unit tree with the header states, as one XML element carrying the preset's name. */
juce::XmlElement presetXml (juce::ValueTree unitTree, const ZuMidiFxPanelBase& unit, const juce::String& presetName);

/** Sets a control as a restore or an initialise does: the bound parameter follows before the
    call returns, so a state written right after it already holds the new value. */
void setNow (juce::Slider& slider, double value);

/** A number as value texts print it: at most six significant digits, no trailing zeros. */
juce::String shortNumber (double value);

/** A stored value read as its text: a number where it parses, 0 where it does not, never NaN. */
float number (const juce::ValueTree& tree, const juce::Identifier& key);
} // namespace MidiFxUnitState
