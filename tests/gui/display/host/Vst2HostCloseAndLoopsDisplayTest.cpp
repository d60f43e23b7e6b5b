// What a host may do inside the plug-in's callbacks, and what it can rely on afterwards: once its
// close of an instance has returned, nothing of that instance reaches it again, from any thread
// (a host frees what it keeps for the instance then), whether it closed the instance from inside
// one of that instance's own callbacks or from another thread while a callback was out; and a
// host that answers every callback with something new (a state set in its display-update handler,
// a value set in its value handler, its own event loop run there while the hand drags) gets its
// call back. Every call that could hang runs under a watchdog, which turns a hang into a failure
// that names it.
#include "gui/display/DisplayRequirement.h"
#include "gui/display/host/HostCallRecord.h"

#include <time.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace hostcalls;

/** Every callback the record holds for `effect` from call `from` on, as text: what reached the
    host after a close returned. */
std::string callsOfSince (AEffect* effect, size_t from)
{
    std::string text;
    for (const auto& c : CallRecord::get().callsFrom (from))
        if (c.effect == effect)
            text += " opcode " + std::to_string (c.opcode) + " (index " + std::to_string (c.index) + ") in "
                    + nameOfCall (c.inCall) + ";";
    return text;
}

/** The process's threads once the framework's shared ones have started (with a first instance)
    and that instance has gone again. */
int threadsOnceTheFrameworkRuns()
{
    { PlayingInstance warmUp; }
    return vantor::test::settledValue (threadCount, [] { std::this_thread::sleep_for (5ms); });
}

/** What a host can rely on once its close of `effect` has returned at call `closedAt` of the
    record: nothing more of the instance reaches it (what a host thread or the framework still
    had to tell would come within the wait), no gesture of parameter `index` the host heard from
    call `from` on is broken (an end may be missing: not told at all), and the instance has gone,
    the framework's threads with it, whichever thread finished the close. */
void expectNothingAfterTheClose (AEffect* effect, int index, size_t from, size_t closedAt, int threadsBefore)
{
    auto& record = CallRecord::get();
    std::this_thread::sleep_for (500ms);
    EXPECT_EQ (callsOfSince (effect, closedAt), "") << "the host heard these of the instance after its close returned";
    EXPECT_TRUE (record.brokenGesturesOf (effect, from, false).empty()) << record.gestureCallsOf (effect, index, from);
    EXPECT_EQ (threadsSettleTo (threadsBefore), threadsBefore);
}

/** A signal one thread of the host's gives and another waits for, bounded. */
class Signal
{
public:
    void give()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            given = true;
        }
        wake.notify_all();
    }

    bool waitFor (std::chrono::milliseconds limit)
    {
        std::unique_lock<std::mutex> lock (mutex);
        return wake.wait_for (lock, limit, [this] { return given; });
    }

private:
    std::mutex mutex;
    std::condition_variable wake;
    bool given = false;
};

/** The host's own audio thread for an instance it may close from another thread: it renders
    until told the instance is closed (it calls nothing of it after that). */
class AudioUntilClosed
{
public:
    explicit AudioUntilClosed (AEffect* e)
        : effect (e), dispatcher (e->dispatcher), process (e->processReplacing),
          thread (std::make_unique<HostThread> (5ms, [this]
          {
              if (closed)
                  return;
              {
                  VstEvents none {};
                  const InHostCall call (effect, effProcessEvents);
                  dispatcher (effect, effProcessEvents, 0, 0, &none, 0.0f);
              }
              {
                  const InHostCall call (effect, processCall);
                  float* outs[2] = { left.data(), right.data() };
                  process (effect, outs, outs, 256);
              }
              if (const auto at = callbackReturnedAt.exchange (-1); at >= 0)
                  restOfBlock = threadCpuNanos() - at;
          }))
    {
    }

    void stop() { thread.reset(); }

