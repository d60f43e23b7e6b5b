#include "model/ZuFilePath.h"
#include "model/ZuTextGuard.h"

juce::File ZuFilePath::toFile() const
{
    if (bytes.empty())
        return {};

    // A string made from two pointers of its own encoding copies the bytes as they are; the
    // framework's File constructor would walk them as text to tidy the path.
    const juce::String path (juce::CharPointer_UTF8 (bytes.data()), juce::CharPointer_UTF8 (bytes.data() + bytes.size()));
    return juce::File::createFileWithoutCheckingPath (path);
}

ZuFilePath ZuFilePath::parent() const
{
    const auto slash = bytes.rfind ('/');
    if (slash == std::string::npos)
        return {};
    return ZuFilePath (slash == 0 ? std::string ("/") : bytes.substr (0, slash));
}

ZuFilePath ZuFilePath::child (std::string_view childName) const
{
    auto path = bytes;
    if (path.empty() || path.back() != '/')
        path += '/';
    path.append (childName);
    return ZuFilePath (std::move (path));
}

std::string_view ZuFilePath::name() const noexcept
{
    const std::string_view all (bytes);
    const auto slash = all.rfind ('/');
    return slash == std::string_view::npos ? all : all.substr (slash + 1);
}

std::string_view ZuFilePath::stem() const noexcept
{
    // A "." is never part of a longer UTF-8 sequence, so the byte search finds the real one.
    const auto whole = name();
    const auto dot = whole.rfind ('.');
    return dot == std::string_view::npos || dot == 0 ? whole : whole.substr (0, dot);
}

bool ZuFilePath::isInside (const ZuFilePath& folder) const noexcept
{
    const auto& f = folder.bytes;
    if (f.empty() || bytes.size() <= f.size() || bytes.compare (0, f.size(), f) != 0)
        return false;
    return f.back() == '/' || bytes[f.size()] == '/';
}

juce::String ZuFilePath::text() const     { return vantor::textFromBytes (bytes); }
juce::String ZuFilePath::nameText() const { return vantor::textFromBytes (name()); }
juce::String ZuFilePath::stemText() const { return vantor::textFromBytes (stem()); }
