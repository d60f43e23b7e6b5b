#include "fx/FxChainData.h"
#include "model/ZuTextGuard.h"

std::vector<int> FxChainData::parseOrder (const juce::String& orderText)
{
    std::vector<int> ids;
    if (! vantor::isValidUtf8 (orderText))
        return ids;
    const auto body = orderText.substring (8);
    if (body.isEmpty())
        return ids;

    // Split at every whitespace character: two separators in a row make an empty token,
    // which reads as 0 like any token that does not start with a number.
    int tokenStart = 0;
    const int length = body.length();
    for (int i = 0; i <= length; ++i)
    {
        if (i == length || juce::CharacterFunctions::isWhitespace (body[i]))
        {
            ids.push_back (body.substring (tokenStart, i).getIntValue() / 10);
            tokenStart = i + 1;
        }
    }
    return ids;
}

void FxChainData::setFxOrderStr (const juce::String& orderText)
{
    // Text that is not well-formed is no order at all: it changes nothing.
    if (! vantor::isValidUtf8 (orderText))
        return;

    auto ids = parseOrder (orderText);

    const juce::ScopedLock sl (lock);
    if (orderText == orderString)
        return;

    orderString = orderText;
    if (ids != order)
    {
        order = std::move (ids);
        changed = true;
    }
}
