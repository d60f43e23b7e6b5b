#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** Base of the audio-effect data models. */
class FxDataModelBase
{
public:
    FxDataModelBase() = default;
    virtual ~FxDataModelBase() = default;

    virtual void createParamMap() = 0;
    virtual bool isContain (const juce::String& id, float value);
    virtual void setParamVal (const juce::String& id, float value) = 0;
    virtual void updateModActiveStates (int) {}
    virtual void updateVtState() {}

    bool onOffChanged = false;          // raised when the unit's power switch changes; the engine clears it
    float bpm = 120.0f;                 // host tempo, BPM, written each block by the transport step
    float invBpm = 1.0f / 120.0f;       // 1 / max (bpm, 1)
    juce::StringArray ids;
    juce::ValueTree unitTree;
    juce::CriticalSection modelLock;
};
