// The editor's menu commands and preset files: sizes, colour schemes, initialisation, the
// messages over the editor, saving (over the current file, as a new file, over an existing one)
// and loading (from a file, the preset menu and the arrows), on temporary folders.

#include "gui/EditorFixture.h"
#include "gui/foundation/ZuMessageWindow.h"
#include "gui/browser/ZuOverWritePresetWndw2.h"
#include "gui/browser/ZuSaveAsWndw.h"
#include "plugin/PresetFileIO.h"
#include "model/ZuFileGuard.h"
#include "model/ZuFilePath.h"
#include "OutsideFileFixtures.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <functional>
#include <thread>
#include "tools/common/RunWithTemporaryHome.h"

namespace
{
using Editor = VantorAudioProcessorEditor;

/** The content of type T of a call-out box open over the editor, or null. */
using editortest::openCallOut;
using editortest::dismissCallOuts;

// Looks at the direct children of the component it is given; a call-out box with another parent is
// not counted.
int numCallOuts (juce::Component& editor)
{
    int n = 0;
    for (auto* child : editor.getChildren())
        n += dynamic_cast<juce::CallOutBox*> (child) != nullptr ? 1 : 0;
    return n;
}

/** A folder under the temporary folder that lives as long as the object. */
struct TempFolder
{
    TempFolder() { folder.createDirectory(); }
    // Runs after the test's EditorFixture is gone, because the tests declare the folder first, so
    // processor and editor no longer use the files. Symbolic links inside are removed without
    // being followed, which matters for the test that links a folder to its ancestor.
    ~TempFolder() { folder.deleteRecursively(); }
    juce::File operator/ (const juce::String& name) const { return folder.getChildFile (name); }
    juce::File folder = createTemporaryHome ("vantor-presets");   // unique per process
};

/** Writes a valid preset file whose document carries `presetName` (no attribute when empty). */
void writePreset (VantorAudioProcessor& p, const juce::File& file, const juce::String& presetName = "Stored")
{
    // The document is the processor's present state, so a caller that wants a preset with
    // particular values sets the parameters first. The ASSERT below leaves this helper only; the
    // calling test goes on after a failed write.
    auto document = p.getXmlStateForSaveingPreset();
    if (presetName.isEmpty())
        document.removeAttribute ("presetName");
    else
        document.setAttribute ("presetName", presetName);
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (document.writeTo (file));
}

/** True once a preset the processor was given has been loaded and faded in: its restore and
    fade-in timers (ids 6 and 7) have run, and the editor's refresh after a preset change too. */
bool presetLoadSettled (VantorAudioProcessor& p, Editor& e)
{
    return ! p.isTimerRunning (6) && ! p.isTimerRunning (7) && ! e.isTimerRunning (Editor::presetChangedTimer);
}

juce::String presetNameIn (const juce::File& file)
{
    auto xml = juce::XmlDocument::parse (file);
    // The two marker texts tell a file without the attribute from one that does not parse, so a
    // failed comparison says which it was.
    return xml != nullptr ? xml->getStringAttribute ("presetName", "<none>") : "<unreadable>";
}
} // namespace

//==============================================================================
TEST (EditorCommands, EveryResizeStepSizesTheWindowAndStoresItsExactScale)
{
    EditorFixture f;
    auto& e = *f.editor;

    for (int step = 0; step < Editor::numResizeSteps; ++step)
    {
        // The scale is compared for exact equality, so it has to come out of the same float
        // arithmetic as the editor's. Step 2 gives 0.7: 1204 * 0.7 = 842.8 is cut to 842, and 842
        // / 1204 is about 0.6993, so a scale worked back from the width would not match.
        const float s = (float) step * 0.1f + 0.5f;
        e.menuItemSelected (Editor::firstResizeId + step);
        EXPECT_EQ (e.getWidth(), (int) (1204.0f * s)) << step;
        EXPECT_EQ (e.getHeight(), (int) (750.0f * s)) << step;
        EXPECT_EQ (f.processor->scaleFactor, s) << "stores the step's own value, not width / 1204: " << step;
    }

    e.menuItemSelected (Editor::firstResizeId + 2);
    EXPECT_EQ (e.getWidth(), 842);
    EXPECT_EQ (e.getHeight(), 525);
    EXPECT_EQ (f.processor->scaleFactor, 0.7f);

    e.menuItemSelected (Editor::resetWindowSizeId);
    EXPECT_EQ (e.getBounds().getWidth(), 1204);
    EXPECT_EQ (e.getBounds().getHeight(), 750);
}

TEST (EditorCommands, AColourSchemeRecoloursAtOnceAndIsBackAfterReopening)
{
    EditorFixture f;
    juce::SharedResourcePointer<Vantor_ColorTheme> theme;
    constexpr int retro = 4;

    f.editor->menuItemSelected (Editor::firstColourSchemeId + retro);
    auto* m = f.editor->getMainPanel();
    EXPECT_EQ (f.processor->skinMode, retro);
    EXPECT_EQ (m->skinMode, retro);
    EXPECT_EQ (m->getBackground().getColour(), theme->getColour (Vantor_ColorTheme::menuBarBg, retro));
    EXPECT_EQ (m->getMenuPanel().getValueDisplay().findColour (juce::Label::textColourId),
               theme->getColour (Vantor_ColorTheme::accent, retro));
    EXPECT_EQ (m->getTooltipPanel().getTooltipText().findColour (juce::Label::backgroundColourId),
               theme->getColour (Vantor_ColorTheme::tooltipLabelBg, retro)) << "the strip follows too";

    juce::PropertiesFile::Options options;
    // A second PropertiesFile reads the file from disk, so the check sees what was really written
    // and not the value the processor holds in memory.
    juce::PropertiesFile stored (f.processor->appProperties.getUserSettings()->getFile(), options);
    EXPECT_EQ (stored.getIntValue ("skinmode", -1), retro);

    // Opens the editor anew on the same processor; the scheme has to come from there, since the
    // main panel set up above is gone with its editor.
    f.openEditor();
    EXPECT_EQ (f.editor->getMainPanel()->skinMode, retro);
    EXPECT_EQ (f.editor->getMainPanel()->getBackground().getColour(), theme->getColour (Vantor_ColorTheme::menuBarBg, retro));
}

