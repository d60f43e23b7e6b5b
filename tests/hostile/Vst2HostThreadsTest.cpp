// Hosts call the plug-in from threads of their own choosing. Several run their plug-in windows on
// an event-loop thread of its own, which sends every open editor its idle calls (and so is the
// framework's message thread), while their main thread opens and closes instances and editors.
// Each scenario here drives the built binary in that pattern; a step that does not end in time
// ends the run with a failure, so a deadlock fails the test instead of hanging the suite.
#include "tests/hostile/Vst2TestHost.h"

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
using namespace vst2host;
using namespace std::chrono_literals;

/** The host's plug-in window thread: every `period` it sends an idle call to each instance on
    its list, holding the list while it does, as a host's event loop holds its own lock. */
class EditorIdleThread
{
public:
    explicit EditorIdleThread (std::chrono::milliseconds period = 30ms)
        : period (period), thread ([this] { run(); }) {}

    ~EditorIdleThread()
    {
        running = false;
        thread.join();
    }

    void add (AEffect* effect)
    {
        const std::lock_guard<std::mutex> lock (listMutex);
        list.push_back (effect);
    }

    /** Once this returns, no idle call goes to `effect` any more. */
    void remove (AEffect* effect)
    {
        const std::lock_guard<std::mutex> lock (listMutex);
        list.erase (std::remove (list.begin(), list.end(), effect), list.end());
    }

    /** Waits (bounded) until `count` more passes over the list have been made. */
    bool waitForPasses (int count)
    {
        const int target = passes.load() + count;
        return vantor::test::pollUntil ([&] { return passes.load() >= target; }, 60s);
    }

private:
    void run()
    {
        while (running)
        {
            {
                const std::lock_guard<std::mutex> lock (listMutex);
                for (auto* effect : list)
                    effect->dispatcher (effect, effEditIdle, 0, 0, nullptr, 0.0f);
            }
            ++passes;
            std::this_thread::sleep_for (period);
        }
    }

    const std::chrono::milliseconds period;
    std::mutex listMutex;
    std::vector<AEffect*> list;
    std::atomic<bool> running { true };
    std::atomic<int> passes { 0 };
    std::thread thread;
};

/** These scenarios need no windows: an editor the host opens without a display still holds the
    framework's host-driven event loop, which is what hands the message thread to the host's
    threads. Without a display they also run the same on every machine. */
struct HostThreads : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_NE (Library::get().handle, nullptr) << VANTOR_PLUGIN_PATH << ": " << ::dlerror();
        ASSERT_NE (Library::get().entry, nullptr);
        if (const char* display = std::getenv ("DISPLAY"))
            previousDisplay = display;
        ::unsetenv ("DISPLAY");
    }

    void TearDown() override
    {
        if (! previousDisplay.empty())
            ::setenv ("DISPLAY", previousDisplay.c_str(), 1);
    }

    static void openEditor (Instance& in)
    {
        ERect* rect = nullptr;
        in.dispatch (effEditGetRect, 0, 0, &rect);
        in.dispatch (effEditOpen, 0, 0, nullptr);
    }

    std::string previousDisplay;
};

// The host's main thread closes instances while its window thread sends idle calls to the open
// editors: one of several closed while another's editor idles, an editor opened and closed
// again before its instance goes, and quitting with every editor still open.
TEST_F (HostThreads, ClosingInstancesWhileTheWindowThreadSendsIdleCallsNeverHangs)
{
    struct Case
    {
        const char* what;
        int instances;
        std::vector<int> editors;       // instances whose editor the host opens
        std::vector<int> editorsClosed; // of those, the ones it closes again before closing any instance
        std::vector<int> closeOrder;    // every instance, in the order the host closes them
    };
    const Case cases[] = {
        { "one of two closed while the other's editor idles", 2, { 0 }, {}, { 1, 0 } },
        { "the instance with the open editor closed first", 2, { 0 }, {}, { 0, 1 } },
        { "an editor opened and closed again, then both closed", 2, { 1 }, { 1 }, { 0, 1 } },
        { "quitting with three editors open", 3, { 0, 1, 2 }, {}, { 2, 0, 1 } },
        { "one instance with its editor open", 1, { 0 }, {}, { 0 } },
    };
    const int repetitions = longRun() ? 20 : 3;

    for (const auto& c : cases)
        for (int r = 0; r < repetitions; ++r)
        {
            SCOPED_TRACE (std::string (c.what) + ", repetition " + std::to_string (r));
            Watchdog watchdog (60s);
            EditorIdleThread windowThread;

            watchdog.step (std::string (c.what) + ": opening");
            std::vector<std::unique_ptr<Instance>> instances;
            for (int i = 0; i < c.instances; ++i)
            {
                instances.push_back (std::make_unique<Instance>());
                ASSERT_NE (instances.back()->effect, nullptr);
                instances.back()->start (48000.0f, 256);
            }
            for (int i : c.editors)
            {
                openEditor (*instances[(size_t) i]);
                windowThread.add (instances[(size_t) i]->effect);
            }
            ASSERT_TRUE (windowThread.waitForPasses (2));

            watchdog.step (std::string (c.what) + ": closing editors");
            for (int i : c.editorsClosed)
            {
                windowThread.remove (instances[(size_t) i]->effect);
                instances[(size_t) i]->dispatch (effEditClose);
            }
            ASSERT_TRUE (windowThread.waitForPasses (2));

            for (int i : c.closeOrder)
            {
                watchdog.step (std::string (c.what) + ": closing instance " + std::to_string (i));
                auto& in = *instances[(size_t) i];
                windowThread.remove (in.effect);
                EXPECT_TRUE (in.process (256));
                in.stop();
                in.close();
                // The others play on and their editors keep getting idle calls.
                for (auto& other : instances)
                    if (other->effect != nullptr)
                        EXPECT_TRUE (other->process (256));
                ASSERT_TRUE (windowThread.waitForPasses (2));
            }
        }
}

