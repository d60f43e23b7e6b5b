// A knob's gesture as the host hears it. Hosts record "touch" automation between a gesture's
// beginning and its end: a lost beginning records nothing, a lost end leaves the control touched
// for good, an end without its beginning confuses the recorder. Here the musician drags filter
// 1's cutoff knob with a real hand (XTest) in the built binary, under every way hosts send idle
// calls: often, seldom (the guard's stand-in then runs the events between them), never, two
// editors idled in turn from one thread, each editor idled from a thread of its own. Every drag
// must reach the host as one beginning, its values and one end, and the host's last value must be
// the plug-in's; the host closes the editor with the button still down, closes the instance from
// inside its callback with the button down, sets the knob (or its whole state) itself while a
// report of it waits, and takes the state inside a preset load's fade.
#include "gui/display/DisplayRequirement.h"
#include "gui/display/host/HostCallRecord.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace hostcalls;

enum class Pattern
{
    every15ms,
    every230ms,
    never,
    stopsForSecondsAndResumes,
    twoEditorsIdledAThenB,
    twoEditorsIdledBThenA,
    twoHostThreads,
    hostSetsTheKnobEveryBlock
};

std::string nameOf (Pattern p)
{
    switch (p)
    {
        case Pattern::every15ms:                 return "IdleEvery15ms";
        case Pattern::every230ms:                return "IdleEvery230ms";
        case Pattern::never:                     return "NoIdleCalls";
        case Pattern::stopsForSecondsAndResumes: return "IdleCallsStopForSecondsAndResume";
        case Pattern::twoEditorsIdledAThenB:     return "TwoEditorsIdledFromOneThreadAThenB";
        case Pattern::twoEditorsIdledBThenA:     return "TwoEditorsIdledFromOneThreadBThenA";
        case Pattern::twoHostThreads:            return "TwoEditorsIdledFromTwoHostThreads";
        case Pattern::hostSetsTheKnobEveryBlock: return "HostSetsTheDraggedKnobEveryBlock";
    }
    return "?";
}

void PrintTo (Pattern p, std::ostream* os) { *os << nameOf (p); }

class KnobGestures : public ::testing::TestWithParam<Pattern>, public HostCallsBase
{
};

class KnobGesture : public ::testing::Test, public HostCallsBase
{
};

INSTANTIATE_TEST_SUITE_P (IdleCalls, KnobGestures,
                          ::testing::Values (Pattern::every15ms, Pattern::every230ms, Pattern::never,
                                             Pattern::stopsForSecondsAndResumes, Pattern::twoEditorsIdledAThenB,
                                             Pattern::twoEditorsIdledBThenA, Pattern::twoHostThreads,
                                             Pattern::hostSetsTheKnobEveryBlock),
                          [] (const auto& test) { return nameOf (test.param); });

constexpr int drags = 6;
} // namespace

