// A musician's first preset on a fresh installation, through the processor and the editor: the
// save-as form, the editor's own chooser answered with what it proposes, the browser, the preset
// menu and the arrows, in this session and the next; and the library folder that cannot be made.

#include "gui/EditorFixture.h"
#include "gui/FilePermissionsBind.h"
#include "gui/foundation/ZuMessageWindow.h"
#include "gui/browser/ZuOverWritePresetWndw.h"
#include "gui/browser/ZuPresetManager2.h"
#include "gui/browser/ZuSaveAsWndw.h"
#include "plugin/PresetFileIO.h"

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{
using Editor = VantorAudioProcessorEditor;

using editortest::openCallOut;
using editortest::dismissCallOuts;

/** The library as the settings name it on a fresh installation, with nothing on disk yet. */
juce::File freshLibrary()
{
    const auto library = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                             .getChildFile (".config/Vornik/VANTOR/VANTOR Synth");
    // An earlier test may have left presets here under the same HOME, so the folder goes first.
    // The returned File is only a path; nothing exists there until something creates it.
    library.deleteRecursively();
    return library;
}

/** Answers the editor's open chooser with its own proposal: the user presses its "Save". */
bool acceptChooserProposal (Editor& editor)
{
    // Only direct children of the editor are looked at, so the chooser has to be shown inside the
    // editor and not as a desktop window of its own. With several open, the last child wins.
    juce::FileChooserDialogBox* dialog = nullptr;
    for (auto* child : editor.getChildren())
        if (auto* box = dynamic_cast<juce::FileChooserDialogBox*> (child))
            dialog = box;
    if (dialog == nullptr)
        return false;

    juce::Button* save = nullptr;
    // A std::function rather than auto, because the lambda has to call itself by name to walk down
    // the component tree. The walk does not stop at a match, so the last text button labelled
    // "Save" is the one taken.
    std::function<void (juce::Component&)> search = [&] (juce::Component& c)
    {
        for (auto* child : c.getChildren())
        {
            if (auto* b = dynamic_cast<juce::TextButton*> (child); b != nullptr && b->getButtonText() == "Save")
                save = b;
            search (*child);
        }
    };
    search (*dialog);
    if (save == nullptr)
        return false;

    // triggerClick only posts the click, so the message loop must run before the chooser reacts.
    // The wait ends when no modal component at all is left, so no other modal window may be open
    // when this is called.
    save->triggerClick();
    return EditorFixture::pumpUntil ([&] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; });
}

/** Which of the two save forms the editor has opened in a call-out box since the last reset. A
    test process has no window in front, and the framework closes a call-out box of a process
    that is not in front some 200 ms after it opened: on a loaded machine the message loop may
    run that long between a click and the test's next look, so the test hears of each box as it
    is added instead of looking for it afterwards. */
struct SaveFormsOpened : juce::ComponentListener
{
    // The object registers itself here and removes itself in the destructor, so the editor must
    // outlive it. Declaring it after the fixture gives that order.
    explicit SaveFormsOpened (juce::Component& editorToWatch) : editor (editorToWatch) { editor.addComponentListener (this); }
    ~SaveFormsOpened() override { editor.removeComponentListener (this); }

    // This fires when a child is removed as well as when one is added. The flags therefore only go
    // from false to true here: a form that has closed again still counts as opened until reset()
    // is called.
    void componentChildrenChanged (juce::Component&) override
    {
        saveAs = saveAs || openCallOut<ZuSaveAsWndw> (editor) != nullptr;
        overwrite = overwrite || openCallOut<ZuOverWritePresetWndw> (editor) != nullptr;
    }

    bool any() const { return saveAs || overwrite; }
    void reset() { saveAs = overwrite = false; }

    juce::Component& editor;
    bool saveAs = false, overwrite = false;
};

/** The names of the preset menu's items, "*" after the ticked one, sub-menus as "Folder/". */
juce::StringArray menuNames (const juce::PopupMenu& menu, const juce::String& prefix = {})
{
    // The iterator does not enter sub-menus by itself, so the function recurses and carries the
    // path along: a ticked "Night Pad" inside "User" becomes "User/Night Pad*". Nothing is
    // filtered out, so comparing the whole array also shows that the menu holds no further items.
    juce::StringArray names;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.subMenu != nullptr)
            names.addArray (menuNames (*item.subMenu, prefix + item.text + "/"));
        else
            names.add (prefix + item.text + (item.isTicked ? "*" : ""));
    }
    return names;
}

