#pragma once

#include <gtest/gtest.h>

#include "plugin/Vantor_ParamProfile.h"

#include <cstddef>
#include <initializer_list>

/** Checks the parameter-row tests share: one spot row against the profile, walks over a
    family's index spans, and the well-formedness of a row and of a modulation companion. */
namespace paramrows
{
struct SpotRow
{
    int index;
    const char* id;
    const char* name;
    float start, end, step, defaultValue;
    bool discrete;
};

/** Inclusive index span; a single row is a span of one. */
struct RowSpan
{
    int first, last;
};

/** Calls fn for every index of the spans, in the order given. */
template <typename Fn>
void forEachRowIn (std::initializer_list<RowSpan> spans, Fn&& fn)
{
    for (const auto& span : spans)
        for (int i = span.first; i <= span.last; ++i)
            fn (i);
}

/** Each spot row's ID, name, range, default and discrete flag, and that its ID leads back
    to it; `extra` adds the checks a family makes on top (e.g. its group). */
template <std::size_t N, typename Extra>
void expectSpotRowsMatch (const Vantor_ParamProfile& profile, const SpotRow (&rows)[N], Extra&& extra)
{
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.index);
        const auto range = profile.getValRange (row.index);
        EXPECT_EQ (profile.getParamID (row.index), juce::String (row.id));
        EXPECT_EQ (profile.getParamName (row.index), juce::String (row.name));
        EXPECT_EQ (range.start, row.start);
        EXPECT_EQ (range.end, row.end);
        EXPECT_EQ (range.interval, row.step);
        EXPECT_EQ (profile.getDefVal (row.index), row.defaultValue);
        EXPECT_EQ (profile.discreteIndices.contains (row.index), row.discrete);
        EXPECT_EQ (profile.getParamIndexFromString (row.id), row.index);
        extra (row);
    }
}

template <std::size_t N>
void expectSpotRowsMatch (const Vantor_ParamProfile& profile, const SpotRow (&rows)[N])
{
    expectSpotRowsMatch (profile, rows, [] (const SpotRow&) {});
}

/** A host-safe ID (lower case, digits, underscores; at most 29 characters) that is unique
    across the whole table, and a name of 1 to 28 characters. */
inline void expectWellFormedIdAndName (const Vantor_ParamProfile& profile, int i)
{
    const auto id = profile.getParamID (i);
    EXPECT_TRUE (id.containsOnly ("abcdefghijklmnopqrstuvwxyz0123456789_"));
    EXPECT_LE (id.length(), 29);
    EXPECT_TRUE (profile.getParamName (i).isNotEmpty());
    EXPECT_LE (profile.getParamName (i).length(), 28);
    EXPECT_EQ (profile.getParamIndexFromString (id), i);   // IDs are unique
}

/** The default lies inside the range and on its grid. */
inline void expectDefaultIsLegal (const Vantor_ParamProfile& profile, int i)
{
    const auto range = profile.getValRange (i);
    const auto def = profile.getDefVal (i);
    EXPECT_GE (def, range.start);
    EXPECT_LE (def, range.end);
    EXPECT_EQ (range.snapToLegalValue (def), def);
}

/** A "_modsrcJ" / "_moddepJ" row at index i sits at a fixed offset after its target, all four
    companions of that target are named from one prefix (`nameGap` separates it from "ModS" /
    "ModD"), sources pick one of 24 slots and depths are bipolar, both defaulting to 0. */
inline void expectCompanionFollowsTarget (const Vantor_ParamProfile& profile, int i, bool isSource, const char* nameGap)
{
    SCOPED_TRACE (i);
    const auto id = profile.getParamID (i);
    const int slot = id.getTrailingIntValue();
    ASSERT_TRUE (slot == 1 || slot == 2);
    const int target = i - slot - (isSource ? 0 : 2);
    EXPECT_EQ (id, profile.getParamID (target) + (isSource ? "_modsrc" : "_moddep") + juce::String (slot));

    const auto range = profile.getValRange (i);
    EXPECT_EQ (range.start, isSource ? 0.0f : -1.0f);
    EXPECT_EQ (range.end, isSource ? 23.0f : 1.0f);
    EXPECT_EQ (range.interval, isSource ? 1.0f : 0.0f);
    EXPECT_EQ (profile.getDefVal (i), 0.0f);

    const auto name = profile.getParamName (i);
    const auto suffix = juce::String (nameGap) + (isSource ? "ModS" : "ModD") + juce::String (slot);
    ASSERT_TRUE (name.endsWith (suffix));
    EXPECT_EQ (profile.getParamName (target + 1), name.dropLastCharacters (suffix.length()) + nameGap + "ModS1");
}
} // namespace paramrows
