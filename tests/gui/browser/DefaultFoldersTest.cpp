// The default folders the settings name on a fresh installation (the preset library, the two
// racks, the scaler and arpeggiator units, the envelope shapes and the factory waves), each asked
// for the first time through the editor as a user does: afterwards the folder exists, and a
// folder that cannot be made is told (in the editor's message window, or beside the Menu button
// of a rack, unit or shape menu) while nothing opens into it.
#include "gui/EditorFixture.h"
#include "gui/foundation/SaveTargets.h"
#include "gui/foundation/UnitPresetDialogs.h"
#include "gui/shell/Vantor_BtmModPanel.h"
#include "gui/osc/Vantor_OscillatorMainPanel.h"
#include "gui/modulation/Vantor_StepSeqUnitPanel.h"
#include "gui/shell/Vantor_UpperPanel.h"
#include "gui/vector/WaveLoader.h"
#include "gui/foundation/ZuMeessageWndw.h"
#include "gui/foundation/ZuMessageWindow.h"
#include "gui/midifx/ZuMidiFX_MainPanel.h"
#include "gui/midifx/ZuMidiFX_RackContentPanel.h"
#include "gui/fx/ZuRackFx_MainPanel.h"

#include <functional>

namespace
{
using Editor = VantorAudioProcessorEditor;

/** Records what a panel asked of the desktop and cancels every dialog. */
struct RecordingDialogs : UnitPresetDialogs
{
    explicit RecordingDialogs (juce::StringArray& asked) : log (asked) {}
    void chooseFileToSave (const juce::File& folder, const juce::String&, SaveCallback done) override
    {
        log.add ("save in " + folder.getFullPathName());
        done ({});
    }
    void chooseFolder (FileCallback done) override { done ({}); }
    void showFolder (const juce::File& folder) override { log.add ("show " + folder.getFullPathName()); }