TEST_P (KnobGestures, EveryDragReachesTheHostWholeWhateverThreadRunsTheEditor)
{
    VANTOR_REQUIRE_CLICKS();
    const auto pattern = GetParam();
    const bool twoEditors = pattern == Pattern::twoEditorsIdledAThenB || pattern == Pattern::twoEditorsIdledBThenA
                            || pattern == Pattern::twoHostThreads;

    // With two editors the musician drags in the second, whose window leaves the first one's
    // knobs apart.
    HostTopWindow first ("first test host", 0, 0);
    ASSERT_TRUE (shown (first));
    std::unique_ptr<HostTopWindow> secondWindow;
    if (twoEditors)
    {
        secondWindow = std::make_unique<HostTopWindow> ("second test host", 420, 200);
        ASSERT_TRUE (shown (*secondWindow));
    }
    prepareLibrary();
    auto& record = CallRecord::get();

    PlayingInstance a, b;
    ASSERT_NE (a.effect, nullptr);
    ASSERT_NE (b.effect, nullptr);
    const int cutoff = parameterNamed (b.effect, "Synth Filt1 CF");
    ASSERT_GE (cutoff, 0);

    std::unique_ptr<HostThread> sharedIdle;
    auto& screen = twoEditors ? *secondWindow : first;
    switch (pattern)
    {
        case Pattern::every15ms:
        case Pattern::stopsForSecondsAndResumes:
        case Pattern::hostSetsTheKnobEveryBlock:
            ASSERT_TRUE (b.openEditor (first, Idle::fromWindowThread, 15ms));
            break;
        case Pattern::every230ms:
            ASSERT_TRUE (b.openEditor (first, Idle::fromWindowThread, 230ms));
            break;
        case Pattern::never:
            // The host's window thread sends no idle calls, but asks its questions now and then:
            // a gesture's beginning and end reach the host there, never with the blocks.
            ASSERT_TRUE (b.openEditor (first, Idle::never));
            sharedIdle = std::make_unique<HostThread> (50ms, [&] { dispatchAsHost (b.effect, effGetProgram); });
            break;
        case Pattern::twoHostThreads:
            ASSERT_TRUE (a.openEditor (first, Idle::fromWindowThread));
            ASSERT_TRUE (b.openEditor (*secondWindow, Idle::fromWindowThread));
            break;
        case Pattern::twoEditorsIdledAThenB:
        case Pattern::twoEditorsIdledBThenA:
        {
            // As hosts with one event-loop thread for all plug-in windows idle them in turn: the
            // events of both editors run inside whichever call comes first.
            ASSERT_TRUE (a.openEditor (first, Idle::never));
            ASSERT_TRUE (b.openEditor (*secondWindow, Idle::never));
            const bool aFirst = pattern == Pattern::twoEditorsIdledAThenB;
            sharedIdle = std::make_unique<HostThread> (30ms, [&, aFirst]
            {
                dispatchAsHost (aFirst ? a.effect : b.effect, effEditIdle);
                dispatchAsHost (aFirst ? b.effect : a.effect, effEditIdle);
            });
            break;
        }
    }
    std::this_thread::sleep_for (300ms);
    if (twoEditors)
        ASSERT_TRUE (secondWindow->onTopWithin (cutoffX, cutoffY, 60s)) << "the windows overlap where the musician drags";

    if (pattern == Pattern::hostSetsTheKnobEveryBlock)
        b.beforeEachBlock ([&] { setParameterAsHost (b.effect, cutoff, 0.3f); });

    const auto mark = record.mark();
    if (pattern == Pattern::stopsForSecondsAndResumes)
    {
        // The host's window thread stalls for seconds, the musician drags meanwhile, and the
        // calls resume.
        b.stopIdleCalls();
        std::this_thread::sleep_for (300ms);
        dragCutoff (screen, drags);
        std::this_thread::sleep_for (2s);
        b.startIdleCalls (15ms);
    }
    else if (pattern == Pattern::every230ms)
    {
        // Drags quicker than the gap between two idle calls: most are handled whole after the
        // hand has let go, press, moves and release together, and each must still move the knob.
        dragCutoff (screen, drags, 4, 10ms);
    }
    else
    {
        dragCutoff (screen, drags);
    }

    // What waits is told at the host's next call on a thread other than the audio thread: an
    // idle call or a question at least every 230 ms. The drags made while the host's window
    // thread stalls all wait for its next call, and reach the host as two gestures at most (each
    // one begun again while two wait goes on with the second). (Waited for: a loaded machine
    // handles the last drag late.)
    const int gestures = pattern == Pattern::stopsForSecondsAndResumes ? 2 : drags;
    ASSERT_TRUE (hostHeardEnds (b.effect, cutoff, mark, gestures));
    std::this_thread::sleep_for (300ms);
    b.beforeEachBlock ({});
    sharedIdle.reset();
    a.stopAudio();
    b.stopAudio();
    a.stopIdleCalls();
    b.stopIdleCalls();
    dispatchAsHost (b.effect, effGetProgram);

    EXPECT_TRUE (wholeGestures (b.effect, cutoff, mark, gestures));
    if (pattern != Pattern::hostSetsTheKnobEveryBlock)
    {
        EXPECT_TRUE (lastValueIsThePlugInsOwn (b.effect, cutoff, mark));
        EXPECT_EQ (record.gesturesWithoutAValue (b.effect, cutoff, mark), 0)
            << "drags that moved nothing: " << record.gestureCallsOf (b.effect, cutoff, mark);
    }
    EXPECT_TRUE (record.brokenGesturesOf (a.effect, mark).empty());

    b.closeEditor();
    if (twoEditors)
        a.closeEditor();
    EXPECT_TRUE (wholeGestures (b.effect, cutoff, mark, gestures));
    b.close();
    a.close();
    expectNoStrays();
}

