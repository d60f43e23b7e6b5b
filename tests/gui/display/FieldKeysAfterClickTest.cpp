// Keys typed into a text field the editor opens reach that field, whatever was clicked before,
// with the editor in a plain host's window and real input through the X server. There the
// window manager gives the input focus to the host's window at each click, the clicked control
// takes it back for the editor's window, and the window hears of the focus's return only once
// it has handled the click: when its events wait for the host's idle calls, after the release
// has opened the form. The keys must then still go to the form's field.

#include "gui/display/DisplayRequirement.h"
#include "DisplayTestKit.h"
#include "HostWindow.h"
#include "RealInput.h"
#include "TemporaryHomeEnvironment.h"
#include "gui/browser/PresetTreeFixture.h"
#include "gui/browser/ZuOverWritePresetWndw2.h"
#include "gui/browser/ZuSaveAsWndw.h"
#include "gui/foundation/UnitPresetDialogs.h"
#include "gui/modulation/Vantor_MacroPanel.h"
#include "gui/osc/Vantor_2VcoPanel.h"
#include "gui/osc/Vantor_OscillatorMainPanel.h"
#include "gui/shell/KeyboardPanel.h"
#include "gui/shell/KeyboardPbPortPanel.h"
#include "gui/shell/Vantor_BottomPanel.h"
#include "gui/shell/Vantor_MainPanel.h"
#include "gui/shell/Vantor_ModSrcPanel.h"
#include "gui/shell/Vantor_UpperPanel.h"
#include "gui/voice/Vantor_FilterPanel.h"

#include <functional>
#include <ostream>
#include <string>

[[maybe_unused]] auto* const fieldKeysTestHome = ::testing::AddGlobalTestEnvironment (new TemporaryHomeEnvironment ("vantor-field-keys-home"));

namespace
{
/** What the musician did in the editor before opening the form. */
enum class Before
{
    nothing,
    knobClick,     // the filter's resonance knob
    knobDrag,      // the filter's cutoff knob, dragged up
    button,        // the oscillators' sync button
    tab,           // the bottom panel's keyboard tab
    pianoKey,      // a key of the on-screen keyboard, which takes no focus
    menu,          // the oscillator section's menu, opened and closed with Escape
    otherWindow    // a knob, then another application's window
};

const char* nameOf (Before b)
{
    switch (b)
    {
        case Before::nothing:     return "Nothing";
        case Before::knobClick:   return "KnobClick";
        case Before::knobDrag:    return "KnobDrag";
        case Before::button:      return "Button";
        case Before::tab:         return "Tab";
        case Before::pianoKey:    return "PianoKey";
        case Before::menu:        return "Menu";
        case Before::otherWindow: return "OtherWindow";
    }
    return "?";
}
void PrintTo (Before b, std::ostream* out) { *out << nameOf (b); }

class FieldKeys : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VANTOR_REQUIRE_X_DISPLAY();
        VANTOR_REQUIRE_XTEST (input);
        f = std::make_unique<EditorFixture> ([this] (VantorAudioProcessor& p) { p.setPresetFolderPath (tree.root.getFullPathName()); });
        ASSERT_TRUE (displaytest::showInHostWindow (*f, host)) << "the host's window never opened or never had the focus";
    }

    // The editor leaves the host's window before the window goes, as a host closes it.
    void TearDown() override
    {
        f.reset();
        otherWindow.reset();
        host.reset();
    }

    Vantor_MainPanel& main() { return *f->editor->getMainPanel(); }
    juce::Slider& resonanceKnob() { return main().getUpperPanel().getFilterPanel().strip1.resoKnob.slider; }

    void click (juce::Component& target)
    {
        const auto clicked = input.quickClick (target, target.getLocalBounds().getCentre());
        ASSERT_TRUE (clicked.wasOk()) << clicked.getErrorMessage();
    }

    void act (Before before)
    {
        auto& upper = main().getUpperPanel();
        switch (before)
        {
            case Before::nothing:
                return;
            case Before::knobClick:
                return click (resonanceKnob());
            case Before::knobDrag:
            {
                auto& knob = upper.getFilterPanel().strip1.cutoffKnob.slider;
                const auto dragged = input.quickDrag (knob, knob.getLocalBounds().getCentre(), { 0, -30 });
                ASSERT_TRUE (dragged.wasOk()) << dragged.getErrorMessage();
                return;
            }
            case Before::button:
                return click (upper.getOscillatorPanel().twoOscPage.syncButton);
            case Before::tab:
                return click (main().getBottomPanel().selector.buttons[0]);   // "KEYBOARD"
            case Before::pianoKey:
            {
                // A knob first: the editor then holds the focus when the key is clicked.
                ASSERT_NO_FATAL_FAILURE (click (resonanceKnob()));
                auto& keys = main().getBottomPanel().keyboardPage.keyboardPanel.keyboard;
                const auto clicked = input.quickClick (keys, { keys.getWidth() / 2, keys.getHeight() * 9 / 10 });
                ASSERT_TRUE (clicked.wasOk()) << clicked.getErrorMessage();
                return;
            }
            case Before::menu:
            {
                const auto menuOpen = [this] { return ! displaytest::openMenus (*f->editor).empty(); };
                ASSERT_NO_FATAL_FAILURE (click (upper.getOscillatorPanel().oscModeSelector));
                ASSERT_TRUE (EditorFixture::pumpUntil (menuOpen)) << "the menu did not open";
                input.press (RealInput::Key::escapeKey);
                ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return ! menuOpen(); })) << "Escape did not close the menu";
                return;
            }
            case Before::otherWindow:
            {
                ASSERT_NO_FATAL_FAILURE (click (resonanceKnob()));
                otherWindow = std::make_unique<HostWindow> (300, 200);
                ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return ! otherWindow->screenArea().isEmpty(); }));
                input.quickClickAt (otherWindow->screenArea().getCentre());
                ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return otherWindow->hasFocus(); })) << "the other window never had the focus";
                // The editor has heard of the loss once nothing of it has the focus.
                ASSERT_TRUE (EditorFixture::pumpUntil ([&] {
                    auto* focused = juce::Component::getCurrentlyFocusedComponent();
                    return focused == nullptr || ! f->editor->isParentOf (focused);
                }));
                return;
            }
        }
    }

    /** The form, once a call-out box on the editor shows it. */
    template <typename Form>
    Form* shownForm()
    {
        Form* form = nullptr;
        EditorFixture::pumpUntil ([&] {
            if (auto* box = displaytest::callOutWith<Form> (*f->editor))
                for (auto* child : box->getChildren())
                    if ((form = dynamic_cast<Form*> (child)) != nullptr)
                        return form->isShowing();
            return false;
        });
        return form;
    }

    /** Waits until the field shows the text; keys that went elsewhere leave it short. */
    static bool fieldShows (juce::TextEditor& field, const juce::String& text)
    {
        return EditorFixture::pumpUntil ([&] { return field.getText() == text; });
    }

    RealInput input;
    PresetTree tree;
    std::unique_ptr<HostWindow> host, otherWindow;
    std::unique_ptr<EditorFixture> f;
};

