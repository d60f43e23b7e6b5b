/*
 * Builds and reads scale-map text, leaving the reading to the engine's own parser.
 */
#include "gui/midifx/ScaleMapString.h"
#include "midifx/MidiFxScaleData.h"
#include <algorithm>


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

    const auto parsed = MidiFxScaleData::parseScaleText (text);
    // Copies every entry the parser returns, so its result must never hold more than twelve.
    std::copy (parsed.begin(), parsed.end(), map.begin());
    return true;
}
