#pragma once

#include <juce_core/juce_core.h>

#include "model/ZuXmlGuard.h"

#include <memory>

/** Reading and writing preset files (".vantor": the state document as XML text). Writes never
    leave a half-written preset behind, and reads hand on only a document of the expected root
    tag. Message thread; nothing here keeps state. */
struct PresetFileIO
{
    static constexpr const char* extension = ".vantor";

    /** A preset file larger than this is not one (a real preset is a few hundred kilobytes). */
    static constexpr juce::int64 maxFileBytes = vantor::maxDocumentFileBytes;

    /** The file a save-as choice writes: the path made legal, with ".vantor" appended unless it
        already ends in it (in any letter case); a name ending in another extension keeps it in
        front. An empty or relative path gives an empty file. */
    static juce::File saveAsTarget (const juce::String& chosenPath);

    /** Writes `document` to a hidden temporary file in the target's folder and renames it over
        `target` in one step, so the target holds either its old content or the whole new one.
        Fails, with the target and its folder as they were and a reason the user can read, when
        any step fails (no folder, a folder that cannot be written, a full disk). */
    static juce::Result writeAtomically (const juce::XmlElement& document, const juce::File& target);

    /** Makes `folder` exist, creating it and the folders above it when they are missing (a
        default folder named by the settings exists only once something is saved into it).
        Fails with a reason the user can read when the path is not absolute, names a file, or
        cannot be created. Does not check that the folder can be written. */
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
