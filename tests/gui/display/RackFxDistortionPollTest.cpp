// The lo-fi and clipper displays poll their models only while they are on screen, enabled and
// their panels open; closing the editor while audio runs leaves nothing behind.
#include "gui/display/DisplayRequirement.h"
#include "gui/fx/RackFxPanelFixture.h"
#include "TemporaryHomeEnvironment.h"

#include <atomic>
#include <cstdlib>
#include <thread>

[[maybe_unused]] auto* const distortionPollTestHome
    = ::testing::AddGlobalTestEnvironment (new TemporaryHomeEnvironment ("vantor-distortion-poll-home"));

namespace
{
struct ShownDistortionRack : RackFxPanelFixture
{
    ShownDistortionRack()
    {
        rack().addMidiFxItem (fxLofi, 0);
        rack().addMidiFxItem (fxClip, 1);
        rack().calcChildBounds ({ 0, 0, 1200, 200 });
        window.setSize (1200, 400);
        window.addToDesktop (0);
        window.setVisible (true);
        window.addAndMakeVisible (rack());
    }
    ~ShownDistortionRack()
    {
        if (editor != nullptr)
            window.removeChildComponent (&rack());
    }

    juce::Component window;
};
} // namespace

TEST (RackFxDistortionDisplays, PollsRunOnlyWhileShownEnabledAndOpen)
{
    VANTOR_REQUIRE_X_DISPLAY();
    ShownDistortionRack f;
    auto& lofiDisplay = f.rack().lofiPanel.display;
    auto& clipDisplay = f.rack().clipPanel.display;
    auto polling = [&] { return lofiDisplay.isPolling() && clipDisplay.isPolling(); };
    auto idle = [&] { return ! lofiDisplay.isPolling() && ! clipDisplay.isPolling(); };
    ASSERT_TRUE (lofiDisplay.isShowing());
    EXPECT_TRUE (EditorFixture::pumpUntil (polling)) << "the watchdog starts the polls";

    // Off, minimised or hidden: the watchdog's next look stops the polls; back, it restarts them.
    f.setAsHost ("fx_lofi_onoff", 0.0f);
    f.setAsHost ("fx_clip_onoff", 0.0f);
    EXPECT_TRUE (EditorFixture::pumpUntil (idle));
    f.setAsHost ("fx_lofi_onoff", 1.0f);
    f.setAsHost ("fx_clip_onoff", 1.0f);
    EXPECT_TRUE (EditorFixture::pumpUntil (polling));
    for (bool minimised : { true, false })
    {
        f.rack().lofiPanel.minimizeButton.setToggleState (minimised, juce::sendNotificationSync);
        f.rack().clipPanel.minimizeButton.setToggleState (minimised, juce::sendNotificationSync);
        EXPECT_TRUE (EditorFixture::pumpUntil (minimised ? std::function<bool()> (idle) : polling)) << minimised;
    }
    f.window.setVisible (false);
    EXPECT_TRUE (EditorFixture::pumpUntil (idle));

    // Shown again, the clipper's curve follows the engine through its own poll.
    f.window.setVisible (true);
    f.setAsHost ("fx_clip_mode", 1.0f);
    f.runAudio (2);
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return clipDisplay.getCurrentPair().first == 3; }));
}

TEST (RackFxDistortionDisplays, ClosingTheEditorWhileAudioRunsIsQuiet)
{
    VANTOR_REQUIRE_X_DISPLAY();
    auto f = std::make_unique<ShownDistortionRack>();
    f->runAudio (1);
    std::atomic<bool> stop { false };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        while (! stop.load())
        {
            buffer.clear();
            f->processor->processBlock (buffer, midi);
        }
    });
    // Several polls of the displays come while the audio runs ...
    EXPECT_TRUE (EditorFixture::pumpPastTimers (300));
    f->window.removeChildComponent (&f->rack());
    f->closeEditor();     // the displays and their timers go with the panels
    // ... and any timer left behind by them would fall due before this.
    EXPECT_TRUE (EditorFixture::pumpPastTimers (300));
    stop.store (true);
    audio.join();
    EXPECT_EQ (f->editor, nullptr);
}
