// The editor opened and closed on screen while notes play: once it is gone, no timer it started
// may still be running, whichever object (editor, panel, processor, helper) owns it.

#include "gui/display/DisplayRequirement.h"
#include "gui/EditorFixture.h"
#include "gui/FrameworkReach.h"
#include "gui/osc/Vantor_OscillatorMainPanel.h"
#include "gui/shell/Vantor_UpperPanel.h"
#include "gui/fx/ZuRackFX_RackContentPanel.h"
#include "gui/fx/ZuRackFx_MainPanel.h"
#include "gui/display/RenderThread.h"
#include "TemporaryHomeEnvironment.h"

#include <cstdlib>
#include <functional>

[[maybe_unused]] auto* const editorTimerTestHome = ::testing::AddGlobalTestEnvironment (new TemporaryHomeEnvironment ("vantor-editor-timer-home"));

namespace
{
/** Running timers less the processor's numbered ones. The processor outlives every editor and
    starts and ends its one-shots (start-up, undo, tweak, display polls) on a schedule of its own,
    which would otherwise shift the count between two readings. Its other timers (parameter
    tree, filter display tick) run for its whole life and stay constant. */
size_t timersBesideTheProcessor (VantorAudioProcessor& processor)
{
    constexpr int numberedTimersBelow = 64;
    size_t own = 0;
    for (int id = 0; id < numberedTimersBelow; ++id)
        own += processor.isTimerRunning (id) ? 1u : 0u;
    return frameworkreach::runningTimers() - own;
}

/** The count once it has held still for a second: longer than any delayed call an editor posts
    (the longest waits 500 ms), so calls still pending from an earlier test have ended. */
size_t settledTimersBesideTheProcessor (VantorAudioProcessor& processor)
{
    auto last = timersBesideTheProcessor (processor);
    auto since = juce::Time::getMillisecondCounter();
    EXPECT_TRUE (EditorFixture::pumpUntil ([&]
    {
        const auto now = timersBesideTheProcessor (processor);
        if (now != last)
        {
            last = now;
            since = juce::Time::getMillisecondCounter();
        }
        return juce::Time::getMillisecondCounter() - since >= 1000;
    }, 15000)) << "the running timers never held still";
    return last;
}

} // namespace

namespace
{
/** Opens and closes the editor on screen twenty times while notes play and expects the running
    timers back at the count taken before this processor ever had an editor (so a timer leaked
    by the very first one counts too). setUp shapes the processor's state first. */
void closeTwentyTimesWithNotesPlaying (const std::function<void (VantorAudioProcessor&)>& setUp,
                                       const std::function<void (VantorAudioProcessorEditor&)>& checkOpen = {})
{
    size_t before = 0;
    EditorFixture f ([&] (VantorAudioProcessor& p)
    {
        setUp (p);
        p.prepareToPlay (48000.0, 256);
        before = settledTimersBesideTheProcessor (p);
    });
    f.closeEditor();
    const auto count = [&] { return timersBesideTheProcessor (*f.processor); };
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
            EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return count() > before; })) << "the open editor polls";
            EditorFixture::pump (20 + 10 * (round % 4));   // closes at varied points of the polls
            if (checkOpen != nullptr && round == 0)
                checkOpen (editor);
            f.closeEditor();
        }
        // Delayed one-shot calls the editor posted may still wait for their moment, then end.
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return count() <= before; }))
            << count() - before << " timer(s) still running with the editor closed and notes playing";
        EXPECT_EQ (frameworkreach::keyboardListeners (f.processor->keyboardState), 1)
            << "an editor left a listener on the keys the audio thread walks";
    }
    f.processor->releaseResources();
}
} // namespace

TEST (EditorTimers, NoneRunsAfterTheEditorClosedTwentyTimesWithNotesPlaying)
{
    VANTOR_REQUIRE_X_DISPLAY();

    // The keyboard page is in front: its keys show the notes playing by polling the processor,
    // never by joining the listener list the audio thread walks.
    closeTwentyTimesWithNotesPlaying ([] (VantorAudioProcessor&) {}, [] (VantorAudioProcessorEditor& editor)
    {
        auto& processor = dynamic_cast<VantorAudioProcessor&> (*editor.getAudioProcessor());
        auto& keys = editor.getMainPanel()->getBottomPanel().keyboardPage.keyboardPanel;
        EXPECT_TRUE (keys.isShowing());
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return keys.getShownKeys().isNoteOnForChannels (0xffff, 60); }))
            << "the poll shows a key the notes hold";
        EXPECT_EQ (frameworkreach::keyboardListeners (processor.keyboardState), 1) << "the shown keys listen to the processor's";
    });
}

// The same with every effect type in the rack and the rack's page in front, and the vector
// oscillator's page shown: the panels with live pictures all poll, and all must stop.
TEST (EditorTimers, NoneRunsAfterClosingWithEveryEffectAndTheVectorPageShown)
{
    VANTOR_REQUIRE_X_DISPLAY();

    closeTwentyTimesWithNotesPlaying ([] (VantorAudioProcessor& p)
    {
        juce::StringArray tokens;
        for (int type = ZuRackFx_MainEngine::firstTypeId; type <= ZuRackFx_MainEngine::lastTypeId; ++type)
            tokens.add (juce::String (type) + "0");
        p.fxRackTree.setProperty ("fx_order", "FxChain:" + tokens.joinIntoString (" "), nullptr);
        for (auto [id, plainValue] : { std::pair { "bottomwndw_sel", 2.0f }, { "oscmode", 4.0f } })
        {
            auto* parameter = p.parameters.getParameter (id);
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
        }
    },
    [] (VantorAudioProcessorEditor& editor)
    {
        auto& main = *editor.getMainPanel();
        auto& rack = *main.getAudioFxRack()->getContentPanel();
        EXPECT_EQ (rack.units.size(), 25);
        EXPECT_TRUE (rack.units.getLast()->isShowing() || rack.units.getFirst()->isShowing()) << "the rack's page is in front";
        EXPECT_TRUE (main.getUpperPanel().getOscillatorPanel().vecOscPage.isShowing());
    });
}
