/*
 * Flattens the generated role and single colours into one array at construction, then answers
 * reads from it with the index checked.
 */
#include "gui/foundation/Vantor_ColorTheme.h"

#include <algorithm>

Vantor_ColorTheme::Vantor_ColorTheme()
{
    // Everything starts transparent, so the spare entry 532 stays so.
    entries.fill (juce::Colour());

    // Role 27 in scheme 18 lands at 531 and role 28 in scheme 0 at 533; the last role ends at
    // 1064, just before the singles.
    for (int role = 0; role < numRoles; ++role)
        for (int scheme = 0; scheme < numSchemes; ++scheme)
            entries[(size_t) entryIndex (role, scheme)] = juce::Colour (roleValues[role][scheme]);

    for (int i = 0; i < numSingles; ++i)
        entries[(size_t) (firstSingleEntry + i)] = juce::Colour (singleValues[i]);
}

juce::Colour Vantor_ColorTheme::getEntry (int index) const noexcept
{
    if (index < 0 || index >= numEntries)
        return {};

    return entries[(size_t) index];
}

juce::Colour Vantor_ColorTheme::getColour (int role, int scheme) const noexcept
{
    if (role < 0 || role >= numRoles)
        return {};

    return entries[(size_t) entryIndex (role, std::clamp (scheme, 0, numSchemes - 1))];
}
