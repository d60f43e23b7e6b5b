// Which threads the plug-in calls its host from. A host's callback may touch its windows and its
// project; a call from a thread the host never made, or from one of its threads outside every
// call of the host's, races whatever the host does meanwhile (a host closing its project crashed
// that way). Here a host of the tests' own, driving the built binary only, records the thread of
// every callback and fails on any that does not come from inside one of its own calls. The
// musician works the real editor with real clicks (a preset step, an edit outside the
// parameters, an undo), and the host closes the editor 0 to 600 ms later, sometimes the instance
// right after: what the musician changed is told inside the close, before the host calls again.
#include "gui/display/DisplayRequirement.h"
#include "gui/display/host/HostCallRecord.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace hostcalls;

enum class Action { presetStep, editOutsideParameters, undo };

struct Case
{
    Idle idle;
    Action action;
};

std::string nameOf (const Case& c)
{
    const std::string idle = c.idle == Idle::never ? "HostSendsNoIdleCalls" : "HostIdlesFromItsWindowThread";
    const std::string action = c.action == Action::presetStep ? "PresetStep"
                             : c.action == Action::editOutsideParameters ? "EditOutsideParameters" : "Undo";
    return action + "_" + idle;
}

void PrintTo (const Case& c, std::ostream* os) { *os << nameOf (c); }

class HostCallThreads : public ::testing::TestWithParam<Case>, public HostCallsBase
{
};

struct HostCallThreadsOfTwo : ::testing::Test, HostCallsBase
{
};

INSTANTIATE_TEST_SUITE_P (Hosts, HostCallThreads,
                          ::testing::Values (Case { Idle::fromWindowThread, Action::presetStep },
                                             Case { Idle::never, Action::presetStep },
                                             Case { Idle::fromWindowThread, Action::editOutsideParameters },
                                             Case { Idle::never, Action::editOutsideParameters },
                                             Case { Idle::fromWindowThread, Action::undo },
                                             Case { Idle::never, Action::undo }),
                          [] (const auto& test) { return nameOf (test.param); });
} // namespace

TEST_P (HostCallThreads, ThePlugInCallsItsHostOnlyFromInsideTheHostsOwnCallsAndLosesNothingWhenTheEditorCloses)
{
    VANTOR_REQUIRE_CLICKS();
    HostTopWindow screen ("host-call threads test host");
    ASSERT_TRUE (shown (screen));
    prepareLibrary();
    auto& record = CallRecord::get();

    const auto [idleKind, action] = GetParam();
    const std::chrono::milliseconds closeAfter[] = { 0ms, 150ms, 350ms, 600ms };
    int effective = 0;   // sessions in which the musician's action changed something

    for (const auto delay : closeAfter)
        for (const bool closeInstanceRightAfter : { false, true })
        {
            SCOPED_TRACE ("editor closed " + std::to_string (delay.count()) + " ms after the click"
                          + (closeInstanceRightAfter ? ", the instance right after it" : ""));

            PlayingInstance in;
            ASSERT_NE (in.effect, nullptr);
            if (action == Action::undo)
                setParameterAsHost (in.effect, masterVolume, 0.9f);   // a step the musician can undo
            ASSERT_TRUE (in.openEditor (screen, idleKind)) << "the editor never painted";
            std::this_thread::sleep_for (300ms);   // the undo step and the first polls have settled

            const auto before = parametersAsHost (in.effect);
            const auto mark = record.mark();
            switch (action)
            {
                case Action::presetStep:            screen.clickEditorAt (nextPresetX, nextPresetY); break;
                case Action::editOutsideParameters: screen.clickEditorAt (bottomLockX, bottomLockY); break;
                case Action::undo:                  screen.clickEditorAt (undoX, undoY); break;
            }
            std::this_thread::sleep_for (delay);

            // What the host has heard once its close has returned, before it calls again (the
            // audio stops first: its blocks would tell what waits).
            in.stopAudio();
            in.closeEditor();
            bool changed = false;
            const auto heardAtClose = record.callsSoFar().size();
            EXPECT_TRUE (in.hostHeardEveryChangeSince (before, changed, mark));
            const int displayUpdatesAtClose = record.displayUpdatesOf (in.effect, mark);
            ASSERT_EQ (record.callsSoFar().size(), heardAtClose) << "reading the values told the host something";

            if (closeInstanceRightAfter)
            {
                in.close();
                std::this_thread::sleep_for (400ms);   // anything left behind would come now
                continue;
            }

            if (action == Action::editOutsideParameters)
            {
                const bool locked = attributeOf (stateAsHost (in.effect), "bottompanel_lock") == "1";
                if (locked)
                    EXPECT_EQ (displayUpdatesAtClose, 1) << "the lock is an edit the host hears once, inside the close";
                changed = changed || locked;
            }
            effective += changed ? 1 : 0;

            // Nothing of it is told later again (a host would take that for another edit, made
            // after it saved), and no value changes. (Not checked for the preset: its scale map is
            // empty, and the closing editor writes the map it shows into the state, which the host
            // then hears of as an edit.)
            std::this_thread::sleep_for (600ms);
            dispatchAsHost (in.effect, effGetProgram);
            if (action != Action::presetStep)
                EXPECT_EQ (record.displayUpdatesOf (in.effect, mark), displayUpdatesAtClose);
            EXPECT_TRUE (in.hostHeardEveryChangeSince (before, changed, mark));
            EXPECT_TRUE (record.brokenGesturesOf (in.effect, mark).empty());
        }

    // The clicks reached the editor: at least in the sessions whose editor stayed open long enough.
    EXPECT_GE (effective, 2) << "the musician's clicks changed nothing: the test saw no edit";
    expectNoStrays();
}

// Two instances, each with its editor in a window of the host's, idled from one window thread:
// the musician steps to the next preset in the first, and the host closes its editor and then the
// instance while the second's editor stays open and idles. The first instance's timers then run in
// the second's idle calls: a call of the host's on its own thread, where the host may hear them,
// but the first instance, closed, tells nothing any more, and the second, still open, heard all
// of its own.
TEST_F (HostCallThreadsOfTwo, OneClosingWhileTheOthersEditorIsOpenCallsTheHostFromNoOtherCall)
{
    VANTOR_REQUIRE_CLICKS();
    // The second window leaves the first's top bar, where the musician clicks, in view.
    HostTopWindow first ("first test host", 0, 0), second ("second test host", 390, 240);
    ASSERT_TRUE (shown (first));
    ASSERT_TRUE (shown (second));
    prepareLibrary();

    for (const auto delay : { 150ms, 400ms })
    {
        SCOPED_TRACE ("the first editor closed " + std::to_string (delay.count()) + " ms after the click");
        PlayingInstance a, b;
        ASSERT_NE (a.effect, nullptr);
        ASSERT_NE (b.effect, nullptr);
        ASSERT_TRUE (a.openEditor (first, Idle::fromWindowThread));
        ASSERT_TRUE (b.openEditor (second, Idle::fromWindowThread));
        std::this_thread::sleep_for (300ms);

        const auto beforeB = parametersAsHost (b.effect);
        first.clickEditorAt (nextPresetX, nextPresetY);
        std::this_thread::sleep_for (delay);
        a.closeEditor();
        a.close();

        std::this_thread::sleep_for (800ms);   // the second's idle calls run the first's timers now
        dispatchAsHost (b.effect, effGetProgram);
        bool changed = false;
        EXPECT_TRUE (b.hostHeardEveryChangeSince (beforeB, changed));
        EXPECT_FALSE (changed) << "the second instance changed with the first";
        b.closeEditor();
    }

    expectNoStrays();
}
