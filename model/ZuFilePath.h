#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <string_view>

/** A path as the file system holds it: its bytes, which need not be UTF-8 (a preset named in
    an old archive or under another machine's locale). The framework's strings keep such bytes
    (its UTF-8 decoding is mended in the build, framework/MendedCore.cmake), but each of them
    reads as a character no font shows; here every part of a path (folder, name, extension) is
    found by its bytes, and text for the user comes from textFromBytes, with U+FFFD for each
    byte that is no UTF-8.

    toFile() hands the same bytes to the framework's file calls and to whoever keeps a path as
    text (the current preset's path): such a file may be opened, looked at, renamed or deleted,
    never taken apart as text. */
class ZuFilePath
{
public:
    ZuFilePath() = default;
    explicit ZuFilePath (std::string pathBytes) : bytes (std::move (pathBytes)) {}

    /** The path a file holds, byte for byte (a file made by toFile() gives its bytes back). */
    static ZuFilePath of (const juce::File& file) { return ZuFilePath (file.getFullPathName().toStdString()); }

    const std::string& getBytes() const noexcept { return bytes; }
    const char* c_str() const noexcept           { return bytes.c_str(); }
    bool isEmpty() const noexcept                { return bytes.empty(); }

    /** A file whose path holds exactly these bytes, made without the framework's parsing of
        the path as text. */
    juce::File toFile() const;

    /** The folder that holds it: everything before its last "/" ("/" for a file at the top). */
    ZuFilePath parent() const;
    /** The path of `name` (bytes, no "/") inside this folder. */
    ZuFilePath child (std::string_view name) const;
    /** Its last part, after the last "/". */
    std::string_view name() const noexcept;
    /** Its name without the last extension: up to the last "." that is not its first byte. */
    std::string_view stem() const noexcept;
    /** Whether it lies inside `folder`, at any depth. */
    bool isInside (const ZuFilePath& folder) const noexcept;

    /** The whole path, its name and its stem as text for the user (see textFromBytes). */
    juce::String text() const;
    juce::String nameText() const;
    juce::String stemText() const;

    bool operator== (const ZuFilePath& o) const noexcept { return bytes == o.bytes; }
    bool operator!= (const ZuFilePath& o) const noexcept { return bytes != o.bytes; }
    /** Byte order, which is code point order wherever the bytes are UTF-8. */
    bool operator< (const ZuFilePath& o) const noexcept  { return bytes < o.bytes; }

private:
    std::string bytes;
};
