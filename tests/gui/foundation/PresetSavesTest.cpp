// Every save a musician makes through a chooser (the two racks, the scaler's and the
// arpeggiator's unit presets, the envelope shapes and the synth's own presets), driven as the
// menus drive it with the chooser answered by the test: a file that exists under the name the
// save writes is never replaced unasked, every refusal says so in the editor's words, a bad
// name is refused, and "Save" writes the very file that was loaded (its bytes, through a link,
// with its permission bits, never a read-only one).
#include "gui/EditorFixture.h"
#include "gui/foundation/SaveTargets.h"
#include "gui/FilePermissionsBind.h"
#include "gui/browser/ZuOverWritePresetWndw.h"
#include "gui/browser/ZuOverWritePresetWndw2.h"
#include "gui/foundation/UnitPresetDialogs.h"
#include "gui/foundation/ZuMeessageWndw.h"
#include "gui/foundation/ZuMessageWindow.h"
#include "gui/midifx/ZuMidiFX_MainPanel.h"
#include "gui/midifx/ZuMidiFX_RackContentPanel.h"
#include "gui/fx/ZuRackFx_MainPanel.h"
#include "gui/modulation/Vantor_StepSeqUnitPanel.h"
#include "gui/shell/Vantor_BtmModPanel.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sys/stat.h>

namespace
{
namespace fs = std::filesystem;
using Editor = VantorAudioProcessorEditor;

/** What the user confirms in a save chooser: the name typed into it, in the folder it shows. */
struct Answer
{
    juce::File folder;
    juce::String name;   // empty: cancelled
};

struct Saves;

/** The rack's or unit's save chooser, answered by the test. */
struct AnsweringDialogs : UnitPresetDialogs
{
    explicit AnsweringDialogs (Saves& s) : saves (s) {}
    void chooseFileToSave (const juce::File& folder, const juce::String&, SaveCallback done) override;
    void chooseFolder (FileCallback done) override { done ({}); }
    void showFolder (const juce::File&) override {}
    Saves& saves;
};

/** An editor whose save choosers the test answers, with each saving panel shown as the user
    reaches it. */
struct Saves
{
    EditorFixture f;
    Answer answer;
    std::function<void()> whileChooserOpen;   // what happens to the folder meanwhile
    juce::StringArray chooserFolders;         // where each chooser opened

    /** The answer as the chooser gives it: the folder it showed and the name typed there. */
    SaveFileChooser::Choice choice() const
    {
        return { answer.folder, answer.name };
    }

    void chooserOpened (const juce::File& folder)
    {
        chooserFolders.add (folder.getFullPathName());
        if (whileChooserOpen)
            whileChooserOpen();
    }

    ZuRackFx_MainPanel& audioRack()
    {
        return savetargets::audioRack (f, [this] { return std::make_unique<AnsweringDialogs> (*this); });
    }

    ZuMidiFX_MainPanel& midiRack()
    {
        return savetargets::midiRack (f, [this] { return std::make_unique<AnsweringDialogs> (*this); });
    }

    /** The scaler's or the arpeggiator's panel in the MIDI rack, its menu opened once (which
        reads the unit's folder from the settings). */
    ZuMidiFxPanelBase& unit (bool scaler)
    {
        return savetargets::unit (f, [this] { return std::make_unique<AnsweringDialogs> (*this); }, scaler);
    }

    /** The envelope-shape menu of step-sequencer unit 1, its menu opened once. */
    Vantor_StepSeqCtrlPanel& shape()
    {
        return savetargets::shape (f, [this] { return std::make_unique<AnsweringDialogs> (*this); });
    }

