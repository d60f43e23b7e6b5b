// A small VST2 host of the tests' own: loads the built plug-in binary the way a host loads it and
// drives instances through its binary interface only (none of the plug-in's code is linked).
#pragma once

#include <gtest/gtest.h>

#include "pluginterfaces/vst2.x/aeffectx.h"
#include "tests/PollUntil.h"

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vst2host
{
inline int threadCount()
{
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator ("/proc/self/task"))
        ++n;
    return n;
}

inline int threadsSettleTo (int expected)
{
    int now = threadCount();
    vantor::test::pollUntil ([&] { return (now = threadCount()) <= expected; },
                             std::chrono::seconds (20), std::chrono::milliseconds (20));
    return now;
}

inline bool longRun()
{
    const char* v = std::getenv ("VANTOR_HOSTILE_LONG");
    return v != nullptr && *v != 0 && *v != '0';
}

/** Whether the run is under valgrind's memcheck (the ctest entry that runs it so says). */
inline bool underMemcheck()
{
    const char* v = std::getenv ("VANTOR_UNDER_MEMCHECK");
    return v != nullptr && *v != 0 && *v != '0';
}

/** The limit of a wait for the plug-in: under memcheck, which slows every call some fifty times
    (a state chunk takes seconds), on a busy machine five times the usual one. */
inline std::chrono::seconds patience (std::chrono::seconds usual)
{
    return underMemcheck() ? usual * 5 : usual;
}

/** How often a race is run: `usual` times, ten times that in a long run, and a quarter of it
    (two at least) under memcheck, which slows every call some fifty times but reports the first
    touch of a freed instance, where a plain run fails only if that touch happens to crash. */
inline int raceRepetitions (int usual)
{
    if (longRun())
        return usual * 10;
    return underMemcheck() ? std::max (2, usual / 4) : usual;
}

/** The plug-in's calls of the host by opcode, counted while `counting` is set, with the
    automation reports (parameter index and value) in the order they came. Counted in the one
    callback every instance of these tests is made with. With `answersNothing` set that callback
    answers 0 to every call, as the plainest host does. */
struct HostCallCounts
{
    std::atomic<bool> counting { false };
    std::atomic<bool> answersNothing { false };
    std::array<std::atomic<int>, 64> calls {};

    void start()
    {
        for (auto& c : calls)
            c = 0;
        {
            const std::lock_guard<std::mutex> lock (automatedLock);
            automatedReports.clear();
        }
        counting = true;
    }

    void record (VstInt32 opcode, VstInt32 index, float value)
    {
        if (! counting.load() || opcode < 0 || opcode >= (VstInt32) calls.size())
            return;
        ++calls[(size_t) opcode];
        if (opcode == audioMasterAutomate)
        {
            const std::lock_guard<std::mutex> lock (automatedLock);
            automatedReports.emplace_back (index, value);
        }
    }

    std::vector<std::pair<int, float>> automated()
    {
        const std::lock_guard<std::mutex> lock (automatedLock);
        return automatedReports;
    }

    int operator[] (int opcode) const { return calls[(size_t) opcode].load(); }

    static HostCallCounts& get()
    {
        static HostCallCounts counts;
        return counts;
    }

private:
    std::mutex automatedLock;
    std::vector<std::pair<int, float>> automatedReports;
};

// A host with nothing to tell: every question gets the plainest answer.
inline VstIntPtr VSTCALLBACK_hostCallback (AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr, void* ptr, float opt)
{
    auto& counts = HostCallCounts::get();
    counts.record (opcode, index, opt);
    if (counts.answersNothing.load())
        return 0;

    switch (opcode)
    {
        case audioMasterVersion:                return 2400;
        case audioMasterGetSampleRate:          return 48000;
        case audioMasterGetBlockSize:           return 512;
        case audioMasterGetCurrentProcessLevel: return 0;
        case audioMasterGetVendorString:
        case audioMasterGetProductString:
            if (ptr != nullptr)
                std::strcpy (static_cast<char*> (ptr), "Hostile Host");
            return 1;
        default:                                return 0;
    }
}

/** The library, loaded once for the whole run (hosts rarely unload a plug-in binary). */
struct Library
{
    void* handle = nullptr;
    AEffect* (*entry) (audioMasterCallback) = nullptr;

