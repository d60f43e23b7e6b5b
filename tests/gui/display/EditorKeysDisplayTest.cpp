// Keys typed into the editor's window after a click on one of its controls, sent through the X
// server as a musician's keyboard would: Return or an arrow key meant for the host must not work
// the button or the choice box that was clicked last.

#include "gui/display/DisplayRequirement.h"
#include "gui/display/DisplayTestKit.h"
#include "RealInput.h"
#include "TemporaryHomeEnvironment.h"
#include "gui/EditorFixture.h"
#include "gui/osc/Vantor_2VcoPanel.h"
#include "gui/osc/Vantor_OscillatorMainPanel.h"
#include "gui/shell/Vantor_MainPanel.h"
#include "gui/shell/Vantor_UpperPanel.h"

#include <cstdlib>

[[maybe_unused]] auto* const editorKeysTestHome = ::testing::AddGlobalTestEnvironment (new TemporaryHomeEnvironment ("vantor-editor-keys-home"));

TEST (EditorKeys, KeysAfterAClickDoNotWorkTheClickedButtonOrChoiceBox)
{
    VANTOR_REQUIRE_X_DISPLAY();
    RealInput input;
    VANTOR_REQUIRE_XTEST (input);

    EditorFixture f;
    displaytest::showActive (f);
    auto& section = f.editor->getMainPanel()->getUpperPanel().getOscillatorPanel();
    auto& sync = section.twoOscPage.syncButton;
    auto& selector = section.oscModeSelector;
    ASSERT_EQ (section.getOscMode(), 0);
    ASSERT_LT (f.hostValue ("synth_oscsync"), 0.5f);

    // The server hands over events in order: once the editor has seen the pointer resting on
    // the section's background, every key pressed before has been handled.
    const auto keysHandled = [&] { return input.pointAt (section.background, { 4, 4 }); };

    const auto clicked = input.click (sync, sync.getLocalBounds().getCentre());
    ASSERT_TRUE (clicked.wasOk()) << clicked.getErrorMessage();
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return f.hostValue ("synth_oscsync") > 0.5f; }));
    input.press (RealInput::Key::returnKey);
    ASSERT_TRUE (keysHandled());
    EXPECT_GT (f.hostValue ("synth_oscsync"), 0.5f) << "Return clicked the sync button again";

    // The box opens its menu on the click; Escape closes the menu, and the arrow keys after it
    // go nowhere.
    const auto opened = input.click (selector, selector.getLocalBounds().getCentre());
    ASSERT_TRUE (opened.wasOk()) << opened.getErrorMessage();
    const auto menuOpen = [&] { return ! displaytest::openMenus (*f.editor).empty(); };
    ASSERT_TRUE (EditorFixture::pumpUntil (menuOpen)) << "the section's menu did not open";
    input.press (RealInput::Key::escapeKey);
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return ! menuOpen(); })) << "Escape did not close the menu";
    input.press (RealInput::Key::rightKey);
    input.press (RealInput::Key::rightKey);
    ASSERT_TRUE (keysHandled());
    EXPECT_EQ (section.getOscMode(), 0) << "the arrow keys stepped the oscillator section";

    f.closeEditor();
}
