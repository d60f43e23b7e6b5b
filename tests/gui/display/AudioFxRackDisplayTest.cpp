// The audio-effect rack in a real editor window: its menus, the add slot's type menu, a unit
// drag that scrolls the view at its edge, the preset choosers (answers injected), and the
// editor opened and closed while audio runs.
#include "gui/display/DisplayRequirement.h"
#include "gui/display/DisplayTestKit.h"
#include "gui/foundation/UnitPresetDialogs.h"
#include "gui/browser/ZuOverWritePresetWndw.h"
#include "gui/fx/ZuRackFX_RackContentPanel.h"
#include "gui/fx/ZuRackFx_MainPanel.h"
#include "gui/foundation/WidgetTestKit.h"
#include "TemporaryHomeEnvironment.h"

#include <atomic>
#include <cstdlib>
#include <thread>
#include "tools/common/RunWithTemporaryHome.h"

using namespace widgettest;
using namespace displaytest;

namespace
{
// Answers inside the call itself, so a menu choice that reaches a chooser never waits for a native
// window. The two answers start as empty files; an empty folder answer plays the part of a
// cancelled choice.
struct InjectedDialogs : UnitPresetDialogs
{
    void chooseFileToSave (const juce::File&, const juce::String&, SaveCallback done) override { done (SaveFileChooser::Choice::of (saveAnswer)); }
    void chooseFolder (FileCallback done) override { done (folderAnswer); }
    void showFolder (const juce::File& f) override { shown.push_back (f); }
    juce::File saveAnswer, folderAnswer;
    std::vector<juce::File> shown;
};

class AudioFxRackDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VANTOR_REQUIRE_X_DISPLAY();

        folder = createTemporaryHome ("afx-presets");   // unique per process: display suites may run side by side
        ASSERT_TRUE (folder.createDirectory());
        // The callback reads the folder member, so the folder has to be assigned and created
        // before the fixture is built.
        f = std::make_unique<EditorFixture> ([this] (VantorAudioProcessor& p) { p.audioFxPresetFolder = folder.getFullPathName(); });
        showEditor();
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        EXPECT_TRUE (EditorFixture::pumpPosted());   // the dismissed menus are deleted
        // Both checks matter: SetUp may end before the fixture exists, and a test may finish with
        // its editor already closed.
        if (f != nullptr && f->editor != nullptr)
            f->editor->removeFromDesktop();
        f.reset();
        folder.deleteRecursively();
    }

    // Kept apart from SetUp because an editor that is closed and reopened has to be shown and
    // brought to the audio-effect page again.
    void showEditor()
    {
        showActive (*f);
        // A host sends normalised values, so the plain page value 2 is first converted through the
        // parameter's own range.
        f->setAsHost ("bottomwndw_sel", f->parameter ("bottomwndw_sel").convertTo0to1 (2.0f));
        ASSERT_TRUE (EditorFixture::pumpUntil ([this] { return header().isShowing() && header().isEnabled(); }))
            << "the audio-effect page shows";
    }

    // Looked up through the current editor on each call; a stored reference would dangle once that
    // editor is closed and another opened.
    ZuRackFx_MainPanel& header() { return *f->editor->getMainPanel()->getAudioFxRack(); }
    ZuRackFX_RackContentPanel& rack() { return *header().getContentPanel(); }

    // The header takes ownership, so the raw pointer is read before the move. The returned
    // reference lasts only as long as the header keeps these dialogs. Answers may be set later,
    // since they are read when a chooser is asked for.
    InjectedDialogs& injectDialogs()
    {
        auto dialogs = std::make_unique<InjectedDialogs>();
        auto* raw = dialogs.get();
        header().setPresetDialogs (std::move (dialogs));
        return *raw;
    }

    /** Opens the rack's Menu and picks an item by keys: `downs` steps from the top, then into
        the sub-menu `subDowns` steps when that is 0 or more. */
    void pickFromRackMenu (int downs, int subDowns = -1)
    {
        header().menuButton.triggerClick();
        ASSERT_TRUE (EditorFixture::pumpUntil ([this] { return openMenus (*f->editor).size() == 1; })) << "the menu opens";
        auto* menu = openMenus (*f->editor).front();
        // A fresh menu has nothing highlighted, so one step lands on the first item and three
        // steps on the third.
        for (int i = 0; i < downs; ++i)
            menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        if (subDowns >= 0)
        {
            menu->keyPressed (juce::KeyPress (juce::KeyPress::rightKey));
            ASSERT_TRUE (EditorFixture::pumpUntil ([this] { return openMenus (*f->editor).size() == 2; })) << "the sub-menu opens";
            menu = openMenus (*f->editor).back();
            // A sub-menu opened by key already has its first item highlighted, so 0 steps picks
            // the first entry and 1 the second, unlike the count for the top menu.
            for (int i = 0; i < subDowns; ++i)
                menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        }
        menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        EditorFixture::pumpUntil ([this] { return openMenus (*f->editor).empty(); });
        ASSERT_TRUE (EditorFixture::pumpPosted());   // the menu's answer is handled
    }

    std::vector<int> placedTypes()
    {
        std::vector<int> t;
        for (auto* u : rack().units)
            t.push_back (u->audioTypeId);
        return t;
    }

    juce::File folder;
    std::unique_ptr<EditorFixture> f;
};

