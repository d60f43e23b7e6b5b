#include "plugin/PresetFileIO.h"

#include "model/ZuTextGuard.h"
#include "model/ZuXmlGuard.h"

#include <cstring>
#include <filesystem>

juce::File PresetFileIO::saveAsTarget (const juce::String& chosenPath)
{
    const auto legal = juce::File::createLegalPathName (chosenPath);
    if (legal.isEmpty() || ! juce::File::isAbsolutePath (legal))
        return {};

    const juce::File file (legal);
    if (file.getFileName().isEmpty())
        return {};

    if (file.getFileExtension().equalsIgnoreCase (extension))
        return file;

    return juce::File (file.getFullPathName() + extension);
}

juce::Result PresetFileIO::writeAtomically (const juce::XmlElement& document, const juce::File& target)
{
    const auto folder = target.getParentDirectory();
    const auto quoted = [] (const juce::File& f) { return "\"" + f.getFullPathName() + "\""; };

    if (target.getFileName().isEmpty())
        return juce::Result::fail ("No file name was given.");
    if (! folder.isDirectory())
        return juce::Result::fail ("The folder " + quoted (folder) + " does not exist.");
    if (target.isDirectory())
        return juce::Result::fail (quoted (target) + " is a folder.");
    if (! folder.hasWriteAccess())
        return juce::Result::fail ("The folder " + quoted (folder) + " cannot be written.");

    // Hidden, so a preset menu built meanwhile never lists it; unique, so two savers never share it.
    const auto temp = folder.getChildFile ("." + target.getFileName() + ".saving").getNonexistentSibling (false);

    juce::String failure;
    {
        juce::FileOutputStream out (temp);
        if (! out.openedOk())
        {
            failure = "No file could be made in the folder " + quoted (folder) + " ("
                    + out.getStatus().getErrorMessage() + ").";
        }
        else
        {
            document.writeTo (out, juce::XmlElement::TextFormat());
            out.flush();
            if (out.getStatus().failed())
                failure = "Writing " + quoted (target) + " failed (" + out.getStatus().getErrorMessage()
                        + "); the disk may be full.";
        }
    }

    // One rename replaces the old file: a crash or a full disk never leaves it half written.
    if (failure.isEmpty())
    {
        std::error_code error;
        std::filesystem::rename (temp.getFullPathName().toStdString(), target.getFullPathName().toStdString(), error);
        if (error)
            failure = quoted (target) + " could not be replaced (" + juce::String (error.message()) + ").";
    }

    if (failure.isNotEmpty())
    {
        temp.deleteFile();
        return juce::Result::fail (failure);
    }

    return juce::Result::ok();
}

juce::Result PresetFileIO::prepareFolder (const juce::File& folder)
{
    const auto path = folder.getFullPathName();
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return juce::Result::fail ("No preset folder is set.");

    // Asked of the file system itself: a folder above that may not be searched makes the
    // folder unreachable, which is neither missing nor a file.
    std::error_code error;
    const auto status = std::filesystem::status (path.toStdString(), error);
    if (error && error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory)
        return juce::Result::fail ("The folder \"" + path + "\" cannot be reached (" + juce::String (error.message()) + ").");

    if (std::filesystem::is_directory (status))
        return juce::Result::ok();

    if (std::filesystem::exists (status))
        return juce::Result::fail ("\"" + path + "\" is a file, not a folder.");

    // A file somewhere above it makes the creation fail with a reason the user cannot place.
    for (auto above = folder.getParentDirectory(); above != above.getParentDirectory(); above = above.getParentDirectory())
        if (above.existsAsFile())
            return juce::Result::fail ("The folder \"" + path + "\" cannot be made: \"" + above.getFullPathName()
                                       + "\" is a file, not a folder.");

    const auto made = folder.createDirectory();
    if (made.failed() || ! folder.isDirectory())
        return juce::Result::fail ("The folder \"" + path + "\" could not be made ("
                                   + (made.failed() ? made.getErrorMessage() : juce::String ("unknown reason")) + ").");

    return juce::Result::ok();
}

std::unique_ptr<juce::XmlElement> PresetFileIO::read (const juce::File& file, const juce::String& rootTag,
                                                     juce::String* refusal)
{
    auto document = vantor::parseXmlFileFromOutside (file, refusal);
    if (document == nullptr)
        return nullptr;
    if (! document->hasTagName (rootTag))
    {
        if (refusal != nullptr)
            *refusal = "not a preset of this kind";
        return nullptr;
    }

    return document;
}
