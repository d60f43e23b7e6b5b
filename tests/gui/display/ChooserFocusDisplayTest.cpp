// A chooser the editor opens in a host's window stays with the plug-in's window: it opens inside
// the editor (no window of its own), so when it closes the focus is still in the host's window
// that holds the editor, never with another window of the host. Escape cancels it as its Cancel
// button does, also while its name field has the caret: nothing the chooser could change has
// changed. Real keys through the X server.

#include "gui/display/DisplayRequirement.h"
#include "DisplayTestKit.h"
#include "HostWindow.h"
#include "RealInput.h"
#include "TemporaryHomeEnvironment.h"
#include "fx/ZuRackFxModels.h"
#include "gui/fx/ZuRackFx_MainPanel.h"
#include "gui/shell/Vantor_MainPanel.h"
#include "gui/osc/Vantor_OscillatorMainPanel.h"
#include "gui/shell/Vantor_UpperPanel.h"
#include "gui/shell/ZuMainMenuHandler.h"
#include "gui/vector/Vantor_VecOscPanel.h"
#include "gui/vector/WaveLoader.h"

#include <functional>
#include <ostream>
#include <string>

[[maybe_unused]] auto* const chooserFocusTestHome = ::testing::AddGlobalTestEnvironment (new TemporaryHomeEnvironment ("vantor-chooser-focus-home"));

namespace
{
/** The wave loader open over the editor, or null. */
WaveLoader* openWaveLoader (juce::Component& editor)
{
    if (auto* box = displaytest::callOutWith<WaveLoader> (editor))
        for (auto* inner : box->getChildren())
            if (auto* loader = dynamic_cast<WaveLoader*> (inner))
                return loader;
    return nullptr;
}

/** Opens the wave loader of a vector unit, as its load button does, and its folder chooser, as
    the loader's folder button does. */
void openWaveFolderChooser (EditorFixture& f)
{
    constexpr float vectorMode = 4.0f;
    f.setAsHost ("oscmode", f.parameter ("oscmode").convertTo0to1 (vectorMode));
    auto& page = f.editor->getMainPanel()->getUpperPanel().getOscillatorPanel().vecOscPage;
    EditorFixture::pumpUntil ([&] { return page.isShownInEditor(); });
    page.waveDisplays[0].openWaveLoader();
    if (EditorFixture::pumpUntil ([&] { return openWaveLoader (*f.editor) != nullptr; }))
        openWaveLoader (*f.editor)->folderButtonClicked();
}

struct ChooserCase
{
    const char* name;
    std::function<void (EditorFixture&)> open;
    /** What a confirmed choice would change, as text; a cancel leaves it as it was. */
    std::function<juce::String (EditorFixture&)> outcome;
};

const ChooserCase chooserCases[] {
    { "PresetSaveAs", [] (EditorFixture& f) { f.editor->callOutFromSaveWndw (0); },
      [] (EditorFixture& f) { return f.processor->curPresetPath; } },
    { "RackSaveAs", [] (EditorFixture& f) { displaytest::chooseAudioRackMenuItem (f, ZuRackFx_MainPanel::saveAsId); },
      [] (EditorFixture& f) { return f.processor->audioFxPresetFolder; } },
    { "RackPresetFolder", [] (EditorFixture& f) { displaytest::chooseAudioRackMenuItem (f, ZuRackFx_MainPanel::setFolderId); },
      [] (EditorFixture& f) { return f.processor->audioFxPresetFolder; } },
    // The main menu's "Set Preset Folder Location".
    { "PresetLibraryFolder", [] (EditorFixture& f) { f.editor->menuItemSelected (ZuMainMenuHandler::setPresetFolderId); },
      [] (EditorFixture& f) { return f.processor->presetFolderValue.toString(); } },
    // The loader stays open behind its chooser, listing the folder it listed.
    { "WaveFolder", openWaveFolderChooser, [] (EditorFixture& f)
      {
          auto* loader = openWaveLoader (*f.editor);
          return loader == nullptr ? juce::String ("no wave loader open")
                                   : "wave loader listing " + loader->listedFolder().getFullPathName()
                                         + ", last folder " + f.processor->vecBookmarks["lastdir"].toString();
      } },
};

void PrintTo (const ChooserCase& c, std::ostream* out) { *out << c.name; }

/** The open file chooser's dialog anywhere in the process, the editor's or the desktop's. */
juce::FileChooserDialogBox* openChooser (juce::Component& editor)
{
    juce::FileChooserDialogBox* found = nullptr;
    const std::function<void (juce::Component&)> search = [&] (juce::Component& c) {
        if (auto* box = dynamic_cast<juce::FileChooserDialogBox*> (&c); box != nullptr && box->isVisible())
            found = box;
        for (auto* child : c.getChildren())
            search (*child);
    };
    search (editor);
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        search (*desktop.getComponent (i));
    return found;
}

class ChooserFocus : public displaytest::EditorInHostWindowTest<::testing::TestWithParam<ChooserCase>>
{
};

INSTANTIATE_TEST_SUITE_P (EditorChoosers, ChooserFocus, ::testing::ValuesIn (chooserCases),
                          [] (const auto& test) { return std::string (test.param.name); });
} // namespace

TEST_P (ChooserFocus, EscapeCancelsItAndTheFocusStaysInTheHostsWindowOfTheEditor)
{
    auto& editor = *f->editor;
    const auto windowsBefore = juce::ComponentPeer::getNumPeers();
    GetParam().open (*f);
    juce::FileChooserDialogBox* chooser = nullptr;
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return (chooser = openChooser (editor)) != nullptr && chooser->isShowing(); }))
        << "no chooser opened";
    const auto before = GetParam().outcome (*f);
    EXPECT_TRUE (editor.isParentOf (chooser)) << "the chooser is a window of its own, not the editor's";
    EXPECT_LE (juce::ComponentPeer::getNumPeers(), windowsBefore) << "a new window opened with the chooser";
    // The window holding the chooser has the keys, as the user sees it come up.
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return chooser->getPeer() != nullptr && chooser->getPeer()->isFocused(); }))
        << "the chooser's window never had the focus";
    EditorFixture::pump (200);

    input.press (RealInput::Key::escapeKey);
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return openChooser (editor) == nullptr; }, 5000)) << "Escape did not cancel the chooser";
    if (auto* left = openChooser (editor))
        left->exitModalState (0);

    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return host->hasFocus(); }, 5000))
        << "the focus went elsewhere than the host's window that holds the editor";
    EXPECT_EQ (GetParam().outcome (*f), before) << "the cancelled chooser changed something";
}
