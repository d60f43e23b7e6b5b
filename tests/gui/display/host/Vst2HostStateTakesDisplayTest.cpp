// The state a host takes (effGetChunk) while the musician works the editor, by hosts that do in
// their callbacks what real hosts do: hand work to a thread and join it, take a lock of their
// own that their engine thread holds around its own state takes, take the state on the audio
// thread, or take it back to back while the host closes the editor. A take never waits without
// bound for another thread, whatever the host holds or waits for: each call returns, every drag
// still reaches the host whole, and nothing of the editor runs on the audio thread. Every call
// that could hang runs under a watchdog, which turns a hang into a failure that names it.
#include "gui/display/DisplayRequirement.h"
#include "gui/display/host/HostCallRecord.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace hostcalls;

bool isParameterCall (VstInt32 opcode)
{
    return opcode == audioMasterAutomate || opcode == audioMasterBeginEdit || opcode == audioMasterEndEdit;
}

/** The longest of the takes a test watched, in seconds. A take waits for the guard's turn only
    as long as the plug-in's own work holds it (the editor's events of one idle call, the takes
    asked for before it, each some 30 ms); this limit lets a loaded machine through, and a take
    that waited for the host's callback to let go does not. */
constexpr double longestBoundedTake = 2.0;

class LongestTake
{
public:
    /** Takes `effect`'s state on this thread, timed and watched as `what`; returns the state. */
    std::string take (AEffect* effect, const std::string& what)
    {
        std::string state;
        const double seconds = returnsWithin (hangLimit(), what, [&] { state = stateAsHost (effect); });
        const std::lock_guard<std::mutex> lock (mutex);
        longest = std::max (longest, seconds);
        ++count;
        empty += state.empty() ? 1 : 0;
        return state;
    }

    ::testing::AssertionResult allReturnedAStateInBoundedTime (double limit = longestBoundedTake)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        if (count == 0)
            return ::testing::AssertionFailure() << "the host took no state: the test did not run what it checks";
        if (empty > 0)
            return ::testing::AssertionFailure() << empty << " of " << count << " takes returned no state";
        if (longest > limit)
            return ::testing::AssertionFailure() << "a take waited " << longest << " s: beyond its bounded wait";
        return ::testing::AssertionSuccess() << count << " takes";
    }

private:
    std::mutex mutex;
    double longest = 0.0;
    int count = 0, empty = 0;
};

struct HostStateTake : ::testing::Test, HostCallsBase
{
};

//==============================================================================
// The host's callback hands the state take to a worker thread of its own and joins it.
enum class JoinedOn { begin, value, end, valueTakingTheOtherInstancesState };

std::string nameOf (JoinedOn j)
{
    switch (j)
    {
        case JoinedOn::begin:                             return "OnTheBeginning";
        case JoinedOn::value:                             return "OnEachValue";
        case JoinedOn::end:                               return "OnTheEnd";
        case JoinedOn::valueTakingTheOtherInstancesState: return "OnEachValueTakingTheOtherInstancesState";
    }
    return "?";
}

void PrintTo (JoinedOn j, std::ostream* os) { *os << nameOf (j); }

class CallbackJoinsAStateTaker : public ::testing::TestWithParam<JoinedOn>, public HostCallsBase
{
};

INSTANTIATE_TEST_SUITE_P (Hosts, CallbackJoinsAStateTaker,
                          ::testing::Values (JoinedOn::begin, JoinedOn::value, JoinedOn::end,
                                             JoinedOn::valueTakingTheOtherInstancesState),
                          [] (const auto& test) { return nameOf (test.param); });

//==============================================================================
// A host whose callbacks do odd things around the state.
enum class Hostile
{
    takesInEveryCallback,
    takesOnAWorkerJoinedInEveryCallback,
    takesOnThreeThreadsWhileTheKnobIsDraggedAndTheEditorCloses,
    takesWhileAPopupMenuIsOpen,
    takesWhileTheInstanceClosesWithTheKnobHeld,
    setsInEveryCallback,
    takesOnSixteenThreadsAtOnce,
    setsWhileAPopupMenuIsOpen
};

std::string nameOf (Hostile h)
{
    switch (h)
    {
        case Hostile::takesInEveryCallback:                                     return "TakesTheStateInEveryCallback";
        case Hostile::takesOnAWorkerJoinedInEveryCallback:                      return "JoinsAWorkerTakingTheStateInEveryCallback";
        case Hostile::takesOnThreeThreadsWhileTheKnobIsDraggedAndTheEditorCloses: return "TakesOnThreeThreadsWhileTheKnobIsDraggedAndTheEditorCloses";
        case Hostile::takesWhileAPopupMenuIsOpen:                               return "TakesWhileAPopupMenuIsOpenAndClosesTheEditorWithIt";
        case Hostile::takesWhileTheInstanceClosesWithTheKnobHeld:               return "TakesWhileTheInstanceClosesWithTheKnobHeld";
        case Hostile::setsInEveryCallback:                                      return "SetsTheStateInEveryCallback";
        case Hostile::takesOnSixteenThreadsAtOnce:                              return "TakesOnSixteenThreadsAtOnceWhileTheKnobIsDragged";
        case Hostile::setsWhileAPopupMenuIsOpen:                                return "SetsWhileAPopupMenuIsOpenAndClosesTheEditorWithIt";
    }
    return "?";
}

void PrintTo (Hostile h, std::ostream* os) { *os << nameOf (h); }

class HostileStateTakes : public ::testing::TestWithParam<Hostile>, public HostCallsBase
{
};

