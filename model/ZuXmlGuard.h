#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>
#include "model/ZuFileGuard.h"

namespace vantor
{
/** Deepest element nesting accepted in XML read from outside. The plug-in's own documents
    (state, presets, settings) nest a handful of levels; the framework's parser recurses once
    per level, so a crafted file with hundreds of thousands of levels would exhaust the stack
    of the host's thread before the parser could report anything. */
constexpr int maxXmlNesting = 64;

/** The most work the framework's parser may spend on the references of quoted values, counted
    as references times length summed over the values. The parser grows a value by exactly what
    each reference and each run of text between two adds, copying the value so far each time,
    so a value dense with references costs the square of its length (a megabyte of "&amp;",
    seconds). What the plug-in writes (a name or path with a few references) costs thousands;
    this bound keeps the parse of any text within a fraction of a second. */
constexpr juce::uint64 maxXmlReferenceCost = (juce::uint64) 1 << 30;

/** Whether the framework's XML parser would nest at most `maxDepth` elements deep in this text
    (UTF-8, up to its end or first zero), decided in one pass without recursion and before any
    parsing. The walk follows the parser's own reading of tags, quoted values, comments,
    processing instructions and CDATA, so markup hidden inside them counts as the parser counts
    it. Text that holds a document type declaration, a processing instruction inside an
    element, or an entity reference other than the five named ones and the numeric forms, is
    refused too: the plug-in never writes them, the parser expands declared entities by
    recursion, loops for ever over an instruction followed by text, and lets a malformed
    reference swallow the text after it. So is text whose quoted values are so dense with
    references that the parser would take seconds over them (its cost grows with references
    times length in each value); the plug-in writes a few at most. The walk itself takes time
    in proportion to the text (see xmlCheckWork). */
bool isXmlWithinNesting (const void* data, size_t numBytes, int maxDepth = maxXmlNesting) noexcept;

/** How much the check of isXmlWithinNesting does for this text: the bytes its searches pass
    over, a byte counted again each time a search passes over it again, and one for each token.
    Its time grows with this count; tests and benchmarks show it grows in proportion to the
    text, whatever the text holds. */
size_t xmlCheckWork (const void* data, size_t numBytes) noexcept;

/** Whether a byte may be part of a tag or attribute name in text from outside: ASCII letters
    and digits, '_', '-', ':' and '.'. Which other letters the parser takes depends on the C
    library; the plug-in writes none, and the check refuses them, so every reader of such text
    takes the same names. */
bool isXmlNameByte (unsigned char c) noexcept;

/** Whether a byte is white space between the tokens of a tag, as the parser skips it. */
bool isXmlSpaceByte (unsigned char c) noexcept;

/** An attribute value from outside (the bytes between its quotes, well-formed UTF-8) as the
    parser hands it on: the five named references in any letter case and the numeric ones
    decoded into UTF-8, every other byte as it is. A numeric reference to 0, a surrogate or
    a number above U+10FFFF, which the framework's strings cannot hold, becomes U+FFFD. False for any reference the
    check refuses (then no reader takes the text as a document). */
bool decodeXmlAttributeValue (std::string_view raw, std::string& decoded);

/** Whether an attribute value from outside (the bytes between its quotes) reads as a number
    whose exponent has ten or more digits: the framework's number reader overflows on it, and
    the check refuses the text that holds it. */
bool isRunawayXmlNumber (std::string_view raw) noexcept;

/** Parses text read from outside: nothing when it is not well-formed UTF-8, nests too deep
    (see above) or does not parse. */
std::unique_ptr<juce::XmlElement> parseXmlFromOutside (const juce::String& text);

/** Reads a file from outside as a document: nothing when it is no regular file, larger than
    maxDocumentFileBytes (see ZuFileGuard.h), empty, holds a zero byte or is not well-formed
    UTF-8, nests too deep or does not parse. `refusal`, when given, then receives a short reason
    the user can read ("not a regular file", "larger than 8 MB", "empty", "not text", "not a
    readable document" or the system's words). */
std::unique_ptr<juce::XmlElement> parseXmlFileFromOutside (const juce::File& file, juce::String* refusal = nullptr);

/** A file from outside read as a value tree (see parseXmlFileFromOutside); an invalid tree when
    it is no document, with the reason in `refusal` when given. */
juce::ValueTree treeFromOutsideFile (const juce::File& file, juce::String* refusal = nullptr);

/** The document of a chunk in the framework's binary form (magic number, text length, text),
    with the same checks on its text; nothing when any fails. */
std::unique_ptr<juce::XmlElement> xmlFromOutsideChunk (const void* data, int sizeInBytes);

/** Whether a chunk in the framework's binary form holds text that passes the checks above. A
    chunk too short to hold text passes: the framework reads nothing from it. */
bool isChunkTextSafe (const void* data, int sizeInBytes) noexcept;
} // namespace vantor