// The host closes the editor while the musician still holds the knob. The drag's gesture ends
// inside the close, after its last value: the editor that would have ended it is gone. Letting
// go of the button later tells the host nothing. With idle calls, and with none (the guard's
// stand-in runs the events then).
TEST_F (KnobGesture, AnEditorClosedWithTheButtonDownEndsTheGestureInsideTheClose)
{
    VANTOR_REQUIRE_CLICKS();
    HostTopWindow screen ("knob gesture test host");
    ASSERT_TRUE (shown (screen));
    prepareLibrary();
    auto& record = CallRecord::get();

    for (const auto idle : { Idle::fromWindowThread, Idle::never })
    {
        SCOPED_TRACE (idle == Idle::never ? "a host that sends no idle calls" : "a host that idles every 15 ms");
        PlayingInstance in;
        ASSERT_NE (in.effect, nullptr);
        const int cutoff = parameterNamed (in.effect, "Synth Filt1 CF");
        ASSERT_TRUE (in.openEditor (screen, idle, 15ms));
        std::this_thread::sleep_for (300ms);

        // A host that sends no idle calls still asks its questions from its window thread: a
        // gesture's beginning reaches it there, never with the blocks.
        std::unique_ptr<HostThread> questions;
        if (idle == Idle::never)
            questions = std::make_unique<HostThread> (50ms, [&] { dispatchAsHost (in.effect, effGetProgram); });

        const auto mark = record.mark();
        screen.dragEditor (cutoffX, cutoffY, 0, 40, 8, 15ms, false);
        ASSERT_TRUE (hostHeardABeginning (in.effect, cutoff, mark));
        std::this_thread::sleep_for (100ms);
        questions.reset();

        // The audio stops first: what the host hears is what the close told it.
        in.stopAudio();
        in.closeEditor();
        const auto g = record.gesturesOf (in.effect, cutoff, mark);
        EXPECT_EQ (g.begins, 1);
        EXPECT_EQ (g.ends, 1) << "the held gesture did not end inside the close";
        EXPECT_TRUE (g.problems.empty()) << (g.problems.empty() ? "" : g.problems.front());
        EXPECT_TRUE (lastValueIsThePlugInsOwn (in.effect, cutoff, mark));

        // The hand lets go after the editor has gone, and the host calls again.
        screen.setButton (false);
        std::this_thread::sleep_for (300ms);
        dispatchAsHost (in.effect, effGetProgram);
        EXPECT_TRUE (wholeGestures (in.effect, cutoff, mark, 1));
        in.close();
    }
    expectNoStrays();
}

// Two instances, both editors idled in turn from one window thread. The musician holds the
// second's knob while the host closes the first (its editor, then the instance), and then closes
// the second instance with its editor open and the button still down: every beginning the host
// heard has its end by the instance's close.
TEST_F (KnobGesture, InstancesClosingWhileAKnobIsHeldEndEveryGestureTheHostHeardBegin)
{
    VANTOR_REQUIRE_CLICKS();
    HostTopWindow first ("first test host", 0, 0), second ("second test host", 420, 200);
    ASSERT_TRUE (shown (first));
    ASSERT_TRUE (shown (second));
    prepareLibrary();
    auto& record = CallRecord::get();

    auto a = std::make_unique<PlayingInstance>();
    PlayingInstance b;
    ASSERT_NE (a->effect, nullptr);
    ASSERT_NE (b.effect, nullptr);
    const int cutoff = parameterNamed (b.effect, "Synth Filt1 CF");
    ASSERT_TRUE (a->openEditor (first, Idle::never));
    ASSERT_TRUE (b.openEditor (second, Idle::never));
    std::atomic<AEffect*> aIdled { a->effect };
    auto idle = std::make_unique<HostThread> (15ms, [&]
    {
        if (auto* e = aIdled.load())
            dispatchAsHost (e, effEditIdle);
        dispatchAsHost (b.effect, effEditIdle);
    });
    std::this_thread::sleep_for (300ms);
    // The two windows overlap where the musician drags: the second must be on top (a loaded
    // window manager may stack the first above it, which then gets the hand's press).
    ASSERT_TRUE (second.onTopWithin (cutoffX, cutoffY, 60s));

    const auto mark = record.mark();
    second.dragEditor (cutoffX, cutoffY, 0, 40, 8, 15ms, false);
    // The host closes things once it has heard the press (its beginning): on a loaded machine
    // the editor may handle the hand's events long after they were made.
    ASSERT_TRUE (hostHeardABeginning (b.effect, cutoff, mark))
        << "the hand was " << (second.onTopAt (cutoffX, cutoffY) ? "" : "not ") << "over the second host's window";
    {
        // The first closes on the host's main thread while its editor is idled.
        dispatchAsHost (a->effect, effEditClose);
        aIdled = nullptr;
        a.reset();
    }
    second.movePointerTo (cutoffX, cutoffY + 60);   // the hand goes on dragging
    std::this_thread::sleep_for (100ms);

    idle.reset();
    b.stopAudio();
    const auto bEffect = b.effect;
    b.close();   // the editor still open, the button still down
    EXPECT_TRUE (wholeGestures (bEffect, cutoff, mark, 1));
    second.setButton (false);
    std::this_thread::sleep_for (300ms);
    EXPECT_TRUE (wholeGestures (bEffect, cutoff, mark, 1)) << "after the hand let go";
    expectNoStrays();
}

