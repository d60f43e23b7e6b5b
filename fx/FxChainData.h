#pragma once

#include <juce_core/juce_core.h>

/** The audio-effect rack's chain order: the "FxChain:" text and the list of type ids it
    names. A changed list raises the rebuild flag that the rack engine consumes. */
class FxChainData
{
public:
    FxChainData() = default;

    /** Takes over a new order text; re-reads the type ids when the text changed. */
    void setFxOrderStr (const juce::String& orderText);

    juce::String fxOrderStr;            // "FxChain:" followed by blank-separated tokens
    juce::Array<int> fxOrder;           // type ids 10..34, token / 10
    bool chainRebuildRequest = false;   // consumed by the rack engine
    juce::CriticalSection chainLock;
};