    /** CPU time this thread has used, in nanoseconds. */
    static std::int64_t threadCpuNanos()
    {
        timespec t {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
        return (std::int64_t) t.tv_sec * 1000000000 + t.tv_nsec;
    }

    std::atomic<bool> closed { false };

    // Set by a callback of the block as it returns (threadCpuNanos then); the CPU time the audio
    // thread spent on the rest of that block, once it was back.
    std::atomic<std::int64_t> callbackReturnedAt { -1 }, restOfBlock { -1 };

private:
    AEffect* const effect;
    const AEffectDispatcherProc dispatcher;
    const AEffectProcessProc process;
    std::vector<float> left = std::vector<float> (256), right = std::vector<float> (256);
    std::unique_ptr<HostThread> thread;
};

enum class ClosedInside
{
    theBeginning,
    aValue,
    aDisplayUpdate
};

std::string nameOf (ClosedInside c)
{
    switch (c)
    {
        case ClosedInside::theBeginning:   return "TheBeginning";
        case ClosedInside::aValue:         return "AValue";
        case ClosedInside::aDisplayUpdate: return "ADisplayUpdate";
    }
    return "?";
}

class CloseInsideItsOwnCallback : public ::testing::TestWithParam<ClosedInside>, public HostCallsBase
{
};

INSTANTIATE_TEST_SUITE_P (Hosts, CloseInsideItsOwnCallback,
                          ::testing::Values (ClosedInside::theBeginning, ClosedInside::aValue, ClosedInside::aDisplayUpdate),
                          [] (const auto& test) { return nameOf (test.param); });

enum class OutOn
{
    theWindowThread,
    theAudioThread
};

class CloseWhileACallbackIsOut : public ::testing::TestWithParam<OutOn>, public HostCallsBase
{
};

INSTANTIATE_TEST_SUITE_P (Hosts, CloseWhileACallbackIsOut, ::testing::Values (OutOn::theWindowThread, OutOn::theAudioThread),
                          [] (const auto& test) { return std::string (test.param == OutOn::theWindowThread ? "OnTheWindowThread" : "OnTheAudioThread"); });

struct HostCallbackLoops : ::testing::Test, HostCallsBase
{
};
} // namespace

// The musician holds filter 1's cutoff knob down (a gesture the host heard begin, whose end is
// still to come) while the host, from inside one of the instance's own callbacks (the gesture's
// beginning, one of its values, or a display update after a state it set), closes the instance on
// that very thread. The close ends the held gesture first: the host hears its end, nested in the
// callback, before the close returns, and from then on nothing of the instance.
TEST_P (CloseInsideItsOwnCallback, NothingOfTheInstanceReachesTheHostAfterItsCloseReturned)
{
    VANTOR_REQUIRE_CLICKS();
    HostTopWindow screen ("close inside callback test host");
    ASSERT_TRUE (shown (screen));
    prepareLibrary();
    auto& record = CallRecord::get();
    const auto inside = GetParam();

    const int threadsBefore = threadsOnceTheFrameworkRuns();

    PlayingInstance in;
    ASSERT_NE (in.effect, nullptr);
    AEffect* const effect = in.effect;
    const auto dispatcher = effect->dispatcher;   // (read once: the AEffect goes with its instance)
    const int cutoff = parameterNamed (effect, "Synth Filt1 CF");
    ASSERT_GE (cutoff, 0);
    setParameterAsHost (effect, cutoff, 0.5f);
    const auto savedState = stateChunkOf (effect);
    in.stopAudio();   // the blocks would call the AEffect after it has gone

    std::atomic<bool> closed { false };
    std::atomic<size_t> closedAt { 0 };
    ASSERT_TRUE (in.openEditor (screen, Idle::never));
    auto idle = std::make_unique<HostThread> (15ms, [&]
    {
        if (closed)
            return;
        const InHostCall hostCall (effect, effEditIdle);
        dispatcher (effect, effEditIdle, 0, 0, nullptr, 0.0f);
    });
    std::this_thread::sleep_for (300ms);

    const VstInt32 closingCallback = inside == ClosedInside::theBeginning ? (VstInt32) audioMasterBeginEdit
                                   : inside == ClosedInside::aValue       ? (VstInt32) audioMasterAutomate
                                                                          : (VstInt32) audioMasterUpdateDisplay;
    const auto mark = record.mark();
    {
        const ScopedReaction reaction ([&] (const Callback& c)
        {
            if (c.effect != effect || c.opcode != closingCallback || closed)
                return;
            if (closingCallback != audioMasterUpdateDisplay && c.index != cutoff)
                return;
            returnsWithin (hangLimit(), "the host's close from inside the instance's own callback", [&]
            {
                const InHostCall hostCall (effect, effClose);
                dispatcher (effect, effClose, 0, 0, nullptr, 0.0f);
            });
            closedAt = record.mark();
            closed = true;
        });

        // The knob held down, moved, and not let go: the host hears its beginning and values.
        screen.dragEditor (cutoffX, cutoffY, 0, 40, 8, 15ms, false);
        if (inside == ClosedInside::aDisplayUpdate)
        {
            ASSERT_TRUE (hostHeardABeginning (effect, cutoff, mark));
            returnsWithin (hangLimit(), "the host's set of a state", [&] { setChunkAsHost (effect, savedState); });
        }
        const bool closedInTime = vantor::test::pollUntil ([&] { return closed.load(); }, 30s);
        screen.setButton (false);
        ASSERT_TRUE (closedInTime) << "the host never heard the callback it closes the instance in";
        returnsWithin (hangLimit(), "the host's window thread's last idle call", [&] { idle.reset(); });
    }

    in.effect = nullptr;   // gone with its close
    EXPECT_GT (record.gesturesOf (effect, cutoff, mark, closedAt).begins, 0) << "the host heard no beginning of the held knob";
    for (const auto& open : record.brokenGesturesOf (effect, mark, true, closedAt))
        ADD_FAILURE() << "when the close returned, " << open << ":" << record.gestureCallsOf (effect, cutoff, mark);
    expectNothingAfterTheClose (effect, cutoff, mark, closedAt, threadsBefore);
    expectNoStrays();
}

