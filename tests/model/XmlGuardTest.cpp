#include <gtest/gtest.h>

#include "model/ZuXmlGuard.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <string>

namespace
{
std::string repeated (const std::string& piece, int times)
{
    std::string s;
    for (int i = 0; i < times; ++i)
        s += piece;
    return s;
}

int depthOf (const juce::XmlElement& e)
{
    int deepest = 0;
    for (auto* child : e.getChildIterator())
        if (! child->isTextElement())
            deepest = juce::jmax (deepest, depthOf (*child));
    return 1 + deepest;
}

bool within (const std::string& text, int maxDepth)
{
    return vantor::isXmlWithinNesting (text.data(), text.size(), maxDepth);
}

// Nesting is counted as the framework's parser nests: markup inside comments, CDATA,
// processing instructions and quoted values does not count, a "/>" or "/" inside a quoted
// value closes nothing, and what the parser would read differently is refused.
TEST (XmlGuard, CountsNestingAsTheParserDoes)
{
    const struct { const char* name; std::string text; int maxDepth; bool accepted; } cases[] = {
        { "flat document",                     "<?xml version=\"1.0\"?>\n<a x=\"1\"><b/><b/></a>", 2, true },
        { "one level too deep",                "<a><b><c/></b></a>",                    2, false },
        { "exactly at the limit",              "<a><b><c/></b></a>",                    3, true },
        { "siblings do not add up",            "<a>" + repeated ("<b><c/></b>", 500) + "</a>", 3, true },
        { "closing tags give levels back",     repeated ("<a></a>", 500),               1, true },
        { "a close in a quoted value",         "<a x=\"/>\"><b x='</a>'><c/></b></a>",   2, false },
        { "a tag end in a quoted value",       "<a x='\"&gt;'><b/></a>",                2, true },
        { "markup in a comment",               "<a><!-- <b><c><d> --></a>",             1, true },
        { "markup in CDATA",                   "<a><![CDATA[<b><c><d>]]></a>",          1, true },
        { "markup in the prologue",            "<?p <b><c> ?><a/>",                     1, true },
        { "instruction inside an element",     "<a><?p?>text</a>",                      8, false },
        { "instruction inside a tag",          "<a <?p?> x=\"1\"/>",                    8, false },
        { "comment inside a tag",              "<a <!-- > --> x=\"1\"><b/></a>",         2, true },
        { "unterminated comment ends reading", "<a><!-- <b><c><d>",                     1, true },
        { "entities",                          "<a x=\"&amp;&lt;&#60;&#x3c;&QUOT;\">&gt;&apos;</a>", 1, true },
        { "document type declaration",         "<!DOCTYPE a [<!ENTITY e \"&e;\">]><a>&e;</a>", 8, false },
        { "undeclared entity",                 "<a x=\"&e; <b>\"/>",                    8, false },
        { "numeric entity without digits",     "<a>&#;</a>",                            8, false },
        { "overlong numeric entity",           "<a>&#1234567890123;</a>",               8, false },
        { "unquoted value",                    "<a x=1><b/></a>",                       8, false },
        { "quote where a name belongs",        "<a \"<b>\"><c/></a>",                   8, false },
        { "non-ASCII tag name",                "<a\xc3\xa9><b/></a>",                   8, false },
        { "non-ASCII text and values",         "<a x=\"\xc3\xa9\">\xc3\xa9</a>",        1, true },
        { "stops at the first zero",           std::string ("<a>\0<b><c>", 10),         1, true },
        { "empty",                             "",                                      1, true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (within (c.text, c.maxDepth), c.accepted) << c.name;

    EXPECT_TRUE (within (repeated ("<a>", vantor::maxXmlNesting), vantor::maxXmlNesting));
    EXPECT_FALSE (within (repeated ("<a>", vantor::maxXmlNesting + 1), vantor::maxXmlNesting));
    EXPECT_FALSE (within (repeated ("<a>", 200000), vantor::maxXmlNesting));
}

// The guard must never count less than the parser nests. Random texts of markup pieces that
// hide, open and close elements in every way the parser knows: whenever the guard lets one
// through and it parses, the guard refuses it at one level less than the tree the parser
// built. (Only what the guard lets through is parsed: some of these texts hang the parser.)
TEST (XmlGuard, NeverCountsLessThanTheParserBuilds)
{
    static const char* const pieces[] = {
        "<a>", "</a>", "<b/>", "<a x=\"/>\">", "<a y='</a>'>", "<a z=\"'>\">", "<!-- <a> -->", "<![CDATA[<a>]]>",
        "<?p <a> ?>", "&lt;", "&#62;", "text", " ", "\"", "'", ">", "/>", "=", "<", "&", "<!--", "-->", "]]>",
    };
    juce::Random random (2101);
    int parsed = 0;

    for (int n = 0; n < 20000; ++n)
    {
        std::string text = "<r>";
        for (int k = random.nextInt (24); --k >= 0;)
            text += pieces[random.nextInt ((int) std::size (pieces))];
        text += repeated ("</a>", random.nextInt (6)) + "</r>";

        if (! within (text, 1000))
            continue;
        if (const auto xml = juce::parseXML (juce::String::fromUTF8 (text.data(), (int) text.size())))
        {
            ++parsed;
            const int depth = depthOf (*xml);
            EXPECT_FALSE (within (text, depth - 1)) << text;
        }
    }
    EXPECT_GT (parsed, 500);
}

TEST (XmlGuard, ParsesOnlyTextThatPassesEveryCheck)
{
    EXPECT_NE (vantor::parseXmlFromOutside ("<a><b/></a>"), nullptr);
    EXPECT_EQ (vantor::parseXmlFromOutside (juce::String (repeated ("<a>", 100000))), nullptr);
    EXPECT_EQ (vantor::parseXmlFromOutside ("<a"), nullptr);

    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("a"), chunk);
    EXPECT_NE (vantor::xmlFromOutsideChunk (chunk.getData(), (int) chunk.getSize()), nullptr);

    // Only as much text as the header's length claims is read, and checked.
    const auto deep = repeated ("<a>", 100);
    auto chunkClaiming = [&deep] (int length)
    {
        juce::MemoryOutputStream out;
        out.writeInt (0x21324356);
        out.writeInt (length);
        out.write (deep.data(), deep.size());
        return out.getMemoryBlock();
    };
    const auto shortClaim = chunkClaiming (3), wholeClaim = chunkClaiming ((int) deep.size());
    EXPECT_TRUE (vantor::isChunkTextSafe (shortClaim.getData(), (int) shortClaim.getSize()));
    EXPECT_FALSE (vantor::isChunkTextSafe (wholeClaim.getData(), (int) wholeClaim.getSize()));
    EXPECT_EQ (vantor::xmlFromOutsideChunk (wholeClaim.getData(), (int) wholeClaim.getSize()), nullptr);
}
} // namespace

// A number whose exponent has ten or more digits overflows the framework's number reader, so a
// document holding one in any attribute is refused; digits written as references count too.
// Everything short of that, or not read as a number, passes.
TEST (XmlGuard, RefusesNumbersWithRunawayExponents)
{
    struct Case { const char* value; bool passes; };
    const Case cases[] {
        { "1e999999999", true },            // nine digits
        { "1e0000000000009", true },        // leading zeros do not count
        { "e12345678901", true },           // no number before the exponent
        { "name 1e12345678901", true },     // the reader stops at the space
        { "1e12345678901", false },
        { " -2.5E+99999999999", false },
        { ".5e-12345678901", false },
        { "1e&#49;&#50;&#51;&#52;&#53;&#54;&#55;&#56;&#57;&#48;", false },
        { "1&#101;1234567890", false },     // the exponent's letter as a reference
    };
    for (const auto& c : cases)
    {
        const auto text = std::string ("<a b=\"") + c.value + "\"/>";
        EXPECT_EQ (within (text, 8), c.passes) << c.value;
        EXPECT_EQ (vantor::parseXmlFromOutside (juce::String (text)) != nullptr, c.passes) << c.value;
    }
}

// Readers that take a value from a document without parsing it all (the preset browser reads
// the head of each preset) decode it as the parser does, and refuse what the check refuses.
TEST (XmlGuard, DecodesAnAttributeValueAsTheParserDoes)
{
    const char* const values[] = {
        "plain", "", "Ann &amp; Bob", "&AMP;&Quot;&apos;&lt;&GT;", "&#65;&#x42;&#X63;&#0000000065;",
        "caf\xc3\xa9 \xe2\x9c\x93", "&#x1F3B9; keys", "a<b>c", "&#xFFFFFFF;", "&#xD800;",
        "&eacute;", "&amp", "& ", "&#;", "&#x;", "&#12a;", "&#0123456789012;", "&#x123456789;",
    };

    for (const std::string value : values)
    {
        SCOPED_TRACE (value);
        const auto document = "<a v=\"" + value + "\"/>";
        const bool checked = vantor::isXmlWithinNesting (document.data(), document.size());
        std::string decoded;
        ASSERT_EQ (vantor::decodeXmlAttributeValue (value, decoded), checked);
        if (! checked)
            continue;

        const auto parsed = juce::parseXML (juce::String::fromUTF8 (document.data(), (int) document.size()));
        ASSERT_NE (parsed, nullptr);
        const auto expected = parsed->getStringAttribute ("v");
        // The framework's strings cannot hold these; the decoder gives a replacement.
        if (value == "&#xD800;" || value == "&#xFFFFFFF;")
            EXPECT_EQ (decoded, "\xef\xbf\xbd");
        else
            EXPECT_EQ (juce::String::fromUTF8 (decoded.data(), (int) decoded.size()), expected);
    }
}

// An attribute named twice keeps its first value only, at every level: element lookups read
// the first, and a value tree made from the element must not carry the second along.
TEST (XmlGuard, KeepsTheFirstOfAnAttributeGivenTwice)
{
    const auto xml = vantor::parseXmlFromOutside ("<a v=\"1\" w=\"2\" v=\"inf\"><b x=\"3\" x=\"nan\"/></a>");
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getNumAttributes(), 2);
    EXPECT_EQ (xml->getStringAttribute ("v"), "1");
    EXPECT_EQ (xml->getAttributeName (1), "w");
    const auto tree = juce::ValueTree::fromXml (*xml);
    EXPECT_EQ (tree.getNumProperties(), 2);
    EXPECT_EQ (tree.getChild (0).getNumProperties(), 1);
    EXPECT_EQ (tree.getChild (0)["x"].toString(), "3");
}