TEST (EditorCommands, InitializeResetsEverythingAndTheNextSaveAsksForAName)
{
    TempFolder temp;
    EditorFixture f;
    auto& p = *f.processor;
    f.setAsHost ("synth_port", 0.8f);
    // The path names a file that was not created; it only has to be set. That the file is still
    // missing after "Save" shows that the old path was not written.
    p.setCurPresetPath ((temp / "Lead.vantor").getFullPathName());
    p.presetInfo.setProperty ("preset_name", "Lead", nullptr);
    p.presetInfo.setProperty ("preset_author", "Someone", nullptr);
    p.presetInfo.setProperty ("preset_cate", 100004, nullptr);
    p.presetInfo.setProperty ("preset_rating", 400005, nullptr);
    p.presetInfo.setProperty ("preset_folder", "Leads", nullptr);

    f.editor->menuItemSelected (Editor::initialiseAllId);

    // Checked without pumping, so the values and the preset's identity must be reset inside the
    // command itself. The timer it starts is only looked at, not waited for.
    EXPECT_FLOAT_EQ (f.hostValue ("synth_port"), 0.0f);
    EXPECT_EQ (p.presetInfo["preset_name"].toString(), "");
    EXPECT_EQ (p.presetInfo["preset_author"].toString(), "");
    EXPECT_EQ ((int) p.presetInfo["preset_cate"], 100000);
    EXPECT_EQ ((int) p.presetInfo["preset_rating"], 400003);
    EXPECT_EQ (p.presetInfo["preset_folder"].toString(), "");
    EXPECT_EQ (p.presetNameValue.toString(), "init*");
    EXPECT_TRUE (p.curPresetPath.isEmpty());
    EXPECT_TRUE (f.editor->isTimerRunning (Editor::initAllTimer));

    f.editor->menuItemSelected (Editor::commandIdBase + 1);   // the menu bar's "Save"
    EXPECT_NE (openCallOut<ZuSaveAsWndw> (*f.editor), nullptr) << "no current file: the save-as form opens";
    EXPECT_FALSE ((temp / "Lead.vantor").exists());
    dismissCallOuts (*f.editor);
}

TEST (EditorCommands, MessagesCoverTheEditorOneAtATimeAndCloseOnAClick)
{
    EditorFixture f;
    auto& e = *f.editor;

    e.menuItemSelected (Editor::aboutId);
    auto* about = e.getMessageWindow();
    ASSERT_NE (about, nullptr);
    EXPECT_EQ (about->getParentComponent(), &e);
    EXPECT_EQ (about->getBounds(), e.getLocalBounds());
    // JUCE paints children in order, so the last child is the one in front.
    EXPECT_EQ (e.getIndexOfChildComponent (about), e.getNumChildComponents() - 1) << "in front of everything";

    const auto lines = juce::StringArray::fromLines (Editor::aboutText());
    ASSERT_EQ (lines.size(), 4);
    EXPECT_TRUE (lines[0].contains ("VANTOR"));
    EXPECT_EQ (lines[1], " ");
    EXPECT_EQ (lines[2], "VST is a trademark of Steinberg Media Technologies GmbH");
    EXPECT_EQ (lines[3], "Audio Units is a trademark of Apple Inc");

    e.openPresetFolderPermDeniedWndw();
    auto* permission = e.getMessageWindow();
    ASSERT_NE (permission, nullptr);
    int shown = 0;
    for (auto* child : e.getChildren())
        shown += dynamic_cast<ZuMessageWindow*> (child) != nullptr ? 1 : 0;
    EXPECT_EQ (shown, 1) << "the new message replaces the old one";

    e.setSize (602, 375);
    EXPECT_EQ (permission->getBounds(), e.getLocalBounds()) << "follows the window's size";

    const juce::MouseEvent click (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                  permission, permission, juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(),
                                  1, false);
    // The click takes the message away at once, so permission must not be used after this line;
    // the checks go through the editor and its children instead.
    permission->mouseDown (click);
    EXPECT_EQ (e.getMessageWindow(), nullptr);
    for (auto* child : e.getChildren())
        EXPECT_EQ (dynamic_cast<ZuMessageWindow*> (child), nullptr);
}

TEST (EditorCommands, TheLinkItemsOpenNothing)
{
    EditorFixture f;
    for (int i = 0; i < 3; ++i)
    {
        f.editor->menuItemSelected (Editor::firstLinkId + i);
        EXPECT_TRUE (f.editor->linkButtons[(size_t) i].getURL().isEmpty());
    }
    EXPECT_EQ (f.editor->getMessageWindow(), nullptr);
}

//==============================================================================
TEST (PresetSave, SaveWritesTheStateOverTheCurrentFile)
{
    TempFolder temp;
    EditorFixture f;
    auto& p = *f.processor;

    // The second name checks that an upper-case extension counts as the preset extension: saving
    // must write that very file, not a second one with a lower-case ending.
    for (const auto* name : { "Pad.vantor", "Upper.VANTOR" })
    {
        const auto file = temp / name;
        ASSERT_TRUE (file.replaceWithText ("old"));
        p.setCurPresetPath (file.getFullPathName());
        // Changed after the path is set and found again in the file below, which shows that the
        // live state was written.
        f.setAsHost ("synth_port", 0.25f);

        f.editor->savePreset (0);

        auto written = juce::XmlDocument::parse (file);
        ASSERT_NE (written, nullptr) << name;
        EXPECT_EQ (written->getTagName(), "VANTOR");
        EXPECT_EQ (written->getStringAttribute ("presetName"), file.getFileNameWithoutExtension());
        EXPECT_NEAR (written->getDoubleAttribute ("synth_port"), 0.25, 1e-6);
        EXPECT_EQ (p.presetNameValue.toString(), file.getFileNameWithoutExtension());
        EXPECT_EQ (p.curPresetPath, file.getFullPathName()) << "the same file, in whatever letter case";
        EXPECT_EQ (numCallOuts (*f.editor), 0);
    }

    EXPECT_EQ (temp.folder.findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no).size(), 2)
        << "no temporary file is left behind";
}

