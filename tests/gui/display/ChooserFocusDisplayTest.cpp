// A chooser the editor opens in a host's window stays with the plug-in's window: it opens inside
// the editor, so when it closes the focus is still in the host's window that holds the editor,
// never with another window of the host. Escape cancels it as its Cancel button does, also
// while its name field has the caret. Real keys through the X server.

#include "gui/display/DisplayRequirement.h"
#include "DisplayTestKit.h"
#include "HostWindow.h"
#include "RealInput.h"
#include "TemporaryHomeEnvironment.h"
#include "fx/ZuRackFxModels.h"
#include "gui/fx/ZuRackFx_MainPanel.h"
#include "gui/shell/Vantor_MainPanel.h"

#include <functional>
#include <ostream>
#include <string>

[[maybe_unused]] auto* const chooserFocusTestHome = ::testing::AddGlobalTestEnvironment (new TemporaryHomeEnvironment ("vantor-chooser-focus-home"));

namespace
{
struct ChooserCase
{
    const char* name;
    std::function<void (EditorFixture&)> open;
};

const ChooserCase chooserCases[] {
    { "PresetSaveAs", [] (EditorFixture& f) { f.editor->callOutFromSaveWndw (0); } },
    { "RackSaveAs", [] (EditorFixture& f) { displaytest::chooseAudioRackMenuItem (f, ZuRackFx_MainPanel::saveAsId); } },
    { "RackPresetFolder", [] (EditorFixture& f) { displaytest::chooseAudioRackMenuItem (f, ZuRackFx_MainPanel::setFolderId); } },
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

class ChooserFocus : public ::testing::TestWithParam<ChooserCase>
{
protected:
    void SetUp() override
    {
        VANTOR_REQUIRE_X_DISPLAY();
        VANTOR_REQUIRE_XTEST (input);
        f = std::make_unique<EditorFixture>();
        ASSERT_TRUE (displaytest::showInHostWindow (*f, host)) << "the host's window never opened or never had the focus";
    }

    void TearDown() override
    {
        f.reset();
        host.reset();
    }

    RealInput input;
    std::unique_ptr<HostWindow> host;
    std::unique_ptr<EditorFixture> f;
};

INSTANTIATE_TEST_SUITE_P (EditorChoosers, ChooserFocus, ::testing::ValuesIn (chooserCases),
                          [] (const auto& test) { return std::string (test.param.name); });
} // namespace

TEST_P (ChooserFocus, EscapeCancelsItAndTheFocusStaysInTheHostsWindowOfTheEditor)
{
    auto& editor = *f->editor;
    GetParam().open (*f);
    juce::FileChooserDialogBox* chooser = nullptr;
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return (chooser = openChooser (editor)) != nullptr && chooser->isShowing(); }))
        << "no chooser opened";
    EXPECT_TRUE (editor.isParentOf (chooser)) << "the chooser is a window of its own, not the editor's";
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
}