    static Library& get()
    {
        static Library lib;
        return lib;
    }

private:
    Library()
    {
        handle = ::dlopen (VANTOR_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            return;
        auto* symbol = ::dlsym (handle, "VSTPluginMain");
        if (symbol == nullptr)
            symbol = ::dlsym (handle, "main");
        entry = reinterpret_cast<AEffect* (*) (audioMasterCallback)> (symbol);
    }
};

/** One instance of the plug-in, opened and closed as a host does it. */
struct Instance
{
    AEffect* effect = nullptr;
    int blockSize = 512;
    std::vector<float> left, right;
    float peak = 0.0f;

    /** Opened through `entryPoint`, or through the entry point hosts look up first, with
        `host` as the host's callback; `open`: the host sends effOpen at once. */
    explicit Instance (AEffect* (*entryPoint) (audioMasterCallback) = nullptr,
                       audioMasterCallback host = &VSTCALLBACK_hostCallback, bool open = true)
    {
        if (entryPoint == nullptr)
            entryPoint = Library::get().entry;
        if (entryPoint != nullptr)
            effect = entryPoint (host);
        if (effect != nullptr && open)
            dispatch (effOpen);
    }

    ~Instance() { close(); }

    Instance (const Instance&) = delete;
    Instance& operator= (const Instance&) = delete;

    /** Closes the instance now (the host's effClose); later calls do nothing. */
    void close()
    {
        if (effect != nullptr)
            dispatch (effClose);
        effect = nullptr;
    }

    VstIntPtr dispatch (int opcode, int index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f)
    {
        return effect->dispatcher (effect, opcode, index, value, ptr, opt);
    }

    void start (float rate, int block)
    {
        blockSize = block;
        dispatch (effSetSampleRate, 0, 0, nullptr, rate);
        dispatch (effSetBlockSize, 0, block);
        dispatch (effMainsChanged, 0, 1);
        dispatch (effStartProcess);
    }

    void stop()
    {
        dispatch (effStopProcess);
        dispatch (effMainsChanged, 0, 0);
    }

    /** Sends MIDI events (status, data1, data2, offset) for the next block. */
    void send (const std::vector<std::array<int, 4>>& events)
    {
        std::vector<VstMidiEvent> midi (events.size());
        std::vector<VstEvent*> pointers;
        for (size_t i = 0; i < events.size(); ++i)
        {
            auto& m = midi[i];
            std::memset (&m, 0, sizeof (m));
            m.type = kVstMidiType;
            m.byteSize = sizeof (VstMidiEvent);
            m.deltaFrames = events[i][3];
            for (int b = 0; b < 3; ++b)
                m.midiData[b] = (char) events[i][(size_t) b];
            pointers.push_back (reinterpret_cast<VstEvent*> (&m));
        }
        std::vector<char> storage (sizeof (VstEvents) + pointers.size() * sizeof (VstEvent*));
        auto* list = reinterpret_cast<VstEvents*> (storage.data());
        list->numEvents = (VstInt32) pointers.size();
        for (size_t i = 0; i < pointers.size(); ++i)
            list->events[i] = pointers[i];
        dispatch (effProcessEvents, 0, 0, list);
    }

    /** One block; returns false if a sample is not finite or beyond the final clip. */
    bool process (int frames)
    {
        left.assign ((size_t) std::max (frames, 1), 0.5f);
        right.assign ((size_t) std::max (frames, 1), 0.5f);
        float* outs[2] = { left.data(), right.data() };
        float* ins[2] = { left.data(), right.data() };
        effect->processReplacing (effect, ins, outs, frames);
        for (int i = 0; i < frames; ++i)
            for (float x : { left[(size_t) i], right[(size_t) i] })
            {
                if (! std::isfinite (x) || std::abs (x) > 30.0f)
                    return false;
                peak = std::max (peak, std::abs (x));
            }
        return true;
    }