TEST (PresetSave, SaveAsAddsTheExtensionOnlyWhereItIsMissing)
{
    TempFolder temp;
    EditorFixture f;
    auto& p = *f.processor;

    struct Case { const char* typed; const char* written; };
    // The preset extension is recognised whatever its letter case and kept as typed. Another
    // ending counts as part of the name, so notes.txt becomes notes.txt.vantor and not
    // notes.vantor.
    const Case cases[] {
        { "Bass", "Bass.vantor" },
        { "Bass Two.VANTOR", "Bass Two.VANTOR" },
        { "Keys.Vantor", "Keys.Vantor" },
        { "notes.txt", "notes.txt.vantor" },
        { "Odd:Name?", "OddName.vantor" },                 // characters a path must not hold go
    };

    for (const auto& c : cases)
    {
        f.editor->saveAsChosen (temp / c.typed);
        const auto file = temp / c.written;
        EXPECT_TRUE (file.existsAsFile()) << c.typed;
        EXPECT_EQ (presetNameIn (file), file.getFileNameWithoutExtension()) << c.typed;
        EXPECT_EQ (p.curPresetPath, file.getFullPathName()) << c.typed;
        EXPECT_EQ (p.curPresetFolder, temp.folder.getFullPathName()) << c.typed;
        EXPECT_EQ (p.presetNameValue.toString(), file.getFileNameWithoutExtension()) << c.typed;
    }

    const auto before = p.curPresetPath;
    f.editor->saveAsChosen (juce::File());
    EXPECT_EQ (p.curPresetPath, before) << "a cancelled chooser does nothing";
    EXPECT_EQ (f.editor->getMessageWindow(), nullptr);
}

TEST (PresetSave, AnExistingTargetAsksAndTheAnswerDecides)
{
    TempFolder temp;
    EditorFixture f;
    auto& p = *f.processor;
    const auto existing = temp / "Taken.vantor";
    ASSERT_TRUE (existing.replaceWithText ("keep me"));

    // Typed without the extension: it has to be added before the check for an existing file, or
    // Taken.vantor would be overwritten without a question.
    f.editor->saveAsChosen (temp / "Taken");
    EXPECT_EQ (existing.loadFileAsString(), "keep me") << "nothing is written before the answer";
    EXPECT_EQ (f.editor->getPendingOverwritePath(), existing.getFullPathName());
    EXPECT_NE (openCallOut<ZuOverWritePresetWndw2> (*f.editor), nullptr);
    EXPECT_TRUE (p.curPresetPath.isEmpty());
    dismissCallOuts (*f.editor);

    f.editor->calloutBoxButtonIsClicked (1);    // "Save as new"
    EXPECT_NE (openCallOut<ZuSaveAsWndw> (*f.editor), nullptr);
    EXPECT_EQ (existing.loadFileAsString(), "keep me");
    dismissCallOuts (*f.editor);

    // Neither dismissing the box, nor "Save as new", nor an unknown button number drops the
    // pending path: the 0 further down still writes to it.
    f.editor->calloutBoxButtonIsClicked (7);    // no answer of the question
    EXPECT_EQ (existing.loadFileAsString(), "keep me");
    EXPECT_EQ (numCallOuts (*f.editor), 0);

    f.editor->calloutBoxButtonIsClicked (0);    // "Overwrite"
    EXPECT_EQ (presetNameIn (existing), "Taken");
    EXPECT_EQ (p.curPresetPath, existing.getFullPathName());
}

TEST (PresetSave, ChoosingAnExistingFileInTheChooserAsksOnlyTheEditorsQuestion)
{
    TempFolder temp;
    EditorFixture f;
    auto& p = *f.processor;
    const auto existing = temp / "Taken.vantor";
    ASSERT_TRUE (existing.replaceWithText ("keep me"));
    // The chooser opens in this folder, so giving the browser a bare file name below is enough to
    // select the existing file.
    p.curPresetFolder = temp.folder.getFullPathName();

    f.editor->callOutFromSaveWndw (0);   // "Save" on the save-as form opens the chooser over the editor
    juce::FileChooserDialogBox* chooser = nullptr;
    for (auto* child : f.editor->getChildren())
        if (auto* box = dynamic_cast<juce::FileChooserDialogBox*> (child))
            chooser = box;
    ASSERT_NE (chooser, nullptr);

    juce::FileBrowserComponent* browser = nullptr;
    juce::Button* saveButton = nullptr;
    // Held in a std::function so that the lambda can call itself. It walks the whole tree and
    // keeps the last match. The button is found by its text, so renaming "Save" would stop the
    // test at the assertion below.
    std::function<void (juce::Component&)> search = [&] (juce::Component& c)
    {
        for (auto* child : c.getChildren())
        {
            if (auto* b = dynamic_cast<juce::FileBrowserComponent*> (child))
                browser = b;
            if (auto* b = dynamic_cast<juce::TextButton*> (child); b != nullptr && b->getButtonText() == "Save")
                saveButton = b;
            search (*child);
        }
    };
    search (*chooser);
    ASSERT_NE (browser, nullptr);
    ASSERT_NE (saveButton, nullptr);

    browser->setFileName (existing.getFileName());
    ASSERT_EQ (browser->getSelectedFile (0), existing);
    // The click is delivered through the message loop, so its effect shows only after pumping.
    saveButton->triggerClick();

    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return openCallOut<ZuOverWritePresetWndw2> (*f.editor) != nullptr; }))
        << "the editor's question follows the chooser at once";
    // An overwrite warning raised by the chooser itself would appear as a modal AlertWindow, and
    // the user would have to answer the same question twice.
    auto& modal = *juce::ModalComponentManager::getInstance();
    for (int i = 0; i < modal.getNumModalComponents(); ++i)
        EXPECT_EQ (dynamic_cast<juce::AlertWindow*> (modal.getModalComponent (i)), nullptr) << "asked a second time";
    EXPECT_EQ (existing.loadFileAsString(), "keep me");
    EXPECT_EQ (f.editor->getPendingOverwritePath(), existing.getFullPathName());

    // The modal manager is one per process. Boxes left modal would carry over into the next test,
    // so they are cancelled and the loop is pumped until they have gone.
    modal.cancelAllModalComponents();
    EditorFixture::pumpUntil ([&] { return modal.getNumModalComponents() == 0; });
}