    /** The synth's own "Save As": the form is confirmed, the editor's chooser opens and the
        user confirms the answer in it. */
    void synthSaveAs()
    {
        auto& e = *f.editor;
        e.callOutFromSaveWndw (0);
        if (e.getFileChooser() == nullptr)
            return;
        // The chooser shows its folder; the test confirms the answer in its place.
        const auto shown = juce::File (f.processor->curPresetFolder).isDirectory()
                               ? juce::File (f.processor->curPresetFolder)
                               : juce::File (f.processor->presetFolderValue.toString()).getChildFile ("User");
        chooserOpened (shown);
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        EditorFixture::pumpPosted();
        e.saveAsChosen (choice());
    }
};

void AnsweringDialogs::chooseFileToSave (const juce::File& folder, const juce::String&, SaveCallback done)
{
    saves.chooserOpened (folder);
    done (saves.choice());
}

/** One kind of save chooser and how the user reaches it. */
struct ChooserKind
{
    const char* what;
    const char* extension;
    std::function<void (Saves&, const juce::String&)> setFolder;   // the folder setting
    std::function<void (Saves&)> saveAs;                           // "Save as..."
    std::function<void (Saves&, const juce::File&)> saveOver;      // "Save" over a current preset
    bool synth = false;
};

const ChooserKind kinds[] {
    { "audio rack", ".vantorafx",
      [] (Saves& s, const juce::String& folder) { s.f.processor->audioFxPresetFolder = folder; },
      [] (Saves& s) { s.audioRack().midiFxMenuHandler (ZuRackFx_MainPanel::saveAsId); },
      [] (Saves& s, const juce::File& file)
      {
          auto& rack = s.audioRack();
          rack.currentPresetPath = file.getFullPathName();
          rack.savePreset (ZuRackFx_MainPanel::saveId);
      } },
    { "MIDI rack", ".vantormfx",
      [] (Saves& s, const juce::String& folder) { s.f.processor->midiFxPresetFolder = folder; },
      [] (Saves& s) { s.midiRack().midiFxMenuHandler (ZuMidiFX_MainPanel::saveAsId); },
      [] (Saves& s, const juce::File& file)
      {
          auto& rack = s.midiRack();
          rack.currentPresetPath = file.getFullPathName();
          rack.savePreset (ZuMidiFX_MainPanel::saveId);
      } },
    { "scaler unit", ".midifxscale",
      [] (Saves& s, const juce::String& folder) { s.f.processor->scalePresetFolder = folder; },
      [] (Saves& s) { s.unit (true).menuHandler (ZuMidiFxPanelBase::saveAsId, nullptr); },
      [] (Saves& s, const juce::File& file)
      {
          auto& unit = s.unit (true);
          unit.currentPresetPath = file.getFullPathName();
          unit.savePreset (ZuMidiFxPanelBase::saveId);
      } },
    { "arpeggiator unit", ".midifxarp",
      [] (Saves& s, const juce::String& folder) { s.f.processor->arpPresetFolder = folder; },
      [] (Saves& s) { s.unit (false).menuHandler (ZuMidiFxPanelBase::saveAsId, nullptr); },
      [] (Saves& s, const juce::File& file)
      {
          auto& unit = s.unit (false);
          unit.currentPresetPath = file.getFullPathName();
          unit.savePreset (ZuMidiFxPanelBase::saveId);
      } },
    { "envelope shape", ".mpeshape",
      [] (Saves& s, const juce::String& folder) { s.f.processor->mpePresetFolder = folder; },
      [] (Saves& s) { s.shape().menuHandler (Vantor_StepSeqCtrlPanel::saveAsId, nullptr); },
      [] (Saves& s, const juce::File& file)
      {
          auto& shape = s.shape();
          shape.currentPresetFile = file.getFullPathName();
          shape.savePreset (Vantor_StepSeqCtrlPanel::saveId);
      } },
    { "synth preset", ".vantor",
      // The library's root; a new preset goes into its "User" folder.
      [] (Saves& s, const juce::String& folder)
      {
          s.f.processor->setPresetFolderPath (folder.isEmpty() ? juce::String() : juce::File (folder).getParentDirectory().getFullPathName());
          s.f.processor->curPresetFolder = {};
      },
      [] (Saves& s) { s.synthSaveAs(); },
      [] (Saves& s, const juce::File& file)
      {
          s.f.processor->setCurPresetPath (file.getFullPathName());
          s.f.editor->savePreset (0);
      },
      true },
};

//==============================================================================
using Files = std::map<std::string, std::string>;

/** Every file below `root` (hidden ones and links included) with its bytes, by its path's bytes. */
Files snapshot (const juce::File& root)
{
    Files files;
    std::error_code error;
    const fs::path base (root.getFullPathName().toStdString());
    for (fs::recursive_directory_iterator it (base, error), end; ! error && it != end; it.increment (error))
    {
        const auto& p = it->path();
        std::string bytes;
        if (fs::is_symlink (it->symlink_status()))
            bytes = "-> " + fs::read_symlink (p).string();
        else if (fs::is_regular_file (it->symlink_status()))
        {
            std::ifstream in (p, std::ios::binary);
            bytes.assign (std::istreambuf_iterator<char> (in), {});
        }
        files[p.lexically_relative (base).string()] = bytes;
    }
    return files;
}

/** The files that differ between two snapshots, "" when none. */
juce::String changes (const Files& before, const Files& after)
{
    juce::StringArray lines;
    for (const auto& [path, bytes] : before)
        if (! after.count (path))
            lines.add ("gone: " + juce::String (path));
        else if (after.at (path) != bytes)
            lines.add ("changed: " + juce::String (path));
    for (const auto& [path, bytes] : after)
        if (! before.count (path))
            lines.add ("new: " + juce::String (path));
    return lines.joinIntoString (", ");
}

using savetargets::inCallOut;

void closeEverything (Editor& editor)
{
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    EditorFixture::pumpPosted();
    editor.closeMessageWndw();
}

/** What the user is shown after a save: "asks", "permission", "not found", "message" or "". */
juce::String shown (Saves& s)
{
    auto& e = *s.f.editor;
    if (inCallOut<ZuOverWritePresetWndw> (e) != nullptr || inCallOut<ZuOverWritePresetWndw2> (e) != nullptr)
        return "asks";
    if (auto* notice = inCallOut<ZuMeessageWndw> (e); notice != nullptr && notice->message == "Preset folder not found")
        return "not found";
    if (auto* message = e.getMessageWindow())
    {
        if (message->getTitle() == "Folder permission denied." && message->getMessage() == "Please check the folder permissions.")
            return "permission";
        if (message->getTitle() == "Preset folder not found")
            return "not found";
        return "message";
    }
    return {};
}

/** Answers the open overwrite question with "Overwrite". */
bool pressOverwrite (Editor& editor)
{
    if (auto* q = inCallOut<ZuOverWritePresetWndw> (editor))
        q->getOverwriteButton().triggerClick();
    else if (auto* q2 = inCallOut<ZuOverWritePresetWndw2> (editor))
        q2->getButton (0).triggerClick();
    else
        return false;
    return EditorFixture::pumpUntil ([&editor] { return inCallOut<ZuOverWritePresetWndw> (editor) == nullptr
                                                        && inCallOut<ZuOverWritePresetWndw2> (editor) == nullptr; });
}

/** A place for one case's files: `base` holds the folder the kind saves into. */
struct Place
{
    Place()
    {
        root.createDirectory();
        folder.createDirectory();
    }
    ~Place()
    {
        fs::path p (root.getFullPathName().toStdString());
        for (auto& entry : fs::recursive_directory_iterator (p))
            if (! fs::is_symlink (entry.symlink_status()))
                fs::permissions (entry.path(), fs::perms::owner_all, fs::perm_options::add);
        root.deleteRecursively();
    }
    juce::TemporaryFile temp;
    juce::File root { temp.getFile() };
    juce::File base { root.getChildFile ("Library") };
    juce::File folder { base.getChildFile ("User") };
};

void setMode (const juce::File& f, mode_t mode)
{
    ASSERT_EQ (::chmod (f.getFullPathName().toRawUTF8(), mode), 0) << f.getFullPathName();
}

bool writtenAfresh (const std::string& bytes)
{
    return bytes != "old" && juce::parseXML (juce::String::fromUTF8 (bytes.data(), (int) bytes.size())) != nullptr;
}
} // namespace