// A host that closes an instance from inside a call into it: from a callback the plug-in makes
// during an editor's idle call. The instance that called back is still on the stack, so the close
// waits until the idle call has returned; an instance closed that way, or another one, is gone
// afterwards and the rest plays on.
namespace closeFromCallback
{
thread_local bool inIdleCall = false;
AEffect* toClose = nullptr;
std::atomic<int> closedFromCallback { 0 };

VstIntPtr VSTCALLBACK host (AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    if (inIdleCall && toClose != nullptr)
    {
        auto* closing = std::exchange (toClose, nullptr);
        closing->dispatcher (closing, effClose, 0, 0, nullptr, 0.0f);
        ++closedFromCallback;
    }
    return VSTCALLBACK_hostCallback (effect, opcode, index, value, ptr, opt);
}
} // namespace closeFromCallback

TEST_F (HostThreads, AnInstanceClosedFromInsideAnIdleCallGoesOnceTheCallHasReturned)
{
    using namespace closeFromCallback;
    for (const bool closeItself : { true, false })
    {
        SCOPED_TRACE (closeItself ? "the instance closes itself" : "another instance closes");
        Watchdog watchdog (60s);
        watchdog.step ("closing from inside an idle call");
        auto calling = std::make_unique<Instance> (nullptr, &host);
        auto other = std::make_unique<Instance> (nullptr, &host);
        ASSERT_NE (calling->effect, nullptr);
        ASSERT_NE (other->effect, nullptr);
        for (auto* in : { calling.get(), other.get() })
        {
            in->start (48000.0f, 256);
            openEditor (*in);
        }

        // A fresh instance tells the host of its latency from an idle call once it has played.
        closedFromCallback = 0;
        toClose = closeItself ? calling->effect : other->effect;
        ASSERT_TRUE (vantor::test::pollUntil ([&]
        {
            EXPECT_TRUE (calling->process (256));
            inIdleCall = true;
            calling->dispatch (effEditIdle);
            inIdleCall = false;
            return closedFromCallback.load() > 0;
        }, patience (30s), 10ms)) << "the plug-in never called the host during an idle call";

        auto& closed = closeItself ? calling : other;
        auto& left = closeItself ? other : calling;
        closed->effect = nullptr;   // closed by the host's callback
        for (int i = 0; i < 3; ++i)
            left->dispatch (effEditIdle);
        EXPECT_TRUE (left->process (256));
        left->stop();
        left->close();
    }
}

namespace switchRace
{
/** The host's callback: the block's question for its time, asked from inside the framework's
    block, takes a while, as a busy host's may, so a suspend often meets a block out in it. */
VstIntPtr VSTCALLBACK host (AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    if (opcode == audioMasterGetTime)
    {
        std::this_thread::sleep_for (200us);
        return 0;
    }
    return VSTCALLBACK_hostCallback (effect, opcode, index, value, ptr, opt);
}
} // namespace switchRace

