#include "fx/FxChainData.h"

void FxChainData::setFxOrderStr (const juce::String& orderText)
{
    const juce::ScopedLock sl (chainLock);

    if (orderText == fxOrderStr)
        return;

    fxOrderStr = orderText;

    auto tokens = juce::StringArray::fromTokens (orderText.substring (8), " ", {});
    tokens.removeEmptyStrings();

    juce::Array<int> newOrder;
    for (const auto& t : tokens)
        newOrder.add (t.getIntValue() / 10);

    if (newOrder != fxOrder)
    {
        fxOrder = newOrder;
        chainRebuildRequest = true;
    }
}
