// The hooks replace the C library's heap, file and mutex entry points for this executable
// only. Every hook first forwards-or-records with no allocation of its own: the counters are
// plain atomics, the event log a fixed array, thread state trivially-constructed TLS.
#include "tests/rt/RtProbe.h"

#include <array>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>

#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
 // The sanitizers put their own interceptors on the same functions, so the hooks stay out of such
 // builds; active() then returns false and the counters stay at zero.
 #define VANTOR_RT_HOOKS 0
#elif defined(__has_feature)
 #if __has_feature(thread_sanitizer) || __has_feature(address_sanitizer)
  // Nested instead of joined to the #elif with &&: a compiler without __has_feature could not
  // parse the call, even after a false defined().
  #define VANTOR_RT_HOOKS 0
 #endif
#endif
#ifndef VANTOR_RT_HOOKS
 #define VANTOR_RT_HOOKS 1
#endif

namespace
{
constexpr int maxRegions = 128;
constexpr int maxHeld = 16;
constexpr int maxEvents = 24;
constexpr int maxFrames = 28;

// Half-open: end is one past the last byte. The name is kept as a pointer, so the caller's text
// has to outlive the registration.
struct Region
{
    const char* begin;
    const char* end;
    const char* name;
};

std::array<Region, maxRegions> regions {};
std::atomic<int> numRegions { 0 };
std::array<std::atomic<long>, maxRegions> regionWaits {};
std::array<std::atomic<std::int64_t>, maxRegions> regionMaxHold {};

std::atomic<long> audioHeapCalls { 0 }, audioFileCalls { 0 }, audioAllowedWaits { 0 }, audioOtherWaits { 0 };
std::atomic<long> messageHeapUnderLock { 0 }, messageFileUnderLock { 0 }, messageLongHolds { 0 };
std::atomic<std::int64_t> messageMaxHoldNs { 0 };

struct Event
{
    const char* what;
    const char* detail;
    const void* address;
    int numFrames;
    void* frames[maxFrames];
};

std::array<Event, maxEvents> events {};
std::atomic<int> numEvents { 0 };

// One entry per mutex, however often it is taken: depth counts the nested takes of a recursive
// lock, and since is the time of the first.
struct HeldLock
{
    const void* mutex;
    int region;
    int depth;
    std::int64_t since;
};

// Trivial types only: the executable's static TLS needs no constructor call, so the hooks
// may run on any thread at any time, even before main.
thread_local bool inBlock = false;
thread_local bool isMessageThread = false;
thread_local int hookDepth = 0;
// Entries 0 to numHeld - 1 of held are in use. Only registered mutexes are entered, so their
// region is a valid index.
thread_local int numHeld = 0;
thread_local HeldLock held[maxHeld];

std::int64_t nowNs() noexcept
{
    timespec t;
    clock_gettime (CLOCK_MONOTONIC, &t);
    return (std::int64_t) t.tv_sec * 1'000'000'000 + t.tv_nsec;
}

// Gives the slot of the first region that holds the address, or -1. The acquire load pairs with
// the release store in allowLockRegion, so the slots below n are fully written. A 40-byte region
// at 1000 holds 1000 to 1039.
int regionOf (const void* address) noexcept
{
    const auto* p = static_cast<const char*> (address);
    const int n = numRegions.load (std::memory_order_acquire);
    for (int i = 0; i < n; ++i)
        if (p >= regions[(size_t) i].begin && p < regions[(size_t) i].end)
            return i;
    return -1;
}

// Marks the current thread as busy inside the probe. backtrace may allocate or lock, which comes
// back into the hooks; at depth 2 such calls are ignored, so the probe neither counts itself nor
// recurses without end.
struct HookScope
{
    HookScope() noexcept  { ++hookDepth; }
    ~HookScope()          { --hookDepth; }
    bool outermost() const noexcept { return hookDepth == 1; }
};

void record (const char* what, const char* detail, const void* address) noexcept
{
    // fetch_add gives each caller a slot of its own without a lock. Slots 0 to 23 are filled; the
    // 25th event gets slot 24 and is only counted. A slot is taken before it is filled, so read
    // the events once the watched threads are quiet.
    const int slot = numEvents.fetch_add (1);
    if (slot >= maxEvents)
        return;
    auto& e = events[(size_t) slot];
    e.what = what;
    e.detail = detail;
    e.address = address;
    e.numFrames = backtrace (e.frames, maxFrames);
}

const char* heldRegionName() noexcept
{
    return numHeld > 0 ? regions[(size_t) held[numHeld - 1].region].name : "";
}

// A heap call from the current thread: a fault inside processBlock, or on the message thread
// while it holds a registered lock. Frees count on the audio thread only (they take the
// allocator's locks too); freeing on the message thread under a lock is harmless.
void noteHeap (const char* what, bool isAllocation) noexcept
{
    HookScope scope;
    if (! scope.outermost())
        return;
    // The audio case comes first, so a message thread that runs a block itself is judged by the
    // stricter rule, where a free counts too.
    if (inBlock)
    {
        audioHeapCalls.fetch_add (1, std::memory_order_relaxed);
        record (what, "inside processBlock", nullptr);
    }
    else if (isAllocation && isMessageThread && numHeld > 0)
    {
        messageHeapUnderLock.fetch_add (1, std::memory_order_relaxed);
        record (what, heldRegionName(), nullptr);
    }
}

// The hooks call this before the real function, so an attempt that fails counts as well. A null
// path becomes an empty string because printEvents prints it with %s.
void noteFile (const char* what, const char* path) noexcept
{
    HookScope scope;
    if (! scope.outermost())
        return;
    if (inBlock)
    {
        audioFileCalls.fetch_add (1, std::memory_order_relaxed);
        record (what, path != nullptr ? path : "", nullptr);
    }
    else if (isMessageThread && numHeld > 0)
    {
        messageFileUnderLock.fetch_add (1, std::memory_order_relaxed);
        record (what, path != nullptr ? path : "", nullptr);
    }
}

void noteAcquired (const void* mutex) noexcept
{
    if (! isMessageThread)
        return;
    for (int i = 0; i < numHeld; ++i)
        if (held[i].mutex == mutex)
        {
            ++held[i].depth;
            return;
        }
    // A mutex outside the registered regions, or one beyond maxHeld, is left out; its release
    // later finds no entry and does nothing.
    const int region = regionOf (mutex);
    if (region < 0 || numHeld >= maxHeld)
        return;
    // Timed once the mutex is owned, so waiting for it is not part of the hold.
    held[numHeld++] = { mutex, region, 1, nowNs() };
}

void noteReleased (const void* mutex) noexcept
{
    if (! isMessageThread)
        return;
    for (int i = numHeld - 1; i >= 0; --i)
        if (held[i].mutex == mutex)
        {
            // Two takes and two releases run depth 1, 2, 1, 0; only the last one ends the hold.
            if (--held[i].depth > 0)
                return;
            const auto span = nowNs() - held[i].since;
            auto& worst = regionMaxHold[(size_t) held[i].region];
            // Raises the maximum without a lock: a failed exchange reloads w, and the loop ends
            // once span is stored or no longer the larger.
            for (auto w = worst.load(); span > w && ! worst.compare_exchange_weak (w, span);) {}
            for (auto w = messageMaxHoldNs.load(); span > w && ! messageMaxHoldNs.compare_exchange_weak (w, span);) {}
            if (span > RtProbe::longHoldNs)
                messageLongHolds.fetch_add (1, std::memory_order_relaxed);
            // The last entry fills the gap, as locks may be released in any order: A, B, C without
            // A becomes C, B.
            held[i] = held[--numHeld];
            return;
        }
}

// RTLD_NEXT searches the libraries after this executable and so finds the C library's function; a
// default lookup would return the hook itself and recurse.
template <typename Fn>
Fn nextSymbol (const char* name) noexcept
{
    return reinterpret_cast<Fn> (dlsym (RTLD_NEXT, name));
}
} // namespace

