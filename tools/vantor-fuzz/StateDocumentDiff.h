// Where two state documents first differ, for the messages of the checks that a saved state
// restores to the same document.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <cmath>

namespace vantorfuzz
{
/** Equal texts, or two numbers within float rounding of each other: a value that passes
    through a parameter's normalised form comes back within a few units in the last place. */
inline bool sameValue (const juce::String& a, const juce::String& b)
{
    if (a == b)
        return true;

    const auto isNumber = [] (const juce::String& t) { return t.isNotEmpty() && t.containsOnly ("0123456789.-+e"); };
    if (! isNumber (a) || ! isNumber (b))
        return false;

    const double x = a.getDoubleValue(), y = b.getDoubleValue();
    return std::abs (x - y) <= 1.0e-6 * juce::jmax (1.0, std::abs (x));
}

/** The path and attribute of the first difference between `a` and `b`, or empty text when the
    two are the same document. */
inline juce::String firstDifference (const juce::XmlElement& a, const juce::XmlElement& b, const juce::String& path)
{
    if (a.getTagName() != b.getTagName())
        return path + ": tag " + a.getTagName() + " then " + b.getTagName();

    for (int i = 0; i < a.getNumAttributes(); ++i)
    {
        const auto name = a.getAttributeName (i);
        if (! b.hasAttribute (name) || ! sameValue (a.getAttributeValue (i), b.getStringAttribute (name)))
            return path + "@" + name + ": '" + a.getAttributeValue (i).substring (0, 60) + "' then '"
                   + b.getStringAttribute (name, "<absent>").substring (0, 60) + "'";
    }
    for (int i = 0; i < b.getNumAttributes(); ++i)
        if (! a.hasAttribute (b.getAttributeName (i)))
            return path + "@" + b.getAttributeName (i) + " appeared";

    if (a.getNumChildElements() != b.getNumChildElements())
        return path + ": " + juce::String (a.getNumChildElements()) + " children then " + juce::String (b.getNumChildElements());

    for (int i = 0; i < a.getNumChildElements(); ++i)
    {
        const auto* child = a.getChildElement (i);
        if (auto d = firstDifference (*child, *b.getChildElement (i), path + "/" + child->getTagName()); d.isNotEmpty())
            return d;
    }

    if (a.getAllSubText() != b.getAllSubText())
        return path + ": text differs";
    return {};
}

/** Restores `first`, a save of the processor's state, and saves again; returns where the two
    saved documents differ, or empty text when they are the same (numbers within float rounding). */
template <typename Processor>
juce::String roundTripDifference (Processor& p, const juce::MemoryBlock& first)
{
    juce::MemoryBlock second;
    p.setStateInformation (first.getData(), (int) first.getSize());
    p.getStateInformation (second);

    if (first == second)
        return {};

    auto a = juce::AudioProcessor::getXmlFromBinary (first.getData(), (int) first.getSize());
    auto b = juce::AudioProcessor::getXmlFromBinary (second.getData(), (int) second.getSize());
    if (a == nullptr || b == nullptr)
        return "a saved chunk is unreadable";
    return firstDifference (*a, *b, a->getTagName());
}

/** The same, from a fresh save of the processor's state. */
template <typename Processor>
juce::String roundTripDifference (Processor& p)
{
    juce::MemoryBlock first;
    p.getStateInformation (first);
    return roundTripDifference (p, first);
}
} // namespace vantorfuzz