TEST (PresetSave, AFolderThatCannotBeWrittenShowsTheMessageAndChangesNothing)
{
    TempFolder temp;
    EditorFixture f;
    auto& p = *f.processor;

    const auto current = temp / "Current.vantor";
    // A proper current preset comes first: its path, folder and name are what a failed save must
    // leave as they are.
    writePreset (p, current, "Current");
    p.setCurPresetPath (current.getFullPathName());
    p.curPresetFolder = temp.folder.getFullPathName();
    p.setPresetName ("Current");

    const auto aFile = temp / "plain";
    ASSERT_TRUE (aFile.replaceWithText ("x"));
    const auto aFolder = temp / "Folder.vantor";
    ASSERT_TRUE (aFolder.createDirectory());
    ASSERT_TRUE (aFolder.getChildFile ("inside").replaceWithText ("x"));

    struct Case { const char* what; std::function<void()> save; };
    // The first two cases fail on the path itself: a plain file cannot hold a child, and 300
    // characters are more than the 255 that usual file systems allow in a name. The third gets
    // past the overwrite question and fails because a folder with content would have to be
    // replaced.
    const Case cases[] {
        { "parent is a file", [&] { f.editor->saveAsChosen (aFile.getChildFile ("Preset")); } },
        { "name too long", [&] { f.editor->saveAsChosen (temp / juce::String::repeatedString ("n", 300)); } },
        { "overwrite a folder", [&]
          {
              f.editor->saveAsChosen (aFolder);
              dismissCallOuts (*f.editor);
              f.editor->calloutBoxButtonIsClicked (0);
          } },
    };

    for (const auto& c : cases)
    {
        // The message is closed after each case, so the next one cannot pass on the message left
        // by the one before.
        c.save();
        EXPECT_NE (f.editor->getMessageWindow(), nullptr) << c.what;
        f.editor->closeMessageWndw();
        EXPECT_EQ (p.curPresetPath, current.getFullPathName()) << c.what;
        EXPECT_EQ (p.curPresetFolder, temp.folder.getFullPathName()) << c.what;
        EXPECT_EQ (p.presetNameValue.toString(), "Current") << c.what;
    }

    EXPECT_TRUE (aFolder.isDirectory() && aFolder.getChildFile ("inside").existsAsFile()) << "the old target stays";
    EXPECT_EQ (aFile.loadFileAsString(), "x");
    // Current.vantor, plain and Folder.vantor make three; a leftover temporary file or a
    // half-written preset would raise the count.
    EXPECT_EQ (temp.folder.findChildFiles (juce::File::findFiles | juce::File::findDirectories, false, "*",
                                           juce::File::FollowSymlinks::no).size(), 3)
        << "no file is created";

    if (geteuid() != 0)     // permissions do not bind the superuser
    {
        const auto locked = temp / "locked";
        ASSERT_TRUE (locked.createDirectory());
        ASSERT_TRUE (locked.setReadOnly (true, false));
        f.editor->saveAsChosen (locked.getChildFile ("Preset"));
        EXPECT_NE (f.editor->getMessageWindow(), nullptr);
        EXPECT_FALSE ((locked.getChildFile ("Preset.vantor")).exists());
        // Writing is allowed again so that TempFolder can clear the folder, whatever it holds.
        locked.setReadOnly (false, false);
    }
}

//==============================================================================
TEST (PresetLoad, APresetReachesTheProcessorNamedAfterItsFile)
{
    TempFolder temp;
    EditorFixture f;
    auto& p = *f.processor;

    const auto named = temp / "Sub/Warm Pad.vantor";
    // Written with another name inside, which the file's own name has to replace on loading.
    writePreset (p, named, "Something Else");
    ASSERT_TRUE (f.editor->loadPresetWithFile (named));
    // Looked at before any pumping, while the document still waits for the processor; once the
    // loop runs it may have been taken.
    ASSERT_NE (p.pendingPreset, nullptr);
    EXPECT_EQ (p.pendingPreset->getStringAttribute ("presetName"), "Warm Pad");
    EXPECT_EQ (p.curPresetPath, named.getFullPathName());
    EXPECT_EQ (p.curPresetFolder, named.getParentDirectory().getFullPathName());

    // The processor loads it, tells the editor, and the bar shows the new name.
    EditorFixture::pumpUntil ([&] { return f.editor->getMainPanel()->getMenuPanel().getPresetNameButton().getButtonText() == "Warm Pad"; });
    EXPECT_EQ (f.editor->getMainPanel()->getMenuPanel().getPresetNameButton().getButtonText(), "Warm Pad");

    const auto unnamed = temp / "Unnamed.vantor";
    writePreset (p, unnamed, {});
    ASSERT_TRUE (f.editor->loadPresetWithFile (unnamed));
    ASSERT_NE (p.pendingPreset, nullptr);
    EXPECT_FALSE (p.pendingPreset->hasAttribute ("presetName")) << "a root without the attribute passes unchanged";
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return presetLoadSettled (p, *f.editor); })) << "the load never finished";
}