// The musician drags filter 1's cutoff; a value callback is out in the host (on the window thread
// that idles the editor, or on the audio thread), waiting, while another thread of the host's
// closes the instance. The close returns without waiting for that callback, and once the callback
// has returned nothing more of the instance reaches the host from any thread, though a gesture's
// end was still to tell. The instance goes all the same: the framework lets go of its threads.
// The audio thread does not delete it: back from its callback, the rest of its block costs it a
// small part of what a close costs.
TEST_P (CloseWhileACallbackIsOut, NothingOfTheInstanceReachesTheHostAfterItsCloseReturned)
{
    VANTOR_REQUIRE_CLICKS();
    HostTopWindow screen ("close beside a callback test host");
    ASSERT_TRUE (shown (screen));
    prepareLibrary();
    auto& record = CallRecord::get();
    const bool onTheAudioThread = GetParam() == OutOn::theAudioThread;

    const int threadsBefore = threadsOnceTheFrameworkRuns();
    std::int64_t closeCost = 0;
    {
        auto measured = std::make_unique<PlayingInstance>();
        measured->stopAudio();
        const auto before = AudioUntilClosed::threadCpuNanos();
        measured.reset();
        closeCost = AudioUntilClosed::threadCpuNanos() - before;
    }

    PlayingInstance in;
    ASSERT_NE (in.effect, nullptr);
    AEffect* const effect = in.effect;
    const auto dispatcher = effect->dispatcher;
    const int cutoff = parameterNamed (effect, "Synth Filt1 CF");
    ASSERT_GE (cutoff, 0);
    setParameterAsHost (effect, cutoff, 0.5f);
    in.stopAudio();
    AudioUntilClosed audio (effect);

    // With the editor idled by the window thread, its values reach the host there. With no idle
    // calls the plug-in's own stand-in runs the editor, and the values of a gesture the host has
    // heard begin (on another thread: the window thread's question below) come with the blocks.
    std::atomic<bool> closed { false };
    ASSERT_TRUE (in.openEditor (screen, Idle::never));
    auto window = std::make_unique<HostThread> (15ms, [&]
    {
        if (closed)
            return;
        const InHostCall hostCall (effect, onTheAudioThread ? effGetProgram : effEditIdle);
        dispatcher (effect, onTheAudioThread ? effGetProgram : effEditIdle, 0, 0, nullptr, 0.0f);
    });
    std::this_thread::sleep_for (300ms);

    Signal out, closeReturned;
    std::atomic<bool> caught { false };
    std::atomic<size_t> closedAt { 0 };
    const auto mark = record.mark();
    {
        const ScopedReaction reaction ([&] (const Callback& c)
        {
            const bool audioCall = c.inCall == processCall || c.inCall == effProcessEvents;
            if (c.effect != effect || c.opcode != audioMasterAutomate || c.index != cutoff || audioCall != onTheAudioThread
                || caught.exchange (true))
                return;
            out.give();
            EXPECT_TRUE (closeReturned.waitFor (hangLimit())) << "the close waited for the callback that was out";
            if (audioCall)
                audio.callbackReturnedAt = AudioUntilClosed::threadCpuNanos();
        });

        std::thread closer ([&]
        {
            record.registerThisThread();
            if (out.waitFor (60s))
            {
                returnsWithin (hangLimit(), "the host's close while a callback of the instance is out", [&]
                {
                    const InHostCall hostCall (effect, effClose);
                    dispatcher (effect, effClose, 0, 0, nullptr, 0.0f);
                });
                closedAt = record.mark();
                closed = true;
                audio.closed = true;
            }
            closeReturned.give();
            record.forgetThisThread();
        });

        // The knob held down and moved on and on, not let go: values keep coming, and the held
        // gesture's end is still to tell when the instance closes.
        const auto start = std::chrono::steady_clock::now();
        for (int d = 0; ! caught && std::chrono::steady_clock::now() - start < 30s; ++d)
            screen.dragEditor (cutoffX, cutoffY + (d % 2) * 3, 0, d % 2 == 0 ? 30 : -30, 6, 20ms, false);
        closer.join();
        screen.setButton (false);
        ASSERT_TRUE (caught.load()) << "no value of the drag reached the host " << (onTheAudioThread ? "with the blocks" : "in an idle call");
        ASSERT_TRUE (closed.load());
        returnsWithin (hangLimit(), "the host's window thread's last call", [&] { window.reset(); });
        audio.stop();
    }

    in.effect = nullptr;   // gone with its close
    expectNothingAfterTheClose (effect, cutoff, mark, closedAt, threadsBefore);
    expectNoStrays();
    if (onTheAudioThread)
    {
        EXPECT_GE (audio.restOfBlock.load(), 0) << "the block whose callback was out never came back";
        EXPECT_LT (audio.restOfBlock.load(), closeCost / 4)
            << "back from its callback, the audio thread spent " << audio.restOfBlock.load() / 1000
            << " us of CPU on the rest of its block; a close costs " << closeCost / 1000 << " us";
    }
}

