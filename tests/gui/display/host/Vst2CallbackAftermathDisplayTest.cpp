// What the host's own handler of a callback makes the plug-in say. A host's handler of a gesture's
// beginning may set another instance's state (a linked instance, an undo step restored), close
// the editor, or hand such a call to a worker and join it. What those calls make the plug-in say
// (the other instance's display update, the gesture's end) is told in the same call of the host's
// that told the beginning, once the handler has returned: never later (a host that saves right
// after its call would save without it) and never nested inside the handler, from inside the
// host's own call made there (a host does not expect to be called back from its own call into
// the plug-in while it handles a callback).
//
// The musician drags filter 1's cutoff in `b`'s editor, which the host's window thread idles
// every 15 ms; `a` is a second instance without an editor. Nothing renders (so nothing but the
// window thread calls the plug-in while the drag is told).
#include "gui/display/DisplayRequirement.h"
#include "gui/display/host/HostCallRecord.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace hostcalls;

enum class Handler
{
    setsTheOtherInstancesState,
    joinsAWorkerSettingTheOtherInstancesState,
    closesTheEditor,
    joinsAWorkerClosingTheEditor
};

std::string nameOf (Handler h)
{
    switch (h)
    {
        case Handler::setsTheOtherInstancesState:                return "SetsTheOtherInstancesState";
        case Handler::joinsAWorkerSettingTheOtherInstancesState: return "JoinsAWorkerSettingTheOtherInstancesState";
        case Handler::closesTheEditor:                           return "ClosesTheEditor";
        case Handler::joinsAWorkerClosingTheEditor:              return "JoinsAWorkerClosingTheEditor";
    }
    return "?";
}

void PrintTo (Handler h, std::ostream* os) { *os << nameOf (h); }

class CallbackAftermath : public ::testing::TestWithParam<Handler>, public HostCallsBase
{
};

INSTANTIATE_TEST_SUITE_P (HandlerOfTheBeginning, CallbackAftermath,
                          ::testing::Values (Handler::setsTheOtherInstancesState, Handler::joinsAWorkerSettingTheOtherInstancesState,
                                             Handler::closesTheEditor, Handler::joinsAWorkerClosingTheEditor),
                          [] (const auto& test) { return nameOf (test.param); });
} // namespace

TEST_P (CallbackAftermath, WhatTheHandlerMadeThePlugInSayIsToldInTheSameHostCallAndNeverInsideTheHandler)
{
    VANTOR_REQUIRE_CLICKS();
    HostTopWindow screen ("callback aftermath test host");
    ASSERT_TRUE (shown (screen));
    prepareLibrary();
    auto& record = CallRecord::get();
    const auto handler = GetParam();
    const bool setsState = handler == Handler::setsTheOtherInstancesState || handler == Handler::joinsAWorkerSettingTheOtherInstancesState;
    const bool onAWorker = handler == Handler::joinsAWorkerSettingTheOtherInstancesState || handler == Handler::joinsAWorkerClosingTheEditor;

    PlayingInstance a, b;
    ASSERT_NE (a.effect, nullptr);
    ASSERT_NE (b.effect, nullptr);
    a.stopAudio();
    b.stopAudio();
    const int cutoff = parameterNamed (b.effect, "Synth Filt1 CF");
    ASSERT_GE (cutoff, 0);
    // The other instance's state, as the host saved it before a change: set again, it asks the
    // host to read every value again (a display update).
    const auto aState = stateChunkOf (a.effect);
    ASSERT_FALSE (aState.empty());
    setParameterAsHost (a.effect, masterVolume, 0.9f);
    ASSERT_TRUE (b.openEditor (screen, Idle::never));
    auto window = std::make_unique<WindowThread> (15ms, std::vector<AEffect*> { b.effect });
    std::this_thread::sleep_for (300ms);

    std::atomic<bool> handled { false };
    std::atomic<std::uint64_t> beginningsCall { 0 };
    std::thread::id beginningsThread;
    const auto mark = record.mark();
    {
        const ScopedReaction reaction ([&] (const Callback& c)
        {
            if (c.effect != b.effect || c.index != cutoff || c.opcode != audioMasterBeginEdit || handled.exchange (true))
                return;
            beginningsCall = c.hostCall;
            beginningsThread = c.thread;
            const auto call = [&]
            {
                if (setsState)
                    setChunkAsHost (a.effect, aState);
                else
                    dispatchAsHost (b.effect, effEditClose);
            };
            if (onAWorker)
                joinWorker ("the handler's worker", call);
            else
                returnsWithin (hangLimit(), "the handler's call", call);
        });
        screen.dragEditor (cutoffX, cutoffY, 0, 40, 8, 15ms, false);
        ASSERT_TRUE (vantor::test::pollUntil ([&] { return handled.load(); }, 30s, 5ms)) << "the host never heard the press";
        ASSERT_TRUE (window->waitForRounds (2));
    }
    screen.setButton (false);
    ASSERT_TRUE (window->waitForRounds (2));
    window.reset();

    // What the handler made the plug-in say, heard in the call that told the beginning.
    const auto calls = record.callsFrom (mark);
    const auto said = [&] (const Callback& c)
    {
        return setsState ? c.effect == a.effect && c.opcode == audioMasterUpdateDisplay
                         : c.effect == b.effect && c.index == cutoff && c.opcode == audioMasterEndEdit;
    };
    const Callback* heard = nullptr;
    for (const auto& c : calls)
        if (said (c) && heard == nullptr)
            heard = &c;
    const char* what = setsState ? "the other instance's display update" : "the gesture's end";
    ASSERT_NE (heard, nullptr) << "the host never heard " << what;
    // (A worker's own call may tell it too, as that call ends.)
    const bool inTheWorkersCall = onAWorker && heard->thread != beginningsThread && heard->inCall == (setsState ? effSetChunk : effEditClose);
    EXPECT_TRUE (heard->hostCall == beginningsCall.load() || inTheWorkersCall)
        << what << " was told in a later call of the host's (" << nameOfCall (heard->inCall) << ") than the beginning";
    for (const auto& nested : record.toldInsideACallback (mark))
        ADD_FAILURE() << "the host heard " << nested;

    const auto g = record.gesturesOf (b.effect, cutoff, mark);
    EXPECT_EQ (g.begins, 1);
    EXPECT_TRUE (g.problems.empty()) << (g.problems.empty() ? "" : g.problems.front());
    if (setsState)
        EXPECT_EQ (g.ends, 1) << "the drag did not end";
    else
        EXPECT_EQ (g.ends, 1) << "the editor closed under the held knob, and the gesture did not end";
    if (setsState)
        b.closeEditor();
    b.close();
    a.close();
    expectNoStrays();
}