class FieldKeysAfter : public FieldKeys,
                       public ::testing::WithParamInterface<Before>
{
};

INSTANTIATE_TEST_SUITE_P (EarlierInput, FieldKeysAfter,
                          ::testing::Values (Before::nothing, Before::knobClick, Before::knobDrag, Before::button,
                                             Before::tab, Before::pianoKey, Before::menu, Before::otherWindow),
                          [] (const auto& test) { return std::string (nameOf (test.param)); });
} // namespace

TEST_P (FieldKeysAfter, KeysTypedIntoTheSaveAsFormReachItsNameField)
{
    ASSERT_NO_FATAL_FAILURE (act (GetParam()));

    ASSERT_NO_FATAL_FAILURE (click (main().getMenuPanel().getSaveAsButton()));
    auto* form = shownForm<ZuSaveAsWndw>();
    ASSERT_NE (form, nullptr) << "Save As opened no form";
    ASSERT_TRUE (form->getNameField().isEmpty());

    input.type ("night pad");
    EXPECT_TRUE (fieldShows (form->getNameField(), "night pad")) << "the field holds \"" << form->getNameField().getText() << "\"";
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return form->getSaveButton().isEnabled(); }));
}

TEST_F (FieldKeys, SaveAsNewReturnsToTheFormWithTheNameSelectedForTyping)
{
    const auto existing = tree.preset ("Pad.vantor", { { "presetName", "Pad" } });
    f->processor->presetInfo.setProperty ("preset_name", "Pad", nullptr);
    ASSERT_NO_FATAL_FAILURE (click (resonanceKnob()));

    // What the chooser hands over when the musician picks the existing file.
    f->editor->saveAsChosen (existing);
    auto* question = shownForm<ZuOverWritePresetWndw2>();
    ASSERT_NE (question, nullptr) << "no question about the existing file";

    ASSERT_NO_FATAL_FAILURE (click (question->getButton (1)));   // "Save as new"
    auto* form = shownForm<ZuSaveAsWndw>();
    ASSERT_NE (form, nullptr) << "\"Save as new\" did not return to the form";
    auto& name = form->getNameField();
    EXPECT_EQ (name.getText(), "Pad");
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] {
        return name.hasKeyboardFocus (false) && name.getHighlightedRegion() == juce::Range<int> (0, name.getTotalNumChars());
    })) << "the name is not focused and selected";

    input.type ("lead");
    EXPECT_TRUE (fieldShows (name, "lead")) << "the field holds \"" << name.getText() << "\"";
    EXPECT_TRUE (existing.existsAsFile());
}