// A host whose display-update handler answers every update with a state of its own (guarded
// against its own re-entry, as hosts guard their handlers) gets its set of the state back: each
// set asks for another update, which the plug-in tells a few times at most within the call.
TEST_F (HostCallbackLoops, AHostThatSetsAStateInEveryDisplayUpdateGetsItsCallBack)
{
    VANTOR_REQUIRE_X_DISPLAY();
    ASSERT_NE (Library::get().handle, nullptr) << VANTOR_PLUGIN_PATH << ": " << ::dlerror();
    prepareLibrary();
    auto& record = CallRecord::get();

    PlayingInstance in;
    ASSERT_NE (in.effect, nullptr);
    AEffect* const effect = in.effect;
    setParameterAsHost (effect, masterVolume, 0.2f);
    const auto first = stateChunkOf (effect);
    setParameterAsHost (effect, masterVolume, 0.7f);
    const auto second = stateChunkOf (effect);
    ASSERT_FALSE (first.empty());

    std::atomic<int> sets { 0 };
    const auto mark = record.mark();
    {
        const ScopedReaction reaction ([&] (const Callback& c)
        {
            if (c.effect == effect && c.opcode == audioMasterUpdateDisplay)
                setChunkAsHost (effect, ++sets % 2 == 0 ? first : second);
        });
        returnsWithin (hangLimit(), "the host's set of a state whose display update sets another", [&] { setChunkAsHost (effect, first); });
    }
    EXPECT_GT (record.displayUpdatesOf (effect, mark), 0);
    EXPECT_LE (sets.load(), 8) << "the plug-in told display updates on and on within one call";

    // What waited past the call is told at the host's next call, and that call returns too.
    returnsWithin (hangLimit(), "the host's next call", [&] { dispatchAsHost (effect, effGetProgram); });
    in.close();
    expectNoStrays();
}

