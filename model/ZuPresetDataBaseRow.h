#pragma once

#include "model/ZuFilePath.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

/** One preset file of the library as the browser's database holds it: what the filter lists
    match on and what the Preset list shows. The file itself is kept so that a row always acts
    on its own file, even when several folders hold presets of the same name. Texts are for
    showing and searching; the file is kept as the bytes the file system holds, and every file
    operation on a row goes through them. */
struct ZuPresetDataBaseRow
{
    juce::String folder;       // name of the holding folder, as text (its extension kept)
    int category = 100000;     // "preset_cate" as stored: 100000 + category index
    juce::String author;       // "preset_author", empty when absent, cut as a load cuts it (vantor::boundedPresetText)
    int rating = 400003;       // "preset_rating" as stored: 400001 (five stars) to 400006 (none)
    juce::String name;         // file name without extension as text, U+FFFD for bytes that are no UTF-8: the text of the Preset list
    std::array<int, 4> tags {}; // folder, category, author and rating tag, indexed by filter list kind
    int rowId = 0;             // position in scan order, from 0 at each scan
    ZuFilePath file;           // the preset file
};

/** A file or folder as its device knows it: the same whichever links lead to it. */
struct ZuFileIdentity
{
    std::uint64_t device = 0, inode = 0;

    bool operator== (const ZuFileIdentity& o) const noexcept { return device == o.device && inode == o.inode; }
    bool operator!= (const ZuFileIdentity& o) const noexcept { return ! operator== (o); }

    struct Hash
    {
        size_t operator() (const ZuFileIdentity& id) const noexcept
        {
            return (size_t) (id.inode * 0x9e3779b97f4a7c15ull ^ id.device);
        }
    };
};

/** A ".vantor" file the browser does not list, and why, in words for the user. */
struct ZuPresetLeftOut
{
    ZuFilePath file;
    juce::String reason;
};