TEST (PresetLoad, AFileThatIsNoPresetLoadsNothingAndChangesNothing)
{
    TempFolder temp;
    EditorFixture f;
    auto& p = *f.processor;

    const auto good = temp / "Good.vantor";
    writePreset (p, good);
    const auto goodText = good.loadFileAsString();

    const juce::uint8 binary[] { 0x00, 0xff, 0xfe, 0x3c, 0x80, 0x00, 0x01 };
    struct Case { const char* name; std::function<void (const juce::File&)> make; };
    // Each entry makes one kind of bad file. Truncated holds the first half of a real preset,
    // Other is well-formed XML with a foreign root, Missing is left uncreated and Folder is a
    // directory with a preset's name.
    const Case cases[] {
        { "Empty.vantor", [] (const juce::File& fl) { fl.create(); } },
        { "Truncated.vantor", [&] (const juce::File& fl) { fl.replaceWithText (goodText.substring (0, goodText.length() / 2)); } },
        { "Binary.vantor", [&] (const juce::File& fl) { fl.replaceWithData (binary, sizeof (binary)); } },
        { "BadUtf8.vantor", [] (const juce::File& fl) { fl.replaceWithData ("<VANTOR a=\"\xc0\xaf\"/>", 17); } },
        { "Other.vantor", [] (const juce::File& fl) { fl.replaceWithText ("<OTHERSYNTH presetName=\"x\"/>"); } },
        { "Missing.vantor", [] (const juce::File&) {} },
        { "Folder.vantor", [] (const juce::File& fl) { fl.createDirectory(); } },
    };

    // Set by hand, without loading: the loop below needs a current preset that it can show to be
    // untouched.
    p.setCurPresetPath (good.getFullPathName());
    p.curPresetFolder = temp.folder.getFullPathName();

    for (const auto& c : cases)
    {
        const auto file = (temp / "bad").getChildFile (c.name);
        file.getParentDirectory().createDirectory();
        c.make (file);

        EXPECT_FALSE (f.editor->loadPresetWithFile (file)) << c.name;
        EXPECT_EQ (p.pendingPreset, nullptr) << c.name;
        EXPECT_EQ (p.curPresetPath, good.getFullPathName()) << c.name;
        EXPECT_EQ (p.curPresetFolder, temp.folder.getFullPathName()) << c.name;
    }

    // So a later "Save" still writes the preset that was loaded, not the damaged file.
    f.editor->savePreset (0);
    // Measured in UTF-8 bytes because the cut was made in characters, and the two counts differ
    // when the text is not plain ASCII.
    EXPECT_EQ ((temp / "bad/Truncated.vantor").getSize(), (juce::int64) goodText.substring (0, goodText.length() / 2).getNumBytesAsUTF8());
    EXPECT_TRUE (good.existsAsFile());
}

TEST (PresetLoad, ARefusedLoadLeavesTheShownNameAndThePresetIdentityAsTheyWere)
{
    TempFolder temp;
    EditorFixture f;
    auto& p = *f.processor;
    auto& bar = f.editor->getMainPanel()->getMenuPanel().getPresetNameButton();

    const auto good = temp / "Lib/Warm Pad.vantor";
    writePreset (p, good);
    const auto broken = temp / "Lib/Broken.vantor";
    ASSERT_TRUE (broken.replaceWithText ("<VANTOR presetName=\"half"));
    p.presetFolderValue = temp.folder.getFullPathName();

    struct Refusal { const char* what; std::function<void()> load; };
    const Refusal refusals[] {
        { "from the preset menu", [&]
          {
              // Building the menu fills the list that the ids refer to. Id n stands for entry n -
              // 1, hence the + 1 when the item is selected below.
              f.editor->getMyPresetPopupMenu (p.presetFolderValue.toString(), f.editor->currentPresetPathBytes());
              const auto& paths = f.editor->getPresetPaths();
              const auto at = std::find (paths.begin(), paths.end(), ZuFilePath::of (broken));
              ASSERT_NE (at, paths.end());
              f.editor->menuItemSelected ((int) (at - paths.begin()) + 1);
          } },
        { "from the browser", [&] { EXPECT_FALSE (f.editor->loadPresetFromBrowser (broken)); } },
        { "while another state is restored", [&]
          {
              // Raised by hand to act as a restore in progress, which must turn away even a valid
              // preset. It is lowered again at once, or later cases would be refused for this
              // reason instead of their own.
              p.stateLoading = true;
              EXPECT_FALSE (f.editor->loadPresetWithFile (good));
              p.stateLoading = false;
          } },
        { "of a document of another plug-in", [&] { p.setStateFromText ("<OTHERSYNTH presetName=\"x\"/>"); } },
    };

    // A new instance first, which shows its stored name; then one that has loaded a preset.
    for (const bool loadedBefore : { false, true })
    {
        if (loadedBefore)
        {
            ASSERT_TRUE (f.editor->loadPresetWithFile (good));
            ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return bar.getButtonText() == "Warm Pad" && presetLoadSettled (p, *f.editor); }));
        }
        ASSERT_EQ (bar.getButtonText(), loadedBefore ? "Warm Pad" : "Init");
        const auto shown = p.presetNameValue.toString();
        const auto stored = p.presetNamePathTree.getProperty ("preset_n").toString();
        // A ValueTree is a handle to shared data, so a plain copy would change along with
        // presetInfo and the comparison would hold whatever happened.
        const auto info = p.presetInfo.createCopy();
        const auto path = p.curPresetPath, folder = p.curPresetFolder;

        for (const auto& r : refusals)
        {
            SCOPED_TRACE (juce::String (r.what) + (loadedBefore ? ", after a load" : ", new instance"));
            r.load();
            f.editor->closeMessageWndw();
            // Everything a load or its refusal sets off has run: the editor's refresh included.
            ASSERT_TRUE (EditorFixture::pumpPosted());
            // Comes after the posted messages because those may start the timers waited for here;
            // in the other order the wait could end before the refresh had begun.
            ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return presetLoadSettled (p, *f.editor); }));
            EXPECT_EQ (bar.getButtonText(), loadedBefore ? "Warm Pad" : "Init");
            EXPECT_EQ (p.presetNameValue.toString(), shown);
            EXPECT_EQ (p.presetNamePathTree.getProperty ("preset_n").toString(), stored);
            EXPECT_TRUE (p.presetInfo.isEquivalentTo (info));
            EXPECT_EQ (p.curPresetPath, path);
            EXPECT_EQ (p.curPresetFolder, folder);
        }
    }
}

