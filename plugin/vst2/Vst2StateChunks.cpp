/*
 * Turns the bytes a take left in scratchBytes into an immutable shared chunk and files it under
 * the calling thread. handOver() first prunes the holders of ended threads, then picks the newest
 * chunk or a fresh copy, and last stores it in the thread's holder. The reference it returns lives
 * as long as newest or some holder keeps the chunk.
 */
#include "plugin/vst2/Vst2StateChunks.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <set>

namespace
{
pid_t kernelThreadId() noexcept
{
    return (pid_t) ::syscall (SYS_gettid);
}

bool threadHasEnded (pid_t thread) noexcept
{
    // Signal 0 delivers nothing and only tests for the thread. Any failure other than ESRCH leaves
    // it counted as alive, which keeps its chunks.
    return ::syscall (SYS_tgkill, ::getpid(), thread, 0) != 0 && errno == ESRCH;
}
} // namespace

const std::vector<char>& Vst2StateChunks::handOver (bool outermost, Clock::time_point now)
{
    if (! lastCheck.has_value() || now - *lastCheck >= deadThreadCheckPeriod)
    {
        lastCheck = now;
        dropEndedThreads (now);
    }

    // An unchanged state gives the same bytes take after take: the chunk handed over already
    // is handed over again.
    if (newest == nullptr || *newest != scratchBytes)
        newest = std::make_shared<const std::vector<char>> (scratchBytes);

    // Fetched after the pruning, because erase() moves holders and would leave this reference on
    // the wrong one.
    auto& holder = holderOfThisThread();
    if (outermost)
    {
        holder.nested.clear();
        holder.outermost = newest;
    }
    else if (holder.outermost != newest && (holder.nested.empty() || holder.nested.back() != newest))
    {
        // newest never goes back to an older chunk, so comparing with the last nested one is
        // enough: takes A, B, B store B once.
        holder.nested.push_back (newest);
    }
    return *newest;
}

Vst2StateChunks::Holder& Vst2StateChunks::holderOfThisThread()
{
    const auto me = kernelThreadId();
    const auto found = std::find_if (holders.begin(), holders.end(), [me] (const Holder& h) { return h.thread == me; });
    if (found != holders.end())
    {
        if (! found->goneSince.has_value())
            return *found;

        // The id of a thread seen gone has come back for a new thread: the old one's chunks
        // keep their grace, under no id.
        found->thread = 0;
    }
    holders.push_back ({ me, nullptr, {}, std::nullopt });
    return holders.back();
}

void Vst2StateChunks::dropEndedThreads (Clock::time_point now)
{
    // Marking comes before erasing, and a mark stays: a thread first seen gone at 5 s loses its
    // chunks at the first check from 15 s on.
    for (auto& holder : holders)
        if (! holder.goneSince.has_value() && holder.thread != 0 && threadHasEnded (holder.thread))
            holder.goneSince = now;

    holders.erase (std::remove_if (holders.begin(), holders.end(), [now] (const Holder& h)
                                   { return h.goneSince.has_value() && now - *h.goneSince >= deadThreadGrace; }),
                   holders.end());
}

void Vst2StateChunks::clear()
{
    holders.clear();
    newest.reset();
    scratchBytes.clear();
    scratchBytes.shrink_to_fit();
    lastCheck.reset();
}

size_t Vst2StateChunks::chunksHeld() const
{
    // Counted by address, so a chunk shared by several threads counts once.
    std::set<const std::vector<char>*> distinct;
    for (const auto& h : holders)
    {
        if (h.outermost != nullptr)
            distinct.insert (h.outermost.get());
        for (const auto& n : h.nested)
            distinct.insert (n.get());
    }
    return distinct.size();
}
