#pragma once

#include "model/ZuPresetDataBaseData.h"
#include "gui/browser/ZuPresetHeadCache.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

/** One scan of the preset library. Presets are the ".vantor" files of every folder below the
    root, at any depth; files lying in the root itself are not presets of any folder and are
    left out. Of each file only the head is read: the root element's "preset_author",
    "preset_cate" and "preset_rating" (through the cache, so an unchanged file is not read
    again).

    Each real folder is visited once, by its device and inode, wherever links lead: a folder
    reached again through any link (to itself, a parent, a sibling, or twice from one folder)
    is not walked again. A folder's own path is preferred over a path through a link. Every
    preset name found in a visited folder is a row of its own, hard links and links to files
    included: a "Favourites" bank of hard links lists each preset in both banks. Hidden folders and files are neither listed nor
    entered. The walk is bounded (Limits), so a preset folder set to "/" ends too.

    A scan runs on a thread of its own (startThread) or on the caller's (run); what it found is
    handed over in pieces by takeFound, which the message thread polls. Destroying a scan stops
    it and waits for its thread, which notices within one file system call. */
class ZuPresetScan
{
public:
    /** Tag of the root element of a preset file: the tag the processor writes its state under. */
    static constexpr const char* presetRootTag = "VANTOR";
    /** Extension of preset files, matched case-sensitively. */
    static constexpr const char* presetExtension = ".vantor";

    using Limits = ZuPresetScanLimits;

    /** What a scan found since the last takeFound. */
    struct Found
    {
        bool foldersKnown = false;                      // folders below are every folder of the scan
        std::vector<ZuFilePath> folders;                // sorted by full path, byte order
        std::vector<ZuFileIdentity> folderIdentities;   // one per folder
        std::vector<ZuPresetDataBaseRow> rows;          // scan order; no row ids or tags yet
        std::vector<ZuPresetLeftOut> leftOut;
    };

    /** cache: the holder's (cacheOf), never empty. */
    ZuPresetScan (juce::File root, std::shared_ptr<ZuPresetHeadCache> cache, Limits limits);
    ~ZuPresetScan();

    /** Runs the scan on a thread of its own. Call once. */
    void startThread();
    /** Runs the whole scan on the caller's thread. */
    void run();
    /** Asks the scan to end early; any thread. */
    void stop() noexcept { stopping.store (true); }

    /** Takes what was found since the last call. Any thread. */
    Found takeFound();
    /** Whether the scan has ended (to its end, early or at a limit); what it found is then all
        waiting for takeFound. */
    bool hasEnded() const noexcept { return ended.load(); }
    /** Whether a limit ended the walk before the whole tree was seen. */
    bool wasCutShort() const noexcept { return cutShort.load(); }

    /** The whole scan on the caller's thread, with the holder's cache and limits, into the
        holder: its rows (ids from 0), folders and left-out files are replaced. */
    static void scan (const juce::File& root, ZuPresetDataBaseData& holder);

    /** The holder's cache of what the scans read; the first call gives the holder the cache
        the processors of the process share. */
    static std::shared_ptr<ZuPresetHeadCache> cacheOf (ZuPresetDataBaseData& holder);

    /** Reads what the browser shows of one preset file, at the path's bytes: the three
        attributes of the root element's start tag, read in small pieces. The file is opened
        and bounded as a load opens it (vantor::openFileFromOutside), the bytes read must be
        text as a load wants it, and values are decoded and an author cut as a load does
        (vantor::decodeXmlAttributeValue, vantor::boundedPresetText). Files that are no
        presets, and files cut short (checked by their last bytes), get a reason instead. */
    static ZuPresetHead readHead (const std::string& path);

    /** The file's identity and stamp (after links); false when it cannot be looked at. */
    static bool lookAt (const ZuFilePath& file, ZuFileIdentity& identity, ZuFileStamp& stamp, bool& isRegular);

private:
    struct Folder
    {
        std::string path;
        ZuFileIdentity identity;
        std::vector<std::string> presetNames;
    };

    /** The folders below the root with their ".vantor" names (ZuFolderWalk). */
    void walkFolders (std::vector<Folder>& folders);
    void readPresets (const Folder& folder);
    void hand (Found& piece);
    bool shouldStop() const noexcept { return stopping.load (std::memory_order_relaxed); }

    const juce::File root;
    const std::shared_ptr<ZuPresetHeadCache> cache;
    const Limits limits;

    std::atomic<bool> stopping { false }, ended { false }, cutShort { false };
    int presetFilesSeen = 0;

    std::mutex foundLock;
    Found found;
    std::thread thread;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuPresetScan)
};
