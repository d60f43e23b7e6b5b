// The preset browser and the preset forms driven by real input: clicks and keys go through the
// X server (XTest) as a user's mouse and keyboard would reach them. The forms' fields are typed
// into both with the editor in its own window, placed and decorated by the window manager, and
// with the editor embedded in a host's window: there the window manager gives the input focus
// to the host's window at every click, and the editor's window inside it has to take it back
// for the keys to reach the clicked field.

#include "gui/display/DisplayRequirement.h"
#include "DisplayTestKit.h"
#include "HostWindow.h"
#include "RealInput.h"
#include "TemporaryHomeEnvironment.h"
#include "gui/browser/ZuDeletePresetWndw.h"
#include "gui/browser/ZuPresetEditWndw.h"
#include "gui/browser/ZuPresetManager2.h"
#include "gui/browser/ZuSaveAsWndw.h"
#include "gui/browser/PresetTreeFixture.h"
#include "gui/foundation/ZuMessageWindow.h"

#include <functional>

#include <cstdlib>
#include <ostream>
#include <string>

[[maybe_unused]] auto* const presetRealInputTestHome = ::testing::AddGlobalTestEnvironment (new TemporaryHomeEnvironment ("vantor-preset-input-home"));

namespace
{
/** Where the editor is on the screen. */
enum class Placement
{
    ownWindow,   // a window of its own on the desktop
    hostWindow   // inside a window that a host made and handed to the plug-in
};

const char* nameOf (Placement placement) { return placement == Placement::ownWindow ? "OwnWindow" : "InHostWindow"; }
void PrintTo (Placement placement, std::ostream* out) { *out << nameOf (placement); }

class PresetRealInput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VANTOR_REQUIRE_X_DISPLAY();
        VANTOR_REQUIRE_XTEST (input);
    }

    // The editor leaves the host's window before the window goes, as a host closes the
    // editor before it destroys the window it lent.
    void TearDown() override
    {
        f.reset();
        host.reset();
    }

    /** The editor on the screen with its preset folder at the tree: as the active window, or
        in a host's window that has the focus. */
    void openEditor()
    {
        f = std::make_unique<EditorFixture> ([this] (VantorAudioProcessor& p) { p.setPresetFolderPath (tree.root.getFullPathName()); });
        if (placement == Placement::ownWindow)
        {
            displaytest::showActive (*f);
            return;
        }

        ASSERT_TRUE (displaytest::showInHostWindow (*f, host)) << "the host's window never opened or never had the focus";
    }

    /** The browser as the top bar's toggle shows it, in the place the main panel gives it. */
    ZuPresetManager2& showBrowser()
    {
        auto& main = *f->editor->getMainPanel();
        main.getMenuPanel().browserButton.setToggleState (true, juce::dontSendNotification);
        main.presetBrowserButtonClicked();
        auto& browser = *main.getPresetBrowser();
        // The library is read on a thread of its own; the lists fill when it is done.
        EXPECT_TRUE (EditorFixture::pumpUntil ([&browser] { return ! browser.getModel().isScanning(); }));
        return browser;
    }

    /** A real click on the middle of an area of a component. Fails the test when the editor's
        own hit test would not deliver a click there to that component (something lies over it). */
    void clickOn (juce::Component& target, juce::Rectangle<int> area)
    {
        const auto centre = area.getCentre();
        auto* hit = f->editor->getComponentAt (f->editor->getLocalPoint (&target, centre));
        ASSERT_TRUE (hit == &target || target.isParentOf (hit)) << "the click would land on " << (hit != nullptr ? hit->getName() : "nothing");

        const auto clicked = input.click (target, centre);
        ASSERT_TRUE (clicked.wasOk()) << clicked.getErrorMessage();
    }

    void clickOn (juce::Component& target) { clickOn (target, target.getLocalBounds()); }

    /** Clicks into a text field and waits until it has the focus. The window manager holds a
        click until it has decided about the window's focus, while keys pass at once: keys
        typed straight after a click can reach the field that had the focus before it. */
    void clickInto (juce::TextEditor& field)
    {
        clickOn (field);
        ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return field.hasKeyboardFocus (false); }));
    }

    /** The Preset list's row that shows this file (-1 for none). */
    static int rowOf (ZuPresetManager2& browser, const juce::File& file)
    {
        const auto& rows = browser.getModel().getListModel (ZuListBoxModel::presetList).presetRows;
        for (size_t i = 0; i < rows.size(); ++i)
            if (browser.getModel().findRow (std::get<1> (rows[i]))->file == ZuFilePath::of (file))
                return (int) i;
        return -1;
    }

    /** A real click on a row of the Preset list. */
    void clickRow (ZuPresetManager2& browser, int row)
    {
        auto& list = browser.getList (ZuListBoxModel::presetList);
        clickOn (list, list.getRowPosition (row, true));
    }

    /** Waits until the field shows the text; a key lost on the way leaves it short. */
    static bool fieldShows (juce::TextEditor& field, const juce::String& text)
    {
        return EditorFixture::pumpUntil ([&] { return field.getText() == text; });
    }

    /** The form, once its call-out box over `parent` shows it. */
    template <typename Form>
    static Form* openForm (juce::Component& parent)
    {
        Form* form = nullptr;
        EditorFixture::pumpUntil ([&] {
            if (auto* box = displaytest::callOutWith<Form> (parent))
                for (auto* child : box->getChildren())
                    if ((form = dynamic_cast<Form*> (child)) != nullptr)
                        return form->isShowing();
            return false;
        });
        return form;
    }

    RealInput input;
    PresetTree tree;
    Placement placement = Placement::ownWindow;
    std::unique_ptr<HostWindow> host;
    std::unique_ptr<EditorFixture> f;
};

