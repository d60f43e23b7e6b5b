#include "plugin/StateAttributeList.h"

namespace
{
/** An ASCII character that stands for itself in quoted attribute text. */
bool isPlain (unsigned char c) noexcept
{
    return c >= 0x20 && c < 0x80 && c != '&' && c != '<' && c != '>' && c != '"' && c != '\'';
}

/** The value as quoted attribute text that the framework's parser reads back unchanged. Runs
    of plain characters, nearly all of a state (numbers and wave tables), are copied whole. */
void appendEscaped (juce::MemoryOutputStream& out, const juce::String& value)
{
    for (auto p = value.getCharPointer(); ! p.isEmpty();)
    {
        const auto* run = p.getAddress();
        auto* end = run;
        while (isPlain ((unsigned char) *end))
            ++end;
        if (end != run)
        {
            out.write (run, (size_t) (end - run));
            p = juce::CharPointer_UTF8 (end);
            continue;
        }

        const auto c = p.getAndAdvance();
        switch (c)
        {
            case '&':  out << "&amp;"; break;
            case '<':  out << "&lt;"; break;
            case '>':  out << "&gt;"; break;
            case '"':  out << "&quot;"; break;
            case '\'': out << "&apos;"; break;
            default:
                if (c < 0x20)
                    out << "&#" << (int) c << ';';
                else
                    out.appendUTF8Char (c);
                break;
        }
    }
}
} // namespace

void StateAttributeList::applyTo (juce::XmlElement& root) const
{
    if (root.getNumAttributes() == 0 && root.getFirstChildElement() == nullptr && ! root.isTextElement())
    {
        size_t length = 16;
        for (const auto& item : items)
            length += 4 + (size_t) item.name.toString().getNumBytesAsUTF8() + item.value.getNumBytesAsUTF8();
        juce::MemoryOutputStream text (length + length / 16);
        text << '<' << root.getTagName();
        for (const auto& item : items)
        {
            text << ' ' << item.name.toString() << "=\"";
            appendEscaped (text, item.value);
            text << '"';
        }
        text << "/>";

        // Text written here from names and values this instance holds: nothing to guard.
        if (auto parsed = juce::parseXML (text.toUTF8()); parsed != nullptr && parsed->getNumAttributes() == (int) items.size())
        {
            root = std::move (*parsed);
            return;
        }
    }

    for (const auto& item : items)
        root.setAttribute (item.name, item.value);
}
