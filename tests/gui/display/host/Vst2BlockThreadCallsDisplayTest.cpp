// What the plug-in tells its host on the thread that renders blocks. A host opens an undo step,
// redraws its lanes or resizes a window in its handlers of a gesture's beginning and end, a
// display update and a size request: on its real-time thread that stalls the audio. So these
// are never told there; they wait for the host's next call on another of its threads. Values may
// come with the block, but never ahead of their gesture's beginning (a host records a value
// outside a touch as a plain edit).
//
// The musician drags filter 1's cutoff and clicks the bottom panel's lock (an edit outside the
// parameters, which the host hears as a display update) while the host renders on its audio
// thread. The editor's events run in the host's idle calls (every 15 ms from its window thread),
// in a window thread that stalls for 300 ms now and then (the guard's stand-in runs the editor
// meanwhile; the hand acts in the stalls), or, for a host that never idles, always in the
// stand-in; that host's GUI thread calls the plug-in every 100 ms, and its audio thread may
// take the state every few blocks. A take there is no block: the values the editor made outside
// the host's calls come with the blocks, never inside the take. That host's hand drags slowly,
// so that its gestures stay open across several of its GUI thread's calls and their values wait
// for the audio thread meanwhile.
#include "gui/display/DisplayRequirement.h"
#include "gui/display/host/HostCallRecord.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace hostcalls;

enum class Host { idlesEvery15ms, windowThreadStalls, neverIdles, neverIdlesAndTakesTheStateOnTheAudioThread };

std::string nameOf (Host h)
{
    switch (h)
    {
        case Host::idlesEvery15ms:                              return "IdlesEvery15ms";
        case Host::windowThreadStalls:                          return "WindowThreadStalls300ms";
        case Host::neverIdles:                                  return "NeverIdles";
        case Host::neverIdlesAndTakesTheStateOnTheAudioThread: return "NeverIdlesAndTakesTheStateOnTheAudioThread";
    }
    return "?";
}

void PrintTo (Host h, std::ostream* os) { *os << nameOf (h); }

class BlockThreadCalls : public ::testing::TestWithParam<Host>, public HostCallsBase
{
};

INSTANTIATE_TEST_SUITE_P (Hosts, BlockThreadCalls,
                          ::testing::Values (Host::idlesEvery15ms, Host::windowThreadStalls, Host::neverIdles,
                                             Host::neverIdlesAndTakesTheStateOnTheAudioThread),
                          [] (const auto& test) { return nameOf (test.param); });

constexpr int drags = 5;

/** Whether `opcode` is a gesture's beginning or end, a display or I/O update or a size request. */
bool neverOnTheBlocksThread (VstInt32 opcode)
{
    return opcode == audioMasterBeginEdit || opcode == audioMasterEndEdit || opcode == audioMasterUpdateDisplay
           || opcode == audioMasterIOChanged || opcode == audioMasterSizeWindow;
}

/** Parameter `index`'s values of `effect` (from call `from` on) that the host heard outside a
    gesture of it. */
std::vector<std::string> valuesOutsideGestures (AEffect* effect, int index, size_t from)
{
    std::vector<std::string> outside;
    bool open = false;
    for (const auto& c : CallRecord::get().callsFrom (from))
    {
        if (c.effect != effect || c.index != index)
            continue;
        if (c.opcode == audioMasterBeginEdit)
            open = true;
        else if (c.opcode == audioMasterEndEdit)
            open = false;
        else if (c.opcode == audioMasterAutomate && ! open)
            outside.push_back (std::to_string (c.opt) + " in " + nameOfCall (c.inCall));
    }
    return outside;
}
} // namespace