INSTANTIATE_TEST_SUITE_P (Hosts, HostileStateTakes,
                          ::testing::Values (Hostile::takesInEveryCallback, Hostile::takesOnAWorkerJoinedInEveryCallback,
                                             Hostile::takesOnThreeThreadsWhileTheKnobIsDraggedAndTheEditorCloses,
                                             Hostile::takesWhileAPopupMenuIsOpen,
                                             Hostile::takesWhileTheInstanceClosesWithTheKnobHeld, Hostile::setsInEveryCallback,
                                             Hostile::takesOnSixteenThreadsAtOnce, Hostile::setsWhileAPopupMenuIsOpen),
                          [] (const auto& test) { return nameOf (test.param); });

constexpr int drags = 3;

/** The editor's idle calls and close, watched: each may wait for what the host's callback waits for. */
void closeEditorWatched (PlayingInstance& in)
{
    returnsWithin (hangLimit(), "the host's window thread's last idle call, or the editor close", [&] { in.closeEditor(); });
}

// Where the editor shows the oscillator section's model box, and the list it opens.
constexpr int modelBoxX = 375, modelBoxY = 42;
constexpr int modelListLeft = 335, modelListTop = 60, modelListRight = 455, modelListBottom = 240;

/** How much of the model box's list area differs between two pictures of an editor `width` wide. */
double modelListAreaChanged (const Picture& before, const Picture& after, int width)
{
    if (before.pixels.size() != after.pixels.size() || before.pixels.empty())
        return 0.0;
    int changed = 0, all = 0;
    for (int y = modelListTop; y < modelListBottom; ++y)
        for (int x = modelListLeft; x < modelListRight; ++x)
        {
            const auto i = (size_t) (y * width + x);
            changed += ((before.pixels[i] ^ after.pixels[i]) & 0xffffffu) != 0 ? 1 : 0;
            ++all;
        }
    return (double) changed / (double) all;
}
} // namespace

// The musician drags filter 1's cutoff, the host idles the editor from its window thread, and its
// callback, on a beginning, a value or an end of the knob, starts a worker of its own that takes
// the state (of the instance, or of another one) and joins it: the take cannot wait for the
// window thread, which waits for it. Each take returns with a state within a bounded time, the
// drags reach the host whole, and the host's last value is the plug-in's.
TEST_P (CallbackJoinsAStateTaker, TheTakeReturnsAndEveryDragReachesTheHostWhole)
{
    VANTOR_REQUIRE_CLICKS();
    HostTopWindow screen ("joined state taker test host");
    ASSERT_TRUE (shown (screen));
    prepareLibrary();
    auto& record = CallRecord::get();
    const auto joinedOn = GetParam();

    PlayingInstance other, in;
    ASSERT_NE (other.effect, nullptr);
    ASSERT_NE (in.effect, nullptr);
    const int cutoff = parameterNamed (in.effect, "Synth Filt1 CF");
    ASSERT_GE (cutoff, 0);
    ASSERT_TRUE (in.openEditor (screen, Idle::fromWindowThread));
    std::this_thread::sleep_for (300ms);

    const VstInt32 opcode = joinedOn == JoinedOn::begin ? (VstInt32) audioMasterBeginEdit
                          : joinedOn == JoinedOn::end   ? (VstInt32) audioMasterEndEdit
                                                        : (VstInt32) audioMasterAutomate;
    AEffect* const taken = joinedOn == JoinedOn::valueTakingTheOtherInstancesState ? other.effect : in.effect;
    LongestTake takes;
    const auto mark = record.mark();
    {
        const ScopedReaction reaction ([&] (const Callback& c)
        {
            if (c.effect == in.effect && c.opcode == opcode && c.index == cutoff)
                joinWorker ("the host's callback (opcode " + std::to_string (opcode) + ") joining a worker that takes the state",
                            [&] { takes.take (taken, "the worker's state take"); });
        });
        dragCutoff (screen, drags);
        ASSERT_TRUE (hostHeardEnds (in.effect, cutoff, mark, drags));
        other.stopAudio();
        in.stopAudio();
        returnsWithin (hangLimit(), "the host's window thread's last idle call", [&] { in.stopIdleCalls(); });
    }
    dispatchAsHost (in.effect, effGetProgram);

    EXPECT_TRUE (takes.allReturnedAStateInBoundedTime());
    EXPECT_TRUE (wholeGestures (in.effect, cutoff, mark, drags));
    EXPECT_TRUE (lastValueIsThePlugInsOwn (in.effect, cutoff, mark));
    EXPECT_TRUE (record.brokenGesturesOf (other.effect, mark).empty());
    closeEditorWatched (in);
    in.close();
    other.close();
    expectNoStrays();
}

// The host's engine thread holds a lock of the host's for its own work and, under it, takes the
// state, or makes an instance and closes it again (as a host builds its processing graph), over
// and over; the host's callback takes that lock for every value and gesture (as a host guarding
// its automation lanes does). The musician drags the knob: the window thread's idle call
// dispatches the drag and tells it in the callback, which waits for the host's lock, whose
// holder goes on to call the plug-in.
namespace
{
enum class EngineWork { takesTheState, makesAndClosesAnInstance };

std::string nameOf (EngineWork w) { return w == EngineWork::takesTheState ? "TakesTheState" : "MakesAndClosesAnInstance"; }
void PrintTo (EngineWork w, std::ostream* os) { *os << nameOf (w); }

class HostLockedEngine : public ::testing::TestWithParam<EngineWork>, public HostCallsBase
{
};
} // namespace

