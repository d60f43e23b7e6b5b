/*
 * Holds the fixed table of modulation sources and the lookups that go with it. Row order carries
 * meaning, because a code is turned into its row index and source numbers are counted from that
 * index. The group number of a row, less one, is the index of its submenu title and of its colour.
 */
#include "gui/modulation/ModSrcList.h"

namespace ModSrcList
{
using P = Polarity;

// Moving a row changes what a stored source number means, and wheelPosition and pressurePosition
// have to follow. Labels repeat between groups, "1" standing for LFO1 as well as ENV1, so a label
// does not identify a row. The last field is null unless the polarity is followsSwitch, so test
// the polarity before using it.
const std::array<Source, numSources> sources { {
    { "PB",       "PitchBend",          "Midi/etc", "P", 1, P::bipolar,       nullptr },
    { "MW",       "ModWheel (ArpMod2)", "Midi/etc", "M", 1, P::unipolar,      nullptr },
    { "PS",       "Pressure (ArpMod1)", "Midi/etc", "C", 1, P::unipolar,      nullptr },
    { "V",        "Velocity",           "Midi/etc", "V", 1, P::unipolar,      nullptr },
    { "KT",       "KeyTrack",           "Midi/etc", "K", 1, P::bipolar,       nullptr },
    { "A",        "Alternate",          "Midi/etc", "A", 1, P::bipolar,       nullptr },
    { "R",        "Random",             "Midi/etc", "R", 1, P::bipolar,       nullptr },
    { "LFO1",     "LFO1",               "LFO/S&H",  "1", 2, P::followsSwitch, "lfo1_bipolar" },
    { "LFO2",     "LFO2",               "LFO/S&H",  "2", 2, P::followsSwitch, "lfo2_bipolar" },
    { "SAH",      "S&H",                "LFO/S&H",  "S", 2, P::followsSwitch, "sah_bipolar" },
    { "SEQMENV1", "SEQ/MEnv1",          "SEQ/MEnv", "1", 3, P::followsSwitch, "stepseqmenv1_bipolar" },
    { "SEQMENV2", "SEQ/MEnv2",          "SEQ/MEnv", "2", 3, P::followsSwitch, "stepseqmenv2_bipolar" },
    { "SEQMENV3", "SEQ/MEnv3",          "SEQ/MEnv", "3", 3, P::followsSwitch, "stepseqmenv3_bipolar" },
    { "ENV1",     "Env1",               "Envelope", "1", 4, P::unipolar,      nullptr },
    { "ENV2",     "Env2",               "Envelope", "2", 4, P::unipolar,      nullptr },
    { "ENV3",     "Env3",               "Envelope", "3", 4, P::unipolar,      nullptr },
    { "ENV4",     "Env4",               "Envelope", "4", 4, P::unipolar,      nullptr },
    { "MATH1",    "Math1",              "Math",     "1", 5, P::bipolar,       nullptr },
    { "MATH2",    "Math2",              "Math",     "2", 5, P::bipolar,       nullptr },
    { "MACRO1",   "Macro1",             "Macro",    "1", 6, P::bipolar,       nullptr },
    { "MACRO2",   "Macro2",             "Macro",    "2", 6, P::bipolar,       nullptr },
    { "MACRO3",   "Macro3",             "Macro",    "3", 6, P::unipolar,      nullptr },
    { "MACRO4",   "Macro4",             "Macro",    "4", 6, P::unipolar,      nullptr },
} };

const std::array<const char*, numGroups> submenus { "Midi/etc", "LFO/S&H", "SEQ/MEnv", "Envelope", "Math", "Macro" };

// A linear search over whole codes: "LFO2" gives 8, which is source number 9, while "lfo2", "off"
// or an empty text gives nothing.
std::optional<int> positionOf (const juce::String& code)
{
    for (int p = 0; p < numSources; ++p)
        if (code == sources[(size_t) p].code)
            return p;
    return std::nullopt;
}

std::array<juce::Colour, numGroups> groupColours (const Vantor_ColorTheme& theme)
{
    using T = Vantor_ColorTheme;
    // The order follows groups 1 to 6, so the colour of group g is at index g - 1.
    return { theme.getEntry (1064).darker (0.1f),
             theme.getEntry (T::lfoColour), theme.getEntry (T::stepSeqColour),
             theme.getEntry (T::envColour), theme.getEntry (T::mathColour),
             theme.getEntry (T::macroColour) };
}

juce::String pressureLabel (bool arpUnit1) { return arpUnit1 ? "1" : "C"; }
juce::String wheelLabel (bool arpUnit2)    { return arpUnit2 ? "2" : "M"; }
}