// The repeats are found in the text before parsing, so every way a start tag can be written
// must be seen: a repeat anywhere leaves each element of the document with distinct names,
// through each of the three ways in, while names that merely look alike stay.
TEST (XmlGuard, FindsARepeatedAttributeWhereverTheTextPutsIt)
{
    struct Case { const char* name; const char* text; int rootAttributes; int childAttributes; };
    const Case cases[] = {
        { "in the root only",               "<a v=\"1\" v=\"later\"><b x=\"3\"/></a>",            1, 1 },
        { "in a child only",                "<a v=\"1\"><b x=\"3\" x=\"later\"/></a>",          1, 1 },
        { "in a later child",               "<a><b/><b x='1'/><b x='2' x='later' x='later'/></a>", 0, 1 },
        { "single quotes and spaces",       "<a v = '1'\n\tv\t=\"later\"/>",                   1, -1 },
        { "after a comment and text",       "<!-- c --><a>t<b x=\"1\" y=\"2\"x=\"later\"/></a>", 0, 2 },
        { "names differing in case",        "<a v=\"1\" V=\"2\"/>",                         2, -1 },
        { "a name inside another",          "<a vv=\"1\" v=\"2\"><b v='1' vv='2'/></a>",    2, 2 },
        { "same name, different elements",  "<a x=\"1\"><b x=\"2\"/></a>",                  1, 1 },
        { "markup inside a value",          "<a v=\"x=&quot;1&quot; x=&quot;2&quot;\"/>",     1, -1 },
        { "a value holding a quote",        "<a v='say \"hi\"' w='&amp;' v=\"later\" w='later'/>", 2, -1 },
    };

    const auto file = juce::File::createTempFile (".xml");
    for (const auto& c : cases)
    {
        const auto text = juce::String (c.text);
        juce::MemoryBlock chunk;
        juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (text), chunk);
        ASSERT_TRUE (file.replaceWithText (text));

        const std::unique_ptr<juce::XmlElement> read[] = { vantor::parseXmlFromOutside (text),
                                                           vantor::xmlFromOutsideChunk (chunk.getData(), (int) chunk.getSize()),
                                                           vantor::parseXmlFileFromOutside (file) };
        for (const auto& xml : read)
        {
            ASSERT_NE (xml, nullptr) << c.name;
            EXPECT_EQ (xml->getNumAttributes(), c.rootAttributes) << c.name;
            for (auto* e = xml.get(); e != nullptr; e = e->getNumChildElements() > 0 ? e->getChildElement (e->getNumChildElements() - 1) : nullptr)
                for (int k = 0; k < e->getNumAttributes(); ++k)
                    EXPECT_NE (e->getAttributeValue (k), "later") << c.name;   // the first of a name is kept
            if (c.childAttributes >= 0)
            {
                EXPECT_EQ (xml->getChildElement (xml->getNumChildElements() - 1)->getNumAttributes(), c.childAttributes) << c.name;
            }
        }
    }
    file.deleteFile();
}

