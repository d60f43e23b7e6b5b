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

bool PresetFileIO::writeAtomically (const juce::XmlElement& document, const juce::File& target)
{
    const auto folder = target.getParentDirectory();
    if (target.getFileName().isEmpty() || ! folder.isDirectory() || target.isDirectory())
        return false;

    // Hidden, so a preset menu built meanwhile never lists it; unique, so two savers never share it.
    const auto temp = folder.getChildFile ("." + target.getFileName() + ".saving").getNonexistentSibling (false);

    bool written = false;
    {
        juce::FileOutputStream out (temp);
        if (out.openedOk())
        {
            document.writeTo (out, juce::XmlElement::TextFormat());
            out.flush();
            written = out.getStatus().wasOk();
        }
    }

    // One rename replaces the old file: a crash or a full disk never leaves it half written.
    std::error_code error;
    if (written)
        std::filesystem::rename (temp.getFullPathName().toStdString(), target.getFullPathName().toStdString(), error);

    if (! written || error)
    {
        temp.deleteFile();
        return false;
    }

    return true;
}

std::unique_ptr<juce::XmlElement> PresetFileIO::read (const juce::File& file, const juce::String& rootTag)
{
    auto document = vantor::parseXmlFileFromOutside (file);
    if (document == nullptr || ! document->hasTagName (rootTag))
        return nullptr;

    return document;
}
