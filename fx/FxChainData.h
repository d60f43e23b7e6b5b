#pragma once

#include <atomic>
#include <vector>
#include <juce_core/juce_core.h>

/** The audio-effect rack's chain order, shared by the rack editor and the rack engine: the
    "FxChain:" text and the list of type ids it names. A changed list raises `changed`, which
    the rack engine consumes when it rebuilds. */
class FxChainData
{
public:
    FxChainData() = default;

    /** Takes over a new order text. Every whitespace-separated token counts (an empty one
        reads as 0); its value / 10 is the type id, so the panel digit is not seen. The list
        and the flag change only when the ids change. */
    void setFxOrderStr (const juce::String& orderText);

    /** The type ids of an order text, as setFxOrderStr decodes them. */
    static std::vector<int> parseOrder (const juce::String& orderText);

    juce::String orderString;           // the last order text stored
    std::vector<int> order;             // type ids in chain order
    juce::CriticalSection lock;         // guards the order string and list
    std::atomic<bool> changed { false };    // set when order changes; cleared by the rack's rebuild (under the lock)
};
