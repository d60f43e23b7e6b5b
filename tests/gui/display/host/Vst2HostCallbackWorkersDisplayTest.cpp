// What a host's callback may do while the musician drags a knob, and what the host's other
// threads may do meanwhile. A host's callback hands a call of its own (on this instance or
// another) to a worker thread and joins it, as hosts do with undo snapshots and autosaves; or the
// host's threads make and close instances while two editors are dragged and closed.
// The plug-in calls its host only once the host's call holds nothing of the plug-in's or the
// framework's, so every such call returns, every drag reaches the host whole, and an instance
// closed from inside its own call goes as that call returns. Every call that could hang runs
// under a watchdog, which turns a hang into a failure that names it.
#include "gui/display/DisplayRequirement.h"
#include "gui/display/host/HostCallRecord.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace hostcalls;

enum class WorkerCall
{
    takesTheState,
    setsTheState,
    setsTheDraggedKnob,
    setsAnotherParameter,
    closesAnotherInstance,
    makesAnInstance,
    closesTheEditor,
    closesTheInstance
};

std::string nameOf (WorkerCall w)
{
    switch (w)
    {
        case WorkerCall::takesTheState:         return "TakesTheState";
        case WorkerCall::setsTheState:          return "SetsTheState";
        case WorkerCall::setsTheDraggedKnob:    return "SetsTheDraggedKnob";
        case WorkerCall::setsAnotherParameter:  return "SetsAnotherParameter";
        case WorkerCall::closesAnotherInstance: return "ClosesAnotherInstance";
        case WorkerCall::makesAnInstance:       return "MakesAnInstance";
        case WorkerCall::closesTheEditor:       return "ClosesTheEditor";
        case WorkerCall::closesTheInstance:     return "ClosesTheInstance";
    }
    return "?";
}

std::string nameOfCallback (VstInt32 opcode)
{
    return opcode == audioMasterBeginEdit ? "OnTheBeginning" : opcode == audioMasterEndEdit ? "OnTheEnd" : "OnAValue";
}

struct Joined
{
    WorkerCall call;
    VstInt32 callback;   // the callback that joins the worker; inTurn: the beginning, a value and the end of three drags
};

constexpr VstInt32 inTurn = -1;

void PrintTo (const Joined& j, std::ostream* os) { *os << nameOf (j.call) << (j.callback != inTurn ? nameOfCallback (j.callback) : ""); }

class CallbackJoinsAWorker : public ::testing::TestWithParam<Joined>, public HostCallsBase
{
};

INSTANTIATE_TEST_SUITE_P (
    Hosts, CallbackJoinsAWorker,
    ::testing::Values (Joined { WorkerCall::takesTheState, inTurn }, Joined { WorkerCall::setsTheState, inTurn },
                       Joined { WorkerCall::setsTheDraggedKnob, inTurn }, Joined { WorkerCall::setsAnotherParameter, inTurn },
                       Joined { WorkerCall::closesAnotherInstance, inTurn }, Joined { WorkerCall::makesAnInstance, inTurn },
                       Joined { WorkerCall::closesTheEditor, audioMasterBeginEdit },
                       Joined { WorkerCall::closesTheEditor, audioMasterAutomate },
                       Joined { WorkerCall::closesTheEditor, audioMasterEndEdit },
                       Joined { WorkerCall::closesTheInstance, audioMasterBeginEdit },
                       Joined { WorkerCall::closesTheInstance, audioMasterAutomate },
                       Joined { WorkerCall::closesTheInstance, audioMasterEndEdit }),
    [] (const auto& test) { return nameOf (test.param.call) + (test.param.callback != inTurn ? nameOfCallback (test.param.callback) : ""); });

struct HostCallbacks : ::testing::Test, HostCallsBase
{
};

/** One drag of the cutoff knob, down or up by turns. */
void dragOnce (HostTopWindow& screen, int d)
{
    screen.dragEditor (cutoffX, cutoffY, 0, d % 2 == 0 ? 40 : -30, 8, 15ms);
}
} // namespace