// The menu's top items, one key step each: "Preset" (while the folder holds a preset), "Save",
// "Save as...", "Open Preset Folder", "Set Preset Folder", "Minimize All FX Panels",
// "Maximize All FX Panels", "Delete All".
constexpr int presetItem = 1, saveItem = 2, saveAsItem = 3, openFolderItem = 4, setFolderItem = 5,
              minimiseAllItem = 6, deleteAllItem = 8;
} // namespace

TEST_F (AudioFxRackDisplay, TheMenuSavesThroughTheChooserAndLoadsThePresetBack)
{
    auto& dialogs = injectDialogs();
    rack().addMidiFxItem (fxDelay, 0);
    rack().addMidiFxItem (fxUtil, 1);
    // With a preset already in the folder, "Preset" takes a key step and the item constants hold.
    // Without it, three steps down would go one item past "Save as...".
    folder.getChildFile ("Other.vantorafx").replaceWithText ("<AudioFxRack fx_order=\"FxChain:320\"/>");

    dialogs.saveAnswer = folder.getChildFile ("Mine");          // a typed name gets the extension
    pickFromRackMenu (saveAsItem);
    const auto saved = folder.getChildFile ("Mine.vantorafx");
    ASSERT_TRUE (saved.existsAsFile());
    EXPECT_EQ (header().currentPresetPath, saved.getFullPathName());

    // Minimised only after the file was written, so the later load has to bring the panel back
    // open, not merely put the units back.
    pickFromRackMenu (minimiseAllItem);
    EXPECT_TRUE (rack().delayPanel.isMinimised());
    pickFromRackMenu (deleteAllItem);
    EXPECT_TRUE (placedTypes().empty());

    // "Preset" lists the files in path order: "Mine" first.
    pickFromRackMenu (presetItem, 0);
    // 10 is the delay and 33 the utility, in the order they were added before saving.
    EXPECT_EQ (placedTypes(), (std::vector<int> { 10, 33 }));
    EXPECT_FALSE (rack().delayPanel.isMinimised());
    EXPECT_EQ (header().currentPresetPath, saved.getFullPathName());

    // "Save" over a listed preset asks first.
    pickFromRackMenu (saveItem);
    // The current path names "Mine", which is in the folder, so "Save" brings up the call-out. It
    // opens and closes through the message loop, hence a wait on both sides.
    ASSERT_TRUE (EditorFixture::pumpUntil ([this] { return callOutWith<ZuOverWritePresetWndw> (*f->editor) != nullptr; }));
    callOutWith<ZuOverWritePresetWndw> (*f->editor)->dismiss();
    EXPECT_TRUE (EditorFixture::pumpUntil ([this] { return callOutWith<ZuOverWritePresetWndw> (*f->editor) == nullptr; }));
}

TEST_F (AudioFxRackDisplay, TheFolderItemsGoThroughTheirSeams)
{
    auto& dialogs = injectDialogs();
    // Gives "Preset" its key step, so that the constants for the folder items land where they
    // should.
    folder.getChildFile ("A.vantorafx").replaceWithText ("<AudioFxRack/>");

    pickFromRackMenu (openFolderItem);
    // Fatal on a mismatch, because the next line indexes the list.
    ASSERT_EQ (dialogs.shown.size(), 1u);
    EXPECT_EQ (dialogs.shown[0], folder);

    // Cancelled: the folder stays. Chosen: the rack and the processor take it.
    pickFromRackMenu (setFolderItem);
    // No folder answer has been set yet, so the chooser returned an empty file here.
    EXPECT_EQ (f->processor->audioFxPresetFolder, folder.getFullPathName());
    const auto other = folder.getChildFile ("other");
    ASSERT_TRUE (other.createDirectory());
    other.getChildFile ("B.vantorafx").replaceWithText ("<AudioFxRack/>");
    dialogs.folderAnswer = other;
    pickFromRackMenu (setFolderItem);
    EXPECT_EQ (f->processor->audioFxPresetFolder, other.getFullPathName());
    EXPECT_EQ (header().presetFolder, other.getFullPathName());
}