/** The names the browser's Preset list shows, "*" after the selected row. */
juce::StringArray browserNames (ZuPresetManager2& browser)
{
    // Row i of presetRows is also row i of the list box, which is why one index serves both the
    // name and the selection. The second element of a row's tuple is the key for findRow, and it
    // must find an entry because the result is dereferenced at once.
    juce::StringArray names;
    auto& list = browser.getList (ZuListBoxModel::presetList);
    const auto& rows = browser.getModel().getListModel (ZuListBoxModel::presetList).presetRows;
    for (size_t i = 0; i < rows.size(); ++i)
        names.add (browser.getModel().findRow (std::get<1> (rows[i]))->name + (list.isRowSelected ((int) i) ? "*" : ""));
    return names;
}
} // namespace

// Walks one preset through a whole save: button, save-as form, chooser, file, then browser, menu
// and arrows. The first fixture lives in an inner block, so its editor and processor are gone
// before the second one starts and only what is on disk can carry over.
TEST (PresetFirstSave, TheFirstPresetOfAFreshHomeIsWrittenCurrentAndListedEverywhereInThisSessionAndTheNext)
{
    // Must come before the fixture: the processor has to start while the library does not exist
    // yet.
    const auto library = freshLibrary();
    const auto expected = library.getChildFile ("User/Night Pad.vantor");
    {
        EditorFixture f;
        auto& p = *f.processor;
        auto& e = *f.editor;
        // Ties the path spelled out in freshLibrary() to the one the processor really uses. If
        // they differed, every later check would look into the wrong folder, so the test stops
        // here.
        ASSERT_EQ (p.presetFolderValue.toString(), library.getFullPathName());

        // "Save" of the sound the plug-in starts with: it has no file, so it is saved as new.
        SaveFormsOpened opened (e);
        e.getMainPanel()->getMenuPanel().getSaveButton().triggerClick();
        EditorFixture::pumpUntil ([&] { return opened.any(); });
        EXPECT_FALSE (opened.overwrite) << "nothing to overwrite";
        ASSERT_TRUE (opened.saveAs);
        dismissCallOuts (e);

        // These two properties stand in for typing into the form, which has just been dismissed.
        // The name also decides the file: "Night Pad" has to end up as User/Night Pad.vantor.
        p.presetInfo.setProperty ("preset_name", "Night Pad", nullptr);
        p.presetInfo.setProperty ("preset_author", "Eve", nullptr);
        // Continues as the form's own button would. The library still does not exist at this
        // point, so the folder has to be created on the way to the chooser.
        e.callOutFromSaveWndw (0);
        EXPECT_EQ (e.getMessageWindow(), nullptr) << "the folder is made, not refused";
        ASSERT_TRUE (acceptChooserProposal (e));

        ASSERT_TRUE (expected.existsAsFile());
        // parse returns null for a file that is not well-formed XML, so the ASSERT below guards
        // the attribute reads as well as checking the file.
        auto written = juce::XmlDocument::parse (expected);
        ASSERT_NE (written, nullptr);
        EXPECT_EQ (written->getStringAttribute ("presetName"), "Night Pad");
        EXPECT_EQ (written->getStringAttribute ("preset_author"), "Eve");
        EXPECT_EQ (p.curPresetPath, expected.getFullPathName());
        EXPECT_EQ (p.presetNameValue.toString(), "Night Pad");
        EXPECT_EQ (e.getMessageWindow(), nullptr);

        // Shown at once, without "Reload": the browser selects it, the menu ticks it.
        auto& browser = *e.getMainPanel()->getPresetBrowser();
        EXPECT_EQ (browserNames (browser), juce::StringArray ("Night Pad*"));
        // The second argument is the path of the preset to tick. The next session passes an empty
        // one further down and expects the same kind of list without any "*".
        EXPECT_EQ (menuNames (e.getMyPresetPopupMenu (library.getFullPathName(), e.currentPresetPathBytes())),
                   juce::StringArray ("User/Night Pad*"));

        // A second one: the arrows step between the two.
        p.presetInfo.setProperty ("preset_name", "Dawn Pad", nullptr);
        // "Dawn Pad" sorts before "Night Pad" and is current once saved. The next button therefore
        // has a known target: one step on is "Night Pad".
        e.callOutFromSaveWndw (0);
        ASSERT_TRUE (acceptChooserProposal (e));
        EXPECT_EQ (browserNames (browser), juce::StringArray ("Dawn Pad*", "Night Pad"));
        e.getMainPanel()->getMenuPanel().getNextButton().triggerClick();
        // The click is posted, so the path changes only while messages run. The browser's
        // selection is waited for separately below, as it need not change in the same moment as
        // the path.
        EditorFixture::pumpUntil ([&] { return p.curPresetPath == expected.getFullPathName(); });
        EXPECT_EQ (p.curPresetPath, expected.getFullPathName()) << "\">\" steps on to the next preset";
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return browserNames (browser) == juce::StringArray ("Dawn Pad", "Night Pad*"); }))
            << browserNames (browser).joinIntoString (", ");
    }

    // The next session finds both where it left them, once its scan has read them.
    EditorFixture next;
    auto& browser = *next.editor->getMainPanel()->getPresetBrowser();
    // No "*" is expected: the new session lists the presets but selects none of them. The list
    // fills from a scan, so it has to be waited for.
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return browserNames (browser) == juce::StringArray ("Dawn Pad", "Night Pad"); }))
        << browserNames (browser).joinIntoString (", ");
    EXPECT_EQ (menuNames (next.editor->getMyPresetPopupMenu (library.getFullPathName(), {})),
               juce::StringArray ("User/Dawn Pad", "User/Night Pad"));
    library.deleteRecursively();
}

