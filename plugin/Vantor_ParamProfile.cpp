/*
 * Builds the parameter table in memory from three static row arrays and answers look-ups by index
 * or by ID. The constructor runs makeMyParamProfiles, which first gives every index a placeholder
 * and a group, then lets each row overwrite its own index, and last derives the ID map from the
 * finished list. The rows are not read in index order, so code that depends on order has to place
 * or sort them itself. The static prefix search goes straight to the row arrays and needs none of
 * the lists.
 */
#include "plugin/Vantor_ParamProfile.h"
#include "plugin/params/ParamRow.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace
{
using vantor::ParamRow;

// Rows 0-568: global synth rows, oscillators, mixer, vibrato, filters, envelopes, modulators.
constexpr ParamRow synthRows[] = {
#include "plugin/params/ParamRows_synth.inc"
};

// Rows 569-1125, 1912 and 1914-2238: MIDI effects and the later synth rows.
constexpr ParamRow midiFxAndLaterRows[] = {
#include "plugin/params/ParamRows_midifx.inc"
};

// Rows 1126-1911 and 1913: audio effects.
constexpr ParamRow audioFxRows[] = {
#include "plugin/params/ParamRows_audiofx.inc"
};

// Visits rows in array order: 1914 comes before 1126. fn receives references into static arrays,
// so a row's address stays valid after the call.
template <typename Fn>
void forEachRow (Fn&& fn)
{
    for (const auto& r : synthRows)           fn (r);
    for (const auto& r : midiFxAndLaterRows)  fn (r);
    for (const auto& r : audioFxRows)         fn (r);
}
} // namespace

Vantor_ParamProfile::Vantor_ParamProfile()
{
    makeMyParamProfiles();
}

// Empties each list before filling it, so a repeated call rebuilds the table instead of appending
// a second one.
void Vantor_ParamProfile::makeMyParamProfiles()
{
    paramIds.clearQuick();
    paramNames.clearQuick();
    valRanges.clearQuick();
    defVals.clearQuick();

    for (int i = 0; i < numParams; ++i)
    {
        // The placeholders must exist before any row is set: JUCE's set appends when the index
        // lies past the end, so row 1912, read before row 1126, would otherwise land at the wrong
        // place.
        paramIds.add ({});
        paramNames.add ({});
        valRanges.add (juce::NormalisableRange<float> (0.0f, 1.0f, 0.0f, 1.0f));
        defVals.add (0.0f);
    }

    notAutomatableIndices.clearQuick();
    discreteIndices.clearQuick();
    soloIndices.clearQuick();
    soloIndices.addArray ({ 2182, 2183, 2184, 2185 });

    paramGroups.clearQuick();
    paramGroups.insertMultiple (0, 0, numParams);
    auto setGroup = [this] (int first, int last, int group)
    {
        for (int i = first; i <= last; ++i)
            paramGroups.set (i, group);
    };
    setGroup (1912, 1912, 2);
    setGroup (1913, 1913, 3);
    setGroup (0, 362, 1);
    setGroup (363, 567, 4);
    setGroup (569, 1125, 2);
    setGroup (1126, 1911, 3);
    // Has to follow the 0 to 362 range, which would put these six back into group 1. Indices that
    // no range covers, such as 568 and 1914, keep the initial 0.
    setGroup (22, 27, 0);

    forEachRow ([this] (const ParamRow& r)
    {
        jassert (r.index >= 0 && r.index < numParams);
        jassert (paramIds[r.index].isEmpty());   // each index is written exactly once

        paramIds.set (r.index, r.id);
        paramNames.set (r.index, r.name);
        valRanges.set (r.index, juce::NormalisableRange<float> (r.start, r.end, r.step, 1.0f));
        defVals.set (r.index, r.defaultValue);

        // Indices are added in reading order, so the list need not be ascending.
        if (r.discrete)
            discreteIndices.add (r.index);
    });

    indexById.clear();
    indexById.reserve ((size_t) numParams);
    for (int i = 0; i < numParams; ++i)
        if (paramIds[i].isNotEmpty())
            indexById.emplace (paramIds[i], i);   // keeps the first row of an ID
}

// Outside the table, where the assertion is compiled out, the bounds-checked operator[] of the
// JUCE arrays yields an empty string, a default range or 0.
juce::String Vantor_ParamProfile::getParamID (int index) const        { jassert (juce::isPositiveAndBelow (index, numParams)); return paramIds[index]; }
juce::String Vantor_ParamProfile::getParamName (int index) const      { jassert (juce::isPositiveAndBelow (index, numParams)); return paramNames[index]; }
juce::String Vantor_ParamProfile::getParamLabel (int index) const     { return getParamName (index); }
juce::NormalisableRange<float> Vantor_ParamProfile::getValRange (int index) const { jassert (juce::isPositiveAndBelow (index, numParams)); return valRanges[index]; }
float Vantor_ParamProfile::getDefVal (int index) const                { jassert (juce::isPositiveAndBelow (index, numParams)); return defVals[index]; }
// Read in place: a copy of the range copies its three conversion functions, and a restore
// asks for both ends of every parameter. An index outside the table reads as a default range.
float Vantor_ParamProfile::getMinVal (int index) const
{
    jassert (juce::isPositiveAndBelow (index, numParams));
    // getReference has no bounds check in a release build, hence the explicit test before it.
    return juce::isPositiveAndBelow (index, valRanges.size()) ? valRanges.getReference (index).start : juce::NormalisableRange<float>().start;
}

float Vantor_ParamProfile::getMaxVal (int index) const
{
    jassert (juce::isPositiveAndBelow (index, numParams));
    return juce::isPositiveAndBelow (index, valRanges.size()) ? valRanges.getReference (index).end : juce::NormalisableRange<float>().end;
}

juce::StringArray Vantor_ParamProfile::idsWithPrefixes (std::initializer_list<const char*> prefixes)
{
    std::vector<const ParamRow*> family;
    forEachRow ([&] (const ParamRow& r)
    {
        // A row is added once for each prefix it matches, so two prefixes of which one begins the
        // other list it twice.
        for (auto* prefix : prefixes)
            if (std::string_view (r.id).starts_with (prefix))
                family.push_back (&r);
    });

    std::sort (family.begin(), family.end(), [] (auto* a, auto* b) { return a->index < b->index; });

    juce::StringArray result;
    for (auto* r : family)
        result.add (r->id);
    return result;
}

int Vantor_ParamProfile::getParamIndexFromString (const juce::String& id) const
{
    const auto found = indexById.find (id);
    return found == indexById.end() ? -1 : found->second;
}
