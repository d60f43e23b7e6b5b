#include "plugin/SettingsText.h"

#include "model/ZuTextGuard.h"

#include <cstring>
#include <string>
#include <string_view>

namespace
{
constexpr std::string_view markerBytes (SettingsText::marker);

/** The length of the well-formed UTF-8 sequence at the start of `s` when it encodes a
    character XML allows (tab, line feed, carriage return, U+0020 to U+D7FF, U+E000 to U+FFFD,
    U+10000 up), else 0. Overlong forms, surrogates and truncated sequences are no characters. */
size_t xmlCharacterLength (std::string_view s) noexcept
{
    const auto lead = (unsigned char) s[0];
    if (lead < 0x80)
        return lead >= 0x20 || lead == '\t' || lead == '\n' || lead == '\r' ? 1 : 0;

    const auto length = vantor::utf8SequenceLength (reinterpret_cast<const unsigned char*> (s.data()), s.size());
    if (length == 0)
        return 0;

    // U+FFFE and U+FFFF are well-formed UTF-8 but no XML characters.
    if (lead == 0xef && (unsigned char) s[1] == 0xbf && (unsigned char) s[2] >= 0xbe)
        return 0;
    return length;
}

bool xmlCarriesAsItIs (std::string_view s) noexcept
{
    for (size_t i = 0; i < s.size();)
    {
        const auto n = xmlCharacterLength (s.substr (i));
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

std::string_view bytesOf (const juce::String& text)
{
    const auto* raw = text.toRawUTF8();
    return { raw, std::strlen (raw) };
}

juce::String textOfBytes (std::string_view bytes)
{
    // Two pointers of the string's own encoding: the bytes are copied as they are.
    return juce::String (juce::CharPointer_UTF8 (bytes.data()), juce::CharPointer_UTF8 (bytes.data() + bytes.size()));
}

int hexValue (char c) noexcept
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;   // lower case is never written, so it is no escape
}
} // namespace

juce::String SettingsText::stored (const juce::String& text)
{
    const auto bytes = bytesOf (text);
    if (bytes.substr (0, markerBytes.size()) != markerBytes && xmlCarriesAsItIs (bytes))
        return text;

    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out (markerBytes);
    for (size_t i = 0; i < bytes.size();)
    {
        const auto n = bytes[i] == '%' ? 0 : xmlCharacterLength (bytes.substr (i));
        if (n == 0)
        {
            const auto b = (unsigned char) bytes[i++];
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 15];
            continue;
        }
        out.append (bytes.substr (i, n));
        i += n;
    }
    return textOfBytes (out);
}

juce::String SettingsText::read (const juce::String& value)
{
    const auto bytes = bytesOf (value);
    if (bytes.substr (0, markerBytes.size()) != markerBytes)
        return value;

    std::string decoded;
    for (size_t i = markerBytes.size(); i < bytes.size(); ++i)
    {
        if (bytes[i] != '%')
        {
            decoded += bytes[i];
            continue;
        }
        const auto high = i + 2 < bytes.size() ? hexValue (bytes[i + 1]) : -1;
        const auto low = high >= 0 ? hexValue (bytes[i + 2]) : -1;
        if (low < 0)
            return value;
        decoded += (char) (high * 16 + low);
        i += 2;
    }

    // Only what a save would have written is read as marked.
    auto text = textOfBytes (decoded);
    return stored (text) == value ? text : value;
}

juce::ValueTree SettingsText::storedTree (const juce::ValueTree& tree)
{
    auto copy = tree.createCopy();
    for (int i = 0; i < copy.getNumProperties(); ++i)
    {
        const auto name = copy.getPropertyName (i);
        if (const auto& v = copy[name]; v.isString())
            copy.setProperty (name, stored (v.toString()), nullptr);
    }
    return copy;
}

void SettingsText::readTree (juce::ValueTree& tree)
{
    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto name = tree.getPropertyName (i);
        if (const auto& v = tree[name]; v.isString())
            tree.setProperty (name, read (v.toString()), nullptr);
    }
}
