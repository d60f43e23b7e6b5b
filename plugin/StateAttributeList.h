#pragma once

#include <juce_core/juce_core.h>
#include <vector>

/** The attributes of a document root, gathered in order and then given to the root in one pass.
    The state document's root carries some 2,270 attributes, and the element's own setter walks
    every attribute already set before it appends one; giving them all at once costs one walk
    of the text instead. The texts are exactly those the element's own setters would store. */
class StateAttributeList
{
public:
    void add (const juce::Identifier& name, const juce::String& value)  { items.push_back ({ name, value }); }
    void add (const juce::Identifier& name, int value)                  { add (name, juce::String (value)); }
    void add (const juce::Identifier& name, double value)               { add (name, juce::var (value).toString()); }

    /** Gives the attributes, in the order they were added, to `root`: a root that holds nothing
        yet takes them in one pass, any other root one by one. */
    void applyTo (juce::XmlElement& root) const;

private:
    struct Item
    {
        juce::Identifier name;
        juce::String value;
    };
    std::vector<Item> items;
};