// A host that never idles and plays no audio: the musician's drag waits for the host's next call.
// The host then sets the knob itself, or a whole state in which the knob differs. Its set has the
// last word: the waiting value is dropped, and the host hears only the gesture's beginning and
// end (a value told after its set, even one equal to the plug-in's value at telling time, is a
// report the host takes for an edit made after its own).
TEST_F (KnobGesture, TheHostsOwnSetReplacesAReportStillWaiting)
{
    VANTOR_REQUIRE_CLICKS();
    HostTopWindow screen ("knob gesture test host");
    ASSERT_TRUE (shown (screen));
    prepareLibrary();
    auto& record = CallRecord::get();

    for (const bool wholeState : { false, true })
    {
        SCOPED_TRACE (wholeState ? "the host sets a state chunk" : "the host sets the parameter");
        PlayingInstance in;
        ASSERT_NE (in.effect, nullptr);
        const int cutoff = parameterNamed (in.effect, "Synth Filt1 CF");
        in.stopAudio();
        ASSERT_TRUE (in.openEditor (screen, Idle::never));

        const float before = parameterAsHost (in.effect, cutoff);
        const auto chunk = stateChunkOf (in.effect);
        ASSERT_FALSE (chunk.empty());
        const auto mark = record.mark();
        screen.dragEditor (cutoffX, cutoffY, 0, 50, 8, 15ms);
        ASSERT_TRUE (vantor::test::pollUntil ([&] { return parameterAsHost (in.effect, cutoff) != before; }, 30s, 10ms))
            << "the drag did not move the knob";
        // The stand-in has run the whole drag once the knob holds still.
        vantor::test::settledValue ([&] { return parameterAsHost (in.effect, cutoff); }, [] { std::this_thread::sleep_for (20ms); }, 400ms);
        ASSERT_EQ (record.countOf (in.effect, audioMasterAutomate, mark), 0) << "the test needs the report to wait";

        const auto beforeHostSet = record.mark();
        if (wholeState)
        {
            setChunkAsHost (in.effect, chunk);
            ASSERT_EQ (parameterAsHost (in.effect, cutoff), before) << "the host's state did not set the knob";
        }
        else
        {
            setParameterAsHost (in.effect, cutoff, 0.9f);
        }
        in.closeEditor();

        const auto heard = record.reportsOf (in.effect, beforeHostSet);
        EXPECT_EQ (heard.count (cutoff), 0u) << "the host heard the knob at " << heard.at (cutoff) << " after its own set";
        EXPECT_TRUE (wholeGestures (in.effect, cutoff, mark, 1, false));
        in.close();
    }
    expectNoStrays();
}