// The host's audio thread renders on, with a note now and then, while its main thread suspends
// and resumes the instance, and at last suspends and closes it (a host that takes a track away
// without stopping its engine). A suspend that meets a block half way returns at once, and the
// framework suspends (freeing what the block renders through) only once the block has left: the
// block finishes as it began (the memcheck entry runs this). Every block that begins while the
// instance is suspended is silence, after the close too; resumed, it plays.
TEST_F (HostThreads, BlocksRacingASuspendAndTheCloseAreSilenceOnceSuspended)
{
    using namespace switchRace;
    constexpr int frames = 256, switchesOff = 6;
    const int rounds = raceRepetitions (8);
    Watchdog watchdog (60s);

    for (int r = 0; r < rounds; ++r)
    {
        const auto what = "round " + std::to_string (r);
        SCOPED_TRACE (what);
        watchdog.step (what);

        Instance in (nullptr, &host);
        ASSERT_NE (in.effect, nullptr);
        in.start (48000.0f, frames);

        // What a host keeps of the instance: its pointer and the functions it read once.
        auto* effect = in.effect;
        const auto dispatcher = effect->dispatcher;
        const auto process = effect->processReplacing;

        VstMidiEvent note {};
        note.type = kVstMidiType;
        note.byteSize = sizeof (VstMidiEvent);
        note.midiData[0] = (char) 0x90;
        note.midiData[1] = 60;
        note.midiData[2] = 100;
        struct { VstInt32 numEvents; VstIntPtr reserved; VstEvent* events[1]; } events { 1, 0, { (VstEvent*) &note } };

        // Odd while the instance is suspended: made odd once a suspend has returned, and even
        // before a resume is asked for. A block that saw it odd both before and after it ran was
        // suspended from its start to its end.
        std::atomic<int> phase { 0 };
        std::atomic<bool> stop { false };
        std::atomic<int> sounding { 0 }, blocksSuspended { 0 }, loudSuspended { 0 };
        std::thread audio ([&]
        {
            std::vector<float> left (frames), right (frames);
            float* outputs[2] = { left.data(), right.data() };
            for (int n = 0; ! stop; ++n)
            {
                if (n % 16 == 0)
                    dispatcher (effect, effProcessEvents, 0, 0, &events, 0.0f);
                const int phaseBefore = phase.load();
                std::fill (left.begin(), left.end(), 0.5f);
                std::fill (right.begin(), right.end(), 0.5f);
                process (effect, outputs, outputs, frames);
                float peak = 0.0f;
                for (const auto* channel : { &left, &right })
                    for (const float x : *channel)
                        peak = std::isfinite (x) ? std::max (peak, std::abs (x)) : 1.0e9f;
                if (phaseBefore % 2 == 1 && phase.load() == phaseBefore)
                {
                    loudSuspended += peak != 0.0f ? 1 : 0;
                    ++blocksSuspended;
                }
                else if (peak > 0.01f && peak != 0.5f)
                {
                    ++sounding;
                }
            }
        });

        for (int off = 0; off < switchesOff; ++off)
        {
            const int soundingBefore = sounding.load();
            EXPECT_TRUE (vantor::test::pollUntil ([&] { return sounding.load() > soundingBefore + 2; }, patience (30s)))
                << "the note never sounded before suspend " << off;
            std::this_thread::sleep_for (std::chrono::microseconds (300 * ((r + off) % 4)));
            in.dispatch (effMainsChanged, 0, 0);
            ++phase;
            const int suspendedBefore = blocksSuspended.load();
            EXPECT_TRUE (vantor::test::pollUntil ([&] { return blocksSuspended.load() > suspendedBefore + 3; }, patience (30s)));
            if (off + 1 < switchesOff)
            {
                ++phase;
                in.dispatch (effMainsChanged, 0, 1);
            }
        }
        in.close();
        const int atClose = blocksSuspended.load();
        EXPECT_TRUE (vantor::test::pollUntil ([&] { return blocksSuspended.load() > atClose + 3; }, patience (30s)));
        stop = true;
        audio.join();

        EXPECT_EQ (loudSuspended.load(), 0) << loudSuspended.load() << " of " << blocksSuspended.load()
                                            << " blocks begun while the instance was suspended or closed were not silence";
    }
}

// A host that sends idle calls to an instance while another of its threads closes it: the calls
// that come after the close has begun go nowhere (the host read the dispatcher before).
TEST_F (HostThreads, IdleCallsRacingTheCloseOfTheirInstanceGoNowhere)
{
    const int repetitions = raceRepetitions (10);
    Watchdog watchdog (60s);
    for (int r = 0; r < repetitions; ++r)
    {
        watchdog.step ("idle calls racing a close, repetition " + std::to_string (r));
        Instance keptOpen;   // so the close is not the framework's last
        auto closing = std::make_unique<Instance>();
        ASSERT_NE (closing->effect, nullptr);
        openEditor (*closing);

        auto* effect = closing->effect;
        const auto dispatcher = effect->dispatcher;
        std::atomic<bool> stop { false };
        std::atomic<int> calls { 0 };
        std::thread windowThread ([&]
        {
            while (! stop)
            {
                dispatcher (effect, effEditIdle, 0, 0, nullptr, 0.0f);
                ++calls;
            }
        });
        ASSERT_TRUE (vantor::test::pollUntil ([&] { return calls.load() > 3; }, patience (30s)));
        std::this_thread::sleep_for (std::chrono::milliseconds (r % 5));
        closing->close();
        const int afterClose = calls.load();
        ASSERT_TRUE (vantor::test::pollUntil ([&] { return calls.load() > afterClose + 3; }, patience (30s)));
        stop = true;
        windowThread.join();
    }
}

// The last instance closes on one thread while another opens a new one, with editors open and
// idle calls on both threads: the framework ends and starts again in between, whole each time.
TEST_F (HostThreads, OpeningWhileAnotherThreadClosesTheLastInstance)
{
    const int rounds = longRun() ? 40 : 8;
    Watchdog watchdog (120s);
    watchdog.step ("opening and closing on two threads");
    std::atomic<int> failures { 0 };
    auto worker = [&] (int seed)
    {
        std::mt19937 rng ((unsigned) seed);
        for (int r = 0; r < rounds; ++r)
        {
            Instance in;
            if (in.effect == nullptr)
            {
                ++failures;
                continue;
            }
            in.start (48000.0f, 128);
            if (rng() % 2 == 0)
                openEditor (in);
            for (int b = 0; b < 4; ++b)
            {
                in.dispatch (effEditIdle);
                if (! in.process (128))
                    ++failures;
            }
            std::this_thread::sleep_for (std::chrono::milliseconds (rng() % 3));
        }
    };
    std::thread other (worker, 2);
    worker (1);
    other.join();
    EXPECT_EQ (failures.load(), 0);
}
} // namespace

// A host saves or restores an instance's state, or reads and writes its parameters, on a thread
// of its own while its main thread closes that instance. The close waits for the call in flight;
// a call that comes once the close has begun goes nowhere and leaves the host's memory as it was.
namespace callsRacingTheClose
{
enum class Call { getChunk, setChunk, parameters };

const char* nameOf (Call c)
{
    switch (c)
    {
        case Call::getChunk:   return "getChunk";
        case Call::setChunk:   return "setChunk";
        case Call::parameters: return "get/setParameter";
    }
    return "?";
}
} // namespace callsRacingTheClose