TEST (PresetFirstSave, ALibraryThatCannotBeMadeIsToldAndNothingChanges)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto blocker = home.getChildFile ("not-a-folder");
    // The one-letter content is read back after each case to show that the file in the way was
    // neither replaced nor emptied.
    ASSERT_TRUE (blocker.replaceWithText ("x"));

    // Two ways to make the folder impossible to create: the library path is itself a regular file,
    // or one of its parents is. Both must give the same message.
    struct Case { const char* what; juce::File root; };
    const Case cases[] {
        { "the library is a file", blocker },
        { "a file lies above it", blocker.getChildFile ("Library") },
    };

    for (const auto& c : cases)
    {
        EditorFixture f ([&] (VantorAudioProcessor& p) { p.setPresetFolderPath (c.root.getFullPathName()); });
        auto& p = *f.processor;
        p.setPresetName ("Kept");
        // The message is looked for without pumping afterwards, so the refusal has to happen
        // within this call.
        f.editor->callOutFromSaveWndw (0);

        auto* message = f.editor->getMessageWindow();
        ASSERT_NE (message, nullptr) << c.what;
        EXPECT_EQ (message->getTitle(), "Preset folder not found") << c.what;
        EXPECT_TRUE (message->getMessage().contains ("is a file, not a folder")) << message->getMessage();
        EXPECT_EQ (f.editor->getFileChooser(), nullptr) << c.what << ": no chooser into a folder that is not there";
        EXPECT_EQ (p.presetNameValue.toString(), "Kept");
        EXPECT_TRUE (p.curPresetPath.isEmpty());
        EXPECT_EQ (blocker.loadFileAsString(), "x");
    }
    blocker.deleteFile();
}