/** The keyboard tests, once for each placement of the editor. */
class PresetKeys : public PresetRealInput,
                   public ::testing::WithParamInterface<Placement>
{
protected:
    PresetKeys() { placement = GetParam(); }
};

INSTANTIATE_TEST_SUITE_P (Placements, PresetKeys, ::testing::Values (Placement::ownWindow, Placement::hostWindow),
                          [] (const auto& test) { return std::string (nameOf (test.param)); });
} // namespace

TEST_F (PresetRealInput, AClickOnAPresetRowLoadsExactlyThatRowsFile)
{
    // Two presets share a name in different folders: only the row's own file is the right one.
    tree.preset ("A/Preset.vantor", { { "presetName", "Preset" }, { "preset_author", "Ann" } });
    const auto wanted = tree.preset ("B/Preset.vantor", { { "presetName", "Preset" }, { "preset_author", "Bob" } });
    tree.preset ("B/Zither.vantor", { { "presetName", "Zither" } });
    openEditor();
    auto& browser = showBrowser();

    auto& list = browser.getList (ZuListBoxModel::presetList);
    const int row = rowOf (browser, wanted);
    ASSERT_EQ (row, 1) << "the rows sort by name, then as scanned";

    clickRow (browser, row);

    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return f->processor->curPresetPath == wanted.getFullPathName(); }))
        << "loaded: \"" << f->processor->curPresetPath << "\"";
    EXPECT_EQ (f->processor->presetInfo["preset_author"].toString(), "Bob");
    EXPECT_EQ (f->processor->presetInfo["preset_folder"].toString(), "B");

    // Trash shows once the editor has selected the current preset's row again after the load:
    // the loaded file's own row, not its namesake above it.
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return browser.getTrashButton().isVisible(); }));
    EXPECT_EQ (list.getSelectedRow(), row);
    EXPECT_TRUE (browser.getEditButton().isVisible());
}

