// The editor opened and closed on screen while notes play: once it is gone, no timer it started
// may still be running, whichever object (editor, panel, processor, helper) owns it.

#include "gui/EditorFixture.h"
#include "gui/display/RenderThread.h"
#include "TemporaryHomeEnvironment.h"

#include <cstdlib>

[[maybe_unused]] auto* const editorTimerTestHome = ::testing::AddGlobalTestEnvironment (new TemporaryHomeEnvironment ("vantor-editor-timer-home"));

namespace
{
// The framework keeps its running timers in one queue ordered by the time left, and each timer
// knows its place in it. The place is private; an explicit instantiation may name a private
// member, which gives the test read access without touching the framework or shipped code.
struct QueuePlace
{
    using type = size_t juce::Timer::*;
    friend type placeOf (QueuePlace);
};

template <typename Tag, typename Tag::type member>
struct Reveal
{
    friend typename Tag::type placeOf (Tag) { return member; }
};

template struct Reveal<QueuePlace, &juce::Timer::positionInQueue>;

/** The number of timers running in the process: a probe started with a period far longer than
    any real one goes to the back of the queue, behind every running timer. */
size_t runningTimers()
{
    struct Probe : juce::Timer
    {
        void timerCallback() override {}
    } probe;
    probe.startTimer (0x3fffffff);
    const auto count = probe.*placeOf (QueuePlace {});
    probe.stopTimer();
    return count;
}

} // namespace

// Disabled until the cause is found: about one run in three still counts a running timer 5 s
// after the last close (run it with --gtest_also_run_disabled_tests).
TEST (EditorTimers, DISABLED_NoneRunsAfterTheEditorClosedTwentyTimesWithNotesPlaying)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X display: run through tests/gui/run-with-display.sh";

    EditorFixture f;
    f.closeEditor();
    f.processor->prepareToPlay (48000.0, 256);
    EditorFixture::pump (100);
    const auto before = runningTimers();

    {
        RenderThread render (*f.processor, { 48, 55, 60, 64 });
        for (int round = 0; round < 20; ++round)
        {
            auto& editor = f.openEditor();
            editor.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
            editor.setVisible (true);

            // Long enough that the live displays have started polling what the engine plays.
            const int target = render.blocks + 4;
            EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return render.blocks >= target; }));
            EditorFixture::pump (20 + 10 * (round % 4));
            EXPECT_GT (runningTimers(), before) << "the open editor polls";

            f.closeEditor();
        }

        // Delayed one-shot calls the editor posted may still wait for their moment, then end.
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return runningTimers() <= before; }, 5000))
            << runningTimers() - before << " timer(s) still running with the editor closed and notes playing";
    }

    f.processor->releaseResources();
}
