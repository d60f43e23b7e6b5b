// The unit menu and the single-unit presets of the Scaler and the Arpeggiator, on temporary
// folders, with the file dialogs answered by the test.
#include "gui/EditorFixture.h"
#include "gui/foundation/PresetFolderMenu.h"
#include "gui/foundation/ZuMeessageWndw.h"
#include "gui/foundation/ZuMessageWindow.h"
#include "gui/browser/ZuOverWritePresetWndw.h"
#include "gui/foundation/WidgetTestKit.h"

#include <filesystem>

namespace widgettest
{
namespace
{
constexpr auto scaleExt = ".midifxscale";

// Stands in for the file dialogs. It answers inside the call, so the tests need no pumping, and it
// records what it was asked. One answer serves both the save and the folder chooser; an empty file
// means cancelled.
struct FakeDialogs : UnitPresetDialogs
{
    void chooseFileToSave (const juce::File& folder, const juce::String& pattern, SaveCallback done) override
    {
        saveAsked.add (folder.getFullPathName() + " " + pattern);
        done (SaveFileChooser::Choice::of (answer));
    }
    void chooseFolder (FileCallback done) override { ++foldersAsked; done (answer); }
    void showFolder (const juce::File& folder) override { shown.add (folder.getFullPathName()); }

    juce::File answer;
    juce::StringArray saveAsked, shown;
    int foldersAsked = 0;
};

/** The menu as one line: items "text#id" (ticked "*"), sub-menus "name{...}", separators "|". */
juce::String describe (const juce::PopupMenu& menu)
{
    juce::StringArray parts;
    // The iterator stays on one level, so describe calls itself for each sub-menu.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSeparator)
            parts.add ("|");
        else if (item.subMenu != nullptr)
            parts.add (item.text + "{" + describe (*item.subMenu) + "}");
        else
            parts.add (item.text + "#" + juce::String (item.itemID) + (item.isTicked ? "*" : "")
                       + (item.isEnabled ? "" : "(off)"));
    }
    return parts.joinIntoString (" ");
}

// Searches the editor's direct children only and returns the first call-out, or null.
juce::CallOutBox* findCallOut (juce::Component& editor)
{
    for (auto* child : editor.getChildren())
        if (auto* box = dynamic_cast<juce::CallOutBox*> (child))
            return box;
    return nullptr;
}

/** Closes the editor's call-outs the way a click outside them does. */
void dismissCallOuts (juce::Component& editor)
{
    // The close happens later, from the message loop, hence the wait before the next search.
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    EXPECT_TRUE (EditorFixture::pumpUntil ([&editor] { return findCallOut (editor) == nullptr; }))
        << "a call-out stayed open";
}

/** The text of the notice shown in the editor's call-out, or "" without one. */
juce::String noticeIn (juce::Component& editor)
{
    // A call-out with other content, such as the overwrite question, also gives "".
    if (auto* box = findCallOut (editor))
        if (auto* notice = dynamic_cast<ZuMeessageWndw*> (box->getChildComponent (0)))
            return notice->message;
    return {};
}

/** The message window over the editor as "title message", or "" without one. */
juce::String savedMessage (VantorAudioProcessorEditor& editor)
{
    auto* window = editor.getMessageWindow();
    return window != nullptr ? window->getTitle() + " " + window->getMessage() : juce::String();
}

// Gives each test a folder of its own. The files carry a number, so the value a unit holds after
// loading tells which file it came from.
class UnitPresets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The temporary file object only supplies a free name; nothing exists there until the
        // folder is made.
        folder.createDirectory();
    }

    juce::File write (const juce::String& relative, int value)
    {
        auto f = folder.getChildFile (relative);
        // Parents are made first, so that a test can write "X/Y/d.midifxscale" in one call.
        f.getParentDirectory().createDirectory();
        f.replaceWithText ("<UNIT value=\"" + juce::String (value) + "\"/>");
        return f;
    }

    /** A loose unit (in no editor) that knows the folder. */
    std::unique_ptr<TestUnit> scaler()
    {
        auto unit = std::make_unique<TestUnit> (true, 3, scaleExt);
        unit->presetFolder = folder.getFullPathName();
        auto fake = std::make_unique<FakeDialogs>();
        // The unit takes ownership of the dialogs and the fixture keeps a plain pointer to them.
        // It is valid only while the unit made last is alive.
        dialogs = fake.get();
        unit->setPresetDialogs (std::move (fake));
        return unit;
    }

    juce::TemporaryFile tempFolder;
    // Must stay below tempFolder: members are initialised in order, and this one reads it.
    juce::File folder { tempFolder.getFile() };
    FakeDialogs* dialogs = nullptr;
};