//==============================================================================
bool RtProbe::active() noexcept { return VANTOR_RT_HOOKS != 0; }

// The slot is written before the count is raised, so a hook on another thread never sees a
// half-written region. Register from one thread at a time, or two calls could pick the same slot.
// Past maxRegions nothing is stored, and waits on that lock count as unregistered.
void RtProbe::allowLockRegion (const void* begin, std::size_t size, const char* name) noexcept
{
    const int n = numRegions.load();
    if (n >= maxRegions)
        return;
    regions[(size_t) n] = { static_cast<const char*> (begin), static_cast<const char*> (begin) + size, name };
    numRegions.store (n + 1, std::memory_order_release);
}

// Only the count goes back to zero. The waits and holds are kept by slot, so call reset before
// registering other regions, or old figures would appear under new names.
void RtProbe::clearLockRegions() noexcept { numRegions.store (0); }

// The flag belongs to the calling thread and does not nest: the first blockEnd ends the watch.
void RtProbe::blockBegin() noexcept { inBlock = true; }
void RtProbe::blockEnd() noexcept   { inBlock = false; }
// Also forgets the locks tracked so far, so one already held at this point is not timed.
void RtProbe::setMessageThread (bool is) noexcept { isMessageThread = is; numHeld = 0; }

void RtProbe::reset() noexcept
{
    for (auto* c : { &audioHeapCalls, &audioFileCalls, &audioAllowedWaits, &audioOtherWaits,
                     &messageHeapUnderLock, &messageFileUnderLock, &messageLongHolds })
        c->store (0);
    messageMaxHoldNs.store (0);
    for (auto& w : regionWaits)   w.store (0);
    for (auto& h : regionMaxHold) h.store (0);
    numEvents.store (0);
    // The first backtrace loads the unwinder, which allocates: do it now, outside any watch.
    void* frames[4];
    backtrace (frames, 4);
}