TEST_F (HostThreads, ChunkAndParameterCallsRacingTheCloseNeverTouchTheClosingInstance)
{
    using namespace callsRacingTheClose;
    const int rounds = raceRepetitions (8);
    Watchdog watchdog (60s);

    for (const auto call : { Call::getChunk, Call::setChunk, Call::parameters })
        for (const int instanceCount : { 1, 3 })   // the close is the framework's last, or not
            for (int r = 0; r < rounds; ++r)
            {
                const auto what = std::string (nameOf (call)) + " racing the close, " + std::to_string (instanceCount)
                                  + " instance(s), round " + std::to_string (r);
                SCOPED_TRACE (what);
                watchdog.step (what);

                std::vector<std::unique_ptr<Instance>> others;
                for (int i = 1; i < instanceCount; ++i)
                    others.push_back (std::make_unique<Instance>());
                auto closing = std::make_unique<Instance>();
                ASSERT_NE (closing->effect, nullptr);
                closing->start (48000.0f, 256);
                auto ownChunk = closing->chunk();
                ASSERT_FALSE (ownChunk.empty());

                // What a host keeps of the instance: its pointer and the functions it read once.
                auto* effect = closing->effect;
                const auto dispatcher = effect->dispatcher;
                const auto getParameter = effect->getParameter;
                const auto setParameter = effect->setParameter;

                std::atomic<bool> stop { false }, closed { false };
                std::atomic<int> calls { 0 }, answeredAfterClose { 0 };
                std::thread hostThread ([&]
                {
                    for (int n = 0; ! stop; ++n)
                    {
                        const bool afterClose = closed.load();
                        VstIntPtr answer = 0;
                        switch (call)
                        {
                            case Call::getChunk:
                            {
                                void* data = nullptr;
                                answer = dispatcher (effect, effGetChunk, 0, 0, &data, 0.0f);
                                if (afterClose && data != nullptr)
                                    ++answer;
                                break;
                            }
                            case Call::setChunk:
                                dispatcher (effect, effSetChunk, 0, (VstIntPtr) ownChunk.size(), ownChunk.data(), 0.0f);
                                break;
                            case Call::parameters:
                                setParameter (effect, n % 64, (float) (n % 7) / 7.0f);
                                answer = getParameter (effect, n % 64) != 0.0f ? 1 : 0;
                                break;
                        }
                        if (afterClose && answer != 0)
                            ++answeredAfterClose;
                        ++calls;
                    }
                });

                ASSERT_TRUE (vantor::test::pollUntil ([&] { return calls.load() > 2; }, patience (30s)))
                    << "the host's thread made " << calls.load() << " calls in 30 s";
                std::this_thread::sleep_for (std::chrono::microseconds (700 * (r % 4)));
                closing->stop();
                closing->close();
                closed = true;
                const int atClose = calls.load();
                const bool callsGoOn = vantor::test::pollUntil ([&] { return calls.load() > atClose + 3; }, patience (30s));
                stop = true;
                hostThread.join();
                EXPECT_TRUE (callsGoOn) << "calls after the close: " << calls.load() - atClose << " in 30 s";
                EXPECT_EQ (answeredAfterClose.load(), 0) << "calls that began after the close answered from the closed instance";

                // The rest play on.
                for (auto& other : others)
                {
                    other->start (48000.0f, 256);
                    EXPECT_TRUE (other->process (256));
                }
            }
}