// The host's callback, on a value of the knob the musician holds, closes the instance (once; the
// close waits for the host's call to return). Every beginning the host heard has its end by the
// time the host's outermost call returns: the editor that would have ended it goes with the
// instance. The host calls the closed instance no more.
TEST_F (KnobGesture, AnInstanceClosedFromInsideACallbackEndsTheGestureTheHostHeardBegin)
{
    VANTOR_REQUIRE_CLICKS();
    HostTopWindow screen ("close in callback test host");
    ASSERT_TRUE (shown (screen));
    prepareLibrary();
    auto& record = CallRecord::get();

    PlayingInstance in;
    ASSERT_NE (in.effect, nullptr);
    AEffect* const effect = in.effect;
    const int cutoff = parameterNamed (effect, "Synth Filt1 CF");
    in.stopAudio();
    ASSERT_TRUE (in.openEditor (screen, Idle::never));

    std::atomic<bool> closeAsked { false }, closed { false };
    std::atomic<size_t> heardWhenReturned { 0 };
    const auto mark = record.mark();
    {
        const ScopedReaction reaction ([&] (const Callback& c)
        {
            if (c.effect == effect && c.opcode == audioMasterAutomate && c.index == cutoff && ! closeAsked.exchange (true))
                returnsWithin (hangLimit(), "the instance's close from inside the host's callback", [&] { dispatchAsHost (effect, effClose); });
        });
        // The host's window thread, which the callback comes on.
        HostThread idle (15ms, [&]
        {
            if (closed)
                return;
            returnsWithin (hangLimit(), "the host's idle call", [&] { dispatchAsHost (effect, effEditIdle); });
            if (closeAsked)
            {
                heardWhenReturned = record.mark();
                closed = true;
            }
        });
        screen.dragEditor (cutoffX, cutoffY, 0, 40, 8, 15ms, false);
        ASSERT_TRUE (vantor::test::pollUntil ([&] { return closed.load(); }, 30s, 10ms)) << "the host heard no value of the drag";
    }
    in.effect = nullptr;   // closed: the host calls it no more
    screen.setButton (false);

    const auto g = record.gesturesOf (effect, cutoff, mark, heardWhenReturned);
    EXPECT_EQ (g.begins, 1);
    EXPECT_EQ (g.ends, 1) << "the gesture the host heard begin did not end by the time its call returned";
    EXPECT_TRUE (g.problems.empty()) << (g.problems.empty() ? "" : g.problems.front());
    EXPECT_EQ (record.mark(), heardWhenReturned) << "the host heard of the closed instance after its call returned";
    expectNoStrays();
}