RtProbe::Counts RtProbe::counts() noexcept
{
    Counts c;
    c.audioHeapCalls = audioHeapCalls.load();
    c.audioFileCalls = audioFileCalls.load();
    c.audioAllowedWaits = audioAllowedWaits.load();
    c.audioOtherWaits = audioOtherWaits.load();
    c.messageHeapUnderLock = messageHeapUnderLock.load();
    c.messageFileUnderLock = messageFileUnderLock.load();
    c.messageLongHolds = messageLongHolds.load();
    c.messageMaxHoldNs = messageMaxHoldNs.load();
    return c;
}

void RtProbe::printLockSummary()
{
    const int n = numRegions.load();
    for (int i = 0; i < n; ++i)
    {
        const auto waits = regionWaits[(size_t) i].load();
        const auto hold = regionMaxHold[(size_t) i].load();
        if (waits > 0 || hold > 0)
            std::fprintf (stderr, "  lock %-24s audio waits %6ld   longest message hold %8.3f ms\n",
                          regions[(size_t) i].name, waits, (double) hold * 1.0e-6);
    }
}

void RtProbe::printEvents()
{
    const int n = std::min (numEvents.load(), maxEvents);
    for (int i = 0; i < n; ++i)
    {
        const auto& e = events[(size_t) i];
        std::fprintf (stderr, "--- %s (%s) %p\n", e.what, e.detail, e.address);
        // backtrace_symbols_fd writes straight to descriptor 2, past stdio, so the heading is
        // flushed first to stay above its frames.
        std::fflush (stderr);
        // Skips the probe's own top two frames; max keeps a shorter trace from giving a negative
        // count.
        backtrace_symbols_fd (e.frames + 2, std::max (0, e.numFrames - 2), 2);
    }
    // After 30 events, 24 are printed and 6 reported as more.
    if (numEvents.load() > maxEvents)
        std::fprintf (stderr, "... and %d more\n", numEvents.load() - maxEvents);
}

