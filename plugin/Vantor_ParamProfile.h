#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <unordered_map>

/** The fixed catalogue of all host parameters: ID, display name, linear range, default
    and group of every table index, plus the index lists that flag rows for the host.
    Filled once by the constructor from the reviewed row files in plugin/params and
    read-only afterwards, so it needs no lock. */
class Vantor_ParamProfile
{
public:
    static constexpr int numParams = 2239;

    Vantor_ParamProfile();

    /** Fills every list from the row files. */
    void makeMyParamProfiles();

    juce::String getParamID (int index) const;
    juce::String getParamName (int index) const;
    juce::String getParamLabel (int index) const;   // the table keeps no separate label
    juce::NormalisableRange<float> getValRange (int index) const;
    float getDefVal (int index) const;              // plain units
    float getMinVal (int index) const;
    float getMaxVal (int index) const;

    /** The IDs of every row that starts with one of the prefixes, in table order. Reads the
        row data directly, so a data model can list its family without a profile instance. */
    static juce::StringArray idsWithPrefixes (std::initializer_list<const char*> prefixes);

    /** Index of the first row whose ID equals `id` exactly, or -1. A hash look-up that
        neither allocates nor locks, so the audio thread may use it. */
    int getParamIndexFromString (const juce::String& id) const;

    juce::StringArray paramIds;
    juce::StringArray paramNames;
    juce::Array<juce::NormalisableRange<float>> valRanges;
    juce::Array<float> defVals;
    juce::Array<int> notAutomatableIndices;   // empty: every parameter is automatable
    juce::Array<int> discreteIndices;
    juce::Array<int> soloIndices;             // the four Vec OSC solo rows; nothing reads it
    juce::Array<int> paramGroups;             // 0 global, 1 synth, 2 midifx, 3 audiofx, 4 modulator

private:
    std::unordered_map<juce::String, int> indexById;   // row ID -> index, built with the rows

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_ParamProfile)
};
