#pragma once
// A throw-away preset library on disk: the tests write small preset files that carry only the
// root attributes the browser reads.
#include <juce_core/juce_core.h>

#include <initializer_list>
#include <string_view>
#include <utility>
#include "tools/common/RunWithTemporaryHome.h"

struct PresetTree
{
    using Attributes = std::initializer_list<std::pair<const char*, juce::String>>;

    PresetTree()  { root.createDirectory(); }
    ~PresetTree() { root.deleteRecursively (false); } // links stay unfollowed, so a cycle cannot trap it

    /** Writes a preset at a path below the root with the given root attributes. */
    juce::File preset (const juce::String& relativePath, Attributes attributes = {}) const
    {
        juce::XmlElement element ("VANTOR");
        for (const auto& [name, value] : attributes)
            element.setAttribute (name, value);
        return raw (relativePath, element.toString());
    }

    /** Writes a file of any content at a path below the root. */
    juce::File raw (const juce::String& relativePath, const juce::String& content) const
    {
        const auto file = root.getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        file.replaceWithText (content);
        return file;
    }

    /** Writes bytes exactly as given (text that is not UTF-8 among them). */
    juce::File bytes (const juce::String& relativePath, std::string_view content) const
    {
        const auto file = root.getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        file.replaceWithData (content.data(), content.size());
        return file;
    }

    juce::File folder (const juce::String& relativePath) const
    {
        const auto f = root.getChildFile (relativePath);
        f.createDirectory();
        return f;
    }

    // Unique per process: ctest runs tests of this fixture side by side, and a shared name
    // let one process write into, or delete, another's library.
    const juce::File root = createTemporaryHome ("vantor-presets");
};
