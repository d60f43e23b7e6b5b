#include "plugin/StateAttributeList.h"

namespace
{
/** The value as quoted attribute text that the framework's parser reads back unchanged. */
void appendEscaped (juce::MemoryOutputStream& out, const juce::String& value)
{
    for (auto p = value.getCharPointer(); ! p.isEmpty();)
    {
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
        juce::MemoryOutputStream text;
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
