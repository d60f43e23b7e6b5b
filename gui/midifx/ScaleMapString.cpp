#include "gui/midifx/ScaleMapString.h"

namespace
{
int readToken (const juce::String& token)
{
    auto p = token.getCharPointer();
    while (! p.isEmpty() && juce::CharacterFunctions::isWhitespace (*p))
        ++p;

    const auto negative = *p == '-';
    if (negative)
        ++p;

    // Digits beyond what any entry can hold change nothing once the value is past 12.
    auto value = 0;
    for (; ! p.isEmpty() && juce::CharacterFunctions::isDigit (*p); ++p)
        value = juce::jmin (value * 10 + (int) (*p - '0'), 1000);

    return negative ? -value : value;
}
} // namespace

ScaleMapString::Map ScaleMapString::identity()
{
    return { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };
}

juce::String ScaleMapString::format (const Map& map)
{
    juce::StringArray entries;
    for (auto v : map)
        entries.add (juce::String (v));
    return prefix + entries.joinIntoString (" ");
}

bool ScaleMapString::parseInto (const juce::String& text, Map& map)
{
    if (text.isEmpty())
        return false;

    juce::StringArray tokens;
    tokens.addTokens (text.substring (6), " \t\r\n", "");

    for (int i = 0; i < juce::jmin (tokens.size(), (int) map.size()); ++i)
    {
        const auto v = readToken (tokens[i]);
        map[(size_t) i] = v > 12 ? 12 : (v < 0 ? -1 : v);
    }
    return true;
}
