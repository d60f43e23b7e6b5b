// Drags that wait together for the host's next call. A host that never idles and renders nothing
// calls the plug-in seldom; the guard's stand-in runs the editor meanwhile, and what the
// musician's drags made waits. Two drags made before the host calls again are two gestures: the
// host hears them as two, each whole and in order, in its one call. Its own set of the knob
// before that call has the last word over every value still waiting, the second drag's too.
// Either way the host is left with no gesture open: the next drag is heard whole again.
#include "gui/display/DisplayRequirement.h"
#include "gui/display/host/HostCallRecord.h"

#include <chrono>
#include <string>
#include <thread>

namespace
{
using namespace hostcalls;

struct WaitingGestures : ::testing::Test, HostCallsBase
{
};

/** The hand's drag on the cutoff knob, and time for the stand-in to run it (it passes every
    10 ms once idle calls have been missing for 200 ms). The host calls nothing meanwhile. */
void dragAndLetTheStandInRunIt (HostTopWindow& screen, int dy)
{
    screen.dragEditor (cutoffX, cutoffY, 0, dy, 6, 15ms);
    std::this_thread::sleep_for (600ms);   // (also keeps the next press from being a double click)
}
} // namespace

TEST_F (WaitingGestures, TwoDragsWaitingForOneHostCallAreHeardAsTwoWholeGesturesAndLeaveNoneOpen)
{
    VANTOR_REQUIRE_CLICKS();
    HostTopWindow screen ("waiting gestures test host");
    ASSERT_TRUE (shown (screen));
    prepareLibrary();
    auto& record = CallRecord::get();

    for (const bool hostSetsFirst : { false, true })
    {
        SCOPED_TRACE (hostSetsFirst ? "the host sets the knob before it calls" : "the host calls");
        PlayingInstance in;
        ASSERT_NE (in.effect, nullptr);
        const int cutoff = parameterNamed (in.effect, "Synth Filt1 CF");
        ASSERT_GE (cutoff, 0);
        in.stopAudio();
        ASSERT_TRUE (in.openEditor (screen, Idle::never));

        const auto mark = record.mark();
        dragAndLetTheStandInRunIt (screen, 40);
        dragAndLetTheStandInRunIt (screen, -30);
        ASSERT_EQ (record.mark(), mark) << "the host heard of the drags before it called";

        const auto beforeSet = record.mark();
        if (hostSetsFirst)
            setParameterAsHost (in.effect, cutoff, 0.25f);
        dispatchAsHost (in.effect, effGetProgram);
        EXPECT_TRUE (wholeGestures (in.effect, cutoff, mark, 2, ! hostSetsFirst));
        EXPECT_EQ (record.gesturesWithoutAValue (in.effect, cutoff, mark), hostSetsFirst ? 2 : 0)
            << record.gestureCallsOf (in.effect, cutoff, mark);
        if (hostSetsFirst)
        {
            const auto heard = record.reportsOf (in.effect, beforeSet);
            EXPECT_EQ (heard.count (cutoff), 0u) << "the host heard the knob at " << heard.at (cutoff) << " after its own set";
        }
        else
        {
            EXPECT_TRUE (lastValueIsThePlugInsOwn (in.effect, cutoff, mark));
        }
        std::set<std::uint64_t> hostCalls;
        for (const auto& c : record.callsFrom (beforeSet))
            if (c.effect == in.effect && c.index == cutoff)
                hostCalls.insert (c.hostCall);
        EXPECT_EQ (hostCalls.size(), 1u) << "the two waiting drags were told in " << hostCalls.size() << " calls of the host's";

        // No gesture is left open at the host, nor in the plug-in's view of what it heard.
        const auto next = record.mark();
        dragAndLetTheStandInRunIt (screen, 30);
        dispatchAsHost (in.effect, effGetProgram);
        EXPECT_TRUE (wholeGestures (in.effect, cutoff, next, 1)) << "the drag after them";
        EXPECT_TRUE (record.brokenGesturesOf (in.effect, mark).empty());

        in.closeEditor();
        in.close();
    }
    expectNoStrays();
}
