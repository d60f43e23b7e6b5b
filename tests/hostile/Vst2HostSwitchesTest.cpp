// Hosts switch an instance off and on (effMainsChanged) and set its rate and block size from any
// of their threads: an engine restart on the audio engine's thread meets a reset from the GUI
// thread, a host reconfigures while it holds a lock its own callbacks take, a host switches one
// instance from inside another's block. Each scenario drives the built binary; a step that does
// not end in time ends the run with a failure, so a deadlock fails instead of hanging the suite.
#include "tests/hostile/Vst2TestHost.h"

#include <time.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace
{
using namespace vst2host;
using namespace std::chrono_literals;

/** A note-on for the next block, as a host's list of one event. */
struct NoteOn
{
    explicit NoteOn (int key = 57)
    {
        note.type = kVstMidiType;
        note.byteSize = sizeof (VstMidiEvent);
        note.midiData[0] = (char) 0x90;
        note.midiData[1] = (char) key;
        note.midiData[2] = 100;
    }

    VstEvents* list() { return reinterpret_cast<VstEvents*> (&events); }

    VstMidiEvent note {};
    struct { VstInt32 numEvents = 1; VstIntPtr reserved = 0; VstEvent* events[1]; } events { 1, 0, { (VstEvent*) &note } };
};

/** The host's audio thread: renders an instance block after block through the functions the
    host read once (it may go on after the instance's close, as a host that takes a track away
    without stopping its engine), strikes a note now and then, and counts the blocks that
    sounded and the samples that were not finite or ran away. */
class AudioThread
{
public:
    AudioThread (AEffect* e, int frames)
        : effect (e), dispatcher (e->dispatcher), process (e->processReplacing), thread ([this, frames] { run (frames); })
    {
    }

    ~AudioThread() { stop(); }

    void stop()
    {
        running = false;
        if (thread.joinable())
            thread.join();
    }

    /** Waits until `blocks` more blocks have sounded. */
    bool soundsAgain (int blocks = 3, std::chrono::seconds limit = 20s)
    {
        const int before = sounding.load();
        return vantor::test::pollUntil ([&] { return sounding.load() >= before + blocks; }, patience (limit));
    }

    std::atomic<int> sounding { 0 }, badSamples { 0 }, blocks { 0 };
    std::atomic<bool> instanceClosed { false };

private:
    void run (int frames)
    {
        NoteOn note;
        std::vector<float> left ((size_t) frames), right ((size_t) frames);
        float* outputs[2] = { left.data(), right.data() };
        for (int n = 0; running; ++n)
        {
            if (n % 32 == 0 && ! instanceClosed)
                dispatcher (effect, effProcessEvents, 0, 0, note.list(), 0.0f);
            std::fill (left.begin(), left.end(), 0.5f);
            std::fill (right.begin(), right.end(), 0.5f);
            process (effect, outputs, outputs, frames);
            float peak = 0.0f;
            for (const auto* channel : { &left, &right })
                for (const float x : *channel)
                {
                    if (! std::isfinite (x) || std::abs (x) > 30.0f)
                        ++badSamples;
                    else
                        peak = std::max (peak, std::abs (x));
                }
            if (peak > 0.01f && peak != 0.5f)
                ++sounding;
            ++blocks;
        }
    }

    AEffect* const effect;
    const AEffectDispatcherProc dispatcher;
    const AEffectProcessProc process;
    std::atomic<bool> running { true };
    std::thread thread;
};

/** Releases the threads that wait on it at once. */
class StartLine
{
public:
    void waitForGo()
    {
        ++waiting;
        while (! go.load())
            std::this_thread::yield();
    }

    void release (int threads)
    {
        while (waiting.load() < threads)
            std::this_thread::yield();
        go = true;
    }

private:
    std::atomic<int> waiting { 0 };
    std::atomic<bool> go { false };
};

//==============================================================================
// Two host threads released together each restart the instance (off, then on) while the audio
// thread renders: every switch reaches the framework one at a time, never beside a block, and the
// instance plays again after every round.
TEST (HostSwitches, TwoThreadsRestartingAtOnceBesideTheAudioThreadLeaveItPlaying)
{
    const int rounds = raceRepetitions (50);
    Watchdog watchdog (60s);
    Instance in;
    ASSERT_NE (in.effect, nullptr);
    in.start (48000.0f, 256);
    AudioThread audio (in.effect, 256);
    AEffect* const effect = in.effect;

    for (int r = 0; r < rounds; ++r)
    {
        const auto what = "round " + std::to_string (r);
        SCOPED_TRACE (what);
        watchdog.step (what);

        StartLine line;
        std::vector<std::thread> hosts;
        for (int t = 0; t < 2; ++t)
            hosts.emplace_back ([&]
            {
                line.waitForGo();
                effect->dispatcher (effect, effMainsChanged, 0, 0, nullptr, 0.0f);
                effect->dispatcher (effect, effMainsChanged, 0, 1, nullptr, 0.0f);
            });
        line.release (2);
        for (auto& h : hosts)
            h.join();
        ASSERT_TRUE (audio.soundsAgain()) << "the instance stayed silent after two restarts at once";
    }
    audio.stop();
    EXPECT_EQ (audio.badSamples.load(), 0);
}

//==============================================================================
enum class Racing
{
    switchesOnly,
    switchesRatesAndBlockSizes,
    switchesRatesAndAClose
};

struct HostSwitchesAtRandom : ::testing::TestWithParam<Racing>
{
};

INSTANTIATE_TEST_SUITE_P (HostSwitches, HostSwitchesAtRandom,
                          ::testing::Values (Racing::switchesOnly, Racing::switchesRatesAndBlockSizes, Racing::switchesRatesAndAClose),
                          [] (const auto& test)
                          {
                              return std::string (test.param == Racing::switchesOnly ? "Switches"
                                                  : test.param == Racing::switchesRatesAndBlockSizes ? "SwitchesRatesAndBlockSizes"
                                                                                                      : "SwitchesRatesAndAClose");
                          });

// Two host threads switch the instance on and off at random (and set its rate and block size)
// for seconds while the audio thread renders; in the last case the host's main thread closes it
// in the middle of that. No block reads what a switch freed, and every sample is finite; after
// the storm, one switch on makes it play (or, once closed, every block is silence).
TEST_P (HostSwitchesAtRandom, NoBlockMeetsAHalfMadeSwitch)
{
    const auto racing = GetParam();
    const auto storm = longRun() ? 60s : underMemcheck() ? 2s : 8s;
    Watchdog watchdog (60s);
    watchdog.step ("the storm of switches");

    Instance in;
    ASSERT_NE (in.effect, nullptr);
    in.start (48000.0f, 256);
    AEffect* const effect = in.effect;
    const auto dispatcher = effect->dispatcher;   // (read once: the AEffect goes with its close)
    AudioThread audio (effect, 256);

    const auto end = std::chrono::steady_clock::now() + storm;
    std::vector<std::thread> hosts;
    for (int t = 0; t < 2; ++t)
        hosts.emplace_back ([&, t]
        {
            std::mt19937 random ((unsigned) (t + 1));
            const float rates[] = { 44100.0f, 48000.0f, 96000.0f };
            while (std::chrono::steady_clock::now() < end)
            {
                const int what = (int) (random() % (racing == Racing::switchesOnly ? 2 : 4));
                if (what < 2)
                    dispatcher (effect, effMainsChanged, 0, what, nullptr, 0.0f);
                else if (what == 2)
                    dispatcher (effect, effSetSampleRate, 0, 0, nullptr, rates[random() % 3]);
                else
                    dispatcher (effect, effSetBlockSize, 0, 64 << (random() % 5), nullptr, 0.0f);
                std::this_thread::sleep_for (std::chrono::microseconds (random() % 300));
            }
        });

    if (racing == Racing::switchesRatesAndAClose)
    {
        std::this_thread::sleep_for (storm / 2);
        audio.instanceClosed = true;
        in.close();
    }
    for (auto& h : hosts)
        h.join();

    watchdog.step ("after the storm");
    if (racing == Racing::switchesRatesAndAClose)
    {
        const int sounded = audio.sounding.load(), blocks = audio.blocks.load();
        EXPECT_TRUE (vantor::test::pollUntil ([&] { return audio.blocks.load() > blocks + 20; }, patience (20s)));
        EXPECT_EQ (audio.sounding.load(), sounded) << "a block of the closed instance sounded";
    }
    else
    {
        in.dispatch (effSetSampleRate, 0, 0, nullptr, 48000.0f);
        in.dispatch (effSetBlockSize, 0, 256);
        in.dispatch (effMainsChanged, 0, 1);
        EXPECT_TRUE (audio.soundsAgain()) << "one switch on after the storm left the instance silent";
    }
    audio.stop();
    EXPECT_EQ (audio.badSamples.load(), 0);
}

//==============================================================================
// A host that keeps a lock of its own while it reconfigures (a transport or graph lock), and
// takes the same lock in its callbacks on the audio thread.
namespace lockingHost
{
std::mutex hostLock;
std::atomic<VstInt32> lockingOpcode { -1 };
std::atomic<bool> armed { false }, waitingInCallback { false };
std::thread::id hostsMainThread;   // (set before any instance exists)

VstIntPtr VSTCALLBACK host (AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    if (opcode == lockingOpcode.load() && armed.load() && std::this_thread::get_id() != hostsMainThread)
    {
        waitingInCallback = true;
        const std::lock_guard<std::mutex> lock (hostLock);
        waitingInCallback = false;
    }
    return VSTCALLBACK_hostCallback (effect, opcode, index, value, ptr, opt);
}
} // namespace lockingHost

enum class LockedIn
{
    theTimeInfo,
    theProcessLevel
};

enum class HostDoes
{
    aSuspend,
    aRestartAtAnotherRate,
    aClose
};

struct UnderTheHostsLock : ::testing::TestWithParam<std::tuple<LockedIn, HostDoes>>
{
};

INSTANTIATE_TEST_SUITE_P (HostSwitches, UnderTheHostsLock,
                          ::testing::Combine (::testing::Values (LockedIn::theTimeInfo, LockedIn::theProcessLevel),
                                              ::testing::Values (HostDoes::aSuspend, HostDoes::aRestartAtAnotherRate, HostDoes::aClose)),
                          [] (const auto& test)
                          {
                              const auto in = std::get<0> (test.param);
                              const auto does = std::get<1> (test.param);
                              return std::string (in == LockedIn::theTimeInfo ? "TimeInfo" : "ProcessLevel")
                                     + (does == HostDoes::aSuspend ? "Suspend" : does == HostDoes::aRestartAtAnotherRate ? "Restart" : "Close");
                          });

// The block in flight is out in the host's time-info callback (asked every block) or its
// process-level callback (asked in the first block after a resume), which waits for the host's
// lock, while the host's main thread holds that lock and suspends, restarts or closes the
// instance. The host gets its call back (a switch or close that waited for the block would
// freeze it for good), the block finishes once the lock is free without reading anything freed
// (the memcheck entry runs this), and the instance plays again after the restart.
TEST_P (UnderTheHostsLock, TheHostsCallComesBackAndTheBlockFinishes)
{
    using namespace lockingHost;
    const auto lockedIn = std::get<0> (GetParam());
    const auto hostDoes = std::get<1> (GetParam());
    // (A close costs a new instance every round: under memcheck, seconds each.)
    const int rounds = raceRepetitions (hostDoes == HostDoes::aClose && underMemcheck() ? 16 : 100);
    Watchdog watchdog (60s);
    lockingOpcode = lockedIn == LockedIn::theTimeInfo ? audioMasterGetTime : audioMasterGetCurrentProcessLevel;
    hostsMainThread = std::this_thread::get_id();

    auto in = std::make_unique<Instance> (nullptr, &host);
    for (int r = 0; r < rounds; ++r)
    {
        const auto what = "round " + std::to_string (r);
        SCOPED_TRACE (what);
        watchdog.step (what);

        if (in == nullptr || in->effect == nullptr)
            in = std::make_unique<Instance> (nullptr, &host);
        ASSERT_NE (in->effect, nullptr);
        AEffect* const effect = in->effect;
        const auto dispatcher = effect->dispatcher;
        in->dispatch (effSetSampleRate, 0, 0, nullptr, 48000.0f);
        in->dispatch (effSetBlockSize, 0, 256);
        if (lockedIn == LockedIn::theTimeInfo)
            in->dispatch (effMainsChanged, 0, 1);

        AudioThread audio (effect, 256);
        // (set before the audio thread's first block could ask anything of the host)
        std::unique_lock<std::mutex> held (hostLock);
        armed = true;
        if (lockedIn == LockedIn::theProcessLevel)
            in->dispatch (effMainsChanged, 0, 1);   // its first block asks the process level
        ASSERT_TRUE (vantor::test::pollUntil ([&] { return waitingInCallback.load(); }, patience (20s), 1ms))
            << "the block never asked the host under its lock";

        switch (hostDoes)
        {
            case HostDoes::aSuspend:
                dispatcher (effect, effMainsChanged, 0, 0, nullptr, 0.0f);
                break;
            case HostDoes::aRestartAtAnotherRate:
                dispatcher (effect, effMainsChanged, 0, 0, nullptr, 0.0f);
                dispatcher (effect, effSetSampleRate, 0, 0, nullptr, 96000.0f);
                dispatcher (effect, effMainsChanged, 0, 1, nullptr, 0.0f);
                break;
            case HostDoes::aClose:
                audio.instanceClosed = true;
                in->close();
                break;
        }
        armed = false;
        held.unlock();

        if (hostDoes == HostDoes::aRestartAtAnotherRate)
            EXPECT_TRUE (audio.soundsAgain()) << "the restart made under the host's lock never made the instance play";
        else
            EXPECT_TRUE (vantor::test::pollUntil ([&] { return audio.blocks.load() > 4; }, patience (20s)));
        audio.stop();
        EXPECT_EQ (audio.badSamples.load(), 0);
        if (hostDoes != HostDoes::aClose)
            in->dispatch (effMainsChanged, 0, 0);
    }
}

//==============================================================================
// Two instances, one thread: the host switches B from inside A's block (A's time-info callback).
namespace acrossInstances
{
std::atomic<AEffect*> insideBlockOf { nullptr };
std::function<void()> reaction;
std::atomic<bool> reacted { false };

VstIntPtr VSTCALLBACK host (AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    if (opcode == audioMasterGetTime && effect != nullptr && effect == insideBlockOf.load() && ! reacted.exchange (true))
        reaction();
    return VSTCALLBACK_hostCallback (effect, opcode, index, value, ptr, opt);
}

/** Upward zero crossings of `b`'s left channel over `blocks` blocks with a note held. */
int crossingsOfAHeldNote (Instance& b, int blocks)
{
    NoteOn note;
    b.dispatch (effProcessEvents, 0, 0, note.list());
    int crossings = 0;
    float last = 0.0f;
    for (int i = 0; i < blocks; ++i)
    {
        EXPECT_TRUE (b.process (b.blockSize));
        if (i < 8)
            continue;   // the attack
        for (const float x : b.left)
        {
            crossings += last < 0.0f && x >= 0.0f ? 1 : 0;
            last = x;
        }
    }
    return crossings;
}
} // namespace acrossInstances

// A switch made inside another instance's block is the switched instance's own: B, switched off,
// set to 96 kHz and switched on from inside A's block, renders for 96 kHz (a held note's period
// twice as many samples), as when the host does the same outside any block; B switched on there
// plays.
TEST (HostSwitches, ASwitchMadeInsideAnotherInstancesBlockIsHeard)
{
    using namespace acrossInstances;
    Instance a (nullptr, &host), b (nullptr, &host);
    ASSERT_NE (a.effect, nullptr);
    ASSERT_NE (b.effect, nullptr);
    a.start (48000.0f, 256);
    b.start (48000.0f, 256);
    constexpr int blocks = 200;

    const int at48k = crossingsOfAHeldNote (b, blocks);
    ASSERT_GT (at48k, 20) << "the note did not sound";

    // The rate change from inside A's block.
    reacted = false;
    insideBlockOf = a.effect;
    reaction = [&]
    {
        b.dispatch (effMainsChanged, 0, 0);
        b.dispatch (effSetSampleRate, 0, 0, nullptr, 96000.0f);
        b.dispatch (effMainsChanged, 0, 1);
    };
    ASSERT_TRUE (a.process (256));
    ASSERT_TRUE (reacted.load());
    insideBlockOf = nullptr;
    const int at96k = crossingsOfAHeldNote (b, blocks);
    EXPECT_NEAR ((double) at96k / at48k, 0.5, 0.05) << at48k << " crossings at 48 kHz, " << at96k << " after the switch to 96 kHz";

    // A switch on alone from inside A's block.
    b.dispatch (effMainsChanged, 0, 0);
    reacted = false;
    insideBlockOf = a.effect;
    reaction = [&] { b.dispatch (effMainsChanged, 0, 1); };
    ASSERT_TRUE (a.process (256));
    ASSERT_TRUE (reacted.load());
    insideBlockOf = nullptr;
    EXPECT_GT (crossingsOfAHeldNote (b, blocks), 20) << "B switched on inside A's block stayed silent";
}

//==============================================================================
namespace closeBesideABlock
{
std::atomic<bool> armed { false }, out { false }, release { false };
std::atomic<std::int64_t> cpuAtCallbackReturn { 0 };

std::int64_t threadCpuNanos()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (std::int64_t) t.tv_sec * 1000000000 + t.tv_nsec;
}

VstIntPtr VSTCALLBACK host (AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    if (opcode == audioMasterGetTime && armed.exchange (false))
    {
        out = true;
        while (! release.load())
            std::this_thread::sleep_for (100us);
        cpuAtCallbackReturn = threadCpuNanos();
    }
    return VSTCALLBACK_hostCallback (effect, opcode, index, value, ptr, opt);
}
} // namespace closeBesideABlock

