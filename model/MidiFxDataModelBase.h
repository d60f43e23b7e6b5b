#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include "model/RelaxedAtomic.h"

/** Base of the MIDI-effect data models. The first ID of every list is the unit's power
    switch; `unitTree` carries the unit's state for single-unit presets. */
class MidiFxDataModelBase
{
public:
    virtual ~MidiFxDataModelBase() = default;

    virtual void createParamMap() = 0;
    virtual bool isContain (const juce::String& id, float value);
    void setParamVal (const juce::String& id, float value)  { setParamValAt (ids.indexOf (id), value); }
    /** Stores a value of the ID at `position` in `ids`; any other position changes nothing. */
    virtual void setParamValAt (int position, float value) = 0;
    virtual void updateModActiveStates (int) {}

    /** Writes the model's current values into `unitTree`. */
    virtual void updateVtState() {}

    /** A deep copy of `unitTree`, brought up to date first, for saving a unit preset. */
    juce::ValueTree getVtForSaveingPreset();

    RelaxedAtomic<bool> unitOn { true };    // the unit's engine skips its processing while false; message thread writes
    juce::StringArray ids;
    juce::ValueTree unitTree;
    juce::CriticalSection modelLock;
};
