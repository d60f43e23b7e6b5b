// The modulation-source editors on screen while notes play on an audio thread: the displays'
// own timers (not calls by hand) take the engine's positions.

#include "gui/display/DisplayRequirement.h"
#include "gui/EditorFixture.h"
#include "gui/display/RenderThread.h"
#include "gui/modulation/LfoWavePhasePosOverlay.h"
#include "gui/modulation/StepSeqStepPosLed.h"
#include "gui/shell/Vantor_BtmModPanel.h"
#include "gui/modulation/Vantor_LfoPanel.h"
#include "gui/modulation/Vantor_LfoUnitPanel.h"
#include "gui/modulation/Vantor_StepSeqUnitPanel.h"
#include "TemporaryHomeEnvironment.h"

#include <cstdlib>

[[maybe_unused]] auto* const modSrcLiveTestHome = ::testing::AddGlobalTestEnvironment (new TemporaryHomeEnvironment ("vantor-modsrc-live-home"));

namespace
{
struct OnScreenEditor : EditorFixture
{
    OnScreenEditor()
    {
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        editor->setVisible (true);
        processor->prepareToPlay (48000.0, 256);
    }

    ~OnScreenEditor() { processor->releaseResources(); }

    Vantor_BtmModPanel& modPanel() { return editor->getMainPanel()->getBtmModPanel(); }
    void showModPage (int page) { editor->getMainPanel()->showModPanel (page); }
};

/** Waits until the value read changes from what it is now. */
template <typename Read>
bool changes (Read&& read, int timeoutMs = 4000)
{
    const auto first = read();
    return EditorFixture::pumpUntil ([&] { return read() != first; }, timeoutMs);
}
} // namespace

TEST (ModSrcLiveDisplays, StepColumnsAndLfoMarkersMoveWhileNotesPlay)
{
    VANTOR_REQUIRE_X_DISPLAY();

    OnScreenEditor f;
    f.setAsHost ("stepseqmenv1_onoff", 1.0f);
    f.setAsHost ("stepseqmenv1_mode", 0.0f);
    f.setAsHost ("stepseqmenv1_rate", 0.7f);
    f.setAsHost ("lfo1_rate", 0.8f);

    // Before any note the step display stays dark.
    f.showModPage (2);
    auto& led = f.modPanel().getStepSeqPanel (0).getStepPosLed();
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return led.isShowing(); }));
    // Two polls of the display come before this.
    ASSERT_TRUE (EditorFixture::pumpPastTimers (2 * StepSeqStepPosLed::pollMs + 20));
    EXPECT_TRUE (led.getHeldSteps().empty());

    RenderThread render (*f.processor, { 60 });
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return ! led.getHeldSteps().empty(); }))
        << "the sounding voice lights its step";
    EXPECT_TRUE (changes ([&] { return led.getHeldSteps(); })) << "the lit column moves on";

    f.showModPage (0);
    auto& overlay = f.modPanel().getLfoPanel().getUnit (0).display.getOverlay();
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return overlay.isShowing() && ! overlay.getPositions().empty(); }))
        << "the LFO marker shows";
    EXPECT_TRUE (changes ([&] { return overlay.getPositions(); })) << "and moves";
}