// Each case first ties the sound to Stored.vantor, then cuts that tie in a different way. Save
// must then offer the save-as form, both from the button and from the menu command, and must leave
// the old file alone.
TEST (PresetFirstSave, SaveOfASoundWithoutItsOwnFileGoesToSaveAs)
{
    const auto library = freshLibrary();
    const auto stored = library.getChildFile ("User/Stored.vantor");
    stored.getParentDirectory().createDirectory();
    EditorFixture f;
    auto& p = *f.processor;
    auto& e = *f.editor;
    ASSERT_TRUE (PresetFileIO::writeAtomically (p.getXmlStateForSaveingPreset(), stored));
    const auto before = stored.loadFileAsString();

    // The lambdas hold references to the fixture's processor, the editor and the file, so they can
    // only be run inside this test.
    struct Case { const char* what; std::function<void()> detach; };
    const Case cases[] {
        { "after Initialize", [&] { e.menuItemSelected (Editor::initialiseAllId); } },
        { "after the host restored a state", [&]
          {
              juce::MemoryBlock chunk;
              p.getStateInformation (chunk);
              p.setStateInformation (chunk.getData(), (int) chunk.getSize());
          } },
        { "after the host restored a state on its own thread", [&]
          {
              juce::MemoryBlock chunk;
              p.getStateInformation (chunk);
              // join blocks the thread that runs the messages, so setStateInformation must finish
              // without waiting for the message loop. Whatever it posts is handled only by the
              // pumping after detach().
              std::thread host ([&] { p.setStateInformation (chunk.getData(), (int) chunk.getSize()); });
              host.join();
          } },
        { "after its file was deleted", [&] { stored.deleteFile(); } },
    };

    SaveFormsOpened opened (e);
    for (const auto& c : cases)
    {
        if (! stored.existsAsFile())
        {
            ASSERT_TRUE (PresetFileIO::writeAtomically (p.getXmlStateForSaveingPreset(), stored));
        }
        p.setCurPresetPath (stored.getFullPathName());
        // Without this check the EXPECT_FALSE after detach() would also pass for a preset that
        // never had a file.
        ASSERT_TRUE (e.hasCurrentPresetFile()) << c.what;

        c.detach();
        EditorFixture::pumpUntil ([&] { return ! e.hasCurrentPresetFile(); });
        EXPECT_FALSE (e.hasCurrentPresetFile()) << c.what;

        // Clears what the previous round recorded, so that the wait below ends on the form opened
        // by this click.
        opened.reset();
        e.getMainPanel()->getMenuPanel().getSaveButton().triggerClick();
        EditorFixture::pumpUntil ([&] { return opened.any(); });
        EXPECT_FALSE (opened.overwrite) << c.what << ": no \"Overwrite existing file?\"";
        EXPECT_TRUE (opened.saveAs) << c.what;
        dismissCallOuts (e);
        opened.reset();
        // Unlike the button's click, this is a direct call and nothing is pumped after it: the
        // form must be open when it returns.
        e.menuItemSelected (Editor::commandIdBase + 1);   // the Save command itself
        EXPECT_FALSE (opened.overwrite) << c.what;
        EXPECT_TRUE (opened.saveAs) << c.what;
        dismissCallOuts (e);
        // In the deletion case there is no old file left to compare.
        if (stored.existsAsFile())
        {
            EXPECT_EQ (stored.loadFileAsString(), before) << c.what << ": the old file is not overwritten";
        }
    }
    library.deleteRecursively();
}

// Lets the last step of a save fail and checks that nothing moved: the message names the file,
// while the current path, the preset name and the old file's content stay as they were.
TEST (PresetFirstSave, AWriteThatFailsSaysWhyAndKeepsTheOldFileAndTheCurrentPreset)
{
    const auto library = freshLibrary();
    EditorFixture f;
    auto& p = *f.processor;
    auto& e = *f.editor;
    const auto current = library.getChildFile ("User/Current.vantor");
    current.getParentDirectory().createDirectory();
    ASSERT_TRUE (PresetFileIO::writeAtomically (p.getXmlStateForSaveingPreset(), current));
    const auto before = current.loadFileAsString();
    p.setCurPresetPath (current.getFullPathName());
    p.setPresetName ("Current");

    // A folder where the new file should go: the rename over it fails after the write.
    const auto blocked = library.getChildFile ("User/Blocked.vantor");
    // Creating "inside" also creates Blocked.vantor as its parent folder. Because the folder is
    // not empty, a plain delete cannot clear it away to make room for the file.
    ASSERT_TRUE (blocked.getChildFile ("inside").create());
    // The name is passed without its extension, as a user might type it; the message checked below
    // names Blocked.vantor. That path already exists, so the overwrite question comes first, and
    // the call to calloutBoxButtonIsClicked answers it.
    e.saveAsChosen (library.getChildFile ("User/Blocked"));
    dismissCallOuts (e);
    e.calloutBoxButtonIsClicked (0);   // "Overwrite"

    auto* message = e.getMessageWindow();
    ASSERT_NE (message, nullptr);
    EXPECT_EQ (message->getTitle(), "The preset was not saved.");
    EXPECT_TRUE (message->getMessage().contains ("Blocked.vantor")) << message->getMessage();
    EXPECT_EQ (p.curPresetPath, current.getFullPathName());
    EXPECT_EQ (p.presetNameValue.toString(), "Current");
    EXPECT_EQ (current.loadFileAsString(), before);
    // Only files are counted, so the folder Blocked.vantor is left out and Current.vantor is the
    // one expected. Hidden files are skipped here; the next check looks for exactly those, with a
    // pattern for names that begin with a dot.
    EXPECT_EQ (library.getChildFile ("User").findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, false).size(), 1);
    EXPECT_EQ (library.getChildFile ("User").findChildFiles (juce::File::findFiles, false, ".*").size(), 0)
        << "no temporary file is left";
    library.deleteRecursively();
}