// A host that sets parameters back to back on one thread, reading each value's text as it goes,
// while its window thread sends the open editor idle calls and its main thread closes the
// instance (with the editor still open, or closed first). Every change the editor hears of
// while the flood runs waits for an idle call; an idle call handles what waited as it began and
// returns, so the idle calls go on, and the editor's close and the instance's close end while
// the flood still runs.
TEST_F (HostThreads, AnIdleCallAndTheCloseEndWhileAnotherThreadFloodsParameters)
{
    constexpr auto limit = 10s;   // far beyond any pass on a loaded machine: only a hang reaches it
    Watchdog watchdog (120s);     // in case the flood cannot even be stopped

    for (const bool editorClosedFirst : { false, true })
        for (const int instanceCount : { 1, 2 })   // the close is the framework's last, or not
        {
            const auto what = std::string (editorClosedFirst ? "editor closed first" : "editor open") + ", "
                              + std::to_string (instanceCount) + " instance(s)";
            SCOPED_TRACE (what);
            watchdog.step (what);

            std::unique_ptr<Instance> other;
            if (instanceCount > 1)
                other = std::make_unique<Instance>();
            auto closing = std::make_unique<Instance>();
            ASSERT_NE (closing->effect, nullptr);
            closing->start (48000.0f, 256);
            openEditor (*closing);

            auto* effect = closing->effect;
            const auto dispatcher = effect->dispatcher;
            const auto setParameter = effect->setParameter;
            const int numParams = effect->numParams;

            std::atomic<bool> stopFlood { false }, stopIdle { false };
            std::atomic<int> floodCalls { 0 }, idleCalls { 0 };
            std::atomic<std::int64_t> longestIdleCall { 0 };   // microseconds

            std::thread flood ([&]
            {
                char text[64];
                for (int n = 0; ! stopFlood; ++n)
                {
                    const int index = (int) (((long long) n * 7919) % numParams);
                    setParameter (effect, index, (float) (n % 7) / 7.0f);
                    text[0] = 0;
                    dispatcher (effect, effGetParamDisplay, index, 0, text, 0.0f);
                    ++floodCalls;
                }
            });
            std::thread windowThread ([&]
            {
                while (! stopIdle)
                {
                    const auto start = std::chrono::steady_clock::now();
                    dispatcher (effect, effEditIdle, 0, 0, nullptr, 0.0f);
                    const auto took = std::chrono::duration_cast<std::chrono::microseconds> (std::chrono::steady_clock::now() - start);
                    longestIdleCall = std::max (longestIdleCall.load(), (std::int64_t) took.count());
                    ++idleCalls;
                    std::this_thread::sleep_for (1ms);
                }
            });

            // The flood is under way and the editor has heard of it; the idle calls go on.
            const bool floodStarted = vantor::test::pollUntil ([&] { return floodCalls.load() > 2000; }, limit);
            const int idleAtFlood = idleCalls.load();
            const bool idleCallsGoOn = vantor::test::pollUntil ([&] { return idleCalls.load() > idleAtFlood + 5; }, limit);

            // The main thread closes while the flood runs.
            std::atomic<bool> closed { false };
            std::thread mainThread ([&]
            {
                if (editorClosedFirst)
                    dispatcher (effect, effEditClose, 0, 0, nullptr, 0.0f);
                closing->close();
                closed = true;
            });
            const auto closeStart = std::chrono::steady_clock::now();
            const bool closedDuringFlood = vantor::test::pollUntil ([&] { return closed.load(); }, limit);
            const auto closeTook = std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::steady_clock::now() - closeStart);
            const int floodCallsAtEnd = floodCalls.load();

            // Without the flood a stuck pass ends, so the threads can be joined either way.
            stopFlood = true;
            flood.join();
            mainThread.join();
            stopIdle = true;
            windowThread.join();

            EXPECT_TRUE (floodStarted) << "the flood made " << floodCalls.load() << " calls";
            EXPECT_TRUE (idleCallsGoOn) << "no idle call ended in " << limit.count() << " s of the flood; the longest took "
                                        << longestIdleCall.load() / 1000 << " ms";
            EXPECT_TRUE (closedDuringFlood) << "the close had not ended after " << closeTook.count()
                                            << " ms of the flood; the longest idle call took " << longestIdleCall.load() / 1000 << " ms";
            EXPECT_GT (floodCallsAtEnd, 2000);

            if (other != nullptr)
            {
                other->start (48000.0f, 256);
                EXPECT_TRUE (other->process (256));
            }
        }
}

// A host takes the state on three threads back to back while a fourth sets states it saved
// earlier (an undo, an autosave restored), with no editor and with one open and idled. Each take
// reads the state beside nothing else: every chunk it gets is whole and one of the states set,
// as the plug-in writes it, never a mix of two or a block another take or a set has let go of.
namespace stateRaces
{
/** States that differ in one parameter, each as the plug-in writes it back after a set (and,
    with an editor open, once the editor has shown it: `settle` waits for that). */
std::vector<std::vector<char>> distinctStates (Instance& in, int count, const std::function<void()>& settle = [] {})
{
    std::vector<std::vector<char>> states;
    for (int s = 0; s < count; ++s)
    {
        in.effect->setParameter (in.effect, 4, 0.1f + 0.8f * (float) s / (float) std::max (1, count - 1));
        settle();
        in.restore (in.chunk());
        settle();
        states.push_back (in.chunk());
        EXPECT_TRUE (std::count (states.begin(), states.end(), states.back()) == 1) << "state " << s << " is one before it";
    }
    return states;
}

std::string describe (const std::vector<char>& chunk, const std::vector<std::vector<char>>& states)
{
    size_t nearestDiff = SIZE_MAX;
    for (const auto& s : states)
        if (s.size() == chunk.size())
            for (size_t i = 0; i < s.size(); ++i)
                if (s[i] != chunk[i])
                {
                    nearestDiff = std::min (nearestDiff, i);
                    break;
                }
    return std::to_string (chunk.size()) + " bytes, "
           + (nearestDiff == SIZE_MAX ? std::string ("no state of that size") : "first differing at byte " + std::to_string (nearestDiff));
}
} // namespace stateRaces