//==============================================================================
TEST (PresetSaves, ChooserCasesOfEveryKind)
{
    struct Case
    {
        const char* what;
        std::function<void (Place&, Saves&, const juce::String& ext)> arrange;
        const char* expected;   // what the user is shown
        bool bindsPermissions = false;
    };
    const auto existing = [] (Place& p, const juce::String& ext) { ASSERT_TRUE (p.folder.getChildFile ("r1" + ext).replaceWithText ("old")); };

    const Case cases[] {
        { "a name that exists once the extension is added",
          [&] (Place& p, Saves& s, const juce::String& ext) { existing (p, ext); s.answer = { p.folder, "r1" }; }, "asks" },
        { "a name that exists, typed with its extension",
          [&] (Place& p, Saves& s, const juce::String& ext) { existing (p, ext); s.answer = { p.folder, "r1" + ext }; }, "asks" },
        { "a folder that cannot be written",
          [&] (Place& p, Saves& s, const juce::String& ext) { existing (p, ext); setMode (p.folder, 0555); s.answer = { p.folder, "r2" }; },
          "permission", true },
        { "the folder becomes read-only while the chooser is open",
          [&] (Place& p, Saves& s, const juce::String& ext)
          {
              existing (p, ext);
              s.answer = { p.folder, "r2" };
              s.whileChooserOpen = [&p] { setMode (p.folder, 0555); };
          },
          "permission", true },
        { "no folder set", [] (Place&, Saves& s, const juce::String&) { s.answer = { {}, "r2" }; }, "not found" },
        { "a folder that cannot be made",
          [] (Place& p, Saves& s, const juce::String&)
          {
              p.base.deleteRecursively();
              ASSERT_TRUE (p.base.replaceWithText ("a file"));
              s.answer = { p.folder, "r2" };
          },
          "not found" },
        { "the folder disappears while the chooser is open",
          [] (Place& p, Saves& s, const juce::String&)
          {
              s.answer = { p.folder, "r2" };
              s.whileChooserOpen = [&p] { p.folder.deleteRecursively(); };
          },
          "not found" },
        { "a name of only spaces", [&] (Place& p, Saves& s, const juce::String& ext) { existing (p, ext); s.answer = { p.folder, "   " }; },
          "message" },
        { "a name with a slash",
          [&] (Place& p, Saves& s, const juce::String& ext)
          {
              existing (p, ext);
              ASSERT_TRUE (p.folder.getChildFile ("a").createDirectory());
              s.answer = { p.folder, "a/b" };
          },
          "message" },
        { "a name leading out of the folder", [&] (Place& p, Saves& s, const juce::String& ext) { existing (p, ext); s.answer = { p.folder, "../out" }; },
          "message" },
        { "a name with a leading dot", [&] (Place& p, Saves& s, const juce::String& ext) { existing (p, ext); s.answer = { p.folder, ".r1" }; },
          "message" },
        { "a name of 300 characters",
          [&] (Place& p, Saves& s, const juce::String& ext) { existing (p, ext); s.answer = { p.folder, juce::String::repeatedString ("n", 300) }; },
          "message" },
    };

    for (const auto& kind : kinds)
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (kind.what) + ": " + c.what);
            Place place;
            Saves saves;
            const juce::String ext (kind.extension);
            kind.setFolder (saves, place.folder.getFullPathName());
            c.arrange (place, saves, ext);
            if (juce::String (c.what) == "no folder set")
                kind.setFolder (saves, {});
            if (::testing::Test::HasFatalFailure())
                return;

            // What the user did to the folder while the chooser was open is not the save's doing.
            auto before = snapshot (place.root);
            if (auto meanwhile = saves.whileChooserOpen)
                saves.whileChooserOpen = [&, meanwhile] { meanwhile(); before = snapshot (place.root); };
            {
                FilePermissionsBind bound;
                if (c.bindsPermissions && ! bound.active)
                    continue;   // nothing would refuse this process
                kind.saveAs (saves);
            }

            // Looked at at once: off screen, a call-out closes itself a moment after it opened.
            EXPECT_EQ (shown (saves), c.expected);
            EXPECT_EQ (changes (before, snapshot (place.root)), "") << "nothing is written before the user agrees";
            EXPECT_TRUE (saves.chooserFolders.size() <= 1);

            if (juce::String (c.expected) == "asks")
            {
                // Closing the question answers nothing: the file stays as it was.
                closeEverything (*saves.f.editor);
                EXPECT_EQ (changes (before, snapshot (place.root)), "");

                // Asked again, "Overwrite" replaces that very file and nothing else.
                kind.saveAs (saves);
                EXPECT_TRUE (pressOverwrite (*saves.f.editor));
                const auto after = snapshot (place.root);
                const auto r1 = "Library/User/r1" + ext.toStdString();
                EXPECT_EQ (changes (before, after), "changed: " + juce::String (r1));
                EXPECT_TRUE (after.count (r1) && writtenAfresh (after.at (r1)));
            }
            closeEverything (*saves.f.editor);
        }
}

