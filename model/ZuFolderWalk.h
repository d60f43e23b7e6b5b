#pragma once

#include "model/ZuPresetDataBaseRow.h"

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

/** The one way a folder the user fills is read: the preset library, the racks' and the units'
    preset folders. Names are read by their bytes (readdir), each with the device and inode
    that the framework's directory iterators do not tell.

    The walk goes breadth first below a root. Each real folder is visited once, by its device
    and inode, wherever links lead: a folder reached again through any link (to itself, a
    parent, a sibling, or twice from one folder) is not walked again, so no link loop can make
    it go round. Links to folders wait until every folder reachable without them is known, so
    a real folder keeps its own path. Hidden names (a leading ".") are neither listed nor
    entered. Limits bound the folders and the directory entries looked at, so a root set to
    "/" ends too. Runs on any thread; one walk per object. */
class ZuFolderWalk
{
public:
    struct Limits
    {
        int maxFolders = 20000;     // folders below the root, each real folder once
        int maxEntries = 2000000;   // directory entries looked at, of any kind
    };

    struct Folder
    {
        std::string path;                // the bytes of its path
        ZuFileIdentity identity;
        std::vector<std::string> names;  // the names of what is no folder here that `keepsName` kept, byte order
    };

    /** keepsName: which names of things that are no folders (files, links, FIFOs...) a folder's
        `names` keeps. stopping, when given, ends the walk early once it is true. */
    ZuFolderWalk (Limits limits, std::function<bool (std::string_view name)> keepsName,
                  const std::atomic<bool>* stopping = nullptr);

    /** Walks the folder at `root` (bytes of an absolute path). The root comes first, then the
        folders below it in the order they were found. Nothing when the root is no folder that
        can be read (see rootError). */
    std::vector<Folder> walk (const std::string& root);

    /** Whether a limit ended the walk before the whole tree was seen. */
    bool wasCutShort() const noexcept { return folderLimitReached || entryLimitReached; }
    bool reachedFolderLimit() const noexcept { return folderLimitReached; }
    /** The system's error number when the root could not be looked at or opened, else 0; a
        root that is no folder gives ENOTDIR. */
    int rootError() const noexcept { return rootErrorNumber; }

private:
    void listFolder (size_t index, std::vector<Folder>& folders, std::vector<std::string>& links);
    void addFolder (std::string path, const ZuFileIdentity& identity, std::vector<Folder>& folders);
    bool shouldStop() const noexcept { return stopping != nullptr && stopping->load (std::memory_order_relaxed); }

    const Limits limits;
    const std::function<bool (std::string_view)> keepsName;
    const std::atomic<bool>* const stopping;

    int entriesSeen = 0, rootErrorNumber = 0;
    bool folderLimitReached = false;  // no more folders join; those found are still listed
    bool entryLimitReached = false;   // the walk ended
    std::unordered_set<ZuFileIdentity, ZuFileIdentity::Hash> visitedFolders;
};