TEST_F (HostThreads, StateTakesRacingASetAreEachWholeAndOneOfTheStatesSet)
{
    using namespace stateRaces;
    const auto racing = underMemcheck() ? 20s : (longRun() ? 60s : 3s);
    Watchdog watchdog (120s);

    for (const bool editorOpen : { false, true })
    {
        const auto what = std::string ("takes racing a set, ") + (editorOpen ? "editor open" : "no editor");
        SCOPED_TRACE (what);
        watchdog.step (what);

        Instance in;
        ASSERT_NE (in.effect, nullptr);
        in.start (48000.0f, 256);
        std::unique_ptr<EditorIdleThread> idle;
        if (editorOpen)
        {
            openEditor (in);
            idle = std::make_unique<EditorIdleThread> (10ms);
            idle->add (in.effect);
        }
        // (An editor tidies what it shows of a state, once: the states are taken as it left them.)
        const auto settle = [&] { if (idle != nullptr) idle->waitForPasses (3); };
        const auto states = distinctStates (in, 3, settle);
        for (size_t s = 0; s < states.size(); ++s)
        {
            in.restore (states[s]);
            ASSERT_TRUE (sameChunk (in.chunk(), states[s])) << "state " << s << " is not written back as it was set";
            settle();
            ASSERT_TRUE (sameChunk (in.chunk(), states[s])) << "state " << s << " changed as the editor showed it";
        }

        std::atomic<bool> stop { false };
        std::atomic<int> takes { 0 }, sets { 0 }, broken { 0 };
        std::mutex firstLock;
        std::string first;
        std::vector<std::thread> takers;
        for (int t = 0; t < 3; ++t)
            takers.emplace_back ([&]
            {
                while (! stop)
                {
                    const auto chunk = in.chunk();
                    ++takes;
                    if (std::find (states.begin(), states.end(), chunk) != states.end())
                        continue;
                    if (broken++ == 0)
                    {
                        const std::lock_guard<std::mutex> lock (firstLock);
                        first = describe (chunk, states);
                    }
                }
            });
        std::thread setter ([&]
        {
            for (size_t n = 0; ! stop; ++n)
            {
                auto state = states[n % states.size()];
                in.restore (state);
                ++sets;
            }
        });

        std::this_thread::sleep_for (racing);
        stop = true;
        for (auto& t : takers)
            t.join();
        setter.join();
        if (idle != nullptr)
        {
            idle->remove (in.effect);
            idle.reset();
            in.dispatch (effEditClose);
        }

        EXPECT_GT (takes.load(), 3);
        EXPECT_GT (sets.load(), 1);
        EXPECT_EQ (broken.load(), 0) << broken.load() << " of " << takes.load() << " chunks were none of the states set; the first: " << first;
        in.stop();
    }
}

// A host whose handler of a callback the plug-in makes as a take of the state ends changes
// something and takes the state again, on the same thread (an undo snapshot of the change), and
// reads the outer chunk once the outer take has returned: on the main thread, and on a worker
// that autosaves. The nested take gets a chunk of its own: the outer one is the state as it was
// taken, and the nested one stays whole too until the thread's next take.
namespace nestedTakes
{
struct Taken
{
    const char* data = nullptr;
    std::vector<char> copy;   // the bytes as they were handed over
};

thread_local bool inOuterTake = false;
thread_local std::vector<Taken>* nestedOfThisThread = nullptr;

Taken take (AEffect* effect)
{
    void* data = nullptr;
    const auto size = effect->dispatcher (effect, effGetChunk, 0, 0, &data, 0.0f);
    if (data == nullptr || size <= 0)
        return {};
    const auto* bytes = static_cast<const char*> (data);
    return { bytes, std::vector<char> (bytes, bytes + size) };
}

bool stillWhole (const Taken& t)
{
    return t.data != nullptr && std::equal (t.copy.begin(), t.copy.end(), t.data);
}

VstIntPtr VSTCALLBACK host (AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    if (inOuterTake && nestedOfThisThread != nullptr && effect != nullptr)
    {
        effect->setParameter (effect, 4, effect->getParameter (effect, 4) < 0.3f ? 0.5f : 0.1f);
        nestedOfThisThread->push_back (take (effect));
    }
    return VSTCALLBACK_hostCallback (effect, opcode, index, value, ptr, opt);
}
} // namespace nestedTakes

TEST_F (HostThreads, ATakeNestedInACallbackOfAnotherLeavesTheOuterChunkWhole)
{
    using namespace nestedTakes;
    Watchdog watchdog (60s);
    for (const bool onWorker : { false, true })
    {
        const auto what = std::string (onWorker ? "on a worker" : "on the main thread");
        SCOPED_TRACE (what);
        watchdog.step (what);

        Instance in (nullptr, &host);
        ASSERT_NE (in.effect, nullptr);
        in.start (48000.0f, 256);
        in.effect->setParameter (in.effect, 4, 0.1f);
        const auto before = in.chunk();
        ASSERT_FALSE (before.empty());

        // A fresh instance tells the host of its latency once it has played, from its message
        // thread: the host's next call into it, the outer take, tells it as it ends.
        in.send ({ { 0x90, 60, 100, 0 } });
        for (int b = 0; b < 4; ++b)
            EXPECT_TRUE (in.process (256));

        Taken outer;
        std::vector<Taken> nested;
        int outerTakes = 0, outerBroken = 0;
        const auto takeUntilNested = [&]
        {
            vantor::test::pollUntil ([&]
            {
                nestedOfThisThread = &nested;
                inOuterTake = true;
                outer = take (in.effect);
                inOuterTake = false;
                nestedOfThisThread = nullptr;
                ++outerTakes;
                // Read as the host reads it, once the call has returned.
                outerBroken += outer.data == nullptr || ! std::equal (before.begin(), before.end(), outer.data)
                                   || outer.copy.size() != before.size() ? 1 : 0;
                return ! nested.empty();
            }, patience (20s), 20ms);
        };
        if (onWorker)
            std::thread (takeUntilNested).join();
        else
            takeUntilNested();

        ASSERT_FALSE (nested.empty()) << "no callback came as " << outerTakes << " outer takes ended";
        EXPECT_EQ (outerBroken, 0) << outerBroken << " of " << outerTakes << " outer chunks were not the state taken";
        for (const auto& n : nested)
        {
            EXPECT_FALSE (n.copy.empty());
            EXPECT_NE (n.copy, before) << "the nested take has the change the host made before it";
            EXPECT_TRUE (stillWhole (n)) << "a nested chunk changed as the outer take returned";
        }
        in.stop();
    }
}

