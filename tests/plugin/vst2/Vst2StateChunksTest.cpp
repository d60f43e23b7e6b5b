// How long the state chunks an instance handed its host stay, and that what it keeps of them
// stays bounded: a chunk never changes once handed over, a take nested in another's callback
// gets one of its own, a thread's chunks go at its next outermost take, an ended thread's some
// ten seconds after it was first seen gone, and all of them at the close.
#include "plugin/vst2/Vst2StateChunks.h"

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace std::chrono_literals;
using Clock = Vst2StateChunks::Clock;

/** A take of `bytes` by the calling thread at `now`; the chunk handed over. */
const std::vector<char>& take (Vst2StateChunks& chunks, const std::string& bytes, bool outermost, Clock::time_point now)
{
    chunks.scratch().assign (bytes.begin(), bytes.end());
    return chunks.handOver (outermost, now);
}

std::string text (const std::vector<char>& chunk)
{
    return std::string (chunk.begin(), chunk.end());
}

TEST (Vst2StateChunks, ANestedTakeGetsAChunkOfItsOwnUntilTheThreadsNextOutermostTake)
{
    Vst2StateChunks chunks;
    const auto t0 = Clock::now();
    const auto& outer = take (chunks, "state as taken", true, t0);
    const auto& nested = take (chunks, "state after the host's change", false, t0);
    const auto& nestedAgain = take (chunks, "state after the host's change", false, t0);

    EXPECT_EQ (text (outer), "state as taken");
    EXPECT_EQ (text (nested), "state after the host's change");
    EXPECT_EQ (&nestedAgain, &nested) << "the same bytes are the same chunk";
    EXPECT_EQ (chunks.chunksHeld(), 2u);

    // The next outermost take lets the thread's earlier chunks go.
    const auto& next = take (chunks, "the next state", true, t0);
    EXPECT_EQ (text (next), "the next state");
    EXPECT_EQ (chunks.chunksHeld(), 1u);
}

// A host that changes something in each of several callbacks of one take and takes the state
// again every time (an undo snapshot per change) reads every nested chunk once the outer take
// has returned: none lets go of the one before it.
TEST (Vst2StateChunks, NestedTakesOfDifferentStatesEachKeepTheirChunk)
{
    Vst2StateChunks chunks;
    const auto t0 = Clock::now();
    const auto& outer = take (chunks, "state as taken", true, t0);
    const auto& first = take (chunks, "after the host's first change", false, t0);
    const auto& second = take (chunks, "after the host's second change", false, t0);
    const auto& third = take (chunks, "after the host's third change", false, t0);

    // (Counted before any chunk is read: one let go of is freed memory.)
    ASSERT_EQ (chunks.chunksHeld(), 4u) << "a nested take let go of a chunk the host still holds";
    EXPECT_EQ (text (outer), "state as taken");
    EXPECT_EQ (text (first), "after the host's first change");
    EXPECT_EQ (text (second), "after the host's second change");
    EXPECT_EQ (text (third), "after the host's third change");
}

TEST (Vst2StateChunks, ThreadsTakingAnUnchangedStateShareOneChunk)
{
    Vst2StateChunks chunks;
    const auto t0 = Clock::now();
    std::vector<const std::vector<char>*> handed;
    for (int t = 0; t < 40; ++t)
        std::thread ([&] { handed.push_back (&take (chunks, "unchanged", true, t0)); }).join();

    EXPECT_EQ (chunks.threadsHeld(), 40u);
    EXPECT_EQ (chunks.chunksHeld(), 1u);
    for (const auto* h : handed)
        EXPECT_EQ (h, handed.front());

    chunks.clear();
    EXPECT_EQ (chunks.threadsHeld(), 0u);
    EXPECT_EQ (chunks.chunksHeld(), 0u);
}

// A worker takes and ends; other threads take other states meanwhile. The worker's chunk stays
// whole for ten seconds from the first look that finds the thread gone (looks come at most once
// a second, during takes), then goes.
TEST (Vst2StateChunks, AnEndedThreadsChunkStaysForTenSecondsAfterItIsSeenGone)
{
    Vst2StateChunks chunks;
    const auto t0 = Clock::now();
    const std::vector<char>* workers = nullptr;
    pid_t worker = 0;
    std::thread ([&]
    {
        worker = (pid_t) ::syscall (SYS_gettid);
        workers = &take (chunks, "the worker's state", true, t0);
    }).join();
    const auto taskEntry = std::filesystem::path ("/proc/self/task") / std::to_string (worker);
    for (int i = 0; i < 200 && std::filesystem::exists (taskEntry); ++i)
        std::this_thread::sleep_for (10ms);
    ASSERT_FALSE (std::filesystem::exists (taskEntry));

    // This thread takes other states meanwhile.
    take (chunks, "another state", true, t0 + 2s);   // the worker is seen gone
    take (chunks, "a third state", true, t0 + 11900ms);
    EXPECT_EQ (text (*workers), "the worker's state");
    take (chunks, "a fourth state", true, t0 + 12500ms);   // no look: not a second since the last
    EXPECT_EQ (text (*workers), "the worker's state");
    EXPECT_EQ (chunks.threadsHeld(), 2u);

    take (chunks, "a fifth state", true, t0 + 13s);
    EXPECT_EQ (chunks.threadsHeld(), 1u) << "the worker's chunk did not go ten seconds after it was seen gone";
    EXPECT_EQ (chunks.chunksHeld(), 1u);
}
} // namespace
