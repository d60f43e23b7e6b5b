// Everything the editor can open closes with it: each window is opened for real in an editor on
// the screen, then the editor closes the way a host closes it. (The rack and preset menus are
// opened by real clicks through the plug-in's binary interface in the end-to-end cases.) What the framework's plug-in
// wrapper checks before it deletes an editor (a modal component anywhere) must be gone, no
// window of the editor may stay on the screen, and nothing may answer the editor once it is gone.

#include "gui/EditorFixture.h"
#include "tests/TempFolder.h"
#include "gui/display/DisplayRequirement.h"
#include "gui/foundation/MidiLearnRightClick.h"
#include "gui/modulation/Vantor_MacroPanel.h"
#include "gui/shell/Vantor_ModSrcPanel.h"
#include "gui/browser/ZuPresetManager2.h"
#include "DisplayTestKit.h"
#include "TemporaryHomeEnvironment.h"

#include <cstdlib>
#include <functional>

[[maybe_unused]] auto* const editorShutdownTestHome =
    ::testing::AddGlobalTestEnvironment (new TemporaryHomeEnvironment ("vantor-shutdown-home"));

namespace
{
using Opener = std::function<void (EditorFixture&)>;

VantorAudioProcessorEditor& editorOf (EditorFixture& f) { return *f.editor; }
Vantor_MainPanel& mainOf (EditorFixture& f) { return *f.editor->getMainPanel(); }

juce::MouseEvent rightClickOn (juce::Component& c)
{
    const auto centre = c.getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), centre,
                             juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier),
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &c, &c, now, centre, now, 1, false);
}

/** The browser as its button shows it, inside the editor. */
void showBrowser (EditorFixture& f)
{
    mainOf (f).getMenuPanel().browserButton.setToggleState (true, juce::dontSendNotification);
    mainOf (f).presetBrowserButtonClicked();
}

/** A preset file the browser and the save flow can point at, in a folder of the test's own. */
juce::File presetFile (EditorFixture& f)
{
    static const struct Folder
    {
        juce::File made = vantor::test::newTempFolder ("vantor-shutdown-presets");
        ~Folder() { made.deleteRecursively(); }
    } folder;
    const auto file = folder.made.getChildFile ("Held.vantor");
    if (! file.existsAsFile())
        f.processor->getXmlStateForSaveingPreset().writeTo (file);
    return file;
}

/** Something the editor opened is still there: a modal component, a window on the desktop
    other than the editor, a call-out or a floating window inside it. */
int openWindows (EditorFixture& f)
{
    int n = juce::Component::getNumCurrentlyModalComponents();
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != nullptr && c != f.editor.get() && c->isVisible())
            ++n;
    if (f.editor != nullptr)
    {
        // The floating window, open menus, the message over the editor.
        for (auto* child : f.editor->getChildren())
            if (child->isVisible() && (child->getComponentID().isNotEmpty() || child->getName() == "menu"))
                ++n;
        if (f.editor->getMessageWindow() != nullptr)
            ++n;
    }
    return n;
}

// Owned here as a panel would own it; the editor must still close its window.
std::unique_ptr<juce::FileChooser> parentlessChooser;

struct Window
{
    const char* name;
    Opener open;
};

const Window windows[] {
    { "save-as form", [] (EditorFixture& f) { editorOf (f).savePreset (1); } },
    { "file chooser", [] (EditorFixture& f) { editorOf (f).callOutFromSaveWndw (0); } },
    { "overwrite question of the save flow", [] (EditorFixture& f) { editorOf (f).saveAsChosen (presetFile (f)); } },
    { "overwrite question of Save", [] (EditorFixture& f) { mainOf (f).getMenuPanel().openOverWritePresetWndw(); } },
    { "preset edit window (parented to the browser)", [] (EditorFixture& f)
      {
          showBrowser (f);
          mainOf (f).getPresetBrowser()->openPresetEditWndw();
      } },
    { "delete question", [] (EditorFixture& f)
      {
          editorOf (f).loadPresetWithFile (presetFile (f));
          showBrowser (f);
          mainOf (f).getPresetBrowser()->deleteSelectedPreset();
      } },
    { "message window", [] (EditorFixture& f) { editorOf (f).openMessageWndw ("Title", "Text"); } },
    { "MIDI-learn window", [] (EditorFixture& f)
      {
          auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (f.processor->getParameters()[0]);
          MidiLearnRightClick::open (mainOf (f).getMenuPanel().getSaveAsButton(), parameter->getParameterID());
      } },
    { "MIDI-learn window of a macro button", [] (EditorFixture& f)
      {
          auto& button = mainOf (f).getModSrcPanel().getMacroPanel()->getButtonUnit (0).button;
          button.mouseDown (rightClickOn (button));
      } },
    { "plug-in menu", [] (EditorFixture& f) { editorOf (f).openPluginMenu (nullptr); } },
    { "floating modulation window", [] (EditorFixture& f) { mainOf (f).getModSrcPanel().openModFloatWndw (0); } },
    { "unit preset menu", [] (EditorFixture& f) { mainOf (f).getModSrcPanel().getMacroPanel()->openPanelMenu (nullptr); } },
    { "file chooser without a parent", [] (EditorFixture&)
      {
          // As a panel's own chooser opens when no system dialog is installed: a top-level window.
          parentlessChooser = std::make_unique<juce::FileChooser> ("Pick", juce::File(), "*", false);
          parentlessChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                                          [] (const juce::FileChooser&) {});
      } },
};

class EditorShutdown : public ::testing::TestWithParam<Window>
{
protected:
    void SetUp() override
    {
        VANTOR_REQUIRE_X_DISPLAY();
    }
};
} // namespace

TEST_P (EditorShutdown, EverythingOpenClosesBeforeTheHostsCloseAndNothingOutlivesTheEditor)
{
    const auto& window = GetParam();
    EditorFixture f;
    constexpr int cycles = 2;   // one with the host's close request first, one without

    for (int cycle = 0; cycle < cycles; ++cycle)
    {
        if (cycle > 0)
            f.openEditor();
        displaytest::showActive (f);
        ASSERT_TRUE (EditorFixture::pumpPosted());   // what the shown editor posted is handled

        const auto before = openWindows (f);
        window.open (f);
        EditorFixture::pumpUntil ([&] { return openWindows (f) > before; });
        ASSERT_GT (openWindows (f), before) << window.name << ": nothing opened";

        // Every second cycle the host's close request comes first (the plug-in's entry point
        // closes the windows before the framework looks); otherwise the editor is deleted directly.
        if (cycle % 2 == 0)
        {
            f.editor->closeOpenWindows();
            EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr) << window.name;
            EXPECT_EQ (openWindows (f), 0) << window.name << ": still open after the close request";
        }

        f.closeEditor();
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr) << window.name;
        EXPECT_EQ (openWindows (f), 0) << window.name << ": outlived the editor";

        // Whatever was dismissed finishes on the message loop without touching the editor.
        ASSERT_TRUE (EditorFixture::pumpPosted());
        EditorFixture::pumpUntil ([] { return juce::Desktop::getInstance().getNumComponents() == 0; });
        EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), 0) << window.name;
        parentlessChooser.reset();
    }
}

INSTANTIATE_TEST_SUITE_P (EachWindow, EditorShutdown, ::testing::ValuesIn (windows),
                          [] (const ::testing::TestParamInfo<Window>& paramInfo)
                          {
                              juce::String name (paramInfo.param.name);
                              return name.retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ").toStdString();
                          });