// The musician steps to the next preset. Its sound comes once the fade-out has had its 60 ms, and
// the load settles for 300 ms after it. A state the host takes meanwhile (even before the click
// has been handled), or an editor close or an instance close, still holds the preset the musician
// chose, and the host hears nothing more of the load once it has the state: it would mark the
// project it has just saved modified again.
TEST_F (KnobGesture, AStateTakenInsideAPresetLoadsFadeHoldsTheLoadedPreset)
{
    VANTOR_REQUIRE_CLICKS();
    HostTopWindow screen ("preset fade test host");
    ASSERT_TRUE (shown (screen));
    prepareLibrary();
    auto& record = CallRecord::get();

    enum class HostTakes { stateWithTheClickWaiting, stateInTheFade, stateAsTheLoadSettles, stateRightAfterEditorClose, instanceClose };
    for (const auto takes : { HostTakes::stateWithTheClickWaiting, HostTakes::stateInTheFade, HostTakes::stateAsTheLoadSettles,
                              HostTakes::stateRightAfterEditorClose, HostTakes::instanceClose })
    {
        SCOPED_TRACE (takes == HostTakes::stateWithTheClickWaiting ? "the state taken before the click was handled"
                      : takes == HostTakes::stateInTheFade ? "the state taken in the fade"
                      : takes == HostTakes::stateAsTheLoadSettles ? "the state taken as the load settles"
                      : takes == HostTakes::stateRightAfterEditorClose ? "the editor closed at once, then the state taken"
                                                                        : "the instance closed in the fade");
        PlayingInstance in;
        ASSERT_NE (in.effect, nullptr);
        // The host idles from the test's own thread (and so keeps the stand-in aside).
        ASSERT_TRUE (in.openEditor (screen, Idle::never));
        for (int i = 0; i < 10; ++i)
        {
            dispatchAsHost (in.effect, effEditIdle);
            std::this_thread::sleep_for (20ms);
        }
        const auto nameBefore = attributeOf (stateAsHost (in.effect), "presetName");
        const auto volumeBefore = parameterAsHost (in.effect, masterVolume);
        dispatchAsHost (in.effect, effEditIdle);
        const auto mark = record.mark();
        screen.clickEditorAt (nextPresetX, nextPresetY);

        if (takes == HostTakes::stateWithTheClickWaiting || takes == HostTakes::stateInTheFade
            || takes == HostTakes::stateAsTheLoadSettles)
        {
            // The click is handled (the fade begins, the load comes 60 ms later and settles
            // for 300 ms after it), or is still waiting when the host takes the state.
            const int idles = takes == HostTakes::stateInTheFade ? 3 : takes == HostTakes::stateAsTheLoadSettles ? 10 : 0;
            for (int i = 0; i < idles; ++i)
            {
                std::this_thread::sleep_for (takes == HostTakes::stateInTheFade ? 3ms : 15ms);
                dispatchAsHost (in.effect, effEditIdle);
            }
            const auto state = stateAsHost (in.effect);
            EXPECT_NE (attributeOf (state, "presetName"), nameBefore) << "the state still holds the preset before the step";
            EXPECT_EQ (attributeOf (state, "presetName"), "1 Three Knobs");

            // What the load changed was told before the host took the state: nothing after it
            // marks the project the host has just saved as modified again.
            const auto saved = record.mark();
            for (int i = 0; i < 40; ++i)
            {
                dispatchAsHost (in.effect, effEditIdle);
                std::this_thread::sleep_for (20ms);
            }
            EXPECT_EQ (record.displayUpdatesOf (in.effect, saved), 0) << "an update came after the state was taken";
            EXPECT_TRUE (record.reportsOf (in.effect, saved).empty()) << "a value came after the state was taken";
            EXPECT_EQ (stateAsHost (in.effect), state) << "the state changed after the host took it";
        }
        else if (takes == HostTakes::stateRightAfterEditorClose)
        {
            in.stopAudio();
            in.closeEditor();
            EXPECT_EQ (attributeOf (stateAsHost (in.effect), "presetName"), "1 Three Knobs")
                << "the click made before the close was not loaded inside it";
        }
        else
        {
            // The click is handled and the load waits for its fade when the instance closes.
            for (int i = 0; i < 3; ++i)
            {
                std::this_thread::sleep_for (3ms);
                dispatchAsHost (in.effect, effEditIdle);
            }
            in.stopAudio();
            const auto effect = in.effect;
            in.close();   // with the editor open
            const auto reports = record.reportsOf (effect, mark);
            const auto heard = reports.find (masterVolume);
            EXPECT_TRUE (heard != reports.end() && heard->second != volumeBefore)
                << "the host never heard the chosen preset's volume (it heard " << reports.size() << " values and "
                << record.displayUpdatesOf (effect, mark) << " display updates after the click)";
        }
        in.close();
    }
    expectNoStrays();
}