// The musician drags filter 1's cutoff while the host idles the editor from its window thread.
// The host's callback, on a gesture's beginning, one of its values or its end, hands one call of
// its own to a worker and joins it: a state taken or set, the dragged knob or another parameter
// set, another instance closed, a new one made, the editor closed, or the very instance closed.
// The worker's call returns, and so does the callback; the drags reach the host whole. The
// instance closed from inside its own call goes once that call has returned, and nothing calls
// the host for it after its close has returned (the drag it closed in ends without its end).
TEST_P (CallbackJoinsAWorker, EveryCallReturnsAndEveryDragReachesTheHostWhole)
{
    VANTOR_REQUIRE_CLICKS();
    HostTopWindow screen ("callback worker test host");
    ASSERT_TRUE (shown (screen));
    prepareLibrary();
    auto& record = CallRecord::get();
    const auto [call, callback] = GetParam();
    const bool closesTheInstance = call == WorkerCall::closesTheInstance;

    std::vector<std::unique_ptr<PlayingInstance>> others;
    for (int i = 0; i < 3; ++i)
        others.push_back (std::make_unique<PlayingInstance>());
    std::vector<std::unique_ptr<PlayingInstance>> made;
    PlayingInstance in;
    ASSERT_NE (in.effect, nullptr);
    AEffect* const effect = in.effect;
    const auto dispatcher = effect->dispatcher;   // (read once: the AEffect goes with its instance)
    const int cutoff = parameterNamed (effect, "Synth Filt1 CF");
    ASSERT_GE (cutoff, 0);
    // Half open, so that a drag either way moves the knob, also from a state the worker set.
    setParameterAsHost (effect, cutoff, 0.5f);
    const auto savedState = stateChunkOf (effect);
    ASSERT_FALSE (savedState.empty());

    // The host's window thread idles the editor until its instance has gone; the blocks stop
    // first where the instance is to close (they would call an AEffect that has gone).
    std::atomic<bool> instanceClosed { false };
    std::atomic<size_t> closedAt { 0 };
    if (closesTheInstance)
        in.stopAudio();
    ASSERT_TRUE (in.openEditor (screen, Idle::never));
    auto idle = std::make_unique<HostThread> (15ms, [&]
    {
        if (instanceClosed)
            return;
        const InHostCall hostCall (effect, effEditIdle);
        dispatcher (effect, effEditIdle, 0, 0, nullptr, 0.0f);
    });
    std::this_thread::sleep_for (300ms);

    const auto workersCall = [&] (int drag)
    {
        switch (call)
        {
            case WorkerCall::takesTheState:         EXPECT_FALSE (stateAsHost (effect).empty()); break;
            case WorkerCall::setsTheState:          setChunkAsHost (effect, savedState); break;
            case WorkerCall::setsTheDraggedKnob:    setParameterAsHost (effect, cutoff, 0.4f); break;
            case WorkerCall::setsAnotherParameter:  setParameterAsHost (effect, masterVolume, 0.5f); break;
            case WorkerCall::closesAnotherInstance: others[(size_t) drag]->close(); break;
            case WorkerCall::makesAnInstance:       made.push_back (std::make_unique<PlayingInstance>()); break;
            case WorkerCall::closesTheEditor:       dispatchAsHost (effect, effEditClose); break;
            case WorkerCall::closesTheInstance:
            {
                const InHostCall hostCall (effect, effClose);
                dispatcher (effect, effClose, 0, 0, nullptr, 0.0f);
                closedAt = record.mark();
                instanceClosed = true;
                break;
            }
        }
    };

    // One drag per callback: the beginning, a value and the end in turn, or the one named.
    const std::vector<VstInt32> callbacks = callback != inTurn ? std::vector<VstInt32> { callback }
                                                          : std::vector<VstInt32> { audioMasterBeginEdit, audioMasterAutomate, audioMasterEndEdit };
    std::atomic<int> drag { 0 };
    std::atomic<bool> joined { false };
    const auto mark = record.mark();
    {
        const ScopedReaction reaction ([&] (const Callback& c)
        {
            const int d = drag.load();
            if (c.effect != effect || c.index != cutoff || c.opcode != callbacks[(size_t) d] || joined.exchange (true))
                return;
            joinWorker ("the host's callback (opcode " + std::to_string (c.opcode) + ") joining a worker that "
                        + nameOf (call), [&] { workersCall (d); });
        });
        for (int d = 0; d < (int) callbacks.size(); ++d)
        {
            drag = d;
            joined = false;
            dragOnce (screen, d);
            ASSERT_TRUE (vantor::test::pollUntil ([&] { return joined.load(); }, 30s))
                << "the host never heard the drag's " << nameOfCallback (callbacks[(size_t) d]);
            ASSERT_TRUE (vantor::test::pollUntil ([&] { return instanceClosed || record.gesturesOf (effect, cutoff, mark).ends > d; }, 30s))
                << "the drag never ended at the host";
            std::this_thread::sleep_for (450ms);   // two presses close together are a double click
        }
        returnsWithin (hangLimit(), "the host's window thread's last idle call", [&] { idle.reset(); });
    }

    const auto g = record.gesturesOf (effect, cutoff, mark);
    EXPECT_TRUE (record.brokenGesturesOf (effect, mark, ! closesTheInstance).empty()) << record.gestureCallsOf (effect, cutoff, mark);
    EXPECT_EQ (g.begins, (int) callbacks.size()) << record.gestureCallsOf (effect, cutoff, mark);
    if (closesTheInstance)
    {
        // The close returns while the host's callback waits for it, and nothing of the instance
        // reaches the host after that: the end of the drag it closed in is not told at all.
        EXPECT_TRUE (instanceClosed.load());
        for (const auto& c : record.callsFrom (closedAt))
            EXPECT_NE (c.effect, effect) << "the host heard opcode " << c.opcode << " of the instance after its close returned";
        in.effect = nullptr;   // gone with its close
    }
    else
    {
        EXPECT_EQ (g.ends, g.begins) << record.gestureCallsOf (effect, cutoff, mark);
        returnsWithin (hangLimit(), "the editor close", [&] { in.closeEditor(); });
    }
    for (auto& m : made)
        m->close();
    for (auto& o : others)
        o->close();
    in.close();
    expectNoStrays();
}