TEST (PresetFirstSave, APresetFileThatDoesNotParseIsToldAndLoadsNothing)
{
    const auto library = freshLibrary();
    const auto broken = library.getChildFile ("User/Broken.vantor");
    broken.getParentDirectory().createDirectory();
    // The tag is never closed, so the XML parser rejects the text even though the name in it can
    // be read.
    ASSERT_TRUE (broken.replaceWithText ("<VANTOR presetName=\"Broken\""));
    EditorFixture f;
    auto& p = *f.processor;
    p.setPresetName ("Kept");

    EXPECT_FALSE (f.editor->loadPresetWithFile (broken));
    auto* message = f.editor->getMessageWindow();
    ASSERT_NE (message, nullptr);
    EXPECT_EQ (message->getTitle(), "The preset was not loaded.");
    EXPECT_TRUE (message->getMessage().contains ("Broken.vantor"));
    EXPECT_EQ (p.presetNameValue.toString(), "Kept");
    EXPECT_TRUE (p.curPresetPath.isEmpty());
    library.deleteRecursively();
}

TEST (PresetFirstSave, ANewLibraryFolderShowsInTheBrowserWithoutReload)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto other = home.getChildFile ("Other Library");
    // If the part after the dot were taken for a file extension, both folders would be listed as
    // "Vol". That is why the names contain dots and differ only after them.
    ASSERT_TRUE (other.getChildFile ("Vol.2").createDirectory());
    ASSERT_TRUE (other.getChildFile ("Vol.3").createDirectory());
    EditorFixture f;
    auto& p = *f.processor;
    // Both files are written from the same unchanged processor state, so they hold the same stored
    // preset name. The browser can only show "High" and "Low" by going by the file names.
    ASSERT_TRUE (PresetFileIO::writeAtomically (p.getXmlStateForSaveingPreset(), other.getChildFile ("Vol.2/Low.vantor")));
    ASSERT_TRUE (PresetFileIO::writeAtomically (p.getXmlStateForSaveingPreset(), other.getChildFile ("Vol.3/High.vantor")));

    p.presetFolderChosen (other);
    ASSERT_EQ (p.presetFolderValue.toString(), other.getFullPathName());
    auto& browser = *f.editor->getMainPanel()->getPresetBrowser();
    // The order is by name across folders: "High" from Vol.3 comes before "Low" from Vol.2.
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return browserNames (browser) == juce::StringArray ("High", "Low"); }))
        << browserNames (browser).joinIntoString (", ");

    // The folder list names both volumes apart.
    juce::StringArray folderNames;
    for (const auto& text : browser.getModel().getListModel (ZuListBoxModel::folderList).itemTexts)
        folderNames.add (text);
    EXPECT_TRUE (folderNames.contains ("Vol.2") && folderNames.contains ("Vol.3")) << folderNames.joinIntoString (", ");
    other.deleteRecursively();
}

TEST (PresetFirstSave, AFullDiskKeepsTheOldFileTheCurrentPresetAndItsName)
{
    const auto library = freshLibrary();
    EditorFixture f;
    auto& p = *f.processor;
    auto& e = *f.editor;
    const auto current = library.getChildFile ("User/Current.vantor");
    current.getParentDirectory().createDirectory();
    ASSERT_TRUE (PresetFileIO::writeAtomically (p.getXmlStateForSaveingPreset(), current));
    const auto before = current.loadFileAsString();
    p.setCurPresetPath (current.getFullPathName());
    p.setPresetName ("Current");

    // The disk fills after 4 KiB: this process may write no larger file (a write past the limit
    // fails as on a full disk instead of ending the process).
    const auto previousHandler = std::signal (SIGXFSZ, SIG_IGN);
    rlimit previous {};
    ASSERT_EQ (getrlimit (RLIMIT_FSIZE, &previous), 0);
    // Starts from a copy so that the hard limit stays as it is. Only the soft limit is lowered,
    // and a process without privileges may raise that again up to the hard limit.
    rlimit small = previous;
    small.rlim_cur = 4096;
    ASSERT_EQ (setrlimit (RLIMIT_FSIZE, &small), 0);
    // The failure depends on the preset being larger than 4096 bytes; a smaller one would be
    // written in full and no message would appear.
    e.savePreset (0);
    // The limit holds for the whole process, so it is lifted before any check runs. The signal
    // handler comes back only after that, so no write past the small limit can meet the default
    // action, which ends the process.
    setrlimit (RLIMIT_FSIZE, &previous);
    std::signal (SIGXFSZ, previousHandler);

    auto* message = e.getMessageWindow();
    ASSERT_NE (message, nullptr);
    EXPECT_EQ (message->getTitle(), "The preset was not saved.");
    EXPECT_TRUE (message->getMessage().contains ("disk may be full")) << message->getMessage();
    EXPECT_EQ (current.loadFileAsString(), before) << "the old file is whole";
    EXPECT_EQ (p.curPresetPath, current.getFullPathName());
    EXPECT_EQ (p.presetNameValue.toString(), "Current");
    EXPECT_EQ (current.getParentDirectory().findChildFiles (juce::File::findFiles, false, ".*").size(), 0)
        << "no temporary file is left";
    library.deleteRecursively();
}