// A second host in the same process (a plug-in chainer, say) makes an instance with a callback
// function of its own. That instance is guarded as every other: its editor run by the stand-in
// (no idle calls) calls no host from outside the host's calls, and its gestures are whole.
TEST_F (KnobGesture, AnInstanceMadeThroughASecondHostCallbackIsGuardedToo)
{
    VANTOR_REQUIRE_CLICKS();
    HostTopWindow screen ("second callback test host");
    ASSERT_TRUE (shown (screen));
    prepareLibrary();
    auto& record = CallRecord::get();

    PlayingInstance firstHosts;                       // the process's first host callback
    PlayingInstance in (&secondRecordingHost);
    ASSERT_NE (firstHosts.effect, nullptr);
    ASSERT_NE (in.effect, nullptr);
    const int cutoff = parameterNamed (in.effect, "Synth Filt1 CF");
    in.stopAudio();   // nothing calls the instance while the musician drags
    ASSERT_TRUE (in.openEditor (screen, Idle::never));

    // (With no host call in between, two drags would reach the host as one gesture.)
    const auto mark = record.mark();
    const float before = parameterAsHost (in.effect, cutoff);
    dragCutoff (screen, 1);
    ASSERT_TRUE (vantor::test::pollUntil ([&] { return parameterAsHost (in.effect, cutoff) != before; }, 30s, 10ms))
        << "the drag did not move the knob";
    screen.clickEditorAt (bottomLockX, bottomLockY);   // an edit outside the parameters
    std::this_thread::sleep_for (500ms);
    in.closeEditor();
    EXPECT_TRUE (wholeGestures (in.effect, cutoff, mark, 1));
    EXPECT_TRUE (lastValueIsThePlugInsOwn (in.effect, cutoff, mark));

    // Each instance's calls reached the callback it was made with, and that one only. (The first
    // host takes a state of its own back, which it hears of as a display update.)
    setChunkAsHost (firstHosts.effect, stateChunkOf (firstHosts.effect));
    const AEffect* const second = in.effect;
    const AEffect* const first = firstHosts.effect;
    in.close();
    firstHosts.close();
    int ofSecond = 0, ofFirst = 0, secondsAtFirst = 0, firstsAtSecond = 0;
    for (const auto& c : record.callsSoFar())
    {
        ofSecond += c.effect == second ? 1 : 0;
        ofFirst += c.effect == first ? 1 : 0;
        secondsAtFirst += c.effect == second && c.via != &secondRecordingHost ? 1 : 0;
        firstsAtSecond += c.effect == first && c.via != &recordingHost ? 1 : 0;
    }
    EXPECT_EQ (secondsAtFirst, 0) << "of " << ofSecond << " calls of the second host's instance";
    EXPECT_EQ (firstsAtSecond, 0) << "of " << ofFirst << " calls of the first host's instance";
    EXPECT_GT (ofSecond, 0);
    EXPECT_GT (ofFirst, 0);
    expectNoStrays();
}

// What the plug-in keeps for a host that never idles goes out in the right call: a display update
// for an edit outside the parameters, and the editor's size after a drag of its resize corner,
// never in the block or its events, and in the host's dispatcher calls, not never.
TEST_F (KnobGesture, KeptUpdatesAndSizeRequestsComeInTheHostsNextDispatcherCall)
{
    VANTOR_REQUIRE_CLICKS();
    HostTopWindow screen ("update call test host");
    ASSERT_TRUE (shown (screen));
    prepareLibrary();
    auto& record = CallRecord::get();

    PlayingInstance in;
    ASSERT_NE (in.effect, nullptr);
    ASSERT_TRUE (in.openEditor (screen, Idle::never));
    const auto [width, height] = editorSizeAsHost (in.effect);
    ASSERT_GT (width, 0);

    const auto mark = record.mark();
    screen.clickEditorAt (bottomLockX, bottomLockY);
    ASSERT_TRUE (shrinkEditorByItsCorner (screen, width, height));

    // The audio thread's blocks and their events run on all along (every 5 ms), and tell none of
    // the kept updates: they wait for a dispatcher call of the host's. The edit is heard on the
    // editor's own poll, a quarter of a second or more on a loaded machine, so the host calls
    // until it has heard both.
    const auto heardBoth = [&]
    {
        return record.displayUpdatesOf (in.effect, mark) > 0 && record.countOf (in.effect, audioMasterSizeWindow, mark) > 0;
    };
    EXPECT_TRUE (vantor::test::pollUntil ([&]
    {
        if (! heardBoth())
            dispatchAsHost (in.effect, effGetProgram);
        return heardBoth();
    }, 30s, 100ms)) << "the host's dispatcher calls never heard the edit's update and the editor's new size";
    EXPECT_EQ (record.displayUpdatesOf (in.effect, mark), 1);
    const auto calls = record.callsSoFar();
    for (size_t i = mark; i < calls.size(); ++i)
    {
        const auto& c = calls[i];
        if (c.effect != in.effect || (c.opcode != audioMasterUpdateDisplay && c.opcode != audioMasterSizeWindow))
            continue;
        EXPECT_EQ (c.inCall, effGetProgram) << "opcode " << c.opcode << " came in " << nameOfCall (c.inCall);
        if (c.opcode == audioMasterSizeWindow)
            EXPECT_LT (c.index, width) << "the size asked for is the dragged one";
    }
    in.closeEditor();
    in.close();
    expectNoStrays();
}