// Three threads of the host make instances and close them again, over and over, while the
// musician drags a knob in one of two editors side by side, then in the other, and the host
// closes both editors: every call returns, and every drag reaches its own instance's host whole.
TEST_F (HostCallbacks, InstancesMadeAndClosedOnThreeThreadsWhileTwoEditorsAreDraggedAndClosed)
{
    VANTOR_REQUIRE_CLICKS();
    HostTopWindow first ("first churn test host", 0, 0), second ("second churn test host", 420, 200);
    ASSERT_TRUE (shown (first));
    ASSERT_TRUE (shown (second));
    prepareLibrary();
    auto& record = CallRecord::get();

    PlayingInstance a, b;
    ASSERT_NE (a.effect, nullptr);
    ASSERT_NE (b.effect, nullptr);
    const int cutoff = parameterNamed (a.effect, "Synth Filt1 CF");
    ASSERT_TRUE (a.openEditor (first, Idle::fromWindowThread));
    ASSERT_TRUE (b.openEditor (second, Idle::fromWindowThread));
    std::this_thread::sleep_for (300ms);

    std::atomic<int> madeAndClosed { 0 };
    std::vector<std::unique_ptr<HostThread>> makers;
    for (int t = 0; t < 3; ++t)
        makers.push_back (std::make_unique<HostThread> (1ms, [&]
        {
            returnsWithin (hangLimit(), "a host thread making and closing an instance", [&]
            {
                const InHostCall entry (nullptr, entryCall);
                Instance made (nullptr, &recordingHost);
                made.close();
            });
            ++madeAndClosed;
        }));

    const auto mark = record.mark();
    ASSERT_TRUE (second.onTopWithin (cutoffX, cutoffY, 60s)) << "the windows overlap where the musician drags";
    dragCutoff (second, 2);
    ASSERT_TRUE (hostHeardEnds (b.effect, cutoff, mark, 2));
    ASSERT_TRUE (first.onTopWithin (cutoffX, cutoffY, 60s)) << "the windows overlap where the musician drags";
    dragCutoff (first, 2);
    ASSERT_TRUE (hostHeardEnds (a.effect, cutoff, mark, 2));
    returnsWithin (hangLimit(), "the first editor's close", [&] { a.closeEditor(); });
    returnsWithin (hangLimit(), "the second editor's close", [&] { b.closeEditor(); });
    makers.clear();

    EXPECT_GT (madeAndClosed.load(), 0);
    EXPECT_TRUE (wholeGestures (a.effect, cutoff, mark, 2));
    EXPECT_TRUE (wholeGestures (b.effect, cutoff, mark, 2));
    a.close();
    b.close();
    expectNoStrays();
}