TEST_P (PresetKeys, KeysReachTheSaveAsFieldsAndEscapeClosesTheFormWritingNothing)
{
    ASSERT_NO_FATAL_FAILURE (openEditor());
    auto info = f->processor->presetInfo;
    info.setProperty ("preset_name", "--------", nullptr);
    info.setProperty ("preset_author", "", nullptr);

    f->editor->savePreset (1);
    auto* form = openForm<ZuSaveAsWndw> (*f->editor);
    ASSERT_NE (form, nullptr);
    ASSERT_TRUE (form->getNameField().isEmpty());
    ASSERT_FALSE (form->getSaveButton().isEnabled());

    clickInto (form->getNameField());
    input.type ("night pad 2");
    EXPECT_TRUE (fieldShows (form->getNameField(), "night pad 2"));
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return form->getSaveButton().isEnabled(); })) << "a typed character enables Save as";

    // Return has no action in the form and goes on; the keys after it still reach the field.
    input.press (RealInput::Key::returnKey);
    input.type ("x");
    EXPECT_TRUE (fieldShows (form->getNameField(), "night pad 2x"));

    const auto author = form->getAuthorField().getText();
    clickInto (form->getAuthorField());
    input.press (RealInput::Key::endKey);
    input.type ("eve");
    EXPECT_TRUE (fieldShows (form->getAuthorField(), author + "eve"));
    EXPECT_EQ (form->getNameField().getText(), "night pad 2x") << "keys for one field stay out of the other";

    // Escape leaves the field and closes the box: nothing is written.
    input.press (RealInput::Key::escapeKey);
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return displaytest::callOutWith<ZuSaveAsWndw> (*f->editor) == nullptr; }));
    EXPECT_EQ (info["preset_name"].toString(), "--------");
    EXPECT_EQ (info["preset_author"].toString(), "");
}

TEST_P (PresetKeys, KeysReachTheEditFieldsAndEscapeClosesTheFormChangingNothing)
{
    const auto file = tree.preset ("A/Pad.vantor", { { "presetName", "Pad" }, { "preset_author", "Ann" } });
    ASSERT_NO_FATAL_FAILURE (openEditor());
    auto& browser = showBrowser();
    clickRow (browser, rowOf (browser, file));
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return browser.getEditButton().isShowing(); }));

    clickOn (browser.getEditButton());
    auto* form = openForm<ZuPresetEditWndw> (browser);
    ASSERT_NE (form, nullptr);
    ASSERT_EQ (form->getNameField().getText(), "Pad");

    clickInto (form->getNameField());
    input.press (RealInput::Key::endKey);
    input.type (" 2");
    EXPECT_TRUE (fieldShows (form->getNameField(), "Pad 2"));

    input.press (RealInput::Key::returnKey);
    clickInto (form->getAuthorField());
    input.press (RealInput::Key::endKey);
    input.type ("ie");
    EXPECT_TRUE (fieldShows (form->getAuthorField(), "Annie"));
    EXPECT_EQ (form->getNameField().getText(), "Pad 2");

    input.press (RealInput::Key::escapeKey);
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return displaytest::callOutWith<ZuPresetEditWndw> (browser) == nullptr; }));
    EXPECT_TRUE (file.existsAsFile()) << "Escape renames nothing";
    EXPECT_FALSE (file.getSiblingFile ("Pad 2.vantor").exists());
    EXPECT_EQ (f->processor->presetInfo["preset_author"].toString(), "Ann");
}

TEST_F (PresetRealInput, EscapeOnTheDeleteQuestionKeepsTheFileAndClosesTheQuestion)
{
    const auto file = tree.preset ("A/Pad.vantor", { { "presetName", "Pad" } });
    // A trash to move into, so that only the answer decides whether the file goes.
    const auto trash = juce::File ("~/.local/share/Trash/files");
    ASSERT_TRUE (trash.createDirectory());
    openEditor();
    auto& browser = showBrowser();
    clickRow (browser, rowOf (browser, file));
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return browser.getTrashButton().isShowing(); }));

    clickOn (browser.getTrashButton());
    auto* question = openForm<ZuDeletePresetWndw> (*f->editor);
    ASSERT_NE (question, nullptr);

    // The pointer moves off Trash onto the question, as a hand does: a call-out box takes a key
    // (like a click) made over the button that opened it within its first 200 ms as a bounce.
    ASSERT_TRUE (input.pointAt (*question, question->getMessageArea().getCentre())) << "the pointer never reached the question";
    // A key reaches the question only through the editor's window: the window manager may
    // still be settling the input focus after the click on Trash.
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { auto* peer = f->editor->getPeer(); return peer != nullptr && peer->isFocused(); }))
        << "the editor's window never had the input focus";
    // While the window manager still settles the focus after the click, a loaded machine has
    // been seen to lose the first key: as a user would, Escape is pressed again, a few times
    // at most. Any answer but "keep" would show below as a deleted file.
    const auto questionOpen = [&] { return displaytest::callOutWith<ZuDeletePresetWndw> (*f->editor) != nullptr; };
    for (int press = 0; press < 3 && questionOpen(); ++press)
    {
        input.press (RealInput::Key::escapeKey);
        EditorFixture::pumpUntil ([&] { return ! questionOpen(); }, 3000);
    }
    EXPECT_FALSE (questionOpen()) << "Escape closes the question";
    ASSERT_TRUE (EditorFixture::pumpPosted());   // the question's answer is handled
    EXPECT_TRUE (file.existsAsFile()) << "Escape deletes nothing";
    EXPECT_FALSE (trash.getChildFile ("Pad.vantor").exists());
    trash.getParentDirectory().deleteRecursively();
}