TEST (PresetLoad, MenuIdsAndArrowsStepThroughTheFoldersWithoutFollowingALinkCycle)
{
    TempFolder temp;
    EditorFixture f;
    auto& p = *f.processor;

    for (const auto* path : { "A/a1.vantor", "A/a2.vantor", "B/b1.vantor", "root.vantor" })
        writePreset (p, temp / path);
    // A search that followed this link would meet A again inside A/up, and so on without end, or
    // list the same presets more than once.
    ASSERT_TRUE (temp.folder.createSymbolicLink (temp / "A/up", true)) << "a folder linked to its ancestor";
    p.presetFolderValue = temp.folder.getFullPathName();

    const auto path = [&] (const char* name) { return (temp / name).getFullPathName(); };

    // With no current preset, next starts at the first entry. root.vantor lies directly in the
    // preset folder and does not turn up: after B/b1 the arrow goes straight back to A/a1.
    f.editor->presetArrow (1);
    EXPECT_EQ (p.curPresetPath, path ("A/a1.vantor"));
    EXPECT_TRUE (f.editor->isTimerRunning (Editor::presetChangedTimer));
    f.editor->presetArrow (1);
    EXPECT_EQ (p.curPresetPath, path ("A/a2.vantor"));
    f.editor->presetArrow (1);
    EXPECT_EQ (p.curPresetPath, path ("B/b1.vantor"));
    f.editor->presetArrow (1);
    EXPECT_EQ (p.curPresetPath, path ("A/a1.vantor")) << "wraps at the end";
    f.editor->presetArrow (0);
    EXPECT_EQ (p.curPresetPath, path ("B/b1.vantor")) << "and at the start";

    f.editor->getMyPresetPopupMenu (p.presetFolderValue.toString(), f.editor->currentPresetPathBytes());
    f.editor->menuItemSelected (2);
    EXPECT_EQ (p.curPresetPath, path ("A/a2.vantor"));

    // A stale id loads nothing, but the refresh still runs.
    f.editor->stopTimer (Editor::presetChangedTimer);
    // The timer was stopped just above, so finding it running afterwards can be put down to this
    // call.
    f.editor->menuItemSelected (999);
    EXPECT_EQ (p.curPresetPath, path ("A/a2.vantor"));
    EXPECT_TRUE (f.editor->isTimerRunning (Editor::presetChangedTimer));
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return ! f.editor->isTimerRunning (Editor::presetChangedTimer); }))
        << "the refresh never ran";
}

TEST (PresetLoad, AfterAHostRestoreTheArrowsStepOnFromThePresetTheStateNames)
{
    TempFolder temp;
    EditorFixture f;
    auto& p = *f.processor;
    auto& e = *f.editor;

    // Menu order: A/one, A/two, B/three, B/two; "two" is in both folders.
    for (const auto* name : { "A/one", "A/two", "B/three", "B/two" })
        writePreset (p, temp / (juce::String (name) + ".vantor"), juce::File (name).getFileName());
    p.presetFolderValue = temp.folder.getFullPathName();
    // An empty name stands for no current preset and gives an empty path, rather than the path of
    // a file called ".vantor".
    const auto path = [&] (const char* name) { return name[0] == 0 ? juce::String() : (temp / (juce::String (name) + ".vantor")).getFullPathName(); };

    // Makes a host state out of the current one with another preset name. The thread is joined at
    // once: the restore runs off the message thread, yet the call has returned before the test
    // goes on.
    const auto restore = [&] (const juce::String& name, bool onHostThread)
    {
        auto document = p.getXmlStateForSaveingPreset();
        document.setAttribute ("presetName", name);
        juce::MemoryBlock chunk;
        juce::AudioProcessor::copyXmlToBinary (document, chunk);
        if (onHostThread)
            std::thread ([&] { p.setStateInformation (chunk.getData(), (int) chunk.getSize()); }).join();
        else
            p.setStateInformation (chunk.getData(), (int) chunk.getSize());
    };

    struct Case { const char* what; const char* state; const char* currentBefore; bool hostThread; bool initialiseAfter; const char* next; const char* previous; };
    // Worked through for "two" restored while B/two is current: the names agree, so the position
    // is the last of the four entries and next wraps to A/one. With A/one current they differ, so
    // the first "two" in menu order, A/two, is used and next gives B/three.
    const Case cases[] {
        { "a preset the library holds once", "three", "", false, false, "B/two", "A/two" },
        { "a name in two folders: the first in menu order", "two", "", true, false, "B/three", "A/one" },
        { "the file that was current, when the state names it", "two", "B/two", false, false, "A/one", "B/three" },
        { "the same, restored on the host's thread", "two", "B/two", true, false, "A/one", "B/three" },
        { "a current file of another name is not the state's", "two", "A/one", true, false, "B/three", "A/one" },
        { "a preset the library does not hold: as from no preset", "Elsewhere", "", false, false, "A/one", "B/two" },
        { "initialised after the restore: as from no preset", "three", "", false, true, "A/one", "B/two" },
    };

    for (const auto& c : cases)
    {
        for (const bool next : { true, false })
        {
            SCOPED_TRACE (juce::String (c.what) + (next ? ", next" : ", previous"));
            // Set anew for both directions, since the arrow of the round before has moved the
            // current preset.
            p.setCurPresetPath (path (c.currentBefore));
            restore (c.state, c.hostThread);
            if (c.initialiseAfter)
                e.menuItemSelected (Editor::initialiseAllId);
            // The restore and, where used, the initialisation finish by timer; an arrow pressed
            // before that would test a state in between.
            ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return presetLoadSettled (p, e) && ! e.isTimerRunning (Editor::initAllTimer); }));
            EXPECT_FALSE (e.hasCurrentPresetFile()) << "the restored sound has no file to save over";

            e.presetArrow (next ? 1 : 0);
            EXPECT_EQ (p.curPresetPath, path (next ? c.next : c.previous));
            EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return presetLoadSettled (p, e); })) << "the load never finished";
        }
    }
}