TEST_F (UnitPresets, MenusOfEachKindOfUnit)
{
    // Written with b before a, so the order in the menu comes from sorting. The text file, the
    // hidden file and the preset in a hidden folder must not be listed.
    write ("b.midifxscale", 2);
    write ("a.midifxscale", 1);
    write ("X/c.midifxscale", 3);
    write ("X/Y/d.midifxscale", 4);
    write ("notes.txt", 0);
    write (".hidden.midifxscale", 0);
    write (".hid/e.midifxscale", 0);

    EditorFixture f;
    auto& processor = *f.processor;
    // Inside an editor the preset folders come from the processor. The Scaler gets the filled
    // folder and the Arpeggiator an empty setting.
    processor.scalePresetFolder = folder.getFullPathName();
    processor.arpPresetFolder = "";

    RecordingMidiRack rack;
    f.mainPanel().addAndMakeVisible (rack);
    TestUnit octave (true, 0, ".midifxoct"), scale (true, 3, scaleExt), arp (true, 7, ".midifxarp"), audio (false, 17);
    for (auto* u : { &octave, &scale, &arp, &audio })
        rack.addAndMakeVisible (u);

    // Ids 1000 to 1007 are commands. Presets are numbered from 1008 in the order they are listed,
    // so the same file can have another id once the folder changes.
    EXPECT_EQ (describe (octave.getMyMenu()), "Initialize#1004 | Delete This FX#1005");
    EXPECT_EQ (describe (audio.getMyMenu()), "Initialize#1004 | Delete This FX#1005");
    // nested folders sit side by side, named by their last component, their presets first
    EXPECT_EQ (describe (scale.getMyMenu()),
               "Preset{X{c#1008} Y{d#1009} a#1010 b#1011} | Save#1000 Save as...#1001 | "
               "Open Preset Folder#1002 Set Preset Folder#1003 | Initialize#1004 | Delete This FX#1005");
    // an empty folder setting: no preset list, the rest stays
    EXPECT_EQ (describe (arp.getMyMenu()),
               "Save#1000 Save as...#1001 | Copy Unit1 to Unit2#1006 Copy Unit2 to Unit1#1007 | "
               "Open Preset Folder#1002 Set Preset Folder#1003 | Initialize#1004 | Delete This FX#1005");

    // the loaded preset is ticked wherever it is listed
    scale.menuHandler (1009);
    // 1009 - 1008 = 1 is the second listed preset, d, whose file holds 4. Loading it moves the
    // tick, the title and the name that the rack was told.
    EXPECT_TRUE (describe (scale.getMyMenu()).startsWith ("Preset{X{c#1008} Y{d#1009*} a#1010 b#1011}"));
    EXPECT_EQ (scale.value, 4);
    EXPECT_EQ (scale.titleLabel.getText(), "d");
    EXPECT_EQ (rack.scaleNames, juce::StringArray ("d"));
    scale.menuHandler (1011);
    // Choosing b takes the tick away from d; there is only one loaded preset.
    EXPECT_TRUE (describe (scale.getMyMenu()).startsWith ("Preset{X{c#1008} Y{d#1009} a#1010 b#1011*}"));

    arp.menuHandler (1006);
    arp.menuHandler (1007);
    // The recorded flag is the direction: true for Unit1 to Unit2, false for the way back.
    EXPECT_EQ (arp.copies, (std::vector<bool> { true, false }));
    scale.menuHandler (1004);
    EXPECT_EQ (scale.inits, 1);
    f.mainPanel().removeChildComponent (&rack);
}

