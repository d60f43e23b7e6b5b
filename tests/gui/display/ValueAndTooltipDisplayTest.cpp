// The menu bar's value display and the tooltip strip under a real mouse, in an editor on the
// desktop: the framework only knows the component under the mouse for a window on a display.

#include "gui/display/DisplayRequirement.h"
#include "gui/EditorFixture.h"
#include "gui/display/DisplayTestKit.h"
#include "gui/shell/SliderValComponent.h"
#include "TemporaryHomeEnvironment.h"

#include <cstdlib>

namespace
{
// Puts a real editor window on the desktop with two sliders and a button on its main panel, then
// checks what the menu bar's value display and the tooltip strip show and when their timers run.
// Mouse moves are fed to the window's peer, and the polling timers pick them up later, so tests
// pump the message loop between a move and its check. The last test uses the same window for the
// preset folder chooser. Each test gets its own editor, built in SetUp and taken down in TearDown.
class LiveDisplays : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VANTOR_REQUIRE_X_DISPLAY();

        // The editor switches the display on from the setting once it has opened.
        f = std::make_unique<EditorFixture> ([] (VantorAudioProcessor& p) { p.topBarValueDisplay = true; });
        f->editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        f->editor->setTopLeftPosition (50, 50);
        f->editor->setVisible (true);
        ASSERT_TRUE (displaytest::awaitActive (*f->editor));
        ASSERT_TRUE (EditorFixture::pumpUntil ([this] { return bar().isValueDisplayOn(); }));
        auto& main = f->mainPanel();
        // The panel does not own these children: they are members of the fixture, which is why
        // TearDown detaches them before the editor goes.
        main.addAndMakeVisible (cutoff);
        main.addAndMakeVisible (range);
        main.addAndMakeVisible (button);
        cutoff.setBounds (100, 100, 60, 60);
        range.setBounds (200, 100, 120, 30);
        button.setBounds (400, 100, 80, 30);
        cutoff.setName ("Cutoff");
        // The range has to come before the value. A new slider runs from 0 to 10, so 42.5 set
        // first would be clamped to 10. With a step of 0.5 the value 42.5 is kept exactly.
        cutoff.setRange (0.0, 100.0, 0.5);
        cutoff.setValue (42.5);
        cutoff.setTooltip ("Filter cutoff");
        range.setName ("Key Range");
        range.setRange (0.0, 127.0, 1.0);
        range.setMinAndMaxValues (36.0, 96.0);
        button.setTooltip ("Does a thing");
    }

    void TearDown() override
    {
        // GoogleTest runs TearDown even when SetUp stopped early, so there may be no editor yet.
        if (f == nullptr)
            return;
        // The casts give the initializer list a single element type; the three controls are of
        // different classes.
        for (auto* c : { (juce::Component*) &cutoff, (juce::Component*) &range, (juce::Component*) &button })
            f->mainPanel().removeChildComponent (c);
        f->editor->removeFromDesktop();
        f.reset();
    }

    Vantor_MenuPanel& bar() { return f->editor->getMainPanel()->getMenuPanel(); }
    TooltipComponent& tip() { return f->editor->getMainPanel()->getTooltipPanel().getTooltipText(); }

    /** Moves the main mouse over a component of the editor (or to a point of the window). */
    void hover (juce::Point<int> inEditor)
    {
        auto* peer = f->editor->getPeer();
        // A failed ASSERT leaves only this helper. The calling test goes on and fails at its own
        // checks.
        ASSERT_NE (peer, nullptr);
        // The position is relative to the editor, and empty modifier keys mean no button is held,
        // so the event counts as a plain move.
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inEditor.toFloat(), juce::ModifierKeys(),
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
    }

    void hover (juce::Component& c)
    {
        // Converts the centre through the parents in between: for the 60 by 60 cutoff at (100,
        // 100) it is (30, 30) in the slider and (130, 130) in the main panel.
        hover (f->editor->getLocalPoint (&c, c.getLocalBounds().getCentre()));
    }

    std::unique_ptr<EditorFixture> f;
    juce::Slider cutoff, range { juce::Slider::TwoValueHorizontal, juce::Slider::NoTextBox };
    juce::TextButton button { "Thing" };
};
} // namespace

TEST_F (LiveDisplays, TheValueDisplayShowsTheSliderUnderTheMouse)
{
    auto& display = bar().getValueDisplay();
    ASSERT_TRUE (display.isShowing());
    EXPECT_TRUE (display.isTimerRunning());
    EXPECT_EQ (display.getTimerInterval(), SliderValComponent::pollIntervalMs);

    hover (cutoff);
    // The result of the wait is ignored on purpose: if the name never arrives, the EXPECT below
    // prints the one that is there.
    EditorFixture::pumpUntil ([&display] { return display.getName() == "Cutoff"; });
    EXPECT_EQ (display.getName(), "Cutoff");
    // The expected text comes from the slider itself, so the check holds whatever number of
    // decimals the slider shows.
    EXPECT_EQ (display.getText(), cutoff.getTextFromValue (42.5));

    // Nothing should change here, so there is no condition to wait for: "Cutoff" is already shown
    // and would match before a single poll.
    hover (button);
    // Two polls of the display come before this.
    ASSERT_TRUE (EditorFixture::pumpPastTimers (2 * SliderValComponent::pollIntervalMs + 20));
    EXPECT_EQ (display.getName(), "Cutoff") << "a button keeps the last text";

    hover (range);
    EditorFixture::pumpUntil ([&display] { return display.getName() == "Key Range"; });
    EXPECT_EQ (display.getName(), "Key Range");
    EXPECT_EQ (display.getText(), range.getTextFromValue (36.0)) << "the minimum of a two-value slider";
}