INSTANTIATE_TEST_SUITE_P (Hosts, HostLockedEngine, ::testing::Values (EngineWork::takesTheState, EngineWork::makesAndClosesAnInstance),
                          [] (const auto& test) { return nameOf (test.param); });

TEST_P (HostLockedEngine, UnderAHostLockThatTheCallbackTakesTooNeverDeadlocks)
{
    VANTOR_REQUIRE_CLICKS();
    HostTopWindow screen ("host lock test host");
    ASSERT_TRUE (shown (screen));
    prepareLibrary();
    auto& record = CallRecord::get();

    PlayingInstance in;
    ASSERT_NE (in.effect, nullptr);
    const int cutoff = parameterNamed (in.effect, "Synth Filt1 CF");
    ASSERT_TRUE (in.openEditor (screen, Idle::fromWindowThread, 10ms));
    std::this_thread::sleep_for (300ms);

    std::recursive_mutex hostLock;
    LongestTake takes;
    std::atomic<int> madeAndClosed { 0 };
    const auto mark = record.mark();
    {
        const ScopedReaction reaction ([&] (const Callback& c)
        {
            if (c.effect == in.effect && isParameterCall (c.opcode))
                returnsWithin (hangLimit(), "the host's callback taking the host's own lock", [&]
                               { const std::lock_guard<std::recursive_mutex> lock (hostLock); });
        });
        auto engine = std::make_unique<HostThread> (2ms, [&]
        {
            const std::lock_guard<std::recursive_mutex> lock (hostLock);
            std::this_thread::sleep_for (8ms);   // the engine's own work
            if (GetParam() == EngineWork::takesTheState)
            {
                takes.take (in.effect, "the engine thread's state take under the host's lock");
                return;
            }
            returnsWithin (hangLimit(), "the engine thread making and closing an instance under the host's lock", [&]
            {
                const InHostCall entry (nullptr, entryCall);
                Instance made (nullptr, &recordingHost);
                made.close();
            });
            ++madeAndClosed;
        });
        dragCutoff (screen, drags);
        ASSERT_TRUE (hostHeardEnds (in.effect, cutoff, mark, drags));
        engine.reset();
        in.stopAudio();
        returnsWithin (hangLimit(), "the host's window thread's last idle call", [&] { in.stopIdleCalls(); });
    }
    dispatchAsHost (in.effect, effGetProgram);

    if (GetParam() == EngineWork::takesTheState)
        EXPECT_TRUE (takes.allReturnedAStateInBoundedTime());
    else
        EXPECT_GT (madeAndClosed.load(), 0);
    EXPECT_TRUE (wholeGestures (in.effect, cutoff, mark, drags));
    EXPECT_TRUE (lastValueIsThePlugInsOwn (in.effect, cutoff, mark));
    closeEditorWatched (in);
    in.close();
    expectNoStrays();
}

// The host's audio thread takes the state every few blocks while the editor is open and idled
// from a window thread every 100 ms, and the musician drags: the mouse events waiting meanwhile
// are the editor's, handled in its idle calls, never in a take on the audio thread (no begin,
// value or end comes on it inside the take: editor work there stalls the audio). The same for a
// host whose audio thread sends the blocks alone, with no events before them.
TEST_F (HostStateTake, AStateTakenOnTheAudioThreadDispatchesNoEditorEvents)
{
    VANTOR_REQUIRE_CLICKS();
    HostTopWindow screen ("audio thread state test host");
    ASSERT_TRUE (shown (screen));
    prepareLibrary();
    auto& record = CallRecord::get();

    for (const bool eventsBeforeBlocks : { true, false })
    {
        SCOPED_TRACE (eventsBeforeBlocks ? "the block's events before each block" : "blocks alone");
        PlayingInstance in;
        ASSERT_NE (in.effect, nullptr);
        if (! eventsBeforeBlocks)
            in.sendNoEventsBeforeBlocks();
        const int cutoff = parameterNamed (in.effect, "Synth Filt1 CF");
        ASSERT_TRUE (in.openEditor (screen, Idle::fromWindowThread, 100ms));
        std::this_thread::sleep_for (300ms);

        LongestTake takes;
        std::mutex audioThreadLock;
        std::thread::id audioThread;
        int blocks = 0;
        in.beforeEachBlock ([&]
        {
            {
                const std::lock_guard<std::mutex> lock (audioThreadLock);
                audioThread = std::this_thread::get_id();
            }
            if (++blocks % 3 == 0)
                takes.take (in.effect, "the audio thread's state take");
        });
        const auto mark = record.mark();
        dragCutoff (screen, drags);
        ASSERT_TRUE (hostHeardEnds (in.effect, cutoff, mark, drags));
        returnsWithin (hangLimit(), "the audio thread's last block", [&] { in.stopAudio(); });
        in.stopIdleCalls();

        int onTheAudioThread = 0;
        std::string first;
        for (const auto& c : record.callsFrom (mark))
            if (c.effect == in.effect && isParameterCall (c.opcode) && c.thread == audioThread && c.inCall == effGetChunk)
                if (onTheAudioThread++ == 0)
                    first = "opcode " + std::to_string (c.opcode) + " of parameter " + std::to_string (c.index);
        EXPECT_EQ (onTheAudioThread, 0) << "values and gestures of the editor came on the audio thread inside its state take, "
                                        << "the first: " << first;
        EXPECT_TRUE (takes.allReturnedAStateInBoundedTime());
        EXPECT_TRUE (wholeGestures (in.effect, cutoff, mark, drags));
        closeEditorWatched (in);
        in.close();
    }
    expectNoStrays();
}