TEST_F (UnitPresets, LinkedFoldersNeverListAPresetTwiceNorLoop)
{
    write ("a.midifxscale", 1);
    write ("X/c.midifxscale", 3);
    std::error_code error;
    // Both links lead back to the top folder, one by its full path and one by "..", which is
    // resolved from inside X. A walk that followed them blindly would go through X/loop/X/loop
    // without end and list a and c again.
    std::filesystem::create_directory_symlink (folder.getFullPathName().toStdString(),
                                               folder.getChildFile ("X/loop").getFullPathName().toStdString(), error);
    std::filesystem::create_directory_symlink ("..", folder.getChildFile ("X/up").getFullPathName().toStdString(), error);
    ASSERT_FALSE (error);

    auto unit = scaler();
    juce::PopupMenu menu;
    unit->addFilesToMenu (menu, folder.getFullPathName());
    EXPECT_EQ (describe (menu), "X{c#1008} a#1009");

    juce::String current, path = unit->presetFolder;
    unit->presetSelectArrow (true, current, path);
    // The arrow takes its own way to the list, and it too must end with two files, not four.
    EXPECT_EQ (unit->presetFiles.size(), 2u);
}

TEST_F (UnitPresets, ArrowsWrapBothWaysAndStartFromTheEndsWithoutACurrentPreset)
{
    const auto a = write ("a.midifxscale", 1).getFullPathName();
    write ("b.midifxscale", 2);
    const auto c = write ("c.midifxscale", 3).getFullPathName();

    struct Case { juce::String current; bool next; int expected; };
    // The files a, b and c hold 1, 2 and 3. Next from c wraps to 1, and previous from a wraps to
    // 3. Without a current preset, next gives 1 and previous gives 2. A current path from another
    // folder is treated differently from an empty one: previous gives 1.
    for (const auto& k : { Case { {}, true, 1 }, Case { {}, false, 2 }, Case { c, true, 1 }, Case { a, false, 3 },
                           Case { a, true, 2 }, Case { "/elsewhere/z.midifxscale", false, 1 } })
    {
        auto unit = scaler();   // outside an editor the unit steps through the folder it knows
        unit->currentPresetPath = k.current;
        unit->presetSelectArrow (k.next, unit->currentPresetPath, unit->presetFolder);
        EXPECT_EQ (unit->value, k.expected) << k.current << (k.next ? " next" : " previous");
        // Turns the number back into the file's letter, for example 2 into "b".
        EXPECT_EQ (unit->titleLabel.getText(), juce::String::charToString ((juce::juce_wchar) ('a' + k.expected - 1)));
    }

    // With a single file the step back without a current preset must stay in range and give 0. An
    // empty list gives -1 in both directions, which callers must not use as an index.
    EXPECT_EQ (PresetFolderMenu::arrowIndex (false, {}, { ZuFilePath ("/only") }), 0);
    EXPECT_EQ (PresetFolderMenu::arrowIndex (true, "x", {}), -1);
    EXPECT_EQ (PresetFolderMenu::arrowIndex (false, {}, {}), -1);
}

TEST_F (UnitPresets, APresetThatDoesNotParseChangesNothing)
{
    const auto good = write ("a.midifxscale", 1).getFullPathName();
    folder.getChildFile ("b.midifxscale").replaceWithText ("no markup here");
    auto unit = scaler();
    // Building the menu scans the folder and fills the list that presetLoadHandler indexes, so it
    // has to come first. Index 0 is then a and index 1 the broken b.
    unit->getMyMenu();
    unit->presetLoadHandler (0);
    ASSERT_EQ (unit->currentPresetPath, good);

    unit->presetLoadHandler (1);
    EXPECT_EQ (unit->currentPresetPath, good) << "a broken file does not become the loaded preset";
    EXPECT_EQ (unit->titleLabel.getText(), "a");
    // One restore in total: the good load counted and the broken one never reached the unit.
    EXPECT_EQ (unit->restores, 1);

    folder.getChildFile ("a.midifxscale").deleteFile();   // gone since the scan
    // The list still names the deleted file, so the load has to cope with it. Index 7 lies past
    // the two entries and must be ignored as well.
    unit->presetLoadHandler (0);
    unit->presetLoadHandler (7);
    EXPECT_EQ (unit->restores, 1);
}

