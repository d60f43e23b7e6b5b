#pragma once

#include <juce_core/juce_core.h>

/** Parameter mirror of the two LFOs. It follows the data-model contract without a base. */
class LfoData
{
public:
    LfoData() = default;

    void createParamMap();
    bool isContain (const juce::String& id, float value);
    void setParamVal (const juce::String& id, float value);

    juce::StringArray ids;
    juce::CriticalSection modelLock;
};