TEST_F (AudioFxRackDisplay, TheAddSlotsTypeMenuIsSizedByTheEditorAndPlacesTheChosenType)
{
    // The menu's sizes depend on the editor's, so the width and the 24 pixel rows checked below
    // hold for this editor size.
    ASSERT_EQ (f->editor->getWidth(), 1204);
    ASSERT_EQ (f->editor->getHeight(), 750);
    rack().addMidiFxItem (fxUtil, 0);
    // One unit has an add slot on either side; index 1 is the one after it.
    ASSERT_EQ (rack().addSlots.size(), 2);
    rack().addSlots[1]->OpenPopupMenu();
    ASSERT_TRUE (EditorFixture::pumpUntil ([this] { return openMenus (*f->editor).size() == 1; }));
    auto* menu = openMenus (*f->editor).front();
    EXPECT_GE (menu->getWidth(), 72);
    int items = 0;
    // Hidden or zero-height children are left out, so the count covers just the rows a user can
    // see.
    for (auto* item : menu->getChildren())
        if (item->isVisible() && item->getHeight() > 0)
        {
            EXPECT_EQ (item->getHeight(), 24);
            ++items;
        }
    EXPECT_EQ (items, 8) << "one entry per group";

    // "Delay" > "Simple Delay", placed after the utility.
    menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    menu->keyPressed (juce::KeyPress (juce::KeyPress::rightKey));
    ASSERT_TRUE (EditorFixture::pumpUntil ([this] { return openMenus (*f->editor).size() == 2; }));
    auto* sub = openMenus (*f->editor).back();   // opened by a key, its first item is highlighted
    sub->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_TRUE (EditorFixture::pumpUntil ([this] { return placedTypes().size() == 2; }));
    EXPECT_EQ (placedTypes(), (std::vector<int> { 33, 10 }));
    // The stored order writes a type number followed by one more digit, 0 here: 33 becomes 330 and
    // 10 becomes 100, separated by a space.
    EXPECT_EQ (f->processor->fxRackTree["fx_order"].toString(), "FxChain:330 100");
}

TEST_F (AudioFxRackDisplay, AUnitDraggedToTheViewsEdgeScrollsItAndDropsOntoTheTarget)
{
    // The unit count serves as the insert position, so each unit is appended: positions 0 to 6,
    // with the grain delay first. The types all differ, so a type number is enough to find a unit
    // later.
    for (auto type : { fxGrainDelay, fxSvf, fxModDelay, fxEq, fxDualComb, fxComb, fxDelay })
        rack().addMidiFxItem (type, (int) rack().units.size());
    ASSERT_TRUE (EditorFixture::pumpPosted());   // the rack has laid the units out
    auto& view = header().viewport;
    view.setViewPosition (0, 0);
    // More than 200 pixels of scroll range leaves room for the 150 that the drag must reach below.
    ASSERT_GT (rack().getWidth(), view.getWidth() + 200) << "the rack is wider than its view";

    auto* peer = f->editor->getPeer();
    ASSERT_NE (peer, nullptr);
    auto& first = *rack().units[0];
    auto t = juce::Time::currentTimeMillis();
    // Events enter at the window peer, so JUCE does its own hit-testing and drag handling. Points
    // must therefore be in editor coordinates, and the hand-made clock advances 30 ms per event to
    // keep them in order whatever the machine's speed.
    auto mouse = [&] (juce::Point<float> inEditor, juce::ModifierKeys mods)
    {
        t += 30;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inEditor, mods,
                                juce::MouseInputSource::defaultPressure, 0.0f, t);
        EditorFixture::pumpPosted();   // what the event posted is handled before the next
    };

    const auto grip = f->editor->getLocalPoint (&first, juce::Point<float> (first.headerArea.getCentreX(), first.headerArea.getCentreY()));
    // The press alone is not a drag; the two moves with the button held, 3 and then 6 pixels from
    // the grip, start it.
    mouse (grip, leftButton);
    mouse (grip + juce::Point<float> (3.0f, 0.0f), leftButton);
    mouse (grip + juce::Point<float> (6.0f, 0.0f), leftButton);
    ASSERT_TRUE (rack().isDragAndDropActive()) << "a held header press starts the drag";

    // Moving along the view's right edge (over its scroll bar, where the page itself takes the
    // drag), the view scrolls.
    const auto edge = f->editor->getLocalPoint (&view, juce::Point<float> ((float) view.getWidth() - 3.0f, (float) view.getHeight() - 3.0f));
    // Alternates between -1 and 0, so each pass sends a changed position and counts as movement
    // while the pointer stays at the edge.
    float jiggle = 0.0f;
    EXPECT_TRUE (EditorFixture::pumpUntil ([&]
    {
        jiggle = jiggle == 0.0f ? -1.0f : 0.0f;
        mouse (edge + juce::Point<float> (jiggle, 0.0f), leftButton);
        return view.getViewPositionX() > 150;
    }));
    // Sixty pixels below the view's top the pointer is over a unit instead of the scroll bar.
    const auto onUnit = f->editor->getLocalPoint (&view, juce::Point<float> ((float) view.getWidth() - 3.0f, 60.0f));
    mouse (onUnit, leftButton);
    // Dropped on the unit now under the pointer, the first unit takes its place.
    const auto* target = dynamic_cast<ZuMidiFxPanelBase*> (rack().getComponentAt (rack().getLocalPoint (f->editor.get(), onUnit.toInt())));
    ASSERT_NE (target, nullptr);
    const int targetType = target->audioTypeId;
    ASSERT_NE (targetType, fxGrainDelay);
    // Empty modifiers mean no button is held, which is the release that drops the unit.
    mouse (onUnit, juce::ModifierKeys());
    ASSERT_TRUE (EditorFixture::pumpUntil ([this] { return placedTypes().front() != fxGrainDelay; }));
    const auto order = placedTypes();
    const auto at = std::find (order.begin(), order.end(), (int) fxGrainDelay) - order.begin();
    const auto targetAt = std::find (order.begin(), order.end(), targetType) - order.begin();
    // Taking the first unit out shifts the others left. With a target at index 3, the target ends
    // at 2 and the dragged unit at 3.
    EXPECT_EQ (at, targetAt + 1) << "the dragged unit follows the target it was dropped on";
}