namespace
{
// The check does work in proportion to its text whatever the text holds: twice the text, about
// twice the work (a search that passes again over text an earlier one passed would make text
// dense with references cost the square of its size).
TEST (XmlGuard, TheCheckWorksInProportionToItsText)
{
    const struct { const char* name; std::function<std::string (int)> text; } shapes[] = {
        { "value of named references",   [] (int k) { return "<a v=\"" + repeated ("&amp;", k) + "\"/>"; } },
        { "value of numeric references", [] (int k) { return "<a v=\"" + repeated ("&#65;", k) + "\"/>"; } },
        { "value of mixed text",         [] (int k) { return "<a v=\"" + repeated ("x&quot;", k) + "\" w='" + repeated ("&apos;y", k) + "'/>"; } },
        { "text of references",          [] (int k) { return "<a>" + repeated ("&lt;&#x41;", k) + "</a>"; } },
        { "plain value",                 [] (int k) { return "<a v=\"" + repeated ("xxxxx", k) + "\"/>"; } },
        { "many elements",               [] (int k) { return "<a>" + repeated ("<b c=\"&amp;\"/>text", k) + "</a>"; } },
        { "many comments",               [] (int k) { return "<a>" + repeated ("<!-- & < -->", k) + "</a>"; } },
        { "many attributes",             [] (int k) { std::string t = "<a";
                                                      for (int i = 0; i < k; ++i) t += " n" + std::to_string (i) + "=\"&amp;\"";
                                                      return t + "/>"; } },
    };

    constexpr int k = 4000;
    for (const auto& shape : shapes)
    {
        SCOPED_TRACE (shape.name);
        const auto small = shape.text (k), large = shape.text (2 * k);
        ASSERT_TRUE (within (small, vantor::maxXmlNesting));
        ASSERT_TRUE (within (large, vantor::maxXmlNesting));

        const auto smallWork = (double) vantor::xmlCheckWork (small.data(), small.size());
        const auto largeWork = (double) vantor::xmlCheckWork (large.data(), large.size());
        EXPECT_GT (smallWork, (double) k) << "the count follows the walk";
        EXPECT_LT (largeWork / smallWork, 2.5);
        EXPECT_LT (largeWork, 8.0 * (double) large.size());
    }
}
} // namespace

