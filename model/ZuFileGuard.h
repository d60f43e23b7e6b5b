#pragma once

#include <juce_core/juce_core.h>

namespace vantor
{
// The largest files the plug-in reads from outside, one bound per kind. Each is far above
// what the plug-in writes itself (a preset is about 200 KB, the settings file a few KB, a
// single-cycle wave of 2048 frames at most a few hundred KB) and low enough that reading and
// checking one costs a fraction of a second. The README's "Where your files live" names
// them; change both together.

/** Presets, rack and unit presets, shapes: the state document as text. */
constexpr juce::int64 maxDocumentFileBytes = 8 * 1024 * 1024;
/** The settings file, read in the processor's constructor at every load. */
constexpr juce::int64 maxSettingsFileBytes = 1 * 1024 * 1024;
/** Single-cycle waves handed to the audio format readers. */
constexpr juce::int64 maxWaveFileBytes = 4 * 1024 * 1024;

class OpenedFile;

/** Opens a file from outside for reading, the one way every reader of such files opens them:
    what the path names (its bytes as the file system holds them) must be, after links, a
    regular file of at most `maxBytes`. It is looked at before it is opened, so no device is
    ever opened (opening some has effects of their own), opened without waiting (a FIFO put
    there since opens at once) and looked at again once open, since it may differ from what
    the path named a moment before. Refused with the reasons readFileFromOutside gives;
    `systemError`, when given, receives the system's error number when the system refused
    (0 for "not a regular file" and "larger than"). `file` is closed first. Any thread. */
juce::Result openFileFromOutside (const char* path, juce::int64 maxBytes, OpenedFile& file, int* systemError = nullptr);

/** A file from outside opened for reading by openFileFromOutside; closed when it goes. */
class OpenedFile
{
public:
    OpenedFile() = default;
    ~OpenedFile();
    OpenedFile (OpenedFile&&) = delete;
    OpenedFile& operator= (OpenedFile&&) = delete;

    int descriptor() const noexcept  { return fd; }
    /** Its size when it was opened, bytes. */
    juce::int64 size() const noexcept { return bytes; }

private:
    friend juce::Result openFileFromOutside (const char*, juce::int64, OpenedFile&, int*);
    int fd = -1;
    juce::int64 bytes = 0;
};

/** Reads a whole file from outside (one the user, a preset pack or an old archive put there)
    into `bytes`, or refuses it with a short reason the user can read: "not a regular file"
    (after links: a folder, device, FIFO or socket), "larger than N MB" (N from `maxBytes`),
    or the system's own words for why it could not be opened or read. Never blocks on a FIFO
    and never reads more than `maxBytes`, even from a file that grows while it is read. An
    empty regular file is read as no bytes. `bytes` is empty after a refusal. Any thread. */
juce::Result readFileFromOutside (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& bytes);

/** The checks openFileFromOutside makes before it opens, without opening: whether what `path`
    (bytes) names is, after links, a regular file of at most `maxBytes`, refused with the same
    reasons. For a listing that says which files a load would refuse. Any thread. */
juce::Result lookAtFileFromOutside (const char* path, juce::int64 maxBytes);

/** The same checks without reading, for a path handed on to a reader of the framework (the
    audio format readers): whether the file is, at this moment, a regular file (after links)
    of at most `maxBytes` that can be opened for reading. Any thread. */
juce::Result checkFileFromOutside (const juce::File& file, juce::int64 maxBytes);
} // namespace vantor
