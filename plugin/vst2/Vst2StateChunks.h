#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

/** The state chunks an instance has handed its host (effGetChunk), and how long each stays.

    A host reads a chunk after the call that handed it over has returned, often much later: it
    may take the state on several threads at once, take it again from inside a callback the
    outer take's end tells (an undo snapshot of a change it makes there), or hand a worker's
    chunk to another thread to write once the worker has ended. So a chunk, once handed over,
    never changes, and stays until its thread's next outermost take (one not nested in another
    take of the thread's), the instance's close, or, for a thread that has ended, at least
    `deadThreadGrace` after it was first seen gone. A take nested in a callback of another gets
    a chunk of its own; all of a thread's chunks may go at its next outermost take.

    Memory stays bounded however many threads take: a take writes into one buffer of the
    instance's (scratch), and when its bytes are those of the newest chunk, that chunk is handed
    over again rather than a copy; the chunks of threads that have ended go once their grace has
    passed. Threads are told apart by the kernel's id (the library's own thread ids repeat, and
    a thread-local holder with a destructor would keep the library from unloading), and looked
    for at most once every `deadThreadCheckPeriod`, during a take.

    Threads: all of it under the guard's message-thread turn (the takes are one at a time);
    clear() once no call is left on the instance. Allocates only while a take hands a chunk
    over. Never calls the host, and takes no lock. */
class Vst2StateChunks
{
public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::chrono::seconds deadThreadGrace { 10 };
    static constexpr std::chrono::seconds deadThreadCheckPeriod { 1 };

    /** The buffer a take writes the state into, before it is handed over. */
    std::vector<char>& scratch() noexcept { return scratchBytes; }

    /** Hands over the bytes a take wrote into scratch() as a chunk of the calling thread's, and
        returns it: `outermost` when the thread is inside no other take (its earlier chunks may
        go now). `now` is the time of the take. */
    const std::vector<char>& handOver (bool outermost, Clock::time_point now);

    /** The instance closes: every chunk goes. */
    void clear();

    /** The threads whose chunks are kept, and the chunks kept (for the tests). */
    size_t threadsHeld() const noexcept { return holders.size(); }
    size_t chunksHeld() const;

private:
    using Chunk = std::shared_ptr<const std::vector<char>>;

    /** The chunks of one thread: its outermost take's, and those of takes nested in it. */
    struct Holder
    {
        pid_t thread = 0;   // 0: a thread that has ended, whose id came back for another
        Chunk outermost;
        std::vector<Chunk> nested;
        std::optional<Clock::time_point> goneSince;
    };

    Holder& holderOfThisThread();
    void dropEndedThreads (Clock::time_point now);

    std::vector<char> scratchBytes;
    Chunk newest;
    std::vector<Holder> holders;
    std::optional<Clock::time_point> lastCheck;
};