// A worker closes the instance while the audio thread is out in the host's callback from inside
// its block. The close returns at once; once the callback returns, the audio thread finishes its
// block and is back without the instance's delete, which a thread of the plug-in's own does: the
// rest of its block costs it a small part of what deleting an instance costs.
TEST (HostSwitches, TheAudioThreadDeletesNoInstanceClosedBesideItsBlock)
{
    using namespace closeBesideABlock;
    Watchdog watchdog (60s);

    // What a close costs the thread that makes it, on this machine.
    std::int64_t closeCost = 0;
    {
        Instance measured (nullptr, &host);
        ASSERT_NE (measured.effect, nullptr);
        measured.start (48000.0f, 256);
        ASSERT_TRUE (measured.process (256));
        const auto before = threadCpuNanos();
        measured.close();
        closeCost = threadCpuNanos() - before;
    }

    Instance in (nullptr, &host);
    ASSERT_NE (in.effect, nullptr);
    in.start (48000.0f, 256);
    AEffect* const effect = in.effect;
    const auto dispatcher = effect->dispatcher;
    const auto process = effect->processReplacing;

    std::atomic<std::int64_t> restOfBlock { -1 };
    std::thread audio ([&]
    {
        std::vector<float> left (256), right (256);
        float* outputs[2] = { left.data(), right.data() };
        armed = true;
        process (effect, outputs, outputs, 256);
        restOfBlock = threadCpuNanos() - cpuAtCallbackReturn.load();
    });

    watchdog.step ("the close while the block is out in the host's callback");
    ASSERT_TRUE (vantor::test::pollUntil ([&] { return out.load(); }, patience (20s), 1ms));
    dispatcher (effect, effClose, 0, 0, nullptr, 0.0f);
    in.effect = nullptr;
    release = true;
    audio.join();

    EXPECT_LT (restOfBlock.load(), closeCost / 4)
        << "the audio thread spent " << restOfBlock.load() / 1000 << " us of CPU after its callback returned; a close costs "
        << closeCost / 1000 << " us";
}
} // namespace