TEST_F (UnitPresets, SaveAsAddsTheExtensionUnlessPresentAndSaveOverwritesAfterAsking)
{
    EditorFixture f;
    f.processor->scalePresetFolder = folder.getFullPathName();
    auto unit = scaler();
    f.mainPanel().addAndMakeVisible (*unit);

    struct Case { const char* chosen; const char* written; };
    // The extension is compared without regard to case, so the name in capitals stays as typed.
    // Another extension is kept and the right one added after it.
    for (const auto& c : { Case { "plain", "plain.midifxscale" }, Case { "LOUD.MIDIFXSCALE", "LOUD.MIDIFXSCALE" },
                           Case { "two.txt", "two.txt.midifxscale" } })
    {
        dialogs->answer = folder.getChildFile (c.chosen);
        unit->value = 11;
        unit->menuHandler (1001);
        const auto written = folder.getChildFile (c.written);
        ASSERT_TRUE (written.existsAsFile()) << c.chosen;
        EXPECT_EQ (unit->currentPresetPath, written.getFullPathName());
        const auto xml = juce::XmlDocument::parse (written);
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getIntAttribute ("value"), 11);
        // The stored name drops only the last extension: "two.txt.midifxscale" is stored as
        // "two.txt".
        EXPECT_EQ (xml->getStringAttribute ("presetname"), written.getFileNameWithoutExtension());
    }
    EXPECT_EQ (dialogs->saveAsked[0], folder.getFullPathName() + " *.midifxscale");

    dialogs->answer = juce::File();   // cancelled: nothing changes
    const auto before = unit->currentPresetPath;
    unit->menuHandler (1001);
    EXPECT_EQ (unit->currentPresetPath, before);

    // "Save" right after: the question comes first, "Overwrite" writes the file just saved
    dialogs->answer = folder.getChildFile ("mine");
    unit->menuHandler (1001);
    unit->getMyMenu();
    // Changed after the file was saved with 11, so a 42 in it can only come from the overwrite.
    unit->value = 42;
    unit->menuHandler (1000);
    auto* box = findCallOut (*f.editor);
    ASSERT_NE (box, nullptr);
    EXPECT_NE (dynamic_cast<ZuOverWritePresetWndw*> (box->getChildComponent (0)), nullptr);
    unit->calloutBoxButtonIsClicked (0);
    EXPECT_EQ (juce::XmlDocument::parse (folder.getChildFile ("mine.midifxscale"))->getIntAttribute ("value"), 42);
    // JUCE's temporary files have "_temp" in their names, so a leftover from a save would be found
    // here.
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false, "*_temp*").size(), 0) << "no temporary file is left";

    f.mainPanel().removeChildComponent (unit.get());
}

TEST_F (UnitPresets, AFailedWriteKeepsTheOldFileThePresetAndTheTitle)
{
    EditorFixture f;
    f.processor->scalePresetFolder = folder.getFullPathName();
    auto unit = scaler();
    f.mainPanel().addAndMakeVisible (*unit);
    write ("a.midifxscale", 1);
    unit->getMyMenu();
    unit->presetLoadHandler (0);

    // the target cannot be replaced: a folder with something in it stands in the file's place
    const auto blocked = folder.getChildFile ("a.midifxscale");
    blocked.deleteFile();
    blocked.createDirectory();
    // An empty folder could simply be deleted to make room, so it needs content to block the save.
    blocked.getChildFile ("keep").replaceWithText ("old");
    // Called directly, so no overwrite question comes in between and the write is tried at once.
    unit->savePreset (1000);
    EXPECT_TRUE (blocked.getChildFile ("keep").existsAsFile());
    EXPECT_TRUE (savedMessage (*f.editor).startsWith ("The preset was not saved.")) << savedMessage (*f.editor);
    EXPECT_TRUE (savedMessage (*f.editor).contains (blocked.getFullPathName())) << "the message names the file";
    EXPECT_EQ (unit->titleLabel.getText(), "a");

    // Closed first, so the message read below must come from the second failure.
    f.editor->closeMessageWndw();
    dialogs->answer = blocked;
    const auto before = unit->currentPresetPath;
    unit->menuHandler (1001);
    EXPECT_EQ (unit->currentPresetPath, before) << "a failed save-as does not become the current preset";
    EXPECT_TRUE (savedMessage (*f.editor).startsWith ("The preset was not saved.")) << savedMessage (*f.editor);
    EXPECT_TRUE (savedMessage (*f.editor).contains (blocked.getFullPathName())) << "the message names the file";
    f.mainPanel().removeChildComponent (unit.get());
}