// A host whose value handler answers every value of a drag with a set of its own (of the dragged
// parameter, a little off the value heard, and of another one) gets every idle call back, and
// hears each drag whole.
TEST_F (HostCallbackLoops, AHostThatSetsParametersInEveryValueCallbackGetsItsCallsBack)
{
    VANTOR_REQUIRE_CLICKS();
    HostTopWindow screen ("value loop test host");
    ASSERT_TRUE (shown (screen));
    prepareLibrary();
    auto& record = CallRecord::get();

    PlayingInstance in;
    ASSERT_NE (in.effect, nullptr);
    AEffect* const effect = in.effect;
    const auto dispatcher = effect->dispatcher;
    const int cutoff = parameterNamed (effect, "Synth Filt1 CF");
    ASSERT_GE (cutoff, 0);
    setParameterAsHost (effect, cutoff, 0.5f);
    ASSERT_TRUE (in.openEditor (screen, Idle::never));
    auto idle = std::make_unique<HostThread> (15ms, [&]
    {
        returnsWithin (hangLimit(), "an idle call whose values the host answers with sets", [&]
        {
            const InHostCall hostCall (effect, effEditIdle);
            dispatcher (effect, effEditIdle, 0, 0, nullptr, 0.0f);
        });
    });
    std::this_thread::sleep_for (300ms);

    std::atomic<int> answered { 0 };
    const auto mark = record.mark();
    {
        const ScopedReaction reaction ([&] (const Callback& c)
        {
            if (c.effect != effect || c.opcode != audioMasterAutomate)
                return;
            ++answered;
            if (c.index == cutoff)
                setParameterAsHost (effect, cutoff, std::max (0.0f, c.opt - 0.01f));
            setParameterAsHost (effect, masterVolume, answered % 2 == 0 ? 0.3f : 0.6f);
        });
        dragCutoff (screen, 2);
        ASSERT_TRUE (hostHeardEnds (effect, cutoff, mark, 2));
        returnsWithin (hangLimit(), "the host's window thread's last idle call", [&] { idle.reset(); });
    }
    EXPECT_GT (answered.load(), 0);
    EXPECT_TRUE (wholeGestures (effect, cutoff, mark, 2, false));
    in.close();
    expectNoStrays();
}