// The host's callback for the knob's press takes the state while the hand goes on moving: the
// move waits in the editor's queue. The take comes from inside the plug-in's own call to the
// host, which the host's idle call is still making: it runs none of the editor's events, so the
// state holds the knob where the press found it, and the move is the next idle call's. (The
// guard's stand-in dispatches the editor's events once idle calls have been missing for 200 ms:
// an attempt whose take came later than that after its idle call proves nothing, and is made
// again.)
TEST_F (HostStateTake, AStateTakenInsideThePlugInsOwnCallbackRunsNoEditorEvents)
{
    VANTOR_REQUIRE_CLICKS();
    HostTopWindow screen ("state inside callback test host");
    ASSERT_TRUE (shown (screen));
    prepareLibrary();
    auto& record = CallRecord::get();

    PlayingInstance in;
    ASSERT_NE (in.effect, nullptr);
    in.stopAudio();   // (a block would tell the press as well as the idle call)
    const int cutoff = parameterNamed (in.effect, "Synth Filt1 CF");
    ASSERT_TRUE (in.openEditor (screen, Idle::never));

    // The test thread idles the editor itself, often enough that the stand-in keeps aside.
    using Clock = std::chrono::steady_clock;
    Clock::time_point idleBegan;
    const auto idleFor = [&] (std::chrono::milliseconds time)
    {
        for (const auto end = Clock::now() + time; Clock::now() < end;)
        {
            idleBegan = Clock::now();
            returnsWithin (hangLimit(), "the host's idle call", [&] { dispatchAsHost (in.effect, effEditIdle); });
            std::this_thread::sleep_for (20ms);
        }
    };
    constexpr auto beforeTheStandIn = 150ms;

    int conclusive = 0;
    for (int attempt = 0; attempt < 8 && conclusive == 0; ++attempt)
    {
        screen.movePointerTo (cutoffX - 3, cutoffY);
        idleFor (300ms);
        screen.movePointerTo (cutoffX, cutoffY);
        idleFor (300ms);

        const float before = parameterAsHost (in.effect, cutoff);
        std::string taken;
        bool inTime = false;
        const auto mark = record.mark();
        {
            const auto testThread = std::this_thread::get_id();
            const ScopedReaction reaction ([&] (const Callback& c)
            {
                if (c.thread != testThread || c.inCall != effEditIdle || c.effect != in.effect || c.opcode != audioMasterBeginEdit
                    || c.index != cutoff || ! taken.empty())
                    return;
                screen.movePointerTo (cutoffX, cutoffY + 40);
                std::this_thread::sleep_for (20ms);   // the move reaches the editor's connection
                taken = stateAsHost (in.effect);
                inTime = Clock::now() - idleBegan < beforeTheStandIn;
            });
            screen.setButton (true);
            ASSERT_TRUE (vantor::test::pollUntil ([&] { idleFor (20ms); return ! taken.empty(); }, 30s)) << "the host never heard the press";
        }
        screen.setButton (false);
        ASSERT_TRUE (vantor::test::pollUntil ([&] { idleFor (20ms); return record.gesturesOf (in.effect, cutoff, mark).ends > 0; }, 30s))
            << "the host never heard the release";
        EXPECT_TRUE (wholeGestures (in.effect, cutoff, mark, 1));
        if (! inTime)
            continue;

        ++conclusive;
        ASSERT_FALSE (attributeOf (taken, "synth_filter1_cf").empty());
        EXPECT_FLOAT_EQ (std::stof (attributeOf (taken, "synth_filter1_cf")), before)
            << "the hand's move was handled inside the state take";
        EXPECT_NE (parameterAsHost (in.effect, cutoff), before) << "the hand's move never reached the knob";
        std::this_thread::sleep_for (450ms);   // the next press is no double click
    }
    EXPECT_EQ (conclusive, 1) << "in eight attempts no take came within " << beforeTheStandIn.count() << " ms of its idle call";
    in.closeEditor();
    in.close();
    expectNoStrays();
}

// The musician resizes the editor of a host that sends no idle calls: the new size waits for a
// dispatcher call of the host's, since it needs the message thread. The audio thread takes the
// state meanwhile. Asking for the size there would make the audio thread the message thread (and
// a refused size resizes the editor there); the size waits on for the host's next call from
// elsewhere, where it is asked for.
TEST_F (HostStateTake, AStateTakenOnTheAudioThreadLeavesAWaitingEditorSizeToTheHostsNextCall)
{
    VANTOR_REQUIRE_CLICKS();
    HostTopWindow screen ("audio thread size test host");
    ASSERT_TRUE (shown (screen));
    prepareLibrary();
    auto& record = CallRecord::get();

    PlayingInstance in;
    ASSERT_NE (in.effect, nullptr);
    ASSERT_TRUE (in.openEditor (screen, Idle::never));
    const auto [width, height] = editorSizeAsHost (in.effect);
    ASSERT_GT (width, 0);

    const auto mark = record.mark();
    ASSERT_TRUE (shrinkEditorByItsCorner (screen, width, height));
    std::this_thread::sleep_for (300ms);   // the editor's size request is made and kept
    ASSERT_EQ (record.countOf (in.effect, audioMasterSizeWindow, mark), 0) << "the size was asked for without a host call";

    LongestTake takes;
    std::atomic<bool> take { true }, taken { false };
    std::thread::id audioThread;
    in.beforeEachBlock ([&]
    {
        if (! take.exchange (false))
            return;
        audioThread = std::this_thread::get_id();
        takes.take (in.effect, "the audio thread's state take");
        taken = true;
    });
    ASSERT_TRUE (vantor::test::pollUntil ([&] { return taken.load(); }, 30s, 10ms)) << "the audio thread took no state";
    in.beforeEachBlock ({});
    EXPECT_EQ (record.countOf (in.effect, audioMasterSizeWindow, mark), 0) << "the size was asked for on the audio thread";

    dispatchAsHost (in.effect, effGetProgram);
    EXPECT_EQ (record.countOf (in.effect, audioMasterSizeWindow, mark), 1) << "the size was lost";
    for (const auto& c : record.callsSoFar())
        if (c.effect == in.effect && c.opcode == audioMasterSizeWindow)
            EXPECT_NE (c.thread, audioThread) << "the size was asked for on the audio thread";
    EXPECT_TRUE (takes.allReturnedAStateInBoundedTime());
    closeEditorWatched (in);
    in.close();
    expectNoStrays();
}