    juce::StringArray& log;
};

juce::File configFolder() { return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config/Vornik/VANTOR"); }

void closeEverything (Editor& editor)
{
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    EXPECT_TRUE (EditorFixture::pumpPosted());   // the dismissed windows are deleted
    editor.closeMessageWndw();
}

/** The panels of a fresh editor, each shown as the user reaches it, with their desktop dialogs
    answered by the test. */
struct Panels
{
    explicit Panels (EditorFixture& fixture) : f (fixture) {}

    ZuMidiFX_MainPanel& midiRack()
    {
        return savetargets::midiRack (f, [this] { return std::make_unique<RecordingDialogs> (asked); });
    }

    ZuRackFx_MainPanel& audioRack()
    {
        return savetargets::audioRack (f, [this] { return std::make_unique<RecordingDialogs> (asked); });
    }

    /** The scaler's or the arpeggiator's panel, placed in the rack, with its menu opened once
        (which reads the unit's folder from the settings). */
    ZuMidiFxPanelBase& unit (bool scaler)
    {
        return savetargets::unit (f, [this] { return std::make_unique<RecordingDialogs> (asked); }, scaler);
    }

    Vantor_StepSeqCtrlPanel& shape()
    {
        return savetargets::shape (f, [this] { return std::make_unique<RecordingDialogs> (asked); });
    }

    VecUnitWavePanel& wave()
    {
        f.setAsHost ("oscmode", f.parameter ("oscmode").convertTo0to1 (4.0f));   // the vector page shows
        return f.editor->getMainPanel()->getUpperPanel().getOscillatorPanel().vecOscPage.waveDisplays[0];
    }

    EditorFixture& f;
    juce::StringArray asked;   // "save in <folder>" or "show <folder>", in order
};

/** A first use of a default folder: the folder (relative to the settings folder), how the user
    first asks for it, what the editor then offers into it, and what tells that the folder
    cannot be made: the title of the message over the editor (which names the reason), or, for
    the racks, units and shapes, the notice beside their Menu button. */
struct FirstUse
{
    const char* what;
    const char* folder;
    std::function<void (Panels&)> use;
    const char* offered;   // "save in", "show" or "list" (the wave loader lists the folder)
    const char* refusal;
    bool besideMenu = false;
};

const FirstUse firstUses[] {
    { "library: Save as", "VANTOR Synth/User", [] (Panels& p) { p.f.editor->callOutFromSaveWndw (0); }, "save in",
      "Preset folder not found" },
    { "MIDI rack: Save as", "VANTOR MidiFX",
      [] (Panels& p) { p.midiRack().midiFxMenuHandler (ZuMidiFX_MainPanel::saveAsId); }, "save in", "Preset folder not found", true },
    { "MIDI rack: Open Preset Folder", "VANTOR MidiFX",
      [] (Panels& p) { p.midiRack().midiFxMenuHandler (ZuMidiFX_MainPanel::openFolderId); }, "show", "Preset folder not found", true },
    { "audio rack: Save as", "VANTOR AudioFX",
      [] (Panels& p) { p.audioRack().midiFxMenuHandler (ZuRackFx_MainPanel::saveAsId); }, "save in", "Preset folder not found", true },
    { "audio rack: Open Preset Folder", "VANTOR AudioFX",
      [] (Panels& p) { p.audioRack().midiFxMenuHandler (ZuRackFx_MainPanel::openFolderId); }, "show", "Preset folder not found", true },
    { "scaler: Save as", "VANTOR Scale",
      [] (Panels& p) { p.unit (true).menuHandler (ZuMidiFxPanelBase::saveAsId, nullptr); }, "save in", "Preset folder not found", true },
    { "scaler: Open Preset Folder", "VANTOR Scale",
      [] (Panels& p) { p.unit (true).menuHandler (ZuMidiFxPanelBase::openFolderId, nullptr); }, "show", "Preset folder not found", true },
    { "arpeggiator: Save as", "VANTOR Arp",
      [] (Panels& p) { p.unit (false).menuHandler (ZuMidiFxPanelBase::saveAsId, nullptr); }, "save in", "Preset folder not found", true },
    { "arpeggiator: Open Preset Folder", "VANTOR Arp",
      [] (Panels& p) { p.unit (false).menuHandler (ZuMidiFxPanelBase::openFolderId, nullptr); }, "show", "Preset folder not found", true },
    { "shape: Save as", "VANTOR MPE",
      [] (Panels& p) { p.shape().menuHandler (Vantor_StepSeqCtrlPanel::saveAsId, nullptr); }, "save in", "Preset folder not found", true },
    { "shape: Open Preset Folder", "VANTOR MPE",
      [] (Panels& p) { p.shape().menuHandler (Vantor_StepSeqCtrlPanel::openFolderId, nullptr); }, "show", "Preset folder not found", true },
    { "wave loader: first opening", "Factory Waveforms", [] (Panels& p) { p.wave().openWaveLoader(); }, "list",
      "The wave folder is missing." },
};

/** The wave loader open over the editor, or null. */
WaveLoader* openWaveLoader (Editor& editor)
{
    for (auto* child : editor.getChildren())
        if (auto* box = dynamic_cast<juce::CallOutBox*> (child))
            if (auto* loader = dynamic_cast<WaveLoader*> (box->getChildComponent (0)))
                return loader;
    return nullptr;
}

/** The "Preset folder not found" notice in a call-out anywhere in the editor, or null. */
ZuMeessageWndw* noticeBesideMenu (juce::Component& c) { return savetargets::inCallOut<ZuMeessageWndw> (c); }

/** What the editor offered into the folder after the use: "save in", "show", "list" or "". */
juce::String offeredInto (Panels& p, const FirstUse& use, const juce::File& folder)
{
    const juce::String kind (use.offered);
    if (kind == "list")
    {
        auto* loader = openWaveLoader (*p.f.editor);
        return loader != nullptr && loader->listedFolder() == folder ? kind : juce::String();
    }
    if (juce::String (use.what).startsWith ("library"))
    {
        // The editor's own chooser, listing the folder.
        std::function<juce::FileBrowserComponent* (juce::Component&)> browserIn = [&] (juce::Component& c) -> juce::FileBrowserComponent*
        {
            if (auto* b = dynamic_cast<juce::FileBrowserComponent*> (&c))
                return b;
            for (auto* child : c.getChildren())
                if (auto* b = browserIn (*child))
                    return b;
            return nullptr;
        };
        auto* browser = browserIn (*p.f.editor);
        return browser != nullptr && browser->getRoot() == folder ? kind : juce::String();
    }
    return p.asked.contains (kind + " " + folder.getFullPathName()) ? kind : juce::String();
}
} // namespace

TEST (DefaultFolders, EachIsMadeWhenFirstAskedForAndOneThatCannotBeIsToldWithNothingOpened)
{
    const auto config = configFolder();
    for (const auto& use : firstUses)
    {
        SCOPED_TRACE (use.what);
        config.deleteRecursively();
        const auto folder = config.getChildFile (use.folder);
        {
            EditorFixture f;
            Panels panels (f);
            use.use (panels);
            EditorFixture::pumpUntil ([&] { return folder.isDirectory() && offeredInto (panels, use, folder) == use.offered; });

            EXPECT_TRUE (folder.isDirectory()) << "the folder is made";
            EXPECT_EQ (offeredInto (panels, use, folder), use.offered);
            EXPECT_EQ (f.editor->getMessageWindow(), nullptr);
            if (juce::String (use.offered) == "list")
            {
                EXPECT_EQ (f.processor->vecBookmarks["bookmark1"].toString(), folder.getFullPathName())
                    << "the made folder is the loader's first bookmark";
            }
            closeEverything (*f.editor);
        }

        // A file where the folders should be: nothing can be made below it.
        config.deleteRecursively();
        ASSERT_TRUE (config.replaceWithText ("not a folder"));
        {
            EditorFixture f;
            Panels panels (f);
            use.use (panels);
            EditorFixture::pumpUntil ([&]
            {
                return (f.editor->getMessageWindow() != nullptr || noticeBesideMenu (*f.editor) != nullptr)
                    && (juce::String (use.offered) != "list" || openWaveLoader (*f.editor) != nullptr);
            });

            auto* message = f.editor->getMessageWindow();
            if (use.besideMenu)
            {
                auto* notice = noticeBesideMenu (*f.editor);
                EXPECT_NE (notice, nullptr) << "the refusal is told";
                EXPECT_EQ (message, nullptr);
                if (notice != nullptr)
                {
                    EXPECT_EQ (notice->message, use.refusal);
                }
            }
            else
            {
                EXPECT_NE (message, nullptr) << "the refusal is told";
            }
            if (message != nullptr)
            {
                EXPECT_EQ (message->getTitle(), use.refusal);
                EXPECT_TRUE (message->getMessage().contains (config.getFullPathName() + "\" is a file, not a folder"))
                    << message->getMessage();
            }
            if (message != nullptr && juce::String (use.offered) == "list")
            {
                // The loader still opens (other folders may serve); the message lies over it.
                auto* loader = openWaveLoader (*f.editor);
                ASSERT_NE (loader, nullptr);
                EXPECT_GT (f.editor->getIndexOfChildComponent (message),
                           f.editor->getIndexOfChildComponent (loader->getParentComponent()));
            }
            EXPECT_TRUE (panels.asked.isEmpty()) << panels.asked.joinIntoString (", ");
            EXPECT_EQ (f.editor->getFileChooser(), nullptr) << "no chooser into a folder that is not there";
            EXPECT_EQ (config.loadFileAsString(), "not a folder");
            closeEverything (*f.editor);
        }
        config.deleteFile();
    }
}
