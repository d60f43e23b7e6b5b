// Shared pieces of the state document tests.
#pragma once

#include "plugin/PluginProcessor.h"
#include "tests/MessageLoopUntil.h"

namespace statetest
{
inline int indexOf (const VantorAudioProcessor& p, const juce::String& id)
{
    return p.profile.getParamIndexFromString (id);
}

inline float valueAt (const VantorAudioProcessor& p, int index)
{
    float v = std::numeric_limits<float>::quiet_NaN();
    p.getValueFromValueTree (v, index);
    return v;
}

inline float valueOf (const VantorAudioProcessor& p, const juce::String& id)
{
    return valueAt (p, indexOf (p, id));
}

/** A value of the parameter's range away from its default (three quarters up, or a quarter
    when the default sits high), as the parameter itself stores it. */
inline float otherValue (VantorAudioProcessor& p, int index)
{
    const float lo = p.profile.getMinVal (index), hi = p.profile.getMaxVal (index);
    const float def = p.profile.getDefVal (index);
    const float wanted = def > lo + 0.5f * (hi - lo) ? lo + 0.25f * (hi - lo) : lo + 0.75f * (hi - lo);
    return p.profile.getValRange (index).snapToLegalValue (wanted);
}

inline juce::MemoryBlock chunkOf (VantorAudioProcessor& p)
{
    juce::MemoryBlock chunk;
    p.getStateInformation (chunk);
    return chunk;
}

/** The processor's document, saved now. */
inline std::unique_ptr<juce::XmlElement> documentOf (VantorAudioProcessor& p)
{
    return std::make_unique<juce::XmlElement> (p.getXmlStateForSaveingPreset());
}

/** The processor's parameters as its document states them, for before/after comparisons. */
inline std::vector<float> parameterSnapshot (const VantorAudioProcessor& p)
{
    std::vector<float> values;
    for (int i = 0; i < Vantor_ParamProfile::numParams; ++i)
        values.push_back (valueAt (p, i));
    return values;
}

} // namespace statetest