TEST (PresetLoad, ArrowsAndThePresetMenuReachNamesThatAreNoTextByTheirBytes)
{
    TempFolder temp;
    EditorFixture f;
    auto& p = *f.processor;

    // Names from old archives and other locales, in the order the menu lists them (by bytes).
    const auto root = ZuFilePath::of (temp.folder);
    // The first name ends in a four-byte UTF-8 character cut after three bytes, and the second and
    // the last carry lone bytes above 0x7f, so none of the three is valid UTF-8. The third is
    // valid text but holds a line break.
    const std::string names[] { "Bank/cut \xf0\x9f\x8e.vantor", "Bank/latin1-\xe9\xff.vantor", "Bank/line\nbreak.vantor",
                                "Bank/plain.vantor", "Caf\xe9/Pad.vantor" };
    const auto document = p.getXmlStateForSaveingPreset().toString().toStdString();
    for (const auto& name : names)
    {
        // Folder and file are made by mkdir and ofstream from the raw bytes, with no conversion to
        // text on the way. mkdir fails when Bank exists already, which is expected, so its result
        // is not looked at.
        const auto file = root.child (name);
        ::mkdir (file.parent().c_str(), 0700);
        std::ofstream (file.getBytes(), std::ios::binary) << document;
    }
    p.presetFolderValue = temp.folder.getFullPathName();
    const auto numNames = std::size (names);
    const auto current = [&p] { return p.curPresetPath.toStdString(); };

    // Next steps through every preset and wraps; each loads and shows its name as text.
    for (size_t step = 0; step <= numNames; ++step)
    {
        // The loop takes one step more than there are names: steps 0 to 4 visit the five files,
        // and step 5 comes back to the first.
        const auto expected = root.child (names[step % numNames]);
        SCOPED_TRACE (expected.getBytes());
        f.editor->presetArrow (1);
        EXPECT_EQ (current(), expected.getBytes());
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return p.presetNameValue.toString() == expected.stemText(); }))
            << p.presetNameValue.toString();
    }
    f.editor->presetArrow (0);
    EXPECT_EQ (current(), root.child (names[numNames - 1]).getBytes()) << "previous wraps at the start";

    // The preset menu shows each name as text, ticks the current one, and an id loads its own file.
    std::vector<std::pair<juce::String, bool>> items;
    // The current preset is the last name here, as the arrow back from the first has just wrapped,
    // so the tick belongs on the last item.
    const auto menu = f.editor->getMyPresetPopupMenu (p.presetFolderValue.toString(), f.editor->currentPresetPathBytes());
    // The iterator goes into submenus too. Entries that open a submenu are not presets and are
    // left out, so the count can be compared with the number of files.
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().subMenu == nullptr)
            items.emplace_back (it.getItem().text, it.getItem().isTicked);
    ASSERT_EQ (items.size(), numNames);
    for (size_t i = 0; i < numNames; ++i)
    {
        EXPECT_EQ (items[i].first, root.child (names[i]).stemText());
        EXPECT_EQ (items[i].second, i == numNames - 1);
    }
    f.editor->menuItemSelected (2);
    EXPECT_EQ (current(), root.child (names[1]).getBytes());
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return presetLoadSettled (p, *f.editor); })) << "the last load never finished";
}

TEST (PresetLoad, AMissingOrUnreadableRootGivesNoPresetAndNoCrash)
{
    EditorFixture f;
    auto& p = *f.processor;

    for (const juce::String& root : { juce::String(), juce::String ("relative/folder"), juce::String ("/no/such/folder/anywhere") })
    {
        p.presetFolderValue = root;
        p.setCurPresetPath ({});
        // Both arrows, a menu id and the menu itself are tried in turn; with nothing to find, they
        // have to return and leave the path and the pending preset empty.
        f.editor->presetArrow (1);
        f.editor->presetArrow (0);
        f.editor->loadMyPreset (1);
        f.editor->openPresetMenu (nullptr);
        EXPECT_TRUE (p.curPresetPath.isEmpty()) << root;
        EXPECT_EQ (p.pendingPreset, nullptr) << root;
    }
}

TEST (PresetLoad, StepsThroughPresetsWhileNotesPlay)
{
    TempFolder temp;
    EditorFixture f;
    auto& p = *f.processor;
    p.setPlayConfigDetails (0, 2, 48000.0, 256);
    p.prepareToPlay (48000.0, 256);

    // Three presets to a folder: P0 to P2 go into Set0 and P3 to P5 into Set1, so the menu's sixth
    // entry is P5.
    const auto presetFile = [&temp] (int i) { return temp / ("Set" + juce::String (i / 3) + "/P" + juce::String (i) + ".vantor"); };
    float portamento[6] {};
    for (int i = 0; i < 6; ++i)
    {
        f.setAsHost ("synth_port", (float) i / 6.0f);
        // Read back rather than taken as i / 6, so that the later comparison uses the value as the
        // parameter holds it.
        portamento[i] = f.hostValue ("synth_port");
        writePreset (p, presetFile (i));
    }
    ASSERT_NE (portamento[4], portamento[5]) << "the presets cannot be told apart by their portamento";
    f.setAsHost ("synth_port", 0.95f);   // none of the presets' values
    p.presetFolderValue = temp.folder.getFullPathName();

    // Shared by the audio thread and the test. finite starts true and is only ever set to false,
    // so one bad sample anywhere in the run is remembered to the end.
    std::atomic<bool> stop { false }, finite { true };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        // The notes run over 24 keys from 48 up, and in each third block the key 12 steps away is
        // released: block 12 starts 60 and releases 48. Voices thus overlap while the presets
        // change under them.
        for (int n = 0; ! stop.load(); ++n)
        {
            midi.clear();
            midi.addEvent (juce::MidiMessage::noteOn (1, 48 + n % 24, (juce::uint8) 100), 0);
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90), 3);       // held throughout
            if (n % 3 == 0)
                midi.addEvent (juce::MidiMessage::noteOff (1, 48 + (n + 12) % 24), 100);
            buffer.clear();
            p.processBlock (buffer, midi);
            for (int ch = 0; ch < 2; ++ch)
                for (int s = 0; s < buffer.getNumSamples(); ++s)
                    if (! std::isfinite (buffer.getSample (ch, s)))
                        finite = false;
            blocks = n + 1;
        }
    });

    for (int i = 0; i < 60; ++i)
    {
        // Two arrow steps, then one pick from the menu. The last round, i = 59, is a pick: 1 + 59
        // % 6 = 6, the entry for P5, which makes the end state known.
        if (i % 3 == 2)
        {
            f.editor->getMyPresetPopupMenu (p.presetFolderValue.toString(), f.editor->currentPresetPathBytes());
            f.editor->menuItemSelected (1 + i % 6);
        }
        else
        {
            f.editor->presetArrow (i % 2);
        }
        EditorFixture::pump (i % 5 == 0 ? 80 : 10);   // loads are cut short at varied stages
    }
    // The last load runs to its end while the audio thread plays.
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return presetLoadSettled (p, *f.editor); })) << "the last load never finished";

    // The thread has to be joined on each way out of the test: destroying one that is still
    // joinable ends the whole process. That is why no ASSERT stands between its start and this
    // point.
    stop = true;
    audio.join();
    EXPECT_GT (blocks.load(), 0);
    EXPECT_TRUE (finite.load());
    // The last step picked the menu's sixth preset, P5: it is the current one and its values
    // reached the processor.
    EXPECT_EQ (p.curPresetPath, presetFile (5).getFullPathName());
    EXPECT_NEAR (f.hostValue ("synth_port"), portamento[5], 1.0e-4f);
}