namespace
{
// The framework's parser copies a quoted value once per reference in it, so a value dense with
// references is refused before it reaches the parser; a few in many values, or any number in
// element text (which the parser gathers without copying), pass.
TEST (XmlGuard, RefusesValuesSoDenseWithReferencesThatTheParserWouldStall)
{
    const auto values = [] (int count, int referencesEach)
    {
        std::string t = "<a>";
        for (int i = 0; i < count; ++i)
            t += "<b v=\"" + repeated ("&amp;xxxx", referencesEach) + "\"/>";
        return t + "</a>";
    };

    const struct { const char* name; std::string text; bool accepted; } cases[] = {
        { "a name with a few",             "<a presetName=\"Rock &amp; Roll &quot;live&quot;\"/>",          true },
        { "a megabyte of references",      "<a v=\"" + repeated ("&amp;", 200000) + "\"/>",                 false },
        { "the same in element text",      "<a>" + repeated ("&amp;", 200000) + "</a>",                      true },
        { "many values of a thousand",     values (100, 1000),                                               true },
        { "more values of a thousand",     values (300, 1000),                                               false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (within (c.text, vantor::maxXmlNesting), c.accepted);
        EXPECT_EQ (vantor::parseXmlFromOutside (juce::String::fromUTF8 (c.text.data(), (int) c.text.size())) != nullptr, c.accepted);
    }
}
} // namespace