TEST_F (UnitPresets, AMissingFolderIsMadeForASaveOrOpeningToldWhenItCannotBeAndCancellingTheFolderChoiceKeepsTheOldOne)
{
    EditorFixture f;
    // Two levels are missing, so making the folder has to create its parent too.
    const auto missing = folder.getChildFile ("missing/deeper");
    f.processor->scalePresetFolder = missing.getFullPathName();
    auto unit = scaler();
    unit->presetFolder = missing.getFullPathName();
    f.mainPanel().addAndMakeVisible (*unit);
    unit->setBounds (100, 500, 150, 200);
    unit->getMyMenu();

    // "Open Folder" of a folder that is not there yet makes it and shows it; without a folder
    // set at all, the notice says so.
    unit->menuHandler (1002);
    EXPECT_TRUE (missing.isDirectory());
    EXPECT_EQ (dialogs->shown, juce::StringArray (missing.getFullPathName()));
    EXPECT_EQ (f.editor->getMessageWindow(), nullptr);
    // Removes only "deeper"; its parent stays, and a later step puts a file there.
    missing.deleteRecursively();
    dialogs->shown.clear();

    // An empty setting differs from a missing folder: there is nothing that could be made, so the
    // notice appears and no folder is shown.
    unit->presetFolder = {};
    unit->menuHandler (1002);
    EXPECT_EQ (noticeIn (*f.editor), "Preset folder not found");
    auto* box = findCallOut (*f.editor);
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getChildComponent (0)->getBounds().getWidth(), 228);
    EXPECT_EQ (box->getChildComponent (0)->getHeight(), 120);
    EXPECT_TRUE (dialogs->shown.isEmpty());
    dismissCallOuts (*f.editor);
    unit->presetFolder = missing.getFullPathName();

    // A save makes the default folder, as a first save on a fresh installation needs.
    dialogs->answer = juce::File();   // the chooser is cancelled
    // No preset has been loaded, so "Save" has no file to overwrite and opens the chooser like
    // "Save as...". The count of requests goes from 1 to 2.
    for (const auto id : { 1001, 1000 })
    {
        unit->menuHandler (id);
        EXPECT_TRUE (missing.isDirectory()) << id;
        EXPECT_EQ (dialogs->saveAsked.size(), id == 1001 ? 1 : 2) << id;
        EXPECT_EQ (f.editor->getMessageWindow(), nullptr) << id;
        dismissCallOuts (*f.editor);
    }

    // A folder that cannot be made: the chooser does not open, the notice beside the menu says so.
    missing.deleteRecursively();
    // A plain file under the folder's name makes it impossible to create the folder.
    ASSERT_TRUE (missing.getParentDirectory().getChildFile ("deeper").replaceWithText ("a file"));
    dialogs->saveAsked.clear();
    unit->menuHandler (1001);
    EXPECT_TRUE (dialogs->saveAsked.isEmpty());
    EXPECT_EQ (noticeIn (*f.editor), "Preset folder not found");
    EXPECT_EQ (f.editor->getMessageWindow(), nullptr);
    dismissCallOuts (*f.editor);
    missing.getParentDirectory().getChildFile ("deeper").deleteFile();

    const auto old = f.processor->scalePresetFolder;
    dialogs->answer = juce::File();
    unit->menuHandler (1003);
    EXPECT_EQ (f.processor->scalePresetFolder, old) << "a cancelled choice keeps the setting";
    EXPECT_EQ (unit->presetFolder, old);

    dialogs->answer = folder;
    // An accepted choice is stored in the processor, and "Open Preset Folder" right after it uses
    // the new folder.
    unit->menuHandler (1003);
    EXPECT_EQ (f.processor->scalePresetFolder, folder.getFullPathName());
    unit->menuHandler (1002);
    // The record was cleared earlier and nothing has been shown since, so the new folder is the
    // only entry.
    EXPECT_EQ (dialogs->shown, juce::StringArray (folder.getFullPathName()));
    f.mainPanel().removeChildComponent (unit.get());
}
} // namespace
} // namespace widgettest