// A settings file that cannot be written is told in the message window once, naming the file:
// not again at the next change, and not again when the editor is opened anew; a failure while
// no editor is open is told by the next one.
TEST (EditorCommands, ASettingsFileThatCannotBeWrittenIsToldOnce)
{
    EditorFixture f;
    auto& p = *f.processor;
    // The first change of scheme makes sure that the settings file exists before it is made
    // read-only.
    f.editor->menuItemSelected (Editor::firstColourSchemeId + 1);
    const auto file = p.appProperties.getUserSettings()->getFile();
    ASSERT_TRUE (file.existsAsFile());
    const auto restoreWriting = [&file] { ::chmod (file.getFullPathName().toRawUTF8(), 0644); };
    ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), 0444), 0);

    // Changing the scheme writes the settings, which now fails. The message is not expected within
    // the call, so the loop is pumped until it shows.
    f.editor->menuItemSelected (Editor::firstColourSchemeId + 2);
    ASSERT_TRUE (EditorFixture::pumpUntil ([&f] { return f.editor->getMessageWindow() != nullptr; }));
    EXPECT_EQ (f.editor->getMessageWindow()->getTitle(), "The settings were not saved.");
    EXPECT_TRUE (f.editor->getMessageWindow()->getMessage().contains (file.getFullPathName()));
    EXPECT_TRUE (f.editor->getMessageWindow()->getMessage().contains ("read-only"));
    f.editor->closeMessageWndw();

    f.editor->menuItemSelected (Editor::firstColourSchemeId + 3);
    f.openEditor();
    // No message is expected, so there is nothing to wait for; posted work is run off to give a
    // second message its chance to appear.
    ASSERT_TRUE (EditorFixture::pumpPosted());
    EXPECT_EQ (f.editor->getMessageWindow(), nullptr) << "told once";

    // Writing works again, then fails while no editor is open: the next editor tells it.
    restoreWriting();
    // A successful write ends the first failure, so the next one counts as new and is told again.
    p.updateAndSaveSettingFile();
    f.closeEditor();
    ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), 0444), 0);
    // Set on the processor directly, as there is no editor to take the menu command.
    p.skinMode = 5;
    p.updateAndSaveSettingFile();
    f.openEditor();
    EXPECT_TRUE (EditorFixture::pumpUntil ([&f] { return f.editor->getMessageWindow() != nullptr; }));
    restoreWriting();
}

// A preset file that is no plain file, is over the document bound or is another program's
// document is refused at once with the reason in the message window, and the current preset
// stays the one it was.
TEST (EditorCommands, APresetThatIsNoPlainPresetFileIsRefusedWithTheReason)
{
    using vantor::test::OutsideFileKind;
    TempFolder temp;
    EditorFixture f;
    auto& p = *f.processor;
    const auto current = temp / "Current.vantor";
    writePreset (p, current);
    // Makes Current.vantor the preset that the refusals below have to leave in place.
    ASSERT_TRUE (f.editor->loadPresetWithFile (current));

    const auto overBound = [&p] (const juce::File& file)
    {
        // A real preset padded past the bound with a long author: only the size refuses it.
        auto document = p.getXmlStateForSaveingPreset();
        // The padding alone is as long as the bound, so the document with its tags is sure to
        // exceed it.
        document.setAttribute ("preset_author", juce::String::repeatedString ("x", (int) vantor::maxDocumentFileBytes));
        return document.writeTo (file);
    };
    // Each case names the reason it expects in the message, so a file that is refused for another
    // cause fails the test too.
    const struct { const char* name; std::function<bool (const juce::File&)> make; const char* told; } cases[] = {
        { "fifo.vantor",   [] (const juce::File& x) { return makeOutsideFile (x, OutsideFileKind::fifo); },       "not a regular file" },
        { "zero.vantor",   [] (const juce::File& x) { return makeOutsideFile (x, OutsideFileKind::linkToZero); }, "not a regular file" },
        { "random.vantor", [] (const juce::File& x) { return makeOutsideFile (x, OutsideFileKind::linkToRandom); }, "not a regular file" },
        { "huge.vantor",   overBound,                                                                              "larger than 8 MB" },
        { "other.vantor",  [] (const juce::File& x) { return x.replaceWithText ("<OTHER presetName=\"x\"/>"); }, "not a preset of this kind" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = temp / c.name;
        ASSERT_TRUE (c.make (file));

        // Starts as true, so the expectation below can be met only by a read that ran and returned
        // null.
        bool loaded = true;
        // Reading a fifo or a source without end could block for good. The read under a time limit
        // comes first and stops the test if it hangs, before the editor is given the same file on
        // the message thread with no limit.
        ASSERT_TRUE (vantor::test::returnsWithin ([&] { loaded = PresetFileIO::read (file, p.stateType) != nullptr; }, file));
        EXPECT_FALSE (loaded);

        EXPECT_FALSE (f.editor->loadPresetWithFile (file));
        auto* message = f.editor->getMessageWindow();
        ASSERT_NE (message, nullptr);
        EXPECT_TRUE (message->getMessage().contains (file.getFullPathName()));
        EXPECT_TRUE (message->getMessage().contains (c.told)) << message->getMessage();
        EXPECT_EQ (p.currentPresetPath(), current.getFullPathName());
        // Closed so that the next case has to bring up a message of its own.
        f.editor->closeMessageWndw();
    }
}