    /** Renders `seconds`; returns the peak of its last tenth of a second. */
    float renderFor (double seconds, float rate = 48000.0f)
    {
        const int total = (int) (seconds * rate), tail = total - (int) (0.1 * rate);
        float tailPeak = 0.0f;
        for (int done = 0; done < total; done += blockSize)
        {
            EXPECT_TRUE (process (blockSize)) << "at sample " << done;
            if (done + blockSize > tail)
                for (size_t i = 0; i < (size_t) blockSize; ++i)
                    tailPeak = std::max ({ tailPeak, std::abs (left[i]), std::abs (right[i]) });
        }
        return tailPeak;
    }

    std::vector<char> chunk (int isPreset = 0)
    {
        void* data = nullptr;
        const auto size = dispatch (effGetChunk, isPreset, 0, &data);
        if (data == nullptr || size <= 0)
            return {};
        return std::vector<char> (static_cast<char*> (data), static_cast<char*> (data) + size);
    }

    void restore (std::vector<char> bytes, int isPreset = 0)
    {
        dispatch (effSetChunk, isPreset, (VstIntPtr) bytes.size(), bytes.data());
    }

    std::string text (int opcode, int index)
    {
        // Hosts hand in a cleared string; past its first byte this one is dirty, so a text
        // written without its terminator shows.
        char buffer[512];
        std::memset (buffer, 0x7f, sizeof (buffer));
        buffer[0] = 0;
        dispatch (opcode, index, 0, buffer);
        const auto* end = static_cast<const char*> (std::memchr (buffer, 0, sizeof (buffer)));
        EXPECT_NE (end, nullptr) << "opcode " << opcode << " index " << index << " left its text unterminated";
        return end != nullptr ? std::string (buffer, (size_t) (end - buffer)) : std::string();
    }

    void releaseAll()
    {
        std::vector<std::array<int, 4>> offs;
        for (int ch = 0; ch < 16; ++ch)
        {
            offs.push_back ({ 0xb0 | ch, 64, 0, 0 });
            offs.push_back ({ 0xb0 | ch, 123, 0, 0 });
        }
        send (offs);
    }
};

/** Ends the process with a failure when the step it watches does not end within its limit. A
    thread stuck in a deadlock cannot be taken back, so nothing after it could run anyway. */
class Watchdog
{
public:
    explicit Watchdog (std::chrono::seconds limit) : limit (patience (limit)), thread ([this] { watch(); }) {}

    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            finished = true;
        }
        changed.notify_one();
        thread.join();
    }

    /** Names the step that follows, and gives it the whole limit. */
    void step (std::string name)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        current = std::move (name);
        deadline = std::chrono::steady_clock::now() + limit;
        changed.notify_one();
    }

private:
    void watch()
    {
        std::unique_lock<std::mutex> lock (mutex);
        while (! finished)
        {
            if (changed.wait_until (lock, deadline) == std::cv_status::timeout && ! finished
                && std::chrono::steady_clock::now() >= deadline)
            {
                std::fprintf (stderr, "\nFAILED: \"%s\" did not end within %d s: the host would hang for good\n",
                              current.c_str(), (int) limit.count());
                std::fflush (stderr);
                std::_Exit (1);
            }
        }
    }

    const std::chrono::seconds limit;
    std::mutex mutex;
    std::condition_variable changed;
    std::string current = "start";
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::now() + limit;
    bool finished = false;
    std::thread thread;
};

/** Where two chunks (binary-wrapped XML text) part, shown as text. */
inline ::testing::AssertionResult sameChunk (const std::vector<char>& a, const std::vector<char>& b)
{
    if (a == b)
        return ::testing::AssertionSuccess();
    // Past a header of the same kind (its size field differs whenever the lengths do) to the
    // text where the two part.
    size_t at = 0;
    if (a.size() > 8 && b.size() > 8 && std::equal (a.begin(), a.begin() + 4, b.begin()))
        at = 8;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    auto around = [at] (const std::vector<char>& c)
    {
        const size_t from = at > 80 ? at - 80 : 0, to = std::min (c.size(), at + 80);
        std::string s;
        for (size_t i = from; i < to; ++i)
            s += (c[i] >= 32 && c[i] < 127) ? c[i] : '.';
        return s;
    };
    return ::testing::AssertionFailure() << "chunks of " << a.size() << " and " << b.size() << " bytes differ at byte "
                                         << at << ":\n  " << around (a) << "\n  " << around (b);
}

} // namespace vst2host
