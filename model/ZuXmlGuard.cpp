#include "model/ZuXmlGuard.h"
#include "model/ZuTextGuard.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <cctype>
#include <cstring>
#include <algorithm>
#include <array>
#include <string_view>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace vantor
{
namespace
{
constexpr size_t none = static_cast<size_t> (-1);

bool isSpaceByte (unsigned char c) noexcept { return c == ' ' || (c >= 9 && c <= 13); }

bool isNameByte (unsigned char c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
           || c == '_' || c == '-' || c == ':' || c == '.';
}

/** The entity reference at `i` (an ampersand) of the bytes `at` gives (0 past the end), as the
    parser reads it: one of the five named ones in any letter case, or a numeric one of at most
    8 hex or 12 decimal digits before its semicolon. Returns where it ends, or `none` for any
    other form (the parser would misread it). `code`, when given, receives the character it
    stands for: a named reference's own character, a number's code point (U+FFFD above
    U+10FFFF, where no character lies). */
template <typename ByteAt>
size_t readReference (const ByteAt& at, size_t i, juce::uint32* code) noexcept
{
    ++i;
    static constexpr std::pair<const char*, char> named[] = { { "amp;", '&' }, { "quot;", '"' }, { "apos;", '\'' },
                                                              { "lt;", '<' }, { "gt;", '>' } };
    for (const auto& [name, c] : named)
    {
        const auto length = std::strlen (name);
        bool same = true;
        for (size_t k = 0; k < length && same; ++k)
            same = std::tolower (at (i + k)) == name[k];
        if (same)
        {
            if (code != nullptr)
                *code = (unsigned char) c;
            return i + length;
        }
    }

    if (at (i) != '#')
        return none;
    ++i;
    const bool hex = at (i) == 'x' || at (i) == 'X';
    if (hex)
        ++i;

    const size_t maxDigits = hex ? 8 : 12;
    size_t digits = 0;
    juce::uint64 value = 0;
    for (;; ++i)
    {
        const auto d = at (i);
        if (! (hex ? std::isxdigit (d) : std::isdigit (d)))
            break;
        if (++digits > maxDigits)
            return none;
        value = value * (hex ? 16u : 10u) + (juce::uint64) (d <= '9' ? d - '0' : (d | 0x20) - 'a' + 10);
    }
    if (digits == 0 || at (i) != ';')
        return none;
    if (code != nullptr)
        *code = value > 0x10ffff ? 0xfffd : (juce::uint32) value;
    return i + 1;
}

/** The text as the parser walks it: bytes up to the end or the first zero, which the parser
    takes as the end. Positions past the end read as zero. */
class XmlWalk
{
public:
    XmlWalk (const void* data, size_t numBytes) noexcept
        : s (static_cast<const unsigned char*> (data)), n (data == nullptr ? 0 : numBytes)
    {
        const auto* zero = n > 0 ? std::memchr (s, 0, n) : nullptr;
        if (zero != nullptr)
            n = (size_t) (static_cast<const unsigned char*> (zero) - s);
    }

    unsigned char at (size_t i) const noexcept { return i < n ? s[i] : 0; }

    /** Where the first of the bytes `a` or `b` lies at or after `from`, or `none`. Long runs
        of value text hold neither, so they are passed over by the C library's scan. */
    size_t findEither (size_t from, unsigned char a, unsigned char b) const noexcept
    {
        return std::min (findByte (from, a), findByte (from, b));   // `none` is the largest
    }

    /** Where the byte `c` next lies at or after `from`, or `none`. The place each byte was
        last found stays known, so no search passes again over text an earlier search for the
        same byte passed: searching for the closing quote from each of a value's references
        would otherwise cost the square of the value's length. */
    size_t findByte (size_t from, unsigned char c) const noexcept
    {
        if (from >= n)
            return none;
        auto& known = nextOf[c];
        if (known.searchedFrom <= from && (known.at == none || known.at >= from))
            return known.at;

        const auto* found = static_cast<const unsigned char*> (std::memchr (s + from, c, n - from));
        known = { from, found != nullptr ? (size_t) (found - s) : none };
        work += (known.at == none ? n : known.at) - from + 1;
        return known.at;
    }

    /** The bytes from `start` up to `end`, both within the text. */
    std::string_view view (size_t start, size_t end) const noexcept
    {
        return { reinterpret_cast<const char*> (s + start), end - start };
    }

    bool startsWith (size_t i, const char* literal) const noexcept
    {
        const auto length = std::strlen (literal);
        return i <= n && n - i >= length && std::memcmp (s + i, literal, length) == 0;
    }

    /** Where the literal next starts at or after `from`, or `none`. */
    size_t find (size_t from, const char* literal) const noexcept
    {
        const auto length = std::strlen (literal);
        for (size_t i = from; i < n && n - i >= length; ++i, ++work)
            if (std::memcmp (s + i, literal, length) == 0)
                return i;
        return none;
    }

    /** Past the comment at `i`, `i` itself when none starts there, or `none` when it runs to
        the end (the parser then stops reading). */
    size_t skipComment (size_t i) const noexcept
    {
        if (! startsWith (i, "<!--"))
            return i;
        const auto end = find (i + 4, "-->");
        return end == none ? none : end + 3;
    }

    /** Past white space and comments, as the parser skips them between tokens; `none` when a
        comment runs to the end. */
    size_t skipSpace (size_t i) const noexcept
    {
        for (;;)
        {
            while (isSpace (at (i)))
                ++i;
            const auto next = skipComment (i);
            if (next == i || next == none)
                return next;
            i = next;
        }
    }

    /** Past the entity reference at `i` (an ampersand), or `none` when it is not one of the
        forms the parser reads exactly as written (see readReference). */
    size_t skipEntity (size_t i) const noexcept
    {
        return readReference ([this] (size_t k) { return at (k); }, i, nullptr);
    }

    /** Past a tag or attribute name at `i`, or `none` when none starts there. Only ASCII name
        characters count: the plug-in writes no others, and which other letters the parser
        takes depends on the C library. */
    size_t skipName (size_t i) const noexcept
    {
        const auto start = i;
        while (isNameChar (at (i)))
            ++i;
        return i == start ? none : i;
    }

private:
    static bool isSpace (unsigned char c) noexcept { return isSpaceByte (c); }
    static bool isNameChar (unsigned char c) noexcept { return isNameByte (c); }

public:
    /** Bytes the walk's searches passed over so far (see xmlCheckWork). */
    mutable size_t work = 0;

private:
    /** Where a byte was found (`at`, or `none`) by the last search for it, which started at
        `searchedFrom`; nothing known yet reads as a search from past every position. */
    struct KnownPlace
    {
        size_t searchedFrom = none, at = none;
    };

    const unsigned char* s;
    size_t n;
    mutable std::array<KnownPlace, 256> nextOf {};
};

/** The character a quoted value holds at `i` as the parser hands it on (a numeric reference
    decoded, a named one as its own character) and where the next one starts; 0 at the end of
    the value or at a reference the walk refuses anyway. */
std::pair<juce::uint32, size_t> valueChar (const XmlWalk& w, size_t i, unsigned char quote) noexcept
{
    const auto c = w.at (i);
    if (c == quote || c == 0)
        return { 0, i };
    if (c != '&')
        return { c, i + 1 };

    juce::uint32 code = 0;
    const auto next = readReference ([&w] (size_t k) { return w.at (k); }, i, &code);
    if (next == none)
        return { 0, i };
    if (w.at (i + 1) != '#')
        return { '&', next };   // a named reference: no character of a number
    return { code, next };
}

/** Whether the quoted value starting at `i` reads as a number whose exponent has ten or more
    digits. The framework's number reader gathers the exponent in an int, which such text
    overflows before any check of ours sees the value; the plug-in never writes one. */
bool hasRunawayExponent (const XmlWalk& w, size_t i, unsigned char quote) noexcept
{
    juce::uint32 c = 0;
    size_t next = i;
    std::tie (c, next) = valueChar (w, i, quote);
    const auto advance = [&] { std::tie (c, next) = valueChar (w, next, quote); };
    while (c == ' ' || (c >= 9 && c <= 13))
        advance();
    if (c == '+' || c == '-')
        advance();

    bool mantissa = false;
    while ((c >= '0' && c <= '9') || c == '.')
    {
        mantissa = true;
        advance();
    }
    if (! mantissa || (c != 'e' && c != 'E'))
        return false;
    advance();
    if (c == '+' || c == '-')
        advance();
    while (c == '0')
        advance();

    for (int digits = 0; c >= '0' && c <= '9'; advance())
        if (++digits >= 10)
            return true;
    return false;
}

constexpr juce::uint64 maxReferenceCost = maxXmlReferenceCost;

/** Outcome of reading one start tag from just after its '<'. */
struct TagEnd
{
    enum Kind { opens, closesItself, endOfText, refused } kind;
    size_t next;
};

/** One attribute of a start tag: its name and where its text starts (the name) and ends
    (past the value's closing quote). */
struct AttributeSpan
{
    std::string_view name;
    size_t start, end;
};

/** Reads a start tag the way the parser reads it: name, then attributes with quoted values,
    up to "/>" or ">". Anything the parser would stop on with an error is refused here, so the
    walk never goes on where the parser would read the rest differently. The attributes are
    gathered into `names` (cleared first), where given. */
TagEnd readStartTag (const XmlWalk& w, size_t i, std::vector<AttributeSpan>* names, juce::uint64& referenceCost)
{
    if (names != nullptr)
        names->clear();

    i = w.skipSpace (i);
    if (i == none)
        return { TagEnd::endOfText, i };
    i = w.skipName (i);
    if (i == none)
        return { TagEnd::refused, i };

    for (;;)
    {
        i = w.skipSpace (i);
        if (i == none)
            return { TagEnd::endOfText, i };

        if (w.at (i) == '/' && w.at (i + 1) == '>')
            return { TagEnd::closesItself, i + 2 };
        if (w.at (i) == '>')
            return { TagEnd::opens, i + 1 };

        const auto nameStart = i;
        i = w.skipName (i);
        if (i == none)
            return { TagEnd::refused, i };
        const auto nameEnd = i;
        i = w.skipSpace (i);
        if (i == none || w.at (i) != '=')
            return { TagEnd::refused, i };
        i = w.skipSpace (i + 1);
        if (i == none)
            return { TagEnd::refused, i };

        const auto quote = w.at (i);
        if (quote != '"' && quote != '\'')
            return { TagEnd::refused, i };
        if (hasRunawayExponent (w, i + 1, quote))
            return { TagEnd::refused, i };
        const auto valueStart = ++i;
        juce::uint64 references = 0;
        for (;; ++references)
        {
            i = w.findEither (i, quote, '&');
            if (i == none)
                return { TagEnd::refused, i };   // the value runs to the end
            if (w.at (i) == quote)
                break;
            i = w.skipEntity (i);
            if (i == none)
                return { TagEnd::refused, i };
        }
        referenceCost += references * (juce::uint64) (i - valueStart);
        if (referenceCost > maxReferenceCost)
            return { TagEnd::refused, i };
        ++i;
        if (names != nullptr)
            names->push_back ({ w.view (nameStart, nameEnd), nameStart, i });
    }
}
} // namespace

namespace
{
/** What one walk over a document from outside found. */
struct XmlScan
{
    bool withinNesting = false;                             // see isXmlWithinNesting
    size_t work = 0;                                        // see xmlCheckWork
    std::vector<std::pair<size_t, size_t>> repeats;         // where an attribute repeats one before it in its tag
};

/** Adds to `repeats` every attribute of a tag that repeats the name of one before it. Names
    compare byte for byte: the walk only passes plain ASCII names. */
void findRepeats (std::vector<AttributeSpan>& names, std::vector<std::pair<size_t, size_t>>& repeats)
{
    if (names.size() < 2)
        return;
    std::stable_sort (names.begin(), names.end(), [] (const auto& a, const auto& b) { return a.name < b.name; });
    for (size_t k = 1; k < names.size(); ++k)
        if (names[k].name == names[k - 1].name)
            repeats.emplace_back (names[k].start, names[k].end);
}

/** The walk of isXmlWithinNesting; with `names` given it also finds the attributes that
    repeat a name given before them in their tag. */
XmlScan scanXml (const void* data, size_t numBytes, int maxDepth, std::vector<AttributeSpan>* names)
{
    XmlScan scan;
    const XmlWalk w (data, numBytes);
    const auto within = [&scan, &w] { scan.withinNesting = true; scan.work = w.work; return scan; };
    const auto refused = [&scan, &w] { scan.withinNesting = false; scan.work = w.work; return scan; };
    int depth = 0;
    size_t i = 0;
    juce::uint64 referenceCost = 0;

    // Prologue, elements and text share one walk: outside tags only '<' and '&' matter.
    for (;; ++w.work)
    {
        i = w.findEither (i, '<', '&');
        if (i == none)
            return within();

        if (w.at (i) == '&')
        {
            i = w.skipEntity (i);
            if (i == none)
                return refused();
            continue;
        }

        if (const auto next = w.skipComment (i); next != i)
        {
            // Unterminated: the parser stops reading, so nothing below nests any deeper.
            if (next == none)
                return within();
            i = next;
            continue;
        }
        if (w.startsWith (i, "<?"))
        {
            // Only the prologue may hold processing instructions (the XML declaration): inside
            // an element, one followed by text sends the parser round the same text for ever.
            if (depth > 0)
                return refused();
            const auto end = w.find (i + 2, "?>");
            if (end == none)
                return within();
            i = end + 2;
            continue;
        }
        if (w.startsWith (i, "<![CDATA["))
        {
            const auto end = w.find (i + 9, "]]>");
            if (end == none)
                return within();
            i = end + 3;
            continue;
        }
        if (w.at (i + 1) == '!')
            return refused();   // a document type declaration

        if (w.at (i + 1) == '/')
        {
            const auto end = w.find (i, ">");
            if (end == none)
                return within();
            depth = juce::jmax (0, depth - 1);
            i = end + 1;
            continue;
        }

        if (++depth > maxDepth)
            return refused();

        const auto tag = readStartTag (w, i + 1, names, referenceCost);
        if (names != nullptr && tag.kind != TagEnd::refused)
            findRepeats (*names, scan.repeats);
        switch (tag.kind)
        {
            case TagEnd::refused:      return refused();
            case TagEnd::endOfText:    return within();
            case TagEnd::closesItself: --depth; break;
            case TagEnd::opens:        break;
        }
        i = tag.next;
    }
}
} // namespace

bool isXmlNameByte (unsigned char c) noexcept  { return isNameByte (c); }
bool isXmlSpaceByte (unsigned char c) noexcept { return isSpaceByte (c); }

bool isRunawayXmlNumber (std::string_view raw) noexcept
{
    // The value alone, as a walk sees it up to its closing quote: the end reads as zero.
    const XmlWalk w (raw.data(), raw.size());
    return hasRunawayExponent (w, 0, 0);
}

bool decodeXmlAttributeValue (std::string_view raw, std::string& decoded)
{
    decoded.clear();
    decoded.reserve (raw.size());
    const auto at = [raw] (size_t k) { return k < raw.size() ? (unsigned char) raw[k] : (unsigned char) 0; };

    for (size_t i = 0; i < raw.size();)
    {
        if (raw[i] != '&')
        {
            decoded += raw[i++];
            continue;
        }

        juce::uint32 code = 0;
        const auto next = readReference (at, i, &code);
        if (next == none)
            return false;
        if (code == 0 || (code >= 0xd800 && code <= 0xdfff))
            code = 0xfffd;

        char utf8[4];
        const auto length = juce::CharPointer_UTF8::getBytesRequiredFor ((juce::juce_wchar) code);
        juce::CharPointer_UTF8 (utf8).write ((juce::juce_wchar) code);
        decoded.append (utf8, length);
        i = next;
    }
    return true;
}

bool isXmlWithinNesting (const void* data, size_t numBytes, int maxDepth) noexcept
{
    return scanXml (data, numBytes, maxDepth, nullptr).withinNesting;
}

size_t xmlCheckWork (const void* data, size_t numBytes) noexcept
{
    return scanXml (data, numBytes, maxXmlNesting, nullptr).work;
}

namespace
{
/** The walk over text from outside, once it is known to be well-formed UTF-8; nothing passes
    otherwise. */
XmlScan scanTextFromOutside (const char* data, size_t numBytes)
{
    if (! isValidUtf8 (data, numBytes))
        return {};
    std::vector<AttributeSpan> names;
    auto scan = scanXml (data, numBytes, maxXmlNesting, &names);
    std::sort (scan.repeats.begin(), scan.repeats.end());
    return scan;
}

/** Text that passed the walk with only the first of each attribute name kept on every
    element. The parser keeps a name given twice and element lookups answer with the first,
    but a value tree built from the element keeps both and writes both back: a damaged second
    value would outlive every check that read the first. The repeats are cut from the text:
    taking them out of the parsed elements would cost far more, as an element reaches its n-th
    attribute only through the n before it, and a state's root holds thousands. */
std::string withoutRepeats (const char* data, size_t numBytes, const XmlScan& scan)
{
    std::string kept;
    kept.reserve (numBytes);
    size_t from = 0;
    for (const auto& [start, end] : scan.repeats)
    {
        kept.append (data + from, start - from);
        from = end;
    }
    kept.append (data + from, numBytes - from);
    return kept;
}

/** Parses text that passed the walk, without its repeated attributes. */
std::unique_ptr<juce::XmlElement> parseScanned (const char* data, size_t numBytes, const XmlScan& scan)
{
    if (scan.repeats.empty())
        return juce::parseXML (juce::String::fromUTF8 (data, (int) numBytes));
    const auto kept = withoutRepeats (data, numBytes, scan);
    return juce::parseXML (juce::String::fromUTF8 (kept.data(), (int) kept.size()));
}
} // namespace

std::unique_ptr<juce::XmlElement> parseXmlFromOutside (const juce::String& text)
{
    const auto* raw = text.toRawUTF8();
    const auto numBytes = std::strlen (raw);
    const auto scan = scanTextFromOutside (raw, numBytes);
    if (! scan.withinNesting)
        return {};
    return scan.repeats.empty() ? juce::parseXML (text) : parseScanned (raw, numBytes, scan);
}

std::unique_ptr<juce::XmlElement> parseXmlFileFromOutside (const juce::File& file, juce::String* refusal)
{
    const auto refuse = [refusal] (const juce::String& reason) -> std::unique_ptr<juce::XmlElement>
    {
        if (refusal != nullptr)
            *refusal = reason;
        return {};
    };

    juce::MemoryBlock bytes;
    if (const auto read = readFileFromOutside (file, maxDocumentFileBytes, bytes); read.failed())
        return refuse (read.getErrorMessage());
    if (bytes.isEmpty())
        return refuse ("empty");

    // Text only: a zero byte or a broken sequence marks a file that is no document, and the
    // framework's text walkers must never see such bytes.
    const auto* data = static_cast<const char*> (bytes.getData());
    if (std::memchr (data, 0, bytes.getSize()) != nullptr || ! isValidUtf8 (data, bytes.getSize()))
        return refuse ("not text");
    const auto scan = scanTextFromOutside (data, bytes.getSize());
    if (! scan.withinNesting)
        return refuse ("not a readable document");

    if (auto document = parseScanned (data, bytes.getSize(), scan))
        return document;
    return refuse ("not a readable document");
}

juce::ValueTree treeFromOutsideFile (const juce::File& file, juce::String* refusal)
{
    const auto xml = parseXmlFileFromOutside (file, refusal);
    if (xml == nullptr)
        return {};
    auto tree = juce::ValueTree::fromXml (*xml);
    if (! tree.isValid() && refusal != nullptr)
        *refusal = "not a readable document";
    return tree;
}

namespace
{
/** The text of a chunk in the framework's binary form: a four-byte magic number, the text
    length and the text. */
std::string_view chunkText (const void* data, int sizeInBytes) noexcept
{
    const auto* bytes = static_cast<const char*> (data);
    const auto textLength = (size_t) juce::jlimit (0, sizeInBytes - 8, (int) juce::ByteOrder::littleEndianInt (bytes + 4));
    return { bytes + 8, textLength };
}
} // namespace

bool isChunkTextSafe (const void* data, int sizeInBytes) noexcept
{
    if (data == nullptr || sizeInBytes <= 8)
        return true;

    const auto text = chunkText (data, sizeInBytes);
    return isValidUtf8 (text.data(), text.size()) && isXmlWithinNesting (text.data(), text.size());
}

std::unique_ptr<juce::XmlElement> xmlFromOutsideChunk (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return {};

    XmlScan scan;
    scan.withinNesting = true;   // too short to hold text: the framework reads nothing
    if (sizeInBytes > 8)
    {
        const auto text = chunkText (data, sizeInBytes);
        scan = scanTextFromOutside (text.data(), text.size());
    }
    if (! scan.withinNesting)
        return {};
    if (scan.repeats.empty())
        return juce::AudioProcessor::getXmlFromBinary (data, sizeInBytes);

    // The same chunk without the repeats, so the framework reads it as it reads any chunk.
    const auto text = chunkText (data, sizeInBytes);
    const auto kept = withoutRepeats (text.data(), text.size(), scan);
    juce::MemoryBlock chunk (data, 8);
    chunk.append (kept.data(), kept.size());
    const auto length = juce::ByteOrder::swapIfBigEndian ((juce::uint32) kept.size());
    chunk.copyFrom (&length, 4, sizeof (length));
    return juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
}
} // namespace vantor