// Rounds of: the editor opens, a thread of the host's takes the state back to back, the editor
// closes. The turn to be the message thread goes to its callers in the order they came, so the
// close waits for the take in progress, not for the takes that came after it.
//
// What the host sees is how long its close lasts. The close's own work is measured first, in
// rounds without the taker; beside the taker a close may last that, plus the take in progress
// and one more that slipped in before the close reached the turn, plus a margin for the CPU the
// taker itself uses. A close held up behind a stream of takes lasts seconds (closes of up to 3 s
// behind hundreds of takes, where 0.1 s is usual). Takes that run while the close goes on without
// the turn (once the editor has gone, a state is taken at once) hold nothing up, so they are not
// counted.
TEST_F (HostStateTake, AnEditorCloseIsNotHeldUpBehindAThreadTakingTheStateBackToBack)
{
    VANTOR_REQUIRE_CLICKS();
    HostTopWindow screen ("close beside a taker test host");
    ASSERT_TRUE (shown (screen));
    prepareLibrary();

    PlayingInstance in;
    ASSERT_NE (in.effect, nullptr);
    using Clock = std::chrono::steady_clock;
    const auto seconds = [] (Clock::duration d) { return std::chrono::duration<double> (d).count(); };

    // The close's own work, as long as it takes on this machine now.
    double ownWork = 0.0;
    for (int round = 0; round < 5; ++round)
    {
        ASSERT_TRUE (in.openEditor (screen, Idle::fromWindowThread));
        std::this_thread::sleep_for (100ms);
        in.stopIdleCalls();
        returnsWithin (hangLimit(), "the editor close without a taker", [&]
        {
            const auto from = Clock::now();
            dispatchAsHost (in.effect, effEditClose);
            ownWork = std::max (ownWork, seconds (Clock::now() - from));
        });
    }

    constexpr double margin = 0.25;   // seconds
    const int rounds = 20;
    std::vector<std::string> heldUp;
    for (int round = 0; round < rounds; ++round)
    {
        ASSERT_TRUE (in.openEditor (screen, Idle::fromWindowThread));
        std::this_thread::sleep_for (100ms);

        std::atomic<bool> taking { true };
        double longestTake = 0.0;
        std::thread taker ([&]
        {
            CallRecord::get().registerThisThread();
            returnsWithin (hangLimit(), "the back-to-back taker's takes", [&]
            {
                while (taking)
                {
                    const auto from = Clock::now();
                    stateAsHost (in.effect);
                    longestTake = std::max (longestTake, seconds (Clock::now() - from));
                }
            });
            CallRecord::get().forgetThisThread();
        });
        std::this_thread::sleep_for (150ms);

        in.stopIdleCalls();
        double close = 0.0;
        returnsWithin (hangLimit(), "the editor close beside the taker", [&]
        {
            const auto from = Clock::now();
            dispatchAsHost (in.effect, effEditClose);
            close = seconds (Clock::now() - from);
        });
        taking = false;
        taker.join();

        const double allowed = ownWork + 2.0 * longestTake + margin;
        if (close > allowed)
            heldUp.push_back (std::to_string (close) + " s, where its own work and two takes come to "
                              + std::to_string (allowed) + " s");
    }
    std::string closes;
    for (const auto& c : heldUp)
        closes += "\n  " + c;
    EXPECT_TRUE (heldUp.empty()) << heldUp.size() << " of " << rounds << " editor closes waited behind takes that came after "
                                 << "them (a close on its own took up to " << ownWork << " s):" << closes;
    in.close();
    expectNoStrays();
}

/** Whether `chunk` is a whole state as the plug-in writes one: its header, the length it gives
    (all that follows but the closing zero), the document from its root's start to its end. */
::testing::AssertionResult wholeState (const std::vector<char>& chunk)
{
    if (chunk.size() < 9 || std::string (chunk.begin(), chunk.begin() + 4) != "VC2!")
        return ::testing::AssertionFailure() << chunk.size() << " bytes without the state's header";
    std::uint32_t length = 0;
    std::memcpy (&length, chunk.data() + 4, sizeof (length));
    const std::string text (chunk.begin() + 8, chunk.end() - 1);
    const std::string end = "</VANTOR>";
    if (length != chunk.size() - 9 || chunk.back() != 0 || text.find ("<VANTOR ") == std::string::npos
        || text.size() < end.size() || text.compare (text.size() - end.size(), end.size(), end) != 0)
        return ::testing::AssertionFailure() << chunk.size() << " bytes, giving " << length << " as their length, that are no whole document";
    return ::testing::AssertionSuccess();
}

