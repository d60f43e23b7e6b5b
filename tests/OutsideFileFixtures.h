#pragma once
// Files from outside that are not what their names promise: links to devices that never end, a
// FIFO no one writes to, a file larger than any bound (sparse, so it costs no disk). Each lives
// in a folder of the test's own, removed with it. And a way to run a read that may never return
// without hanging the suite: the read runs on a thread of its own, and a read that has not
// returned in a generous time counts as hanging (a FIFO's is freed; one that still runs ends
// the test process, as it would go on using the test's objects).
#include <gtest/gtest.h>
#include "tests/TempFolder.h"
#include <juce_core/juce_core.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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
    whether it did. When it did not, reads of a FIFO named in `fifoToFree`, if any, are let go
    by opening and closing its writing end, and the work gets as long again (at most ten
    seconds) to end; false then. Work that still runs after that would go on using what it refers to (the test's own
    objects, gone once the test returns) and may read an endless device until memory runs
    out, so it never outlives this call: the test process ends here, saying so. */
inline bool returnsWithin (std::function<void()> work, const juce::File& fifoToFree = {},
                           std::chrono::seconds limit = std::chrono::seconds (30))
{
    std::promise<void> done;
    auto finished = done.get_future();
    std::thread worker ([&work, &done] { work(); done.set_value(); });
    if (finished.wait_for (limit) == std::future_status::ready)
    {
        worker.join();
        return true;
    }

    if (fifoToFree != juce::File())
        if (const auto fd = ::open (fifoToFree.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK); fd >= 0)
            ::close (fd);
    if (finished.wait_for (std::min (limit, std::chrono::seconds (10))) == std::future_status::ready)
    {
        worker.join();
        return false;
    }

    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::fprintf (stderr, "%s.%s: work did not return within %lld s and still runs on the test's objects; the test process ends here.\n",
                  test != nullptr ? test->test_suite_name() : "?", test != nullptr ? test->name() : "?", (long long) limit.count());
    std::fflush (stderr);
    std::abort();
}

/** A folder of the test's own under the temp directory, removed when the test ends. */
struct OutsideFileFolder
{
    OutsideFileFolder()
        : folder (newTempFolder ("vantor-outside"))
    {
    }
    ~OutsideFileFolder() { folder.deleteRecursively(); }

    juce::File folder;
};
} // namespace vantor::test
