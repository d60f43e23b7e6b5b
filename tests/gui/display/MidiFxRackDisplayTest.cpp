// The MIDI-effect rack's real menus in an editor window: the add slot's menu skips placed types,
// and the rack menu saves a ".vantormfx" preset through the chooser (answer injected), clears
// the rack and loads the preset back.
#include "gui/display/DisplayRequirement.h"
#include "gui/display/DisplayTestKit.h"
#include "gui/foundation/UnitPresetDialogs.h"
#include "gui/midifx/ZuMidiFX_MainPanel.h"
#include "gui/midifx/ZuMidiFX_RackContentPanel.h"
#include "TemporaryHomeEnvironment.h"

#include <cstdlib>
#include "tools/common/RunWithTemporaryHome.h"

namespace displaytest
{
namespace
{
struct SaveAnswer : UnitPresetDialogs
{
    explicit SaveAnswer (juce::File f) : answer (std::move (f)) {}
    void chooseFileToSave (const juce::File&, const juce::String&, SaveCallback done) override { done (SaveFileChooser::Choice::of (answer)); }
    void chooseFolder (FileCallback done) override { done ({}); }
    void showFolder (const juce::File&) override {}
    juce::File answer;
};

class MidiFxRackDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VANTOR_REQUIRE_X_DISPLAY();

        folder = createTemporaryHome ("mfx-presets");   // unique per process: display suites may run side by side
        ASSERT_TRUE (folder.createDirectory());
        f = std::make_unique<EditorFixture> ([this] (VantorAudioProcessor& p) { p.midiFxPresetFolder = folder.getFullPathName(); });
        showActive (*f);
        f->setAsHost ("bottomwndw_sel", f->parameter ("bottomwndw_sel").convertTo0to1 (1.0f));
        ASSERT_TRUE (EditorFixture::pumpUntil ([this] { return header().isShowing(); })) << "the MIDI page shows";
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        EXPECT_TRUE (EditorFixture::pumpPosted());   // the dismissed menus are deleted
        if (f != nullptr && f->editor != nullptr)
            f->editor->removeFromDesktop();
        f.reset();
        folder.deleteRecursively();
    }

    ZuMidiFX_MainPanel& header() { return *f->editor->getMainPanel()->getMidiFxRack(); }
    ZuMidiFX_RackContentPanel& rack() { return *header().getContentPanel(); }

    std::vector<int> placed()
    {
        std::vector<int> t;
        for (auto* u : rack().chain)
            t.push_back (u->midiTypeId);
        return t;
    }

    /** Presses down `downs` times in the newest open menu, into its sub-menu when `intoSub`, then
        return. */
    void pick (int downs, bool intoSub = false)
    {
        ASSERT_TRUE (EditorFixture::pumpUntil ([this] { return ! openMenus (*f->editor).empty(); })) << "a menu opens";
        auto* menu = openMenus (*f->editor).back();
        for (int i = 0; i < downs; ++i)
            menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        if (intoSub)
        {
            menu->keyPressed (juce::KeyPress (juce::KeyPress::rightKey));
            ASSERT_TRUE (EditorFixture::pumpUntil ([this] { return openMenus (*f->editor).size() == 2; })) << "the sub-menu opens";
            menu = openMenus (*f->editor).back();   // opened by a key: its first item is highlighted
        }
        menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        EditorFixture::pumpUntil ([this] { return openMenus (*f->editor).empty(); });
        ASSERT_TRUE (EditorFixture::pumpPosted());   // the menu's answer is handled
    }

    juce::File folder;
    std::unique_ptr<EditorFixture> f;
};

constexpr int octave = 0, transposer = 1, scaler = 3;
// The rack menu's items, one key step each: "Preset" (while the folder holds a preset), "Save",
// "Save as...", "Open Preset Folder", "Set Preset Folder", "Minimize All FX Panels",
// "Maximize All FX Panels", "Delete All".
constexpr int presetItem = 1, saveAsItemWithoutPresets = 2, deleteAllItem = 8;
} // namespace

TEST_F (MidiFxRackDisplay, TheAddMenuSkipsPlacedTypes)
{
    rack().addMidiFxItem (octave, 0);
    ASSERT_EQ (rack().addSlots.size(), 2);
    rack().addSlots[1]->OpenPopupMenu();
    pick (1);     // the first type that is not placed
    EXPECT_EQ (placed(), (std::vector<int> { octave, transposer }));
}

TEST_F (MidiFxRackDisplay, TheRackMenuSavesClearsAndLoadsBack)
{
    header().setPresetDialogs (std::make_unique<SaveAnswer> (folder.getChildFile ("Chain")));
    rack().addMidiFxItem (scaler, 0);
    rack().addMidiFxItem (transposer, 1);
    rack().chain[1]->minimizeButton.setToggleState (true, juce::sendNotificationSync);

    header().menuButton.triggerClick();
    pick (saveAsItemWithoutPresets);     // an empty folder's "Preset" takes no keys
    const auto saved = folder.getChildFile ("Chain.vantormfx");
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return saved.existsAsFile(); }));

    header().menuButton.triggerClick();
    pick (deleteAllItem);
    EXPECT_TRUE (placed().empty());

    header().menuButton.triggerClick();
    pick (presetItem, true);
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return placed() == std::vector<int> { scaler, transposer }; }));
    EXPECT_TRUE (rack().chain.getLast()->isMinimised());
    EXPECT_FALSE (rack().chain.getFirst()->isMinimised());
}
} // namespace displaytest