TEST_P (BlockThreadCalls, NoGestureUpdateOrSizeRequestIsToldOnTheAudioThread)
{
    VANTOR_REQUIRE_CLICKS();
    HostTopWindow screen ("block thread test host");
    ASSERT_TRUE (shown (screen));
    prepareLibrary();
    auto& record = CallRecord::get();
    const auto host = GetParam();
    const bool idles = host == Host::idlesEvery15ms || host == Host::windowThreadStalls;
    const bool takes = host == Host::neverIdlesAndTakesTheStateOnTheAudioThread;

    PlayingInstance in;
    ASSERT_NE (in.effect, nullptr);
    const int cutoff = parameterNamed (in.effect, "Synth Filt1 CF");
    ASSERT_GE (cutoff, 0);
    ASSERT_TRUE (in.openEditor (screen, Idle::never));

    std::mutex audioThreadLock;
    std::thread::id audioThread;
    int blocks = 0;
    in.beforeEachBlock ([&]
    {
        {
            const std::lock_guard<std::mutex> lock (audioThreadLock);
            audioThread = std::this_thread::get_id();
        }
        if (takes && ++blocks % 3 == 0)
            returnsWithin (hangLimit(), "the audio thread's state take", [&] { stateAsHost (in.effect); });
    });

    // The host's other thread: its window thread idling the editor, or a GUI thread that calls
    // the plug-in now and then (a host polling the program).
    std::unique_ptr<WindowThread> window;
    std::unique_ptr<HostThread> gui;
    if (idles)
        window = std::make_unique<WindowThread> (15ms, std::vector<AEffect*> { in.effect });
    else
        gui = std::make_unique<HostThread> (100ms, [&] { dispatchAsHost (in.effect, effGetProgram); });
    std::this_thread::sleep_for (300ms);

    // In a stall of the window thread, the hand acts once the stand-in has taken over.
    const auto act = [&] (auto&& hand)
    {
        if (host != Host::windowThreadStalls)
        {
            hand();
            return;
        }
        window->between ([&]
        {
            std::this_thread::sleep_for (230ms);
            hand();
        });
    };

    const auto mark = record.mark();
    for (int d = 0; d < drags; ++d)
    {
        act ([&] { screen.dragEditor (cutoffX, cutoffY, 0, d % 2 == 0 ? 40 : -30, takes ? 8 : 4, takes ? 30ms : 8ms); });
        std::this_thread::sleep_for (450ms);   // the next press is no double click
    }
    const auto lockedBefore = record.displayUpdatesOf (in.effect, mark);
    act ([&] { screen.clickEditorAt (bottomLockX, bottomLockY); });

    // Heard in time: the editor hears the lock by a poll every quarter second.
    ASSERT_TRUE (hostHeardEnds (in.effect, cutoff, mark, drags));
    EXPECT_TRUE (vantor::test::pollUntil ([&] { return record.displayUpdatesOf (in.effect, mark) > lockedBefore; }, 30s, 10ms))
        << "the host never heard the edit outside the parameters";
    std::this_thread::sleep_for (300ms);
    window.reset();
    gui.reset();
    returnsWithin (hangLimit(), "the audio thread's last block", [&] { in.stopAudio(); });

    int onTheAudioThread = 0;
    std::string listed;
    for (const auto& c : record.callsFrom (mark))
        if (c.effect == in.effect && c.thread == audioThread && neverOnTheBlocksThread (c.opcode))
            if (onTheAudioThread++ < 5)
                listed += "\n  opcode " + std::to_string (c.opcode) + " (index " + std::to_string (c.index) + ") in " + nameOfCall (c.inCall);
    EXPECT_EQ (onTheAudioThread, 0) << "gestures, updates or size requests told on the audio thread:" << listed;

    if (takes)
    {
        int withBlocks = 0, inTakes = 0;
        std::string inTake;
        for (const auto& c : record.callsFrom (mark))
        {
            if (c.effect != in.effect || c.thread != audioThread)
                continue;
            if (c.inCall == effGetChunk && inTakes++ < 5)
                inTake += "\n  opcode " + std::to_string (c.opcode) + " (index " + std::to_string (c.index) + ")";
            withBlocks += c.opcode == audioMasterAutomate && (c.inCall == processCall || c.inCall == effProcessEvents) ? 1 : 0;
        }
        EXPECT_EQ (inTakes, 0) << "the audio thread's state takes told what the editor made outside the host's calls:" << inTake;
        EXPECT_GT (withBlocks, 0) << "no value of the drags waited for the audio thread: the takes had nothing to tell";
    }

    EXPECT_TRUE (wholeGestures (in.effect, cutoff, mark, drags));
    for (const auto& outside : valuesOutsideGestures (in.effect, cutoff, mark))
        ADD_FAILURE() << "the host heard a value of the dragged knob outside its gestures: " << outside;
    EXPECT_TRUE (lastValueIsThePlugInsOwn (in.effect, cutoff, mark));
    in.beforeEachBlock ({});
    in.closeEditor();
    in.close();
    expectNoStrays();
}
