#include "model/ZuXmlGuard.h"
#include "model/ZuTextGuard.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <cctype>
#include <cstring>
#include <algorithm>
#include <set>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace vantor
{
namespace
{
constexpr size_t none = static_cast<size_t> (-1);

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
        if (from >= n)
            return none;
        const auto* start = s + from;
        const auto* atA = static_cast<const unsigned char*> (std::memchr (start, a, n - from));
        const auto searchB = (size_t) ((atA != nullptr ? atA : s + n) - start);
        const auto* atB = static_cast<const unsigned char*> (std::memchr (start, b, searchB));
        const auto* first = atB != nullptr ? atB : atA;
        return first != nullptr ? (size_t) (first - s) : none;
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
        for (size_t i = from; i < n && n - i >= length; ++i)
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
        forms the parser reads exactly as written. */
    size_t skipEntity (size_t i) const noexcept
    {
        ++i;
        for (const auto* named : { "amp;", "quot;", "apos;", "lt;", "gt;" })
        {
            const auto length = std::strlen (named);
            bool same = true;
            for (size_t k = 0; k < length && same; ++k)
                same = std::tolower (at (i + k)) == named[k];
            if (same)
                return i + length;
        }

        if (at (i) != '#')
            return none;
        ++i;
        const bool hex = at (i) == 'x' || at (i) == 'X';
        if (hex)
            ++i;

        // The parser reads at most 8 hex digits or 12 decimal ones before the semicolon.
        const size_t maxDigits = hex ? 8 : 12;
        size_t digits = 0;
        while (hex ? std::isxdigit (at (i)) : std::isdigit (at (i)))
        {
            ++i;
            if (++digits > maxDigits)
                return none;
        }
        return digits > 0 && at (i) == ';' ? i + 1 : none;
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
    static bool isSpace (unsigned char c) noexcept { return c == ' ' || (c >= 9 && c <= 13); }

    static bool isNameChar (unsigned char c) noexcept
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
               || c == '_' || c == '-' || c == ':' || c == '.';
    }

    const unsigned char* s;
    size_t n;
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

    const auto next = w.skipEntity (i);
    if (next == none)
        return { 0, i };
    if (w.at (i + 1) != '#')
        return { '&', next };   // a named reference: no character of a number

    const bool hex = w.at (i + 2) == 'x' || w.at (i + 2) == 'X';
    juce::uint64 v = 0;
    for (size_t k = i + (hex ? 3 : 2); k + 1 < next; ++k)
    {
        const auto d = w.at (k);
        const auto digit = d <= '9' ? d - '0' : (d | 0x20) - 'a' + 10;
        v = v * (hex ? 16u : 10u) + (juce::uint64) digit;
    }
    return { (juce::uint32) juce::jmin (v, (juce::uint64) 0x10ffff), next };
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

/** Outcome of reading one start tag from just after its '<'. */
struct TagEnd
{
    enum Kind { opens, closesItself, endOfText, refused } kind;
    size_t next;
};

/** Reads a start tag the way the parser reads it: name, then attributes with quoted values,
    up to "/>" or ">". Anything the parser would stop on with an error is refused here, so the
    walk never goes on where the parser would read the rest differently. The attribute names
    are gathered into `names` (cleared first), where given. */
TagEnd readStartTag (const XmlWalk& w, size_t i, std::vector<std::string_view>* names) noexcept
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
        if (names != nullptr)
            names->push_back (w.view (nameStart, i));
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
        for (++i;;)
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
        ++i;
    }
}
} // namespace

