#include "gui/midifx/ScaleMapString.h"

namespace
{
bool isSeparator (juce::juce_wchar c) noexcept
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

int tokenValue (juce::String::CharPointerType p, juce::String::CharPointerType end) noexcept
{
    bool negative = false;
    if (p != end && (*p == '-' || *p == '+'))
    {
        negative = *p == '-';
        ++p;
    }

    // Digits beyond what any entry can hold change nothing once the value is past 12.
    int value = 0;
    for (; p != end && juce::CharacterFunctions::isDigit (*p); ++p)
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

    auto parsed = identity();
    auto p = text.getCharPointer();
    for (int i = 0; i < 6 && ! p.isEmpty(); ++i)
        ++p;

    const auto end = text.getCharPointer().findTerminatingNull();
    size_t count = 0;

    while (count < parsed.size() && p != end)
    {
        auto tokenEnd = p;
        while (tokenEnd != end && ! isSeparator (*tokenEnd))
            ++tokenEnd;

        const int v = tokenValue (p, tokenEnd);
        parsed[count++] = v > 12 ? 12 : (v < 0 ? -1 : v);

        if (tokenEnd == end)
            break;
        p = tokenEnd + 1;
    }

    map = parsed;
    return true;
}
