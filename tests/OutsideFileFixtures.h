#pragma once
// Files from outside that are not what their names promise: links to devices that never end, a
// FIFO no one writes to, a file larger than any bound (sparse, so it costs no disk). Each lives
// in a folder of the test's own, removed with it. And a way to run a read that may never return
// without hanging the suite: the read runs on a thread of its own, and a read that has not
// returned in a generous time counts as hanging (the thread is left behind; a FIFO's is freed).
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace vantor::test
{
/** What a fixture is. */
enum class OutsideFileKind { linkToZero, linkToRandom, fifo, folder, oversizeSparse };

inline const char* describe (OutsideFileKind kind)
{
    switch (kind)
    {
        case OutsideFileKind::linkToZero:     return "link to /dev/zero";
        case OutsideFileKind::linkToRandom:   return "link to /dev/urandom";
        case OutsideFileKind::fifo:           return "FIFO";
        case OutsideFileKind::folder:         return "folder";
        case OutsideFileKind::oversizeSparse: return "over-size sparse file";
    }
    return "";
}

/** Puts the fixture of that kind at `file` (replacing what was there); an over-size file is
    `sizeBytes` long. Returns whether it could be made. */
inline bool makeOutsideFile (const juce::File& file, OutsideFileKind kind, juce::int64 sizeBytes = 0)
{
    file.deleteRecursively();
    file.getParentDirectory().createDirectory();
    const auto fullPath = file.getFullPathName();
    const auto* path = fullPath.toRawUTF8();
    switch (kind)
    {
        case OutsideFileKind::linkToZero:     return ::symlink ("/dev/zero", path) == 0;
        case OutsideFileKind::linkToRandom:   return ::symlink ("/dev/urandom", path) == 0;
        case OutsideFileKind::fifo:           return ::mkfifo (path, 0600) == 0;
        case OutsideFileKind::folder:         return file.createDirectory().wasOk();
        case OutsideFileKind::oversizeSparse: return file.create().wasOk() && ::truncate (path, sizeBytes) == 0;
    }
    return false;
}

/** Runs `work` on a thread of its own and waits up to `limit` for it to return. Returns
    whether it did; a thread that did not is left running (reads of a FIFO named in
    `fifoToFree`, if any, are then let go by opening and closing its writing end). A test
    must stop at once (ASSERT) when it did not: the thread may still use what `work` refers to,
    and a read of an endless device ends the run when memory runs out. */
inline bool returnsWithin (std::function<void()> work, const juce::File& fifoToFree = {},
                           std::chrono::seconds limit = std::chrono::seconds (30))
{
    auto done = std::make_shared<std::promise<void>>();
    auto finished = done->get_future();
    std::thread ([work = std::move (work), done] { work(); done->set_value(); }).detach();
    if (finished.wait_for (limit) == std::future_status::ready)
        return true;

    if (fifoToFree != juce::File())
        if (const auto fd = ::open (fifoToFree.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK); fd >= 0)
            ::close (fd);
    return false;
}

/** A folder of the test's own under the temp directory, removed when the test ends. */
struct OutsideFileFolder
{
    OutsideFileFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("vantor-outside", {}, false))
    {
        folder.createDirectory();
    }
    ~OutsideFileFolder() { folder.deleteRecursively(); }

    juce::File folder;
};
} // namespace vantor::test
