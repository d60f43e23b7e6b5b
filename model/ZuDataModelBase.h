#pragma once

#include <juce_core/juce_core.h>

/** Base of the synthesiser's data models: a plain-field mirror of a group of parameters.
    The processor offers every parameter change to the models; the model whose ID list holds
    the ID stores the value, converted as it needs, in a field the engines read each block. */
class ZuDataModelBase
{
public:
    virtual ~ZuDataModelBase() = default;

    /** Clears `ids` and lists every parameter ID of the model in decoding order. */
    virtual void createParamMap() = 0;

    /** Stores the value through setParamVal when `id` is one of the model's IDs. */
    virtual bool isContain (const juce::String& id, float value);

    /** Stores a plain value of one of the model's IDs in its field. */
    void setParamVal (const juce::String& id, float value)  { setParamValAt (ids.indexOf (id), value); }

    /** Stores a plain value of the ID at `position` in `ids`; any other position changes
        nothing. The processor resolves positions once, so a host change compares no text. */
    virtual void setParamValAt (int position, float value) = 0;

    virtual void updateModActiveStates (int) {}
    virtual void updateModActiveStates (int, int) {}

    juce::StringArray ids;              // the parameter IDs this model mirrors
    juce::CriticalSection modelLock;    // for models that exchange display data with the editor
};
