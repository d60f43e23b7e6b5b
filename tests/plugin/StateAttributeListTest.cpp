#include <gtest/gtest.h>

#include "plugin/StateAttributeList.h"

// The list gives a fresh root its attributes by writing and parsing them in one pass; the
// root must end up exactly as the element's own setter would leave it, whatever the values
// hold, and write the same document.
TEST (StateAttributeList, GivesAFreshRootWhatTheElementsOwnSetterGives)
{
    const juce::String values[] = {
        "",
        "0.5",
        "-1.25e-07",
        juce::String::repeatedString ("0.123456 ", 2000),        // a wave table's run of numbers
        "a & b < c > d \" e ' f",
        "&amp; is text, not a reference",
        juce::String::fromUTF8 ("tab\there, line\nthere, bell\x07, del\x7f"),
        juce::String::fromUTF8 ("caf\xc3\xa9 \xe2\x99\xaf \xf0\x9f\x8e\xb9 end"),
        juce::String::fromUTF8 ("\xc3\xa9\"\xc3\xa9<\xc3\xa9"),
    };

    StateAttributeList list;
    juce::XmlElement expected ("VANTOR");
    int n = 0;
    for (const auto& v : values)
    {
        const auto name = "attr" + juce::String (n++);
        list.add (juce::Identifier (name), v);
        expected.setAttribute (name, v);
    }
    list.add (juce::Identifier ("anInt"), 42);
    expected.setAttribute ("anInt", 42);
    list.add (juce::Identifier ("aDouble"), 0.1);
    expected.setAttribute ("aDouble", 0.1);

    juce::XmlElement root ("VANTOR");
    list.applyTo (root);

    ASSERT_EQ (root.getNumAttributes(), expected.getNumAttributes());
    for (int i = 0; i < expected.getNumAttributes(); ++i)
    {
        EXPECT_EQ (root.getAttributeName (i), expected.getAttributeName (i));
        EXPECT_EQ (root.getAttributeValue (i), expected.getAttributeValue (i)) << expected.getAttributeName (i);
    }
    EXPECT_EQ (root.toString(), expected.toString());
}