TEST (PresetFirstSave, ALibraryThatCannotBeWrittenOrReadIsToldAndKeepsThePreviousFileAndTheCurrentPreset)
{
    const auto library = freshLibrary();
    const auto user = library.getChildFile ("User");
    const auto current = user.getChildFile ("Current.vantor");
    ASSERT_TRUE (user.createDirectory());

    // Mode 0555 lets the folder be listed and entered but not changed; mode 0 does not even let
    // anything below it be reached. The save function gets the editor as an argument because each
    // case builds its own fixture.
    struct Case { const char* what; juce::File locked; mode_t mode; std::function<void (Editor&)> save; };
    const Case cases[] {
        { "Save into a folder that cannot be written", user, 0555, [] (Editor& e) { e.savePreset (0); } },
        { "Save As into a folder that cannot be written", user, 0555, [&] (Editor& e) { e.saveAsChosen (user.getChildFile ("New")); } },
        { "Save As into a library that cannot be read", library, 0, [] (Editor& e) { e.callOutFromSaveWndw (0); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EditorFixture f;
        auto& p = *f.processor;
        auto& e = *f.editor;
        ASSERT_TRUE (PresetFileIO::writeAtomically (p.getXmlStateForSaveingPreset(), current));
        const auto before = current.loadFileAsString();
        p.setCurPresetPath (current.getFullPathName());
        // The case with mode 0 starts without a current folder, so Save As has to go by the
        // library folder, which is the locked one. The other two start in "User", the folder
        // locked for them.
        p.curPresetFolder = c.mode == 0 ? juce::String() : user.getFullPathName();
        p.setPresetName ("Current");

        // Locked only now, because the fixture and the write of Current.vantor above still need
        // access.
        ASSERT_EQ (chmod (c.locked.getFullPathName().toRawUTF8(), c.mode), 0);
        {
            // Permission bits do not stop a privileged process such as root. The probe file tests
            // this directly: if it can be created in the locked folder, the cases would prove
            // nothing. The inner block ends the object's life before the mode is restored.
            FilePermissionsBind bound;
            if (! bound.active || c.locked.getChildFile ("probe").create().wasOk())
            {
                c.locked.getChildFile ("probe").deleteFile();
                // GTEST_SKIP leaves the test at once, so the mode has to be restored here;
                // otherwise the locked folder would remain for the tests that follow.
                chmod (c.locked.getFullPathName().toRawUTF8(), 0755);
                GTEST_SKIP() << "file permissions do not bind this process";
            }
            c.save (e);
        }
        // Restored before the checks, since they read Current.vantor and list the folder, which
        // the lock would prevent.
        ASSERT_EQ (chmod (c.locked.getFullPathName().toRawUTF8(), 0755), 0);

        auto* message = e.getMessageWindow();
        ASSERT_NE (message, nullptr) << "the refusal is told";
        EXPECT_EQ (message->getTitle(), "Folder permission denied.");
        EXPECT_EQ (message->getMessage(), "Please check the folder permissions.");
        EXPECT_EQ (e.getFileChooser(), nullptr);
        EXPECT_EQ (current.loadFileAsString(), before) << "the previous file is whole";
        EXPECT_EQ (p.curPresetPath, current.getFullPathName());
        EXPECT_EQ (p.presetNameValue.toString(), "Current");
        // This pattern also matches names that begin with a dot, so a count of 1 rules out a
        // leftover temporary file as well as a new preset.
        EXPECT_EQ (user.findChildFiles (juce::File::findFiles, false, "*").size(), 1) << "nothing else is written";
        dismissCallOuts (e);
    }
    library.deleteRecursively();
}