//==============================================================================
#if VANTOR_RT_HOOKS
extern "C"
{
// glibc's own entry points, used instead of dlsym, which may allocate and would then call back
// into malloc before the address was known.
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void* __libc_memalign (size_t, size_t);
void  __libc_free (void*);

void* malloc (size_t size)                  { noteHeap ("malloc", true); return __libc_malloc (size); }
void* calloc (size_t n, size_t size)        { noteHeap ("calloc", true); return __libc_calloc (n, size); }
void* realloc (void* p, size_t size)        { noteHeap ("realloc", true); return __libc_realloc (p, size); }
void  free (void* p)                        { if (p != nullptr) noteHeap ("free", false); __libc_free (p); }
void* memalign (size_t align, size_t size)  { noteHeap ("memalign", true); return __libc_memalign (align, size); }
void* aligned_alloc (size_t align, size_t size) { noteHeap ("aligned_alloc", true); return __libc_memalign (align, size); }

int posix_memalign (void** out, size_t align, size_t size)
{
    noteHeap ("posix_memalign", true);
    // The alignment must be a power of two and at least a pointer's size: 16 & 15 is 0 and passes,
    // 24 & 23 is 16 and fails. Errors come back as the result.
    if (align < sizeof (void*) || (align & (align - 1)) != 0)
        return EINVAL;
    *out = __libc_memalign (align, size);
    return *out != nullptr ? 0 : ENOMEM;
}

//== file access
int open (const char* path, int flags, ...)
{
    mode_t mode = 0;
    // The caller passes a mode only with these flags; reading one otherwise is undefined.
    // O_TMPFILE includes the O_DIRECTORY bit, so the whole mask is compared, or opening a
    // directory would look like a create.
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE)
    {
        va_list args;
        va_start (args, flags);
        mode = (mode_t) va_arg (args, int);
        va_end (args);
    }
    noteFile ("open", path);
    static auto real = nextSymbol<int (*) (const char*, int, ...)> ("open");
    return real (path, flags, mode);
}

// A symbol of its own in the C library: a call to open64 does not pass through the open hook, so
// each entry point needs one.
int open64 (const char* path, int flags, ...)
{
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE)
    {
        va_list args;
        va_start (args, flags);
        mode = (mode_t) va_arg (args, int);
        va_end (args);
    }
    noteFile ("open64", path);
    static auto real = nextSymbol<int (*) (const char*, int, ...)> ("open64");
    return real (path, flags, mode);
}

int openat (int dir, const char* path, int flags, ...)
{
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE)
    {
        va_list args;
        va_start (args, flags);
        mode = (mode_t) va_arg (args, int);
        va_end (args);
    }
    noteFile ("openat", path);
    static auto real = nextSymbol<int (*) (int, const char*, int, ...)> ("openat");
    return real (dir, path, flags, mode);
}

FILE* fopen (const char* path, const char* mode)
{
    noteFile ("fopen", path);
    static auto real = nextSymbol<FILE* (*) (const char*, const char*)> ("fopen");
    return real (path, mode);
}

FILE* fopen64 (const char* path, const char* mode)
{
    noteFile ("fopen64", path);
    static auto real = nextSymbol<FILE* (*) (const char*, const char*)> ("fopen64");
    return real (path, mode);
}

// struct has to be written out, because the function of the same name hides the type.
int stat (const char* path, struct stat* out)
{
    noteFile ("stat", path);
    static auto real = nextSymbol<int (*) (const char*, struct stat*)> ("stat");
    return real (path, out);
}

int lstat (const char* path, struct stat* out)
{
    noteFile ("lstat", path);
    static auto real = nextSymbol<int (*) (const char*, struct stat*)> ("lstat");
    return real (path, out);
}