//==============================================================================
struct OddSwitches
{
    const char* name;
    std::vector<std::array<double, 2>> calls;   // (opcode, value or rate)
};

class HostSwitchesOddly : public ::testing::TestWithParam<OddSwitches>
{
};

INSTANTIATE_TEST_SUITE_P (HostSwitches, HostSwitchesOddly, ::testing::Values (
    OddSwitches { "OnAsTwo", { { effMainsChanged, 2 } } },
    OddSwitches { "OnAsMinusOne", { { effMainsChanged, -1 } } },
    OddSwitches { "OnTwice", { { effMainsChanged, 1 }, { effMainsChanged, 1 } } },
    OddSwitches { "OffTwice", { { effMainsChanged, 1 }, { effMainsChanged, 0 }, { effMainsChanged, 0 } } },
    OddSwitches { "RateZero", { { effSetSampleRate, 0.0 }, { effMainsChanged, 1 } } },
    OddSwitches { "RateNotANumber", { { effSetSampleRate, std::nan ("") }, { effMainsChanged, 1 } } },
    OddSwitches { "NegativeBlockSize", { { effSetBlockSize, -64 }, { effMainsChanged, 1 } } },
    OddSwitches { "HugeBlockSize", { { effSetBlockSize, 1 << 30 }, { effMainsChanged, 1 } } },
    OddSwitches { "SwitchesBeforeTheOpen", { { effMainsChanged, 1 }, { effOpen, 0 }, { effMainsChanged, 1 } } }),
    [] (const auto& test) { return std::string (test.param.name); });

