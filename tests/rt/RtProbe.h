#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

/** Watches the heap, file access and mutex waits of the test program. The test executable
    defines the C library's entry points itself (see RtProbe.cpp), so every call from the
    engine, JUCE and the standard library passes here first.

    Two thread roles are watched:
    - the audio thread, between blockBegin() and blockEnd(): any heap call or file access is
      a fault; a mutex that is busy when the thread asks for it counts as a wait, sorted by
      whether the lock is one of the registered engine locks;
    - the message thread (setMessageThread()): while it holds a registered lock it must not
      allocate or touch files, and each hold is timed.

    Under ThreadSanitizer or AddressSanitizer the sanitizer owns these entry points, so the
    probe stays out of the way and active() is false. */
class RtProbe
{
public:
    /** False when a sanitizer build keeps the C library's entry points for itself. */
    static bool active() noexcept;

    /** Locks the design allows the audio thread to wait on: a single lock (size 1) or every
        lock inside an object's storage. Call before any watched thread starts. */
    static void allowLockRegion (const void* begin, std::size_t size, const char* name) noexcept;
    static void clearLockRegions() noexcept;

    static void blockBegin() noexcept;              // audio thread: processBlock starts
    static void blockEnd() noexcept;                // audio thread: processBlock ended
    static void setMessageThread (bool isMessageThread) noexcept;

    struct Counts
    {
        long audioHeapCalls = 0;            // malloc, free and relatives inside processBlock
        long audioFileCalls = 0;            // open, fopen, stat, access ... inside processBlock
        long audioAllowedWaits = 0;         // waits on registered locks
        long audioOtherWaits = 0;           // waits on any other lock
        long messageHeapUnderLock = 0;      // allocations while the message thread held a registered lock
        long messageFileUnderLock = 0;      // file access while it held one
        long messageLongHolds = 0;          // holds longer than longHoldNs
        std::int64_t messageMaxHoldNs = 0;  // longest hold, nanoseconds
    };

    static constexpr std::int64_t longHoldNs = 2'000'000;   // 2 ms, a tenth of a typical block budget

    static void reset() noexcept;
    static Counts counts() noexcept;

    /** Waits per registered region name, and the longest message-thread hold per name, to stderr. */
    static void printLockSummary();

    /** Prints the recorded faults with their call stacks to stderr. */
    static void printEvents();
};