int stat64 (const char* path, struct stat64* out)
{
    noteFile ("stat64", path);
    static auto real = nextSymbol<int (*) (const char*, struct stat64*)> ("stat64");
    return real (path, out);
}

int lstat64 (const char* path, struct stat64* out)
{
    noteFile ("lstat64", path);
    static auto real = nextSymbol<int (*) (const char*, struct stat64*)> ("lstat64");
    return real (path, out);
}

int fstatat (int dir, const char* path, struct stat* out, int flags)
{
    noteFile ("fstatat", path);
    static auto real = nextSymbol<int (*) (int, const char*, struct stat*, int)> ("fstatat");
    return real (dir, path, out, flags);
}

// Only asks about a file, but it is still a system call that can block on the file system, so it
// counts like an open.
int access (const char* path, int mode)
{
    noteFile ("access", path);
    static auto real = nextSymbol<int (*) (const char*, int)> ("access");
    return real (path, mode);
}

//== mutexes: a lock that is free is taken at once; only a busy one is a wait.
int pthread_mutex_trylock (pthread_mutex_t* m)
{
    static auto real = nextSymbol<int (*) (pthread_mutex_t*)> ("pthread_mutex_trylock");
    const int result = real (m);
    if (result == 0)
        noteAcquired (m);
    return result;
}

int pthread_mutex_lock (pthread_mutex_t* m)
{
    static auto real = nextSymbol<int (*) (pthread_mutex_t*)> ("pthread_mutex_lock");
    // The C library's try, not the hook above, which would enter the same take into held a second
    // time.
    static auto realTry = nextSymbol<int (*) (pthread_mutex_t*)> ("pthread_mutex_trylock");
    if (realTry (m) != 0)
    {
        // hookDepth is above 0 only while the probe itself is at work, so locks taken inside
        // backtrace are not counted as the block's.
        if (inBlock && hookDepth == 0)
        {
            HookScope scope;
            const int region = regionOf (m);
            if (region >= 0)
            {
                audioAllowedWaits.fetch_add (1, std::memory_order_relaxed);
                regionWaits[(size_t) region].fetch_add (1, std::memory_order_relaxed);
            }
            else
            {
                audioOtherWaits.fetch_add (1, std::memory_order_relaxed);
                record ("lock wait", "unregistered lock", m);
            }
        }
        // Blocks until the mutex is free. On an error it is not owned, so it must not be entered
        // in held.
        const int result = real (m);
        if (result != 0)
            return result;
    }
    noteAcquired (m);
    return 0;
}

int pthread_mutex_unlock (pthread_mutex_t* m)
{
    static auto real = nextSymbol<int (*) (pthread_mutex_t*)> ("pthread_mutex_unlock");
    noteReleased (m);
    return real (m);
}
} // extern "C"

// The C++ heap forms go through malloc, so they are seen once, there.
void* operator new (std::size_t size)
{
    // malloc (0) may return null, which would look like exhausted memory here, while new must
    // return a valid pointer even for size 0.
    if (void* p = malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void* operator new[] (std::size_t size)                                    { return operator new (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept      { return malloc (size == 0 ? 1 : size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept    { return malloc (size == 0 ? 1 : size); }
void* operator new (std::size_t size, std::align_val_t a)
{
    if (void* p = aligned_alloc ((size_t) a, size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void* operator new[] (std::size_t size, std::align_val_t a)                { return operator new (size, a); }
void operator delete (void* p) noexcept                                    { free (p); }
void operator delete[] (void* p) noexcept                                  { free (p); }
void operator delete (void* p, std::size_t) noexcept                       { free (p); }
void operator delete[] (void* p, std::size_t) noexcept                     { free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept             { free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept           { free (p); }
// Memory from __libc_memalign goes back through free like any other, so the alignment is not
// needed.
void operator delete (void* p, std::align_val_t) noexcept                  { free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept                { free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept     { free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept   { free (p); }
#endif