// The musician steps through presets with ">" while three threads of the host take the state back
// to back and a fourth sets a state the host saved before. Every chunk is whole.
TEST_F (HostStateTake, TakesAndSetsBesidePresetStepsInTheEditorAreEachWhole)
{
    VANTOR_REQUIRE_CLICKS();
    HostTopWindow screen ("preset steps beside takes test host");
    ASSERT_TRUE (shown (screen));
    prepareLibrary();

    PlayingInstance in;
    ASSERT_NE (in.effect, nullptr);
    ASSERT_TRUE (in.openEditor (screen, Idle::fromWindowThread));
    std::this_thread::sleep_for (300ms);
    const auto saved = stateChunkOf (in.effect);

    std::atomic<int> takes { 0 }, broken { 0 };
    std::mutex firstLock;
    std::string first;
    std::vector<std::unique_ptr<HostThread>> threads;
    for (int t = 0; t < 3; ++t)
        threads.push_back (std::make_unique<HostThread> (1ms, [&]
        {
            std::vector<char> chunk;
            returnsWithin (hangLimit(), "a state take beside preset steps", [&] { chunk = stateChunkOf (in.effect); });
            ++takes;
            if (const auto whole = wholeState (chunk); ! whole)
                if (broken++ == 0)
                {
                    const std::lock_guard<std::mutex> lock (firstLock);
                    first = whole.message();
                }
        }));
    threads.push_back (std::make_unique<HostThread> (20ms, [&]
    {
        returnsWithin (hangLimit(), "a state set beside preset steps", [&] { setChunkAsHost (in.effect, saved); });
    }));
    for (int step = 0; step < 6; ++step)
    {
        screen.clickEditorAt (nextPresetX, nextPresetY);
        std::this_thread::sleep_for (300ms);
    }
    threads.clear();

    EXPECT_GT (takes.load(), 3);
    EXPECT_EQ (broken.load(), 0) << broken.load() << " of " << takes.load() << " chunks were not whole; the first: " << first;
    closeEditorWatched (in);
    in.close();
    expectNoStrays();
}

// The musician steps to the next preset and, before its 60 ms fade has passed, presses the cutoff
// knob: the host handles both in one idle call (from its own thread, so the guard's stand-in
// keeps aside), and its callback for the press's beginning joins a worker that takes the state.
// The state holds the preset the musician chose, whose load was still waiting for its fade.
TEST_F (HostStateTake, AStateTakenByAWorkerJoinedInsideAPresetLoadsFadeHoldsTheChosenPreset)
{
    VANTOR_REQUIRE_CLICKS();
    HostTopWindow screen ("preset fade worker test host");
    ASSERT_TRUE (shown (screen));
    prepareLibrary();
    auto& record = CallRecord::get();

    PlayingInstance in;
    ASSERT_NE (in.effect, nullptr);
    const int cutoff = parameterNamed (in.effect, "Synth Filt1 CF");
    ASSERT_TRUE (in.openEditor (screen, Idle::never));
    const auto idleFor = [&] (int times)
    {
        for (int i = 0; i < times; ++i)
        {
            // (Watched longer than the calls inside it, so a hang there names itself.)
            returnsWithin (hangLimit() * 2, "the host's idle call", [&] { dispatchAsHost (in.effect, effEditIdle); });
            std::this_thread::sleep_for (20ms);
        }
    };
    idleFor (10);
    ASSERT_NE (attributeOf (stateAsHost (in.effect), "presetName"), "1 Three Knobs");

    LongestTake takes;
    std::string taken;
    const auto mark = record.mark();
    {
        const ScopedReaction reaction ([&] (const Callback& c)
        {
            if (c.effect == in.effect && c.opcode == audioMasterBeginEdit && c.index == cutoff)
                joinWorker ("the host's callback for the press joining a worker that takes the state",
                            [&] { taken = takes.take (in.effect, "the worker's state take"); });
        });
        idleFor (1);
        // The hand: ">" clicked, the knob pressed, all well inside the fade and with no idle call
        // between (each step rests a little, as a hand does).
        screen.movePointerTo (nextPresetX, nextPresetY);
        std::this_thread::sleep_for (20ms);
        screen.setButton (true);
        std::this_thread::sleep_for (10ms);
        screen.setButton (false);
        screen.movePointerTo (cutoffX, cutoffY);
        std::this_thread::sleep_for (10ms);
        screen.setButton (true);
        std::this_thread::sleep_for (20ms);
        idleFor (1);
        ASSERT_TRUE (vantor::test::pollUntil ([&] { idleFor (1); return record.gesturesOf (in.effect, cutoff, mark).begins > 0; }, 30s))
            << "the host never heard the press on the knob";
    }
    screen.setButton (false);
    idleFor (10);

    EXPECT_TRUE (takes.allReturnedAStateInBoundedTime());
    EXPECT_EQ (attributeOf (taken, "presetName"), "1 Three Knobs") << "the state lost the preset load waiting for its fade";
    EXPECT_TRUE (wholeGestures (in.effect, cutoff, mark, 1, false));
    closeEditorWatched (in);
    in.close();
    expectNoStrays();
}

