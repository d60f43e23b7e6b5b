// The "Menu" buttons of the mixer and envelope panels, clicked for real in an editor window.

#include "gui/display/DisplayRequirement.h"
#include "gui/display/DisplayTestKit.h"
#include "gui/EditorFixture.h"
#include "gui/shell/Vantor_MainPanel.h"
#include "gui/shell/Vantor_UpperPanel.h"
#include "TemporaryHomeEnvironment.h"

#include <cstdlib>

// Drives each panel's menu from end to end: parameters are moved off their defaults as the host
// would, the menu is worked by key presses, and the host's view is polled until the defaults are
// back. The environment is registered during static initialisation, so it is in place before the
// first test runs, and googletest owns and deletes it.
[[maybe_unused]] auto* const voicePanelMenuTestHome = ::testing::AddGlobalTestEnvironment (new TemporaryHomeEnvironment ("vantor-voice-menu-home"));

namespace
{
// Searches direct children only; null means the menu is not up yet, which the caller polls on.
juce::Component* findMenuWindow (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
        if (child->getName() == "menu")
            return child;
    return nullptr;
}

/** Clicks the button, picks the menu's one item "Initialize" and lets the writes land. */
bool initializeThroughMenu (EditorFixture& f, juce::TextButton& menuButton)
{
    // The click is posted as a message, so the menu can appear only once messages are pumped.
    menuButton.triggerClick();
    if (! EditorFixture::pumpUntil ([&] { return findMenuWindow (*f.editor) != nullptr; }))
        return false;
    auto* menu = findMenuWindow (*f.editor);
    // Return picks the highlighted item, so the down key must come first.
    menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // True means the keys were sent; callers poll for the resulting values themselves.
    return true;
}
} // namespace

TEST (VoicePanelMenus, InitializeFromTheMixerAndEnvelopeMenus)
{
    VANTOR_REQUIRE_X_DISPLAY();

    EditorFixture f;
    f.editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    f.editor->setVisible (true);
    ASSERT_TRUE (displaytest::awaitActive (*f.editor));
    auto& upper = f.editor->getMainPanel()->getUpperPanel();

    // Both start values differ from the expected 0.0 and 0.5, so the check cannot pass without a
    // reset.
    f.setAsHost ("synth_mixer_osc2", 0.9f);
    f.setAsHost ("synth_mixer_osc1pan", 0.1f);
    ASSERT_TRUE (initializeThroughMenu (f, upper.getMixerPanel().getMenuButton()));
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return f.hostValue ("synth_mixer_osc2") == 0.0f && f.hostValue ("synth_mixer_osc1pan") == 0.5f; }));

    f.setAsHost ("synth_modenv2_rel", 0.9f);
    ASSERT_TRUE (initializeThroughMenu (f, upper.getEnvPanel().getMenuButton()));
    // Unlike 0.0 and 0.5, 0.2 has no exact float form, hence the tolerance.
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return std::abs (f.hostValue ("synth_modenv2_rel") - 0.2f) < 1e-6f; }));

    juce::PopupMenu::dismissAllActiveMenus();
    f.closeEditor();
}