TEST (PresetSaves, SaveWritesTheFileThatWasLoaded)
{
    struct Case
    {
        const char* what;
        // Makes the preset file in the folder and gives the path the menus know it by.
        std::function<juce::File (Place&, const juce::String& ext)> arrange;
        const char* expected;   // what the user is shown
        // Checks the folder afterwards.
        std::function<void (Place&, const juce::String& ext, const Files& before)> check;
        bool bindsPermissions = false;
    };

    const auto onlyChanged = [] (const Files& before, const Files& after, const std::string& changed)
    {
        EXPECT_EQ (changes (before, after), "changed: " + juce::String (changed)) << "that file and no other";
        EXPECT_TRUE (after.count (changed) && writtenAfresh (after.at (changed))) << changed;
    };

    const Case cases[] {
        { "a name that is not UTF-8",
          [] (Place& p, const juce::String& ext)
          {
              const auto raw = (fs::path (p.folder.getFullPathName().toStdString()) / (std::string ("Caf\xe9 Pad") + ext.toStdString()));
              std::ofstream (raw, std::ios::binary) << "old";
              // The menus and the browser know it by what listing the folder gives.
              const auto listed = p.folder.findChildFiles (juce::File::findFiles, false, "*" + ext);
              return listed.size() == 1 ? listed[0] : juce::File();
          },
          "",
          [&] (Place& p, const juce::String& ext, const Files& before)
          {
              onlyChanged (before, snapshot (p.root), "Library/User/Caf\xe9 Pad" + ext.toStdString());
          } },
        { "a link to a preset elsewhere",
          [] (Place& p, const juce::String& ext)
          {
              const auto target = p.root.getChildFile ("Elsewhere/Lead" + ext);
              target.getParentDirectory().createDirectory();
              target.replaceWithText ("old");
              const auto link = p.folder.getChildFile ("Lead" + ext);
              fs::create_symlink ("../../Elsewhere/Lead" + ext.toStdString(), link.getFullPathName().toStdString());
              return link;
          },
          "",
          [&] (Place& p, const juce::String& ext, const Files& before)
          {
              onlyChanged (before, snapshot (p.root), "Elsewhere/Lead" + ext.toStdString());
          } },
        { "a private file",
          [] (Place& p, const juce::String& ext)
          {
              const auto file = p.folder.getChildFile ("Mine" + ext);
              file.replaceWithText ("old");
              setMode (file, 0600);
              return file;
          },
          "",
          [&] (Place& p, const juce::String& ext, const Files& before)
          {
              onlyChanged (before, snapshot (p.root), "Library/User/Mine" + ext.toStdString());
              struct stat st {};
              ASSERT_EQ (::stat (p.folder.getChildFile ("Mine" + ext).getFullPathName().toRawUTF8(), &st), 0);
              EXPECT_EQ (st.st_mode & 07777, 0600u);
          } },
        { "a read-only file",
          [] (Place& p, const juce::String& ext)
          {
              const auto file = p.folder.getChildFile ("Kept" + ext);
              file.replaceWithText ("old");
              setMode (file, 0444);
              return file;
          },
          "permission",
          [] (Place& p, const juce::String&, const Files& before)
          {
              EXPECT_EQ (changes (before, snapshot (p.root)), "") << "unchanged, byte for byte";
          } },
    };

    for (const auto& kind : kinds)
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (kind.what) + ": " + c.what);
            Place place;
            Saves saves;
            const juce::String ext (kind.extension);
            kind.setFolder (saves, place.folder.getFullPathName());
            const auto file = c.arrange (place, ext);
            ASSERT_TRUE (file.existsAsFile());

            const auto before = snapshot (place.root);
            kind.saveOver (saves, file);

            EXPECT_EQ (shown (saves), c.expected);
            c.check (place, ext, before);
            closeEverything (*saves.f.editor);
        }
}