TEST_F (FieldKeys, KeysTypedAfterAClickOnAMacroNameRenameTheMacro)
{
    ASSERT_NO_FATAL_FAILURE (click (resonanceKnob()));

    auto& label = main().getModSrcPanel().getMacroPanel()->getNameLabel (0);
    ASSERT_TRUE (label.isShowing());
    ASSERT_NO_FATAL_FAILURE (click (label));
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return label.isBeingEdited(); })) << "a click did not open the name for editing";

    input.type ("wobble");
    input.press (RealInput::Key::returnKey);
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return label.getText() == "wobble"; })) << "the macro is named \"" << label.getText() << "\"";
}

namespace
{
/** The name field of a save chooser's dialog. */
juce::TextEditor* nameFieldOf (juce::FileChooserDialogBox& box)
{
    juce::TextEditor* name = nullptr;
    std::function<void (juce::Component&)> findName = [&] (juce::Component& c) {
        for (auto* child : c.getChildren())
        {
            if (auto* field = dynamic_cast<juce::TextEditor*> (child); field != nullptr && dynamic_cast<juce::FileBrowserComponent*> (&c) != nullptr)
                name = field;
            findName (*child);
        }
    };
    findName (box);
    return name;
}
} // namespace

TEST_F (FieldKeys, ANameTypedAsASaveChooserOpensLandsInItsNameField)
{
    // The racks', units' and shapes' "Save as...": a chooser in a window of its own. The
    // musician types the name the moment the window has the focus, without clicking into the
    // field first.
    auto dialogs = UnitPresetDialogs::createForEditor();
    dialogs->chooseFileToSave (tree.root, "*.vfx", [] (const SaveFileChooser::Choice&) {});

    juce::FileChooserDialogBox* box = nullptr;
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if ((box = dynamic_cast<juce::FileChooserDialogBox*> (desktop.getComponent (i))) != nullptr)
                return box->isShowing() && box->getPeer() != nullptr;
        return false;
    })) << "the chooser never showed";
    auto* name = nameFieldOf (*box);
    ASSERT_NE (name, nullptr) << "the chooser has no name field";

    // The server's word, not the window's: the window may not have handled the focus's arrival
    // yet, and the keys typed now reach it after that.
    const auto windowFocused = [&] { return box->getPeer()->isFocused(); };
    // The window manager gives a new window the focus, unless it holds the window back as
    // opened behind what the user did last (on a loaded machine the timing can look so): then
    // the musician clicks the dialog's title, not its field, as a hand would.
    if (! EditorFixture::pumpUntil (windowFocused, 3000))
    {
        const auto clicked = input.quickClick (*box, { box->getWidth() / 2, 6 });
        ASSERT_TRUE (clicked.wasOk()) << clicked.getErrorMessage();
    }
    ASSERT_TRUE (EditorFixture::pumpUntil (windowFocused)) << "the chooser's window never had the focus";

    input.type ("r1");
    EXPECT_TRUE (fieldShows (*name, "r1")) << "the field holds \"" << name->getText() << "\"";
    EXPECT_TRUE (name->hasKeyboardFocus (false));

    box->exitModalState (0);
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return juce::Desktop::getInstance().getNumComponents() == 0 || ! box->isShowing(); }));
}

TEST_F (FieldKeys, ANameTypedAsTheEditorsChooserOpensReplacesTheProposedOne)
{
    // "Save preset as..." from the save-as form: the chooser inside the editor, the form's name
    // proposed in its field.
    f->processor->curPresetFolder = tree.root.getFullPathName();
    f->processor->presetInfo.setProperty ("preset_name", "Pad", nullptr);
    ASSERT_NO_FATAL_FAILURE (click (resonanceKnob()));

    f->editor->callOutFromSaveWndw (0);
    juce::FileChooserDialogBox* box = nullptr;
    for (auto* child : f->editor->getChildren())
        if (auto* b = dynamic_cast<juce::FileChooserDialogBox*> (child))
            box = b;
    ASSERT_NE (box, nullptr) << "no chooser over the editor";
    auto* name = nameFieldOf (*box);
    ASSERT_NE (name, nullptr) << "the chooser has no name field";
    ASSERT_EQ (name->getText(), "Pad");

    input.type ("lead");
    EXPECT_TRUE (fieldShows (*name, "lead")) << "the field holds \"" << name->getText() << "\"";

    box->exitModalState (0);
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return f->editor->getFileChooser() == nullptr || ! box->isShowing(); }));
}
