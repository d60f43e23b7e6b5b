// Every file chooser of the editor is the editor's own dialog, drawn in its look and embedded type,
// also on a desktop that offers a dialog of its own: a stand-in desktop dialog program is put on
// the search path first, so a chooser that asked for the desktop's dialog would run that program
// and show nothing of the editor's. The save choosers choose one file and their confirm button
// says "Save".
#include "gui/EditorFixture.h"
#include "tests/TempFolder.h"
#include "gui/display/DisplayRequirement.h"
#include "gui/foundation/UnitPresetDialogs.h"
#include "gui/modulation/Vantor_StepSeqCtrlPanel.h"
#include "gui/modulation/Vantor_StepSeqUnitPanel.h"
#include "gui/vector/Vantor_VecOscPanel.h"
#include "gui/vector/WaveLoader.h"
#include "gui/foundation/ZuCLAF_Base.h"

#include <cstdlib>
#include <functional>

namespace
{
/** A desktop dialog program that answers "cancelled" at once, first on the search path. */
struct StandInDesktopDialog
{
    StandInDesktopDialog()
    {
        const auto program = folder.getChildFile ("zenity");
        program.replaceWithText ("#!/bin/sh\nexit 1\n");
        program.setExecutePermission (true);
        oldPath = std::getenv ("PATH") != nullptr ? std::getenv ("PATH") : "";
        setenv ("PATH", (folder.getFullPathName() + ":" + oldPath).toRawUTF8(), 1);
    }
    ~StandInDesktopDialog()
    {
        setenv ("PATH", oldPath.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    juce::File folder { vantor::test::newTempFolder ("vantor-desktop-dialog") };
    juce::String oldPath;
};

/** The chooser dialog open anywhere: on the desktop or inside the editor. */
juce::FileChooserDialogBox* openChooser (juce::Component& editor)
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* box = dynamic_cast<juce::FileChooserDialogBox*> (desktop.getComponent (i)))
            return box;
    for (auto* child : editor.getChildren())
        if (auto* box = dynamic_cast<juce::FileChooserDialogBox*> (child))
            return box;
    return nullptr;
}

void closeChooser (juce::FileChooserDialogBox& box, juce::Component& editor)
{
    box.exitModalState (0);
    EXPECT_TRUE (EditorFixture::pumpUntil ([&editor] { return openChooser (editor) == nullptr; })) << "the chooser stayed open";
}

/** Every component of the dialog draws with the editor's look, and its texts resolve to the
    embedded faces. */
void expectEditorLook (juce::Component& dialog, juce::LookAndFeel& editorLook, const juce::String& what)
{
    std::function<void (juce::Component&)> walk = [&] (juce::Component& c)
    {
        EXPECT_NE (dynamic_cast<ZuCLAF_Base*> (&c.getLookAndFeel()), nullptr)
            << what << ": " << c.getName() << " (" << typeid (c).name() << ") draws in another look";
        for (auto* child : c.getChildren())
            walk (*child);
    };
    walk (dialog);
    EXPECT_EQ (&dialog.getLookAndFeel(), &editorLook) << what;

    // The title and the buttons ask for the framework's default face, which the editor's look
    // answers with an embedded one.
    const auto face = dialog.getLookAndFeel().getTypefaceForFont (juce::Font (17.0f, juce::Font::bold));
    ASSERT_NE (face, nullptr) << what;
    EXPECT_EQ (face->getName(), "Asap") << what;
}

/** The texts of the dialog's buttons. */
juce::StringArray buttonTexts (juce::Component& dialog)
{
    juce::StringArray texts;
    std::function<void (juce::Component&)> walk = [&] (juce::Component& c)
    {
        if (auto* b = dynamic_cast<juce::TextButton*> (&c))
            texts.add (b->getButtonText());
        for (auto* child : c.getChildren())
            walk (*child);
    };
    walk (dialog);
    return texts;
}

struct Chooser
{
    const char* what;
    const char* title;      // what the dialog says it chooses
    std::function<void (EditorFixture&)> open;
    const char* confirm = nullptr;   // the confirm button of a save chooser
};
} // namespace

TEST (FileChoosers, AreTheEditorsOwnDialogInItsLookWhateverTheDesktopOffers)
{
    // A chooser without a parent places itself on a display.
    VANTOR_REQUIRE_X_DISPLAY();
    StandInDesktopDialog desktopDialog;
    if (! juce::FileChooser::isPlatformDialogAvailable())
        VANTOR_DISPLAY_UNAVAILABLE ("this process looked for the desktop's dialog before the stand-in was there");

    EditorFixture f;
    auto unitDialogs = UnitPresetDialogs::createForEditor();
    const auto temp = juce::File::getSpecialLocation (juce::File::tempDirectory);

    // The wave loader of vector unit 3, as its load button opens it.
    Vantor_VecOscPanel vecPage (f.processor->synthGlobalData, f.processor->oscData, f.processor->vecBookmarks);
    std::unique_ptr<WaveLoader> loader;

    const Chooser choosers[] {
        { "synth preset save", "Save preset as...", [] (EditorFixture& fx) { fx.editor->callOutFromSaveWndw (0); }, "Save" },
        { "preset library folder", "Select Preset Folder of VANTOR", [] (EditorFixture& fx) { fx.processor->selectPresetFolderLocation(); } },
        { "unit preset save", "save preset as...",
          [&] (EditorFixture&) { unitDialogs->chooseFileToSave (temp, "*.vfx", [] (const SaveFileChooser::Choice&) {}); }, "Save" },
        { "unit preset folder", "Select Preset Folder", [&] (EditorFixture&) { unitDialogs->chooseFolder ([] (const juce::File&) {}); } },
        { "wave folder", "Select Wave File Folder", [&] (EditorFixture&)
          {
              loader = std::make_unique<WaveLoader> (2, 0, f.processor->vecBookmarks, vecPage.waveDisplays[2]);
              loader->chooseFolder (temp, [] (const juce::File&) {});
          } },
        { "envelope shape save", "save preset as...", [&] (EditorFixture& fx)
          {
              auto& panel = fx.editor->getMainPanel()->getBtmModPanel().getStepSeqPanel (0).getCtrlPanel();
              panel.presetFolder = temp.getFullPathName();
              panel.savePreset (Vantor_StepSeqCtrlPanel::saveAsId);
          }, "Save" },
    };

    for (const auto& c : choosers)
    {
        c.open (f);
        juce::FileChooserDialogBox* dialog = nullptr;
        EditorFixture::pumpUntil ([&] { return (dialog = openChooser (*f.editor)) != nullptr; });
        ASSERT_NE (dialog, nullptr) << c.what << ": the desktop's dialog opened instead of the editor's";
        EXPECT_EQ (dialog->getName(), c.title) << c.what;
        if (c.confirm != nullptr)
        {
            // A chooser for one file to save: its confirm button says so, none reads "Choose".
            const auto texts = buttonTexts (*dialog);
            EXPECT_TRUE (texts.contains (c.confirm)) << c.what << ": " << texts.joinIntoString (", ");
            EXPECT_FALSE (texts.contains ("Choose")) << c.what;
        }
        expectEditorLook (*dialog, f.editor->getLookAndFeel(), c.what);
        closeChooser (*dialog, *f.editor);
    }
}