// Whatever a host switches, sets or asks for in what order (odd values, the same switch twice, a
// rate of 0, a block size out of all measure, switches before its open), blocks of any length
// stay finite and bounded, and the next sound switch makes the instance play normally. Calls after
// the close go nowhere.
TEST_P (HostSwitchesOddly, TheNextSoundSwitchPlaysNormally)
{
    // (The case before the open sends the open itself.)
    Instance in (nullptr, &VSTCALLBACK_hostCallback, std::string (GetParam().name) != "SwitchesBeforeTheOpen");
    ASSERT_NE (in.effect, nullptr);
    AEffect* const effect = in.effect;

    for (const auto& call : GetParam().calls)
    {
        const auto opcode = (int) call[0];
        if (opcode == effSetSampleRate)
            in.dispatch (opcode, 0, 0, nullptr, (float) call[1]);
        else
            in.dispatch (opcode, 0, (VstIntPtr) call[1]);
        for (const int frames : { 0, 16, 512, 3000 })
            EXPECT_TRUE (in.process (frames)) << frames << " frames";
    }

    in.dispatch (effMainsChanged, 0, 0);
    in.start (48000.0f, 256);
    in.send ({ { 0x90, 57, 100, 0 } });
    in.peak = 0.0f;
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE (in.process (256));
    EXPECT_GT (in.peak, 0.01f) << "the instance stayed silent after a sound switch";

    const auto dispatcher = effect->dispatcher;
    in.close();
    EXPECT_EQ (dispatcher (effect, effMainsChanged, 0, 1, nullptr, 0.0f), 0);
    EXPECT_EQ (dispatcher (effect, effSetSampleRate, 0, 0, nullptr, 44100.0f), 0);
}