TEST_F (PresetRealInput, TheFirstSaveOfAFreshHomeGoesThroughTheFormAndTheChoosersProposalIntoTheLibrary)
{
    // A fresh installation: the library the settings name does not exist yet.
    const auto library = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                             .getChildFile (".config/Vornik/VANTOR/VANTOR Synth");
    library.deleteRecursively();
    f = std::make_unique<EditorFixture>();
    displaytest::showActive (*f);
    ASSERT_EQ (f->processor->presetFolderValue.toString(), library.getFullPathName());
    auto& browser = showBrowser();
    auto& bar = f->editor->getMainPanel()->getMenuPanel();

    clickOn (bar.getSaveAsButton());
    auto* form = openForm<ZuSaveAsWndw> (*f->editor);
    ASSERT_NE (form, nullptr);
    clickInto (form->getNameField());
    input.type ("first light");
    ASSERT_TRUE (fieldShows (form->getNameField(), "first light"));
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return form->getSaveButton().isEnabled(); }));
    clickOn (form->getSaveButton());

    // The editor's chooser opens in the library's own folder, proposing the typed name.
    juce::FileChooserDialogBox* chooser = nullptr;
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] {
        for (auto* child : f->editor->getChildren())
            if (auto* box = dynamic_cast<juce::FileChooserDialogBox*> (child); box != nullptr && box->isShowing())
                chooser = box;
        return chooser != nullptr;
    })) << (f->editor->getMessageWindow() != nullptr ? f->editor->getMessageWindow()->getTitle() : juce::String ("no chooser"));

    juce::Button* save = nullptr;
    std::function<void (juce::Component&)> search = [&] (juce::Component& c)
    {
        for (auto* child : c.getChildren())
        {
            if (auto* b = dynamic_cast<juce::TextButton*> (child); b != nullptr && b->getButtonText() == "Save")
                save = b;
            search (*child);
        }
    };
    search (*chooser);
    ASSERT_NE (save, nullptr);
    clickOn (*save);

    const auto written = library.getChildFile ("User/first light.vantor");
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return written.existsAsFile(); }))
        << (f->editor->getMessageWindow() != nullptr ? f->editor->getMessageWindow()->getMessage() : juce::String ("nothing said"));
    EXPECT_EQ (f->editor->getMessageWindow(), nullptr);
    EXPECT_EQ (f->processor->curPresetPath, written.getFullPathName());
    EXPECT_EQ (f->processor->presetNameValue.toString(), "first light");

    // Shown at once: the browser's selected row, and the arrows reach it.
    EXPECT_EQ (rowOf (browser, written), 0);
    EXPECT_TRUE (browser.getList (ZuListBoxModel::presetList).isRowSelected (0));
    f->processor->setCurPresetPath ({});
    clickOn (bar.getNextButton());
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return f->processor->curPresetPath == written.getFullPathName(); }));

    // The next session lists it too, once its scan has read the library.
    f.reset();
    f = std::make_unique<EditorFixture>();
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return rowOf (*f->editor->getMainPanel()->getPresetBrowser(), written) == 0; }));
    library.deleteRecursively();
}
