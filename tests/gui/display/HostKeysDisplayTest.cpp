// Keys the editor does not use belong to the host. With the editor in a host's window (not a
// window of the plug-in's own) and real input through the X server, a key pressed after a click
// on a control or on an empty spot of the editor reaches the host's window, as it does with a
// plug-in that takes no keys. The editor keeps the keyboard only while it takes keys: one of
// its text fields holds the caret, or one of its menus is open.

#include "gui/display/DisplayRequirement.h"
#include "DisplayTestKit.h"
#include "HostWindow.h"
#include "RealInput.h"
#include "TemporaryHomeEnvironment.h"
#include "gui/browser/ZuSaveAsWndw.h"
#include "gui/osc/Vantor_2VcoPanel.h"
#include "gui/osc/Vantor_OscillatorMainPanel.h"
#include "gui/shell/Vantor_MainPanel.h"
#include "gui/shell/Vantor_UpperPanel.h"
#include "gui/voice/Vantor_FilterPanel.h"

#include <ostream>
#include <string>

[[maybe_unused]] auto* const hostKeysTestHome = ::testing::AddGlobalTestEnvironment (new TemporaryHomeEnvironment ("vantor-host-keys-home"));

namespace
{
/** What the musician clicked in the editor before pressing the host's keys. */
enum class Clicked
{
    knob,        // the filter's resonance knob
    button,      // the oscillators' sync button
    emptySpot,   // the oscillator section's background
    menu         // the oscillator section's choice box: its menu opens, and Escape closes it
};

const char* nameOf (Clicked c)
{
    switch (c)
    {
        case Clicked::knob:      return "Knob";
        case Clicked::button:    return "Button";
        case Clicked::emptySpot: return "EmptySpot";
        case Clicked::menu:      return "Menu";
    }
    return "?";
}
void PrintTo (Clicked c, std::ostream* out) { *out << nameOf (c); }

class HostKeys : public displaytest::EditorInHostWindowTest<>
{
protected:
    Vantor_MainPanel& main() { return *f->editor->getMainPanel(); }
    Vantor_OscillatorMainPanel& oscillators() { return main().getUpperPanel().getOscillatorPanel(); }

    void click (juce::Component& target, juce::Point<int> local)
    {
        const auto clicked = input.quickClick (target, local);
        ASSERT_TRUE (clicked.wasOk()) << clicked.getErrorMessage();
    }

    void click (juce::Component& target) { click (target, target.getLocalBounds().getCentre()); }

    void click (Clicked what)
    {
        switch (what)
        {
            case Clicked::knob:      return click (main().getUpperPanel().getFilterPanel().strip1.resoKnob.slider);
            case Clicked::button:    return click (oscillators().twoOscPage.syncButton);
            case Clicked::emptySpot: return click (oscillators().background, { 4, 4 });
            case Clicked::menu:
            {
                const auto menuOpen = [this] { return ! displaytest::openMenus (*f->editor).empty(); };
                ASSERT_NO_FATAL_FAILURE (click (oscillators().oscModeSelector));
                ASSERT_TRUE (EditorFixture::pumpUntil (menuOpen)) << "the menu did not open";
                input.press (RealInput::Key::escapeKey);
                ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return ! menuOpen(); })) << "Escape did not reach the open menu";
                return;
            }
        }
    }

    /** Waits until the host's window has received every one of `keys`. */
    bool hostReceives (const juce::StringArray& keys)
    {
        return EditorFixture::pumpUntil ([&] {
            const auto received = host->receivedKeys();
            for (const auto& key : keys)
                if (! received.contains (key))
                    return false;
            return true;
        });
    }

    juce::String hostKeys() const { return "the host received [" + host->receivedKeys().joinIntoString (", ") + "]"; }

    /** The Save As form, opened by its button, once its name field holds the caret. */
    ZuSaveAsWndw* openSaveAsForm()
    {
        click (main().getMenuPanel().getSaveAsButton());
        ZuSaveAsWndw* form = nullptr;
        EditorFixture::pumpUntil ([&] {
            if (auto* box = displaytest::callOutWith<ZuSaveAsWndw> (*f->editor))
                for (auto* child : box->getChildren())
                    if ((form = dynamic_cast<ZuSaveAsWndw*> (child)) != nullptr)
                        return form->getNameField().hasKeyboardFocus (false);
            return false;
        });
        return form;
    }
};

class HostKeysAfter : public HostKeys,
                      public ::testing::WithParamInterface<Clicked>
{
};

INSTANTIATE_TEST_SUITE_P (EditorClicks, HostKeysAfter,
                          ::testing::Values (Clicked::knob, Clicked::button, Clicked::emptySpot, Clicked::menu),
                          [] (const auto& test) { return std::string (nameOf (test.param)); });
} // namespace

TEST_P (HostKeysAfter, SpaceAndCtrlSReachTheHostsWindow)
{
    ASSERT_NO_FATAL_FAILURE (click (GetParam()));

    input.type (" ");
    input.pressWithControl ('s');
    EXPECT_TRUE (hostReceives ({ "space", "ctrl+s" })) << hostKeys();
}

TEST_F (HostKeys, ANameTypedIntoAFieldStaysInTheEditorAndTheKeysAfterTheFormGoToTheHost)
{
    ASSERT_NO_FATAL_FAILURE (click (Clicked::knob));
    auto* form = openSaveAsForm();
    ASSERT_NE (form, nullptr) << "Save As opened no form with its name field focused";
    // The hand leaves the button: the box takes a key over the button that opened it, in its
    // first moments, for a bounce of the click.
    ASSERT_TRUE (input.pointAt (*form, form->getLocalBounds().getCentre()));

    input.type ("night pad");
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return form->getNameField().getText() == "night pad"; }))
        << "the field holds \"" << form->getNameField().getText() << "\"; " << hostKeys();

    input.press (RealInput::Key::escapeKey);
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return displaytest::callOutWith<ZuSaveAsWndw> (*f->editor) == nullptr; }))
        << "Escape did not close the form";
    input.type (" ");
    EXPECT_TRUE (hostReceives ({ "space" })) << hostKeys();
    EXPECT_FALSE (host->receivedKeys().contains ("n")) << "a key typed into the field reached the host too";
}

TEST_F (HostKeys, AKeyPressedAsTheEditorClosesLeavesTheHostWithItsKeys)
{
    ASSERT_NE (openSaveAsForm(), nullptr) << "Save As opened no form with its name field focused";

    // The key is on its way while the editor, its field and its window go.
    input.type ("x");
    f->closeEditor();
    ASSERT_TRUE (EditorFixture::pumpPosted());

    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return host->hasFocus(); })) << "the host's window lost the focus";
    input.type (" ");
    EXPECT_TRUE (hostReceives ({ "space" })) << hostKeys();
}