// A host whose value handler runs its own event loop (it idles the editor from inside the
// callback, as a host that keeps its windows alive while it records), while the musician goes on
// dragging: each such idle makes the editor's next move a value, whose callback runs the loop
// again, for as long as the hand moves. The plug-in tells what the handler's idles made within
// the same call, a few rounds of it at least, and then lets the call return: the rest waits for
// the host's next idle call, which goes on with it.
TEST_F (HostCallbackLoops, AHostThatRunsItsEventLoopInEveryValueCallbackGetsItsCallsBack)
{
    VANTOR_REQUIRE_CLICKS();
    HostTopWindow screen ("event loop test host");
    // The hand as the window thread moves it, through a connection of its own (one connection
    // serves one thread), from a window out of the editor's way.
    HostTopWindow windowThreadsHand ("event loop test host's other window", 1200, 900);
    ASSERT_TRUE (shown (screen));
    prepareLibrary();
    auto& record = CallRecord::get();

    PlayingInstance in;
    ASSERT_NE (in.effect, nullptr);
    AEffect* const effect = in.effect;
    const auto dispatcher = effect->dispatcher;
    const int cutoff = parameterNamed (effect, "Synth Filt1 CF");
    ASSERT_GE (cutoff, 0);
    setParameterAsHost (effect, cutoff, 0.5f);
    in.stopAudio();   // every value reaches the host on the window thread
    ASSERT_TRUE (in.openEditor (screen, Idle::never));
    const auto idleCall = [&]
    {
        const InHostCall hostCall (effect, effEditIdle);
        dispatcher (effect, effEditIdle, 0, 0, nullptr, 0.0f);
    };
    auto idle = std::make_unique<HostThread> (15ms, [&]
                                              { returnsWithin (hangLimit(), "an idle call whose values the host answers with its event loop", idleCall); });
    std::this_thread::sleep_for (300ms);

    int knobX = 0, knobY = 0;
    ::Window child = 0;
    XTranslateCoordinates (screen.display, screen.window, DefaultRootWindow (screen.display), cutoffX, cutoffY, &knobX, &knobY, &child);

    // The knob's value as the host reads it outside its callbacks (inside one it reads the value
    // that callback stands for).
    const auto valueNow = [&]
    {
        float value = 0.0f;
        joinWorker ("a read of the knob", [&] { value = parameterAsHost (effect, cutoff); });
        return value;
    };

    // The handler's idles, each with the host's call it was made in; one the plug-in's stand-in
    // may have run the move of (the value changed before the handler's idle) proves nothing.
    struct Link
    {
        std::uint64_t call;
        bool conclusive;
    };
    constexpr int moves = 100;
    std::vector<Link> links;
    std::atomic<int> linked { 0 };
    std::atomic<bool> stuck { false };
    const auto mark = record.mark();
    {
        const ScopedReaction reaction ([&] (const Callback& c)
        {
            if (c.effect != effect || c.opcode != audioMasterAutomate || c.index != cutoff || linked >= moves || stuck)
                return;
            // A pixel on, down and up by turns of twenty, so that the knob never reaches an end.
            const int n = (int) links.size() + 1, offset = n % 40 < 20 ? n % 40 : 40 - n % 40;
            const float before = valueNow();
            windowThreadsHand.movePointerToScreen (knobX, knobY + 4 + offset);
            float after = before;
            stuck = ! vantor::test::pollUntil ([&]
            {
                idleCall();
                after = valueNow();
                return after != before;
            }, 10s, 1ms);
            links.push_back ({ c.hostCall, before == c.opt });
            ++linked;
        });

        // Pressed and moved a little, and held: the first value the host hears starts the loop.
        screen.dragEditor (cutoffX, cutoffY, 0, 4, 2, 15ms, false);
        EXPECT_TRUE (vantor::test::pollUntil ([&] { return linked >= moves || stuck; }, 120s, 10ms))
            << "the host's event loop ran " << linked << " times";
        screen.setButton (false);
        ASSERT_FALSE (stuck.load()) << "the editor never took a move of the hand's inside the host's callback";
        ASSERT_TRUE (hostHeardEnds (effect, cutoff, mark, 1));
        returnsWithin (hangLimit(), "the host's window thread's last idle call", [&] { idle.reset(); });
    }

    std::map<std::uint64_t, int> linksIn, valuesIn;
    std::set<std::uint64_t> inconclusive;
    for (const auto& link : links)
    {
        ++linksIn[link.call];
        if (! link.conclusive)
            inconclusive.insert (link.call);
    }
    for (const auto& c : record.callsFrom (mark))
        if (c.effect == effect && c.index == cutoff && c.opcode == audioMasterAutomate)
            ++valuesIn[c.hostCall];

    int checked = 0;
    for (const auto& [call, made] : linksIn)
    {
        EXPECT_LE (valuesIn[call], 32) << "one idle call told the host " << valuesIn[call]
                                       << " values that its callbacks made: it returns only once the hand stops";
        if (inconclusive.count (call) > 0)
            continue;
        ++checked;
        EXPECT_GE (valuesIn[call], std::min (made, 8) + 1)
            << "the host's event loop ran " << made << " times inside one idle call, and the host heard only " << valuesIn[call]
            << " values in that call: what its callbacks made waited for a later call";
    }
    EXPECT_GT (checked, 0) << "the plug-in's stand-in took every move the host's event loop waited for";
    EXPECT_TRUE (wholeGestures (effect, cutoff, mark, 1));
    in.close();
    expectNoStrays();
}