// The musician clicks the bottom panel's lock (an edit outside the parameters, which the host
// hears as a display update), the host idles once and at once takes the state: the update is
// told before the take returns, and nothing after it, which would mark the project the host has
// just saved modified again. The editor also hears such edits by a poll every quarter second,
// which may by chance come between the click and the take: so the lock is clicked three times,
// quickly, the host idling all along until just before. (A click that reaches the editor only
// after the take, on a loaded machine, is an edit after the save: that click is tried again.)
TEST_F (HostStateTake, AnEditOutsideTheParametersIsToldBeforeTheStateIsTakenAndNeverAfter)
{
    VANTOR_REQUIRE_CLICKS();
    HostTopWindow screen ("outside edit state test host");
    ASSERT_TRUE (shown (screen));
    prepareLibrary();
    auto& record = CallRecord::get();

    PlayingInstance in;
    ASSERT_NE (in.effect, nullptr);
    ASSERT_TRUE (in.openEditor (screen, Idle::never));
    const auto idleFor = [&] (std::chrono::milliseconds time)
    {
        for (const auto end = std::chrono::steady_clock::now() + time; std::chrono::steady_clock::now() < end;)
        {
            dispatchAsHost (in.effect, effEditIdle);
            std::this_thread::sleep_for (20ms);
        }
    };
    idleFor (600ms);

    int checked = 0;
    for (int attempt = 0; attempt < 10 && checked < 3; ++attempt)
    {
        const auto lockedBefore = attributeOf (stateAsHost (in.effect), "bottompanel_lock");
        screen.movePointerTo (bottomLockX - 3, bottomLockY);
        idleFor (100ms);
        screen.movePointerTo (bottomLockX, bottomLockY);
        idleFor (300ms);
        const auto mark = record.mark();
        dispatchAsHost (in.effect, effEditIdle);
        screen.setButton (true);
        std::this_thread::sleep_for (10ms);
        screen.setButton (false);
        std::this_thread::sleep_for (20ms);
        dispatchAsHost (in.effect, effEditIdle);
        const auto state = stateAsHost (in.effect);
        const auto taken = record.mark();
        idleFor (600ms);   // two polls of the edits outside the parameters, and more
        if (attributeOf (state, "bottompanel_lock") == lockedBefore)
            continue;   // the click came after the take

        ++checked;
        SCOPED_TRACE ("click " + std::to_string (checked));
        EXPECT_EQ (record.displayUpdatesOf (in.effect, mark) - record.displayUpdatesOf (in.effect, taken), 1)
            << "the edit was not told once before the state was taken";
        EXPECT_EQ (record.displayUpdatesOf (in.effect, taken), 0) << "the edit was told after the state was taken";
    }
    EXPECT_EQ (checked, 3) << "in ten attempts the click on the lock reached the editor before the state was taken "
                           << checked << " times";
    in.closeEditor();
    in.close();
    expectNoStrays();
}

