#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

/** What the preset browser shows of one preset file: the root element's three attributes, or
    why the file is not listed. */
struct ZuPresetHead
{
    juce::String leftOutReason;  // empty for a preset the browser lists
    bool readFailed = false;     // the file could not be opened or read: worth trying again later
    juce::String author;         // as a load keeps it: at most vantor::maxPresetTextLength characters
    int category = 100000;
    int rating = 400003;

    /** A file left out for `reason`. */
    static ZuPresetHead leftOut (const juce::String& reason, bool readFailed = false)
    {
        ZuPresetHead head;
        head.leftOutReason = reason;
        head.readFailed = readFailed;
        return head;
    }
};

/** When a file last changed, as far as the cache tells files apart: a file of the same path,
    inode, size, modification time and change time (each to the nanosecond) is taken as
    unchanged. Copying tools (cp -p, rsync -t, tar) set a file's modification time back, so a
    replaced file may show its old size and time; no tool can set the change time, and a file
    put in another's place comes with an inode of its own. */
struct ZuFileStamp
{
    juce::int64 size = 0;
    juce::int64 modifiedNs = 0;   // modification time, ns since 1970
    juce::int64 changedNs = 0;    // status change time, ns since 1970
    std::uint64_t inode = 0;

    bool operator== (const ZuFileStamp& o) const noexcept
    {
        return size == o.size && modifiedNs == o.modifiedNs && changedNs == o.changedNs && inode == o.inode;
    }
};

/** What the scans have read of preset files, by path and stamp (ZuFileStamp): a rescan
    reads a file again only when it changed, so a library of thousands of presets is read once
    per process, not at every editor open, Reload or save. The processors of one process share
    one cache (shared()). Any thread: the scans run on threads of their own. */
class ZuPresetHeadCache
{
public:
    /** Reads the head of the file at a path (bytes as the file system holds them). */
    using Reader = std::function<ZuPresetHead (const std::string& path)>;

    /** reader: how a file is read; the scan's own reader when empty. */
    explicit ZuPresetHeadCache (Reader reader = {});

    /** The head of the file at path: what was read before when its stamp is unchanged,
        otherwise read now (outside the cache's lock) and kept. Failed reads are not kept.
        justWritten: the caller knows the file has just changed, so it is read whatever its
        stamp says; two writes of one size within one tick of the file system's clock leave
        the same stamp. */
    ZuPresetHead headOf (const std::string& path, const ZuFileStamp& stamp, bool justWritten = false);

    /** The cache every processor of this process shares; made when first asked for and gone
        with the last holder. */
    static std::shared_ptr<ZuPresetHeadCache> shared();

    /** More entries than this and the cache starts again: files that left the library are
        never removed one by one. */
    static constexpr size_t maxEntries = 200000;

private:
    struct Entry
    {
        ZuFileStamp stamp;
        ZuPresetHead head;
    };

    Reader reader;
    std::mutex lock;
    std::unordered_map<std::string, Entry> entries;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuPresetHeadCache)
};
