#pragma once

#include <juce_core/juce_core.h>

#include "model/ZuXmlGuard.h"

#include <memory>

/** How a save ended, sorted by what the user is told: the folder-permission message, "Preset
    folder not found", or a message with the reason. */
struct SaveOutcome
{
    enum class Kind
    {
        saved,
        permissionDenied,   // a folder or file that may not be written (read-only included)
        folderNotFound,     // no folder set, or one that is missing and could not be made
        refusedName,        // a name that would hide the file or put it elsewhere
        failed              // anything else: a full disk, an I/O error, a folder in the way
    };

    Kind kind = Kind::saved;
    juce::String reason;    // for the user; empty when saved
    juce::File file;        // the file a chosen name stands for (set by PresetFileIO::chosenFile)

    bool wasSaved() const noexcept { return kind == Kind::saved; }
    static SaveOutcome ok (juce::File f = {}) { return { Kind::saved, {}, std::move (f) }; }
    static SaveOutcome refused (Kind k, juce::String why) { return { k, std::move (why), {} }; }
};

/** Reading and writing preset files (".vantor": the state document as XML text) and the files of
    every other save (rack, unit and shape presets). Every write goes through replaceFile, so no
    save leaves a half-written file behind or lands anywhere but where the user asked. Paths are
    taken byte for byte as the file system holds them: a name that is not UTF-8 is written back
    under the same bytes. Message thread; nothing here keeps state. */
struct PresetFileIO
{
    static constexpr const char* extension = ".vantor";

    /** A preset file larger than this is not one (a real preset is a few hundred kilobytes). */
    static constexpr juce::int64 maxFileBytes = vantor::maxDocumentFileBytes;

    /** Longest file name the file systems of Linux hold, in bytes. */
    static constexpr int maxNameBytes = 255;

    /** The file that `name`, typed in a save chooser showing `folder`, saves to: the name with
        `extension` appended unless it already ends in it (in any letter case). Refused
        (refusedName, with the reason) when the name is empty or only spaces, starts with a dot
        (the file would be hidden from every list), holds a "/" (it would lead out of the
        folder), or is longer than a file name can be; failed when that file is a folder;
        folderNotFound without a folder. */
    static SaveOutcome chosenFile (const juce::File& folder, const juce::String& name, const juce::String& extension);

    /** Replaces the file at `target` with `document`, or makes it: the text goes to a new
        temporary file in the same folder, is flushed to the disk, takes the old file's permission
        bits (and owner where allowed), and is renamed over the old file in one step, so the
        target holds either its old bytes or the whole new document. A link is followed: its
        target is written and the link stays. A read-only file is refused, unchanged; so is a
        folder in the target's place. On any refusal or failure the target and its folder are as
        they were, and the outcome says why. */
    static SaveOutcome replaceFile (const juce::XmlElement& document, const juce::File& target);

    /** replaceFile, for callers that only tell the reason. */
    static juce::Result writeAtomically (const juce::XmlElement& document, const juce::File& target);

    /** Makes `folder` exist, creating it and the folders above it when they are missing (a
        default folder named by the settings exists only once something is saved into it).
        folderNotFound when the path is empty or not absolute, names a file, or lies below a
        file; permissionDenied when a folder on the way may not be searched or written; failed
        otherwise. Does not check that the folder can be written. */
    static SaveOutcome makeFolder (const juce::File& folder);

    /** makeFolder, for callers that only tell the reason. */
    static juce::Result prepareFolder (const juce::File& folder);

    /** The folder of the library root that a new preset goes into by default: the library
        lists the presets of its folders, never files lying in the root itself. */
    static constexpr const char* userFolderName = "User";

    /** The document of a preset file: its root element when the file is a regular file of
        well-formed UTF-8 XML text of at most maxFileBytes whose root tag is `rootTag`, else null
        with a short reason in `refusal` when given (see vantor::parseXmlFileFromOutside; "not a
        preset of this kind" for another root tag). */
    static std::unique_ptr<juce::XmlElement> read (const juce::File& file, const juce::String& rootTag,
                                                   juce::String* refusal = nullptr);
};