TEST_F (LiveDisplays, TheTooltipStripFollowsTheMouseWithinATick)
{
    ASSERT_TRUE (tip().isTimerRunning());
    EXPECT_EQ (tip().getTimerInterval(), TooltipComponent::pollIntervalMs);

    // The poll's timer runs late on a loaded machine: wait for the text rather than one tick.
    hover (button);
    EditorFixture::pumpUntil ([this] { return tip().getText() == "Does a thing"; });
    EXPECT_EQ (tip().getText(), "Does a thing");

    hover (cutoff);
    EditorFixture::pumpUntil ([this] { return tip().getText() == "Filter cutoff"; });
    EXPECT_EQ (tip().getText(), "Filter cutoff");

    hover ({ 1, 300 });       // the margin beside the upper panel: no control there
    // Unlike the value display, which keeps its last text, the strip has to clear "Filter cutoff"
    // once no control is under the mouse.
    EditorFixture::pumpUntil ([this] { return tip().getText().isEmpty(); });
    EXPECT_EQ (tip().getText(), "");

    // A modal call-out over the editor blocks the control under the mouse.
    auto content = std::make_unique<juce::Label> ("callout", "modal");
    // The box sizes itself around its content, so the content needs its size before the launch.
    content->setSize (100, 40);
    // The box takes over the content and lives until it is dismissed. With the editor as parent,
    // the target area is in editor coordinates.
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (content), { 600, 400, 10, 10 }, f->editor.get());
    hover (button);
    // Two polls of the tooltip come before this.
    ASSERT_TRUE (EditorFixture::pumpPastTimers (2 * TooltipComponent::pollIntervalMs + 20));
    // The strip was already empty, so only the elapsed polls give this meaning: an unblocked
    // button would have brought up "Does a thing" by now.
    EXPECT_EQ (tip().getText(), "");
    // Ending the modal state deletes the box later, from the message loop. `box` must not be used
    // after this, and the next line waits until it is gone.
    box.exitModalState (0);
    EXPECT_TRUE (EditorFixture::pumpUntil ([this] { return displaytest::callOutWith<juce::Component> (*f->editor) == nullptr; }));
}

TEST_F (LiveDisplays, BothPollOnlyWhileTheEditorShows)
{
    auto& display = bar().getValueDisplay();
    ASSERT_TRUE (display.isTimerRunning() && tip().isTimerRunning());

    f->editor->setVisible (false);
    EditorFixture::pumpUntil ([&] { return ! display.isTimerRunning() && ! tip().isTimerRunning(); });
    EXPECT_FALSE (display.isTimerRunning());
    EXPECT_FALSE (tip().isTimerRunning());

    f->editor->setVisible (true);
    EditorFixture::pumpUntil ([&] { return display.isTimerRunning() && tip().isTimerRunning(); });
    EXPECT_TRUE (display.isTimerRunning());
    EXPECT_TRUE (tip().isTimerRunning());

    // From here on nothing is pumped between a change and its check: the timer must stop or start
    // within the call itself.
    bar().setTopBarValDispState (false);
    EXPECT_FALSE (display.isTimerRunning()) << "switched off, the display polls nothing";
    bar().setTopBarValDispState (true);
    EXPECT_TRUE (display.isTimerRunning());

    f->editor->getMainPanel()->getMenuPanel().setVisible (false);
    EXPECT_FALSE (display.isTimerRunning()) << "a hidden parent stops it too";
    f->editor->getMainPanel()->getMenuPanel().setVisible (true);
    EXPECT_TRUE (display.isTimerRunning());
}

TEST_F (LiveDisplays, ATouchOnlyDisplayStartsPollingWhenEnabledAgain)
{
    SliderValComponent touch (false);
    f->mainPanel().addAndMakeVisible (touch);
    touch.setBounds (10, 200, 100, 20);
    EXPECT_FALSE (touch.isTimerRunning()) << "not at construction";

    // A component starts enabled, and enabling it again would report no change. Disabling it first
    // makes the second call a real one.
    touch.setEnabled (false);
    touch.setEnabled (true);
    EXPECT_TRUE (touch.isTimerRunning());
    EXPECT_EQ (touch.getTimerInterval(), 100);
    // `touch` is a local, so it leaves the panel before it goes out of scope. Its timer must stop
    // on removal, without a pump.
    f->mainPanel().removeChildComponent (&touch);
    EXPECT_FALSE (touch.isTimerRunning());
}

TEST_F (LiveDisplays, CancellingThePresetFolderChoiceKeepsTheOldFolder)
{
    auto& p = *f->processor;
    const auto old = juce::File::getSpecialLocation (juce::File::tempDirectory).getFullPathName();
    p.presetFolderValue = old;

    f->editor->menuItemSelected (VantorAudioProcessorEditor::setPresetFolderId);

    // The chooser opens inside the editor.
    juce::FileChooserDialogBox* dialog = nullptr;
    // The dialog is looked up by type among the editor's direct children, since the menu command
    // returns no pointer to it.
    EditorFixture::pumpUntil ([&]
    {
        for (auto* child : f->editor->getChildren())
            if (auto* d = dynamic_cast<juce::FileChooserDialogBox*> (child))
                dialog = d;
        return dialog != nullptr;
    });
    ASSERT_NE (dialog, nullptr) << "no folder chooser opened inside the editor";

    dialog->exitModalState (0);       // "Cancel"
    ASSERT_TRUE (EditorFixture::pumpPosted());   // the chooser has answered
    EXPECT_EQ (p.presetFolderValue.toString(), old);
    // The processor holds the chooser. It is dropped here, while the editor that contained the
    // dialog still exists.
    p.folderChooser.reset();
}