namespace
{
/** Whether a start tag names an attribute twice: names compare byte for byte, as the walk
    only passes plain ASCII names. */
bool repeatsAName (std::vector<std::string_view>& names)
{
    if (names.size() < 2)
        return false;
    std::sort (names.begin(), names.end());
    return std::adjacent_find (names.begin(), names.end()) != names.end();
}

/** What one walk over a document from outside found. */
struct XmlScan
{
    bool withinNesting = false;    // see isXmlWithinNesting
    bool repeatsAttribute = false; // some start tag names an attribute twice
};

/** The walk of isXmlWithinNesting; with `names` given it also looks for start tags that name
    an attribute twice, which only those documents need mended after parsing. */
XmlScan scanXml (const void* data, size_t numBytes, int maxDepth, std::vector<std::string_view>* names)
{
    XmlScan scan;
    const auto within = [&scan] { scan.withinNesting = true; return scan; };
    const auto refused = [&scan] { scan.withinNesting = false; return scan; };
    const XmlWalk w (data, numBytes);
    int depth = 0;
    size_t i = 0;

    // Prologue, elements and text share one walk: outside tags only '<' and '&' matter.
    for (;;)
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

        const auto tag = readStartTag (w, i + 1, names);
        if (names != nullptr && tag.kind != TagEnd::refused && repeatsAName (*names))
            scan.repeatsAttribute = true;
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

bool isXmlWithinNesting (const void* data, size_t numBytes, int maxDepth) noexcept
{
    return scanXml (data, numBytes, maxDepth, nullptr).withinNesting;
}

namespace
{
/** Keeps the first of each attribute name on every element. The parser keeps a name given
    twice, element lookups answer with the first, but a value tree built from the element
    keeps both and writes both back: a damaged second value would outlive every check that
    read the first. */
std::unique_ptr<juce::XmlElement> withFirstAttributesOnly (std::unique_ptr<juce::XmlElement> xml)
{
    if (xml == nullptr)
        return xml;

    std::vector<juce::XmlElement*> pending { xml.get() };
    while (! pending.empty())
    {
        auto* e = pending.back();
        pending.pop_back();
        for (auto* child : e->getChildIterator())
            pending.push_back (child);

        const int count = e->getNumAttributes();
        std::set<juce::String> names;
        bool repeated = false;
        for (int k = 0; k < count && ! repeated; ++k)
            repeated = ! names.insert (e->getAttributeName (k)).second;
        if (! repeated)
            continue;

        std::vector<std::pair<juce::String, juce::String>> first;
        names.clear();
        for (int k = 0; k < count; ++k)
            if (names.insert (e->getAttributeName (k)).second)
                first.emplace_back (e->getAttributeName (k), e->getAttributeValue (k));
        e->removeAllAttributes();
        for (const auto& [name, value] : first)
            e->setAttribute (name, value);
    }
    return xml;
}

/** The walk over text from outside, once it is known to be well-formed UTF-8; nothing passes
    otherwise. */
XmlScan scanTextFromOutside (const char* data, size_t numBytes)
{
    if (! isValidUtf8 (data, numBytes))
        return {};
    std::vector<std::string_view> names;
    return scanXml (data, numBytes, maxXmlNesting, &names);
}

/** A parsed document with the repeated attributes the walk found taken out. Looking for them
    in the parsed elements costs far more than the walk: an element reaches its n-th attribute
    only through the n before it, and a state's root holds thousands. */
std::unique_ptr<juce::XmlElement> mended (std::unique_ptr<juce::XmlElement> xml, const XmlScan& scan)
{
    return scan.repeatsAttribute ? withFirstAttributesOnly (std::move (xml)) : std::move (xml);
}
} // namespace

std::unique_ptr<juce::XmlElement> parseXmlFromOutside (const juce::String& text)
{
    const auto scan = scanTextFromOutside (text.toRawUTF8(), text.getNumBytesAsUTF8());
    if (! scan.withinNesting)
        return {};
    return mended (juce::parseXML (text), scan);
}

std::unique_ptr<juce::XmlElement> parseXmlFileFromOutside (const juce::File& file)
{
    if (! file.existsAsFile() || file.getSize() <= 0 || file.getSize() > maxXmlFileBytes)
        return {};

    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes) || bytes.isEmpty())
        return {};

    // Text only: a zero byte or a broken sequence marks a file that is no document, and the
    // framework's text walkers must never see such bytes.
    const auto* data = static_cast<const char*> (bytes.getData());
    if (std::memchr (data, 0, bytes.getSize()) != nullptr)
        return {};
    const auto scan = scanTextFromOutside (data, bytes.getSize());
    if (! scan.withinNesting)
        return {};

    return mended (juce::parseXML (juce::String::fromUTF8 (data, (int) bytes.getSize())), scan);
}

juce::ValueTree treeFromOutsideFile (const juce::File& file)
{
    const auto xml = parseXmlFileFromOutside (file);
    return xml != nullptr ? juce::ValueTree::fromXml (*xml) : juce::ValueTree();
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

    XmlScan scan { true, false };   // too short to hold text: the framework reads nothing
    if (sizeInBytes > 8)
    {
        const auto text = chunkText (data, sizeInBytes);
        scan = scanTextFromOutside (text.data(), text.size());
    }
    if (! scan.withinNesting)
        return {};
    return mended (juce::AudioProcessor::getXmlFromBinary (data, sizeInBytes), scan);
}
} // namespace vantor