// Threads of the host's whose ids never come back: each runs on a stack of its own, cut from one
// reserved region in turn, so the thread's control block (the library's thread id, at the top of
// its stack) lies elsewhere for each, as with a host that gives its threads their own stacks.
// The pages a thread touched are given back once it has been joined.
class FreshStackThreads
{
public:
    FreshStackThreads()
    {
        region = ::mmap (nullptr, stackCount * stackSize, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    }

    ~FreshStackThreads()
    {
        if (region != MAP_FAILED)
            ::munmap (region, stackCount * stackSize);
    }

    bool ready() const { return region != MAP_FAILED; }

    /** Runs `body` on a new thread with the next stack, and joins it. */
    bool run (std::function<void()> body)
    {
        auto* stack = static_cast<char*> (region) + (next++ % stackCount) * stackSize;
        pthread_attr_t attributes;
        ::pthread_attr_init (&attributes);
        ::pthread_attr_setstack (&attributes, stack, stackSize);
        pthread_t thread;
        const bool started = ::pthread_create (&thread, &attributes, [] (void* b) -> void*
        {
            (*static_cast<std::function<void()>*> (b))();
            return nullptr;
        }, &body) == 0;
        ::pthread_attr_destroy (&attributes);
        if (started)
            ::pthread_join (thread, nullptr);
        ::madvise (stack, stackSize, MADV_DONTNEED);
        return started;
    }

private:
    static constexpr size_t stackSize = 512 * 1024, stackCount = 2048;
    void* region = MAP_FAILED;
    std::atomic<size_t> next { 0 };
};

inline double residentMegabytes()
{
    long pages = 0, resident = 0;
    if (auto* f = std::fopen ("/proc/self/statm", "r"))
    {
        if (std::fscanf (f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose (f);
    }
    return (double) resident * (double) ::sysconf (_SC_PAGESIZE) / (1024.0 * 1024.0);
}

// A host that takes the state on threads it makes for each take and ends (four at once, each
// with a stack of its own, so no thread id comes back): what the plug-in keeps of the chunks it
// handed over stays bounded, and every chunk is whole. Six hundred threads by default, five
// minutes of them in a long run (VANTOR_HOSTILE_LONG=1); a chunk kept for every thread that ever
// took one grows by the size of the state (some 175 kB) for each.
TEST_F (HostThreads, TakesOnEverNewThreadsKeepMemoryBounded)
{
    FreshStackThreads threads;
    ASSERT_TRUE (threads.ready());
    Watchdog watchdog (longRun() ? 600s : 120s);
    Instance in;
    ASSERT_NE (in.effect, nullptr);
    in.start (48000.0f, 256);
    const auto state = in.chunk();
    ASSERT_GT (state.size(), 100'000u);

    std::atomic<int> taken { 0 }, broken { 0 };
    const auto takeOnNewThreads = [&] (int count, std::chrono::seconds lasting)
    {
        const auto until = std::chrono::steady_clock::now() + lasting;
        std::atomic<int> started { 0 };
        std::vector<std::thread> slots;
        for (int s = 0; s < 4; ++s)
            slots.emplace_back ([&]
            {
                while (started++ < count || std::chrono::steady_clock::now() < until)
                    threads.run ([&]
                    {
                        void* data = nullptr;
                        const auto size = in.dispatch (effGetChunk, 0, 0, &data);
                        broken += data == nullptr || (size_t) size != state.size()
                                      || ! std::equal (state.begin(), state.end(), static_cast<const char*> (data)) ? 1 : 0;
                        ++taken;
                    });
            });
        for (auto& t : slots)
            t.join();
    };

    // The allocator's per-thread arenas and the framework settle first.
    watchdog.step ("settling");
    takeOnNewThreads (100, 0s);
    const double before = residentMegabytes();

    watchdog.step ("takes on ever-new threads");
    takeOnNewThreads (600, longRun() ? 300s : 0s);
    const double after = residentMegabytes();

    EXPECT_EQ (broken.load(), 0) << broken.load() << " of " << taken.load() << " chunks were not the state";
    EXPECT_LT (after - before, 64.0) << "resident memory grew from " << before << " MB to " << after << " MB over "
                                     << taken.load() << " takes on ever-new threads";
    in.stop();
}

// A host that takes the state from inside every callback the plug-in makes, on every thread: the
// audio thread's questions for the time from inside the block, the display updates a set tells,
// what a take tells as it ends; while its audio thread renders, one thread sets states and
// another takes them. Nothing hangs, and every chunk is one of the states set, whole.
namespace takesInEveryCallback
{
std::atomic<AEffect*> instance { nullptr };
const std::vector<std::vector<char>>* states = nullptr;
std::atomic<int> takes { 0 }, broken { 0 };
thread_local bool inCallbacksTake = false;
thread_local std::atomic<int>* takesInCallbacksOfThisThread = nullptr;

void takeAndCheck (AEffect* effect)
{
    void* data = nullptr;
    const auto size = effect->dispatcher (effect, effGetChunk, 0, 0, &data, 0.0f);
    const auto* bytes = static_cast<const char*> (data);
    const bool whole = bytes != nullptr && std::any_of (states->begin(), states->end(), [&] (const std::vector<char>& s)
                       { return (size_t) size == s.size() && std::equal (s.begin(), s.end(), bytes); });
    broken += whole ? 0 : 1;
    ++takes;
}

VstIntPtr VSTCALLBACK host (AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    if (effect != nullptr && effect == instance.load() && ! inCallbacksTake)
    {
        inCallbacksTake = true;
        takeAndCheck (effect);
        inCallbacksTake = false;
        if (takesInCallbacksOfThisThread != nullptr)
            ++*takesInCallbacksOfThisThread;
    }
    return VSTCALLBACK_hostCallback (effect, opcode, index, value, ptr, opt);
}
} // namespace takesInEveryCallback

TEST_F (HostThreads, TakesFromInsideEveryCallbackOnEveryThreadAreWhole)
{
    using namespace takesInEveryCallback;
    Watchdog watchdog (120s);
    Instance in (nullptr, &host);
    ASSERT_NE (in.effect, nullptr);
    in.start (48000.0f, 256);
    const auto set = stateRaces::distinctStates (in, 3);   // not all of a length
    in.restore (set.front());
    states = &set;
    takes = 0;
    broken = 0;
    instance = in.effect;

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 }, inAudioCallbacks { 0 }, inSetterCallbacks { 0 };
    std::thread audio ([&]
    {
        takesInCallbacksOfThisThread = &inAudioCallbacks;
        for (int n = 0; ! stop; ++n)
        {
            if (n % 8 == 0)
                in.send ({ { 0x90, 48 + n % 24, 100, 0 } });
            EXPECT_TRUE (in.process (256));
            ++blocks;
        }
    });
    std::thread setter ([&]
    {
        takesInCallbacksOfThisThread = &inSetterCallbacks;
        for (size_t n = 0; ! stop; ++n)
            in.restore (set[n % set.size()]);
    });
    std::thread taker ([&]
    {
        while (! stop)
            takeAndCheck (in.effect);
    });

    std::this_thread::sleep_for (underMemcheck() ? 20s : 3s);
    stop = true;
    audio.join();
    setter.join();
    taker.join();
    instance = nullptr;

    EXPECT_GT (blocks.load(), 3);
    EXPECT_GT (inAudioCallbacks.load(), 0) << "no take from inside a callback on the audio thread";
    EXPECT_GT (inSetterCallbacks.load(), 0) << "no take from inside a callback of a set";
    EXPECT_EQ (broken.load(), 0) << broken.load() << " of " << takes.load() << " chunks were none of the states set";
    in.stop();
}

// Sixteen threads of the host take the state once each and keep what they got, as a host keeps
// the chunk it saves while its other threads go on; then other threads take and set the state
// again and again. Each thread's chunk stays as it was until that thread takes again.
TEST_F (HostThreads, AChunkAThreadKeepsStaysAsItWasWhileOtherThreadsTakeAndSet)
{
    Watchdog watchdog (120s);
    Instance in;
    ASSERT_NE (in.effect, nullptr);
    in.start (48000.0f, 256);

    // The others' state is no longer than the one the threads keep: a buffer shared with theirs
    // would be written over where it lies, not moved away and left with the old bytes.
    in.effect->setParameter (in.effect, 4, 0.5f);
    const auto others = in.chunk();
    in.effect->setParameter (in.effect, 4, 0.1f);
    ASSERT_LE (others.size(), in.chunk().size());
    ASSERT_NE (others, in.chunk());

    constexpr int keepers = 16;
    struct Kept
    {
        const char* data = nullptr;
        std::vector<char> copy;
    };
    std::vector<Kept> kept (keepers);
    std::atomic<int> taken { 0 };
    std::atomic<bool> othersDone { false };
    std::vector<std::thread> threads;
    for (int k = 0; k < keepers; ++k)
        threads.emplace_back ([&, k]
        {
            void* data = nullptr;
            const auto size = in.dispatch (effGetChunk, 0, 0, &data);
            if (data != nullptr && size > 0)
                kept[(size_t) k] = { static_cast<const char*> (data), std::vector<char> (static_cast<const char*> (data), static_cast<const char*> (data) + size) };
            ++taken;
            // The thread lives on (its chunk is its own until it takes again).
            vantor::test::pollUntil ([&] { return othersDone.load(); }, patience (60s));
        });
    ASSERT_TRUE (vantor::test::pollUntil ([&] { return taken.load() == keepers; }, patience (60s)));

    // The others: the state set and taken over and over, by threads that come and go.
    for (int round = 0; round < (underMemcheck() ? 4 : 2 * keepers); ++round)
    {
        std::thread other ([&]
        {
            in.restore (others);
            in.chunk();
        });
        other.join();
    }
    int changed = 0;
    for (const auto& k : kept)
        if (k.data == nullptr || ! std::equal (k.copy.begin(), k.copy.end(), k.data))
            ++changed;
    othersDone = true;
    for (auto& t : threads)
        t.join();
    EXPECT_EQ (changed, 0) << changed << " of " << keepers << " threads' chunks changed under them";
    in.stop();
}