// Hosts that do odd things with the state: one that takes it inside every callback (on the
// callback's thread, or on a worker it joins), one that takes it on three threads at once while
// the musician drags and the host closes the editor, one that takes it while a popup menu of the
// editor is open and closes the editor with the menu open, one that takes it back to back while
// it closes the instance with the knob held. Every call returns, every gesture the host heard is
// whole, and no callback comes from outside the host's calls.
TEST_P (HostileStateTakes, EveryCallReturnsAndNoGestureIsLostOrSplit)
{
    VANTOR_REQUIRE_CLICKS();
    HostTopWindow screen ("hostile state test host");
    ASSERT_TRUE (shown (screen));
    prepareLibrary();
    auto& record = CallRecord::get();
    const auto hostile = GetParam();

    PlayingInstance in;
    ASSERT_NE (in.effect, nullptr);
    AEffect* const effect = in.effect;
    const int cutoff = parameterNamed (effect, "Synth Filt1 CF");
    ASSERT_TRUE (in.openEditor (screen, Idle::fromWindowThread));
    std::this_thread::sleep_for (300ms);
    const auto mark = record.mark();

    switch (hostile)
    {
        case Hostile::takesInEveryCallback:
        case Hostile::takesOnAWorkerJoinedInEveryCallback:
        {
            LongestTake takes;
            {
                const ScopedReaction reaction ([&] (const Callback& c)
                {
                    if (c.effect != effect)
                        return;
                    if (hostile == Hostile::takesInEveryCallback)
                        takes.take (effect, "a state take inside the host's callback (opcode " + std::to_string (c.opcode) + ")");
                    else
                        joinWorker ("the host's callback (opcode " + std::to_string (c.opcode) + ") joining a worker that takes the state",
                                    [&] { takes.take (effect, "the worker's state take"); });
                });
                dragCutoff (screen, drags);
                ASSERT_TRUE (hostHeardEnds (effect, cutoff, mark, drags));
                returnsWithin (hangLimit(), "the audio thread's last block", [&] { in.stopAudio(); });
                returnsWithin (hangLimit(), "the host's window thread's last idle call", [&] { in.stopIdleCalls(); });
            }
            EXPECT_TRUE (takes.allReturnedAStateInBoundedTime());
            EXPECT_TRUE (wholeGestures (effect, cutoff, mark, drags));
            EXPECT_TRUE (lastValueIsThePlugInsOwn (effect, cutoff, mark));
            closeEditorWatched (in);
            break;
        }

        case Hostile::setsInEveryCallback:
        {
            // Every value and gesture of the drags: the host sets the state it saved before.
            // (The host's own set has the last word over a value waiting to be told.)
            const auto saved = stateChunkOf (effect);
            std::atomic<int> sets { 0 };
            {
                const ScopedReaction reaction ([&] (const Callback& c)
                {
                    if (c.effect != effect || ! isParameterCall (c.opcode))
                        return;
                    returnsWithin (hangLimit(), "a state set inside the host's callback (opcode " + std::to_string (c.opcode) + ")",
                                   [&] { setChunkAsHost (effect, saved); });
                    ++sets;
                });
                dragCutoff (screen, drags);
                ASSERT_TRUE (hostHeardEnds (effect, cutoff, mark, drags));
                returnsWithin (hangLimit(), "the audio thread's last block", [&] { in.stopAudio(); });
                returnsWithin (hangLimit(), "the host's window thread's last idle call", [&] { in.stopIdleCalls(); });
            }
            EXPECT_GT (sets.load(), 0);
            EXPECT_TRUE (wholeGestures (effect, cutoff, mark, drags, false));
            closeEditorWatched (in);
            break;
        }

        case Hostile::takesOnSixteenThreadsAtOnce:
        case Hostile::takesOnThreeThreadsWhileTheKnobIsDraggedAndTheEditorCloses:
        {
            if (hostile == Hostile::takesOnSixteenThreadsAtOnce)
            {
                LongestTake takes;
                std::vector<std::unique_ptr<HostThread>> takers;
                for (int t = 0; t < 16; ++t)
                    takers.push_back (std::make_unique<HostThread> (1ms, [&] { takes.take (effect, "a state take of one of sixteen threads"); }));
                dragCutoff (screen, drags);
                ASSERT_TRUE (hostHeardEnds (effect, cutoff, mark, drags));
                takers.clear();
                EXPECT_TRUE (takes.allReturnedAStateInBoundedTime (16 * longestBoundedTake));
                EXPECT_TRUE (wholeGestures (effect, cutoff, mark, drags));
                closeEditorWatched (in);
                break;
            }
            LongestTake takes;
            std::vector<std::unique_ptr<HostThread>> takers;
            for (int t = 0; t < 3; ++t)
                takers.push_back (std::make_unique<HostThread> (1ms, [&] { takes.take (effect, "a state take of one of three threads"); }));
            dragCutoff (screen, drags);
            ASSERT_TRUE (hostHeardEnds (effect, cutoff, mark, drags));
            const auto held = record.mark();
            screen.dragEditor (cutoffX, cutoffY, 0, 40, 8, 15ms, false);   // and holds the knob as the editor closes
            ASSERT_TRUE (hostHeardABeginning (effect, cutoff, held));
            closeEditorWatched (in);
            takers.clear();
            screen.setButton (false);
            EXPECT_TRUE (takes.allReturnedAStateInBoundedTime());
            EXPECT_TRUE (wholeGestures (effect, cutoff, mark, drags + 1));
            break;
        }

        case Hostile::takesWhileAPopupMenuIsOpen:
        case Hostile::setsWhileAPopupMenuIsOpen:
        {
            dragCutoff (screen, 1);
            ASSERT_TRUE (hostHeardEnds (effect, cutoff, mark, 1));
            ERect* rect = nullptr;
            dispatchAsHost (effect, effEditGetRect, 0, 0, &rect);
            ASSERT_NE (rect, nullptr);
            const int width = rect->right - rect->left;
            const auto before = screen.editorPicture();
            screen.clickEditorAt (modelBoxX, modelBoxY);
            double changed = 0.0;
            ASSERT_TRUE (vantor::test::pollUntil ([&] { return (changed = modelListAreaChanged (before, screen.editorPicture(), width)) > 0.3; }, 30s, 50ms))
                << "the model box's list never showed (" << changed * 100 << " % of its area changed)";

            LongestTake takes;
            const auto saved = stateChunkOf (effect);
            auto taker = std::make_unique<HostThread> (5ms, [&]
            {
                if (hostile == Hostile::setsWhileAPopupMenuIsOpen)
                    returnsWithin (hangLimit(), "a state set with the list open", [&] { setChunkAsHost (effect, saved); });
                takes.take (effect, "a state take with the list open");
            });
            std::this_thread::sleep_for (300ms);
            takes.take (effect, "the test thread's state take with the list open");
            if (hostile == Hostile::takesWhileAPopupMenuIsOpen)
                EXPECT_GT (modelListAreaChanged (before, screen.editorPicture(), width), 0.3) << "the list closed with the takes";
            closeEditorWatched (in);
            taker.reset();
            EXPECT_TRUE (takes.allReturnedAStateInBoundedTime());
            EXPECT_TRUE (wholeGestures (effect, cutoff, mark, 1));
            break;
        }

        case Hostile::takesWhileTheInstanceClosesWithTheKnobHeld:
        {
            // The taker calls the dispatcher it read before the close (the AEffect goes with
            // the instance), and stops once the close has returned.
            const auto dispatcher = effect->dispatcher;
            std::atomic<bool> closed { false };
            std::atomic<int> takesMade { 0 };
            std::thread taker ([&]
            {
                CallRecord::get().registerThisThread();
                returnsWithin (hangLimit(), "the takes beside the instance's close", [&]
                {
                    while (! closed)
                    {
                        void* data = nullptr;
                        const InHostCall call (effect, effGetChunk);
                        dispatcher (effect, effGetChunk, 0, 0, &data, 0.0f);
                        ++takesMade;
                    }
                });
                CallRecord::get().forgetThisThread();
            });
            screen.dragEditor (cutoffX, cutoffY, 0, 40, 8, 15ms, false);
            ASSERT_TRUE (hostHeardABeginning (effect, cutoff, mark));
            returnsWithin (hangLimit(), "the instance's close beside the taker", [&] { in.close(); });
            closed = true;
            taker.join();
            screen.setButton (false);
            EXPECT_GT (takesMade.load(), 0);
            EXPECT_TRUE (wholeGestures (effect, cutoff, mark, 1));
            break;
        }
    }
    in.close();
    expectNoStrays();
}