TEST_F (AudioFxRackDisplay, TwentyEditorsOpenAndCloseWhileAudioRuns)
{
    rack().addMidiFxItem (fxDelay, 0);
    rack().addMidiFxItem (fxScope, 1);
    auto& processor = *f->processor;
    // Done before the audio thread starts, with the same block size of 256 that its buffer uses.
    processor.prepareToPlay (44100.0, 256);

    // Shared between the two threads: the test clears the flag and the audio thread reads it,
    // while the block count goes the other way. The thread holds both by reference, so it must be
    // joined before they go out of scope.
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        int n = 0;
        while (running)
        {
            juce::MidiBuffer midi;
            // A note starts on the first block and on every 50th after it. The counter has already
            // been incremented when the pitch is worked out, so the notes begin 49, 51, 53 and
            // stay within 48 to 71.
            if (n++ % 50 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 48 + n % 24, 0.8f), 0);
            buffer.clear();
            processor.processBlock (buffer, midi);
            ++blocks;
            std::this_thread::sleep_for (std::chrono::milliseconds (2));   // a device's pace
        }
    });

    // Belongs to the processor, so this reference stays valid while editors come and go.
    auto& scope = processor.scope;
    for (int cycle = 0; cycle < 20; ++cycle)
    {
        // SetUp left an editor open, so each cycle begins by closing one. The scope is checked
        // without pumping messages, so closing has to stop it before returning. The checks in this
        // loop are non-fatal because leaving the test with the audio thread unjoined would
        // terminate the program.
        f->closeEditor();
        EXPECT_FALSE (scope.isActive()) << cycle;
        EXPECT_FALSE (scope.isTimerRunning (0)) << cycle;
        f->openEditor();
        showEditor();
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return scope.isActive(); })) << "the scope runs while shown, cycle " << cycle;
        const int before = blocks;
        // Lets at least four more blocks run with the editor open, so that opening and closing
        // really overlap with processing.
        EditorFixture::pumpUntil ([&] { return blocks > before + 3; });
        f->editor->removeFromDesktop();
    }
    f->closeEditor();
    EXPECT_FALSE (scope.isActive());
    EXPECT_FALSE (scope.isTimerRunning (0));
    // Checked while audio is still running, so it is the closed editor, not the end of processing,
    // that accounts for the idle thread.
    EXPECT_FALSE (processor.scopeThread.isThreadRunning()) << "nothing renders for a closed editor";
    running = false;
    audio.join();
    EXPECT_GT (blocks.load(), 20);
}
