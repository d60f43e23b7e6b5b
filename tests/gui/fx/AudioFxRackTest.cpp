// The audio-effect rack page: chain string, unit frame bindings, rack presets and the scope,
// through the real processor and editor.
#include "gui/EditorFixture.h"
#include "gui/foundation/ZuMeessageWndw.h"
#include "gui/foundation/ZuMessageWindow.h"
#include "gui/RackPresetMenu.h"
#include "gui/fx/ZuRackFX_RackContentPanel.h"
#include "gui/midifx/ZuMidiFX_MainPanel.h"
#include "gui/fx/ZuRackFx_MainPanel.h"
#include "gui/fx/RackFxValueTexts.h"
#include "gui/fx/TriggeredScope.h"
#include "fx/FxChainData.h"
#include "fx/ZuRackFx_MainEngine.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace
{
// Runs the audio-effect rack page inside a real processor and editor and checks what a user, the
// host or a stored state would find there. RackFixture enables the page and gives short ways to
// the header, the rack and the chain tree. Edits on the panels are looked for in the fx_order
// string, in the engine's list in fxChainData and in the placed units; changes from the host or
// from recall() are looked for in the controls. The text table and the two scope rendering tests
// need no editor, and the last test covers the MIDI rack's preset menu too. Work done on timers or
// by posted messages has to be pumped before it is checked.
struct RackFixture : EditorFixture
{
    RackFixture()
    {
        header().setEnabled (true);     // the page is enabled while it is the one shown
    }

    /** A user's click on a toggle, delivered at once. */
    static void click (juce::Button& b) { b.setToggleState (! b.getToggleState(), juce::sendNotificationSync); }

    // Looked up through the editor on every call, so it still finds the page after openEditor(). A
    // reference taken before that call must not be used after it.
    ZuRackFx_MainPanel& header() { return *editor->getMainPanel()->getAudioFxRack(); }
    ZuRackFX_RackContentPanel& rack() { return *header().getContentPanel(); }
    juce::ValueTree rackTree() { return processor->fxRackTree; }

    /** Sets the stored chain as undo, a preset or a state load does, and lets the rack follow. */
    void recall (const juce::String& chain)
    {
        // The null undo manager keeps this write out of the undo history. The rack is then told to
        // read the string, as the write itself is not relied on to move any unit.
        rackTree().setProperty ("fx_order", chain, nullptr);
        rack().recallMidiFxState();
    }

    // Type ids in rack order. A chain entry is the type id followed by one state digit, so 291
    // stands for type 29 with the digit 1 and comes back here as 29.
    std::vector<int> placedTypes()
    {
        std::vector<int> t;
        for (auto* u : rack().units)
            t.push_back (u->audioTypeId);
        return t;
    }
};
}

TEST (AudioFxValueTexts, MatchTheirTable)
{
    using namespace RackFxValueTexts;
    // Figures are cut down, not rounded to nearest: 12345 Hz reads 12.34 kHz, 999.99 Hz reads
    // 999.9 Hz, and 0.29 reads x0.28 because 0.29 times 100 falls just short of 29 in binary.
    // Signed values go to the lower step, which is why the offset ends at -34% on one side and
    // +33% on the other, and why gains 0.002 either side of the middle read -0.1 dB and +0 dB.
    const std::vector<std::pair<juce::String, juce::String>> cases {
        { delayTime (0.55, 2), "1/8T" }, { delayTime (0.55, 0), "206.4 ms" },
        { delayTime (1.0, 0), "1000 ms" }, { delayTime (0.55, 3), "1/8D" },
        { offset (0.0), "-34%" }, { offset (0.5), "0%" }, { offset (0.75), "+16%" }, { offset (1.0), "+33%" },
        { frequency (delayHighPassHz (0.0)), "19.99 Hz" }, { frequency (delayLowPassHz (0.25)), "1.25 kHz" },
        { frequency (12345.0), "12.34 kHz" }, { frequency (999.99), "999.9 Hz" }, { frequency (1000.0), "1 kHz" },
        { percent (0.5), "50 %" }, { mix (0.25), "75 / 25" },
        { utilityGain (0.498), "-0.1 dB" }, { utilityGain (0.502), "+0 dB" }, { utilityGain (1.0), "+12 dB" },
        { utilityPan (0.25), "-50" }, { utilityWidth (0.25), "50 %" }, { utilityWidth (1.0), "200 %" },
        { scopeZoom (0.29), "x0.28" }, { scopeZoom (1.0), "x1" }, { scopeZoom (3.999), "x3.99" },
    };
    for (const auto& [got, want] : cases)
        EXPECT_EQ (got, want);
}

// A stored chain may hold spaces, unknown types, odd state digits or repeats. Recalling it must
// write the tidy form back to both the tree and the processor, so that the two agree with the
// units on show.
TEST (AudioFxRack, ChainStringIsReadAndRewrittenInNormalForm)
{
    RackFixture f;
    // In "990 101" the first entry is type 99, which has no unit, so it is dropped and 101 stays.
    // In "105" the type is 10 and the digit 5 is not zero, so it is rewritten as 1. A chain with
    // no entries becomes an empty string, not the bare prefix.
    const std::vector<std::tuple<const char*, const char*, std::vector<int>>> cases {
        { "FxChain:990 101", "FxChain:101", { 10 } },
        { "FxChain:105", "FxChain:101", { 10 } },
        { "FxChain:  100 ", "FxChain:100", { 10 } },
        { "FxChain:100 291 340", "FxChain:100 291 340", { 10, 29, 34 } },
        { "FxChain:100 330 101", "FxChain:100 330", { 10, 33 } },    // a type named twice keeps its first place
        { "FxChain:", "", {} },
    };
    // The cases share one fixture, so each recall also has to clear away the units the case before
    // it placed.
    for (const auto& [stored, normal, types] : cases)
    {
        f.recall (stored);
        EXPECT_EQ (f.rackTree()["fx_order"].toString(), juce::String (normal)) << stored;
        EXPECT_EQ (f.processor->fxChainData.orderString, juce::String (normal)) << stored;
        EXPECT_EQ (f.placedTypes(), types) << stored;
        // One add slot stands before each unit and one after the last, so an empty rack still has
        // a slot to start from.
        EXPECT_EQ (f.rack().addSlots.size(), (int) types.size() + 1) << stored;
    }
}

// Every type the engine can build has its unit in the rack: a panel that knows its type id, a
// place in the chain string, an entry in the add menu and a child of its own in a rack preset.
TEST (AudioFxRack, EveryTypeOfTheEngineHasItsUnit)
{
    RackFixture f;
    auto& rack = f.rack();
    std::vector<int> types;
    // The ids form one unbroken range. A type added to the engine inside these limits is tested
    // here without a change to the test, and fails until the rack knows it.
    for (int t = ZuRackFx_MainEngine::firstTypeId; t <= ZuRackFx_MainEngine::lastTypeId; ++t)
        types.push_back (t);

    std::set<ZuMidiFxPanelBase*> panels;
    for (const int t : types)
    {
        auto* panel = rack.unitPanel (t);
        ASSERT_NE (panel, nullptr) << "type " << t << " has no panel";
        EXPECT_EQ (panel->audioTypeId, t);
        // insert() reports false when the pointer is already in the set, which catches two types
        // answered by the same panel.
        EXPECT_TRUE (panels.insert (panel).second) << "type " << t << " shares its panel";
        // The index is the current number of units, so the type goes to the end and the chain
        // grows in rising id order, the order of the list it is compared with below.
        rack.addMidiFxItem ((MenuItems) t, (int) rack.units.size());
    }
    EXPECT_EQ (f.placedTypes(), types);
    EXPECT_EQ (FxChainData::parseOrder (f.rackTree()["fx_order"].toString()), types);

    std::vector<int> offered;
    const auto menu = AddComp::createTypeMenu ({});
    // The second argument makes the iterator go into sub menus as well. Entries with id 0 cannot
    // be chosen, such as separators and headings; the remaining ids are the type ids themselves.
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().itemID != 0)
            offered.push_back (it.getItem().itemID);
    // The menu may list the types in an order of its own, so the ids are sorted before the
    // comparison. A type offered twice would still show up as a difference.
    std::sort (offered.begin(), offered.end());
    EXPECT_EQ (offered, types) << "the add menu's entries";

    // Switched off, saved as a rack preset and loaded again: each unit finds its own child.
    for (auto* u : rack.units)
        u->powerButton.setToggleState (false, juce::sendNotificationSync);
    juce::ValueTree preset ("AudioFxRack");
    rack.addLocalVtToParentVt (preset);
    // The rack is emptied before loading, so the units found afterwards can have come from nowhere
    // but the preset tree.
    rack.deleteAll();
    rack.loadFxRackStateFromVt (preset);
    EXPECT_EQ (f.placedTypes(), types);
    for (auto* u : rack.units)
        EXPECT_FALSE (u->powerButton.getToggleState()) << "type " << u->audioTypeId << " lost its state";
}

// Minimising is a matter of the view: it changes the state digit in the stored chain but must
// neither touch the engine's list nor raise its changed flag. Moving a unit does reorder the
// chain.
TEST (AudioFxRack, EditsWriteTheChainAndMinimisingLeavesTheEngineList)
{
    RackFixture f;
    auto& rack = f.rack();
    rack.addMidiFxItem (fxDelay, 0);
    rack.addMidiFxItem (fxComp, 1);
    rack.addMidiFxItem (fxScope, 2);
    EXPECT_EQ (f.rackTree()["fx_order"].toString(), "FxChain:100 290 340");

    // The flag is cleared by hand, as the three placements above may have left it set. The list is
    // copied, not referenced, so it can be compared after the click.
    f.processor->fxChainData.changed = false;
    const auto listBefore = f.processor->fxChainData.order;
    RackFixture::click (rack.compPanel.minimizeButton);
    EXPECT_EQ (f.rackTree()["fx_order"].toString(), "FxChain:100 291 340");
    EXPECT_EQ (f.processor->fxChainData.order, listBefore);
    EXPECT_FALSE (f.processor->fxChainData.changed.load());

    // The braces start the flags as all false; getFxActiveStates() then marks the placed types,
    // and the menu greys what is marked.
    AddComp::PlacedTypes active {};
    rack.getFxActiveStates (active);
    const auto menu = AddComp::createTypeMenu (active);
    int enabled = 0, greyed = 0;
    // Ids below 10 are skipped, as the effect types start at 10.
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().itemID >= 10)
            (it.getItem().isEnabled ? enabled : greyed)++;
    // Three types are placed and 22 are free, so the menu holds 25 types. Both figures change when
    // the engine gains or loses one.
    EXPECT_EQ (greyed, 3);
    EXPECT_EQ (enabled, 22);

    // Dragging the first onto the third: second, third, first.
    RackFixture::click (rack.compPanel.minimizeButton);
    // The dragged type takes the place of its target and the ones between move up: 10 29 34
    // becomes 29 34 10. The click before it opens the compressor again, so the drag starts from an
    // unminimised rack.
    rack.fxOrderChanged (fxDelay, fxScope);
    EXPECT_EQ (f.placedTypes(), (std::vector<int> { 29, 34, 10 }));
    // A drop of a type that is not in this rack moves nothing.
    rack.fxOrderChanged ((MenuItems) 5, fxScope);
    EXPECT_EQ (f.placedTypes(), (std::vector<int> { 29, 34, 10 }));
}

TEST (AudioFxRack, UndoOfAPlacementRemovesTheUnitAndTheEngineFollows)
{
    RackFixture f;
    f.rack().addMidiFxItem (fxReverb, 0);
    f.rack().addMidiFxItem (fxReverb, 1);        // already placed: nothing, no undo step
    EXPECT_EQ (f.rackTree()["fx_order"].toString(), "FxChain:320");
    // A single undo has to empty the rack. Had the refused second add left a step of its own, this
    // call would take back that step and type 32 would still be placed. undoRedoTriggered() then
    // brings the page and the engine's list in line with the restored tree.
    f.processor->undoManager.undo();
    f.header().undoRedoTriggered();
    EXPECT_TRUE (f.placedTypes().empty());
    EXPECT_TRUE (f.processor->fxChainData.order.empty());
}

TEST (AudioFxRack, HeaderAndStripBounds)
{
    RackFixture f;
    auto& h = f.header();
    h.setSize (1000, 200);
    // At 1000 by 200 the viewport ends at x 974, 5 px before the button column, and the 16 px wide
    // buttons end 5 px before the right edge.
    EXPECT_EQ (h.viewport.getBounds(), juce::Rectangle<int> (8, 10, 966, 180));
    EXPECT_EQ (h.menuButton.getBounds(), juce::Rectangle<int> (979, 16, 16, 19));
    EXPECT_EQ (h.lockButton.getBounds(), juce::Rectangle<int> (979, 45, 16, 18));
    EXPECT_EQ (h.bypassButton.getBounds(), juce::Rectangle<int> (979, 73, 16, 17));

    auto& rack = f.rack();
    rack.addMidiFxItem (fxDelay, 0);
    rack.addMidiFxItem (fxUtil, 1);
    RackFixture::click (rack.utilityPanel.minimizeButton);
    rack.calcChildBounds ({ 0, 0, 1000, 200 });
    // The rectangles alternate: even indices are add slots, odd ones are units. The first slot
    // starts at the 6 px margin and is 9 wide, its height being 200 less the margin above and
    // below. The delay unit follows after 6 more pixels, and the minimised utility unit shrinks to
    // 25.
    EXPECT_EQ (rack.slotRects[0], juce::Rectangle<int> (6, 6, 9, 188));
    EXPECT_EQ (rack.slotRects[1].getWidth(), 205);
    EXPECT_EQ (rack.slotRects[2].getX(), rack.slotRects[1].getRight() + 6);
    EXPECT_EQ (rack.slotRects[3].getWidth(), 25);
}

TEST (AudioFxRack, DelayPanelBindsBothWaysAndFollowsPower)
{
    RackFixture f;
    auto& delay = f.rack().delayPanel;
    f.rack().addMidiFxItem (fxDelay, 0);

    // First the user's way, from the control to the host parameter; then the host's way, from a
    // normalised value to the text the control shows.
    EditorFixture::moveControl (delay.fbBox.valueBox, 0.3);
    EXPECT_NEAR (f.hostValue ("fx_delay_fb"), 0.3f, 1e-4f);
    f.setAsHost ("fx_delay_lp", 0.25f);
    EXPECT_EQ (delay.lpBox.valueBox.getTextFromValue (delay.lpBox.valueBox.getValue()), "1.25 kHz");
    // The sync choices are spread evenly over 0 to 1, so the third of four, index 2, lies at 2/3.
    // It has to be set before the time: 0.55 reads 1/8T in this mode but 206.4 ms in mode 0.
    f.setAsHost ("fx_delay_sync", 2.0f / 3.0f);
    EXPECT_EQ (delay.syncCombo.getText(), "Trip");
    f.setAsHost ("fx_delay_time", 0.55f);
    EXPECT_EQ (delay.timeBox.valueBox.getTextFromValue (delay.timeBox.valueBox.getValue()), "1/8T");

    // Ping-pong hides the cross feedback button. The click that turns it off must both show the
    // button again and reach the host.
    f.setAsHost ("fx_delay_ppong", 1.0f);
    EXPECT_FALSE (delay.crossFbButton.isVisible());
    RackFixture::click (delay.pingPongButton);
    EXPECT_TRUE (delay.crossFbButton.isVisible());
    EXPECT_LT (f.hostValue ("fx_delay_ppong"), 0.5f);

    // Power off disables the value boxes and the toggles, while the sync choice stays usable.
    f.setAsHost ("fx_delay_onoff", 0.0f);
    EXPECT_FALSE (delay.timeBox.isEnabled());
    EXPECT_FALSE (delay.pingPongButton.isEnabled());
    EXPECT_TRUE (delay.syncCombo.isEnabled());

    // The header image is rebuilt once after a burst, at the display scale.
    const int before = delay.dispImageBuilds;
    // No messages are pumped between the moves, so all five fall within one wait of the header
    // timer and have to end in one build.
    for (int i = 0; i < 5; ++i)
        EditorFixture::moveControl (delay.timeBox.valueBox, 0.1 * i);
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return delay.dispImageBuilds > before; }));
    // A second build would still be waiting on the header timer.
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return ! delay.isTimerRunning (ZuRackFx_DelayPanel::headerTimerId); }));
    EXPECT_EQ (delay.dispImageBuilds, before + 1);
    // The image is made in display pixels, the area's width times the scale, and never less than
    // one pixel wide.
    EXPECT_EQ (delay.dispImage.getWidth(), juce::jmax (1, juce::roundToInt (delay.dispArea.getWidth() * delay.dispScale)));
}

TEST (AudioFxRack, UnitRestoreKeepsAbsentValuesAndClearsMissingSlots)
{
    RackFixture f;
    auto& util = f.rack().utilityPanel;
    // Index 0 is the value itself and index 1 the first modulation slot, which modKnob1 shows.
    // Both boxes start away from zero so that kept and cleared can be told apart.
    util.gainBox.setValue (0, 0.7f);
    util.gainBox.setValue (1, 0.4f);
    util.panBox.setValue (0, 0.2f);
    util.panBox.setValue (1, 0.4f);

    // The main value decides for its whole box. Gain has one, so it becomes 0.25 and its slot goes
    // to 0. Pan has only a modulation depth, so the 0.9 is ignored and 0.2 and 0.4 both stay.
    juce::ValueTree tree ("AudioFX_Util");
    tree.setProperty ("fx_utility_gain", 0.25, nullptr);       // no companions: both slots cleared
    tree.setProperty ("fx_utility_pan_moddep1", 0.9, nullptr); // no value: pan untouched
    util.updateFxStateFromVt (tree);
    EXPECT_NEAR (f.hostValue ("fx_utility_gain"), 0.25f, 1e-4f);
    EXPECT_NEAR (util.gainBox.modKnob1.modKnob.getValue(), 0.0, 1e-6);
    EXPECT_NEAR (f.hostValue ("fx_utility_pan"), 0.2f, 1e-4f);
    EXPECT_NEAR (util.panBox.modKnob1.modKnob.getValue(), 0.4, 1e-6);
}

TEST (AudioFxRack, RackPresetRoundTripAndBadFiles)
{
    RackFixture f;
    juce::TemporaryFile folderFile;
    // The temporary file only lends a unique path. A folder is made there, and the test has to
    // delete it with its contents at the end.
    const auto folder = folderFile.getFile();
    folder.createDirectory();
    auto& h = f.header();
    auto& rack = f.rack();
    rack.addMidiFxItem (fxDelay, 0);
    rack.addMidiFxItem (fxScope, 1);
    // The zoom, the minimised state and the feedback are all set away from where a new rack
    // starts, so the later load has something to prove for each.
    rack.oscilloPanel.zoomBox.setValue (2.5, juce::sendNotificationSync);
    RackFixture::click (rack.delayPanel.minimizeButton);
    EditorFixture::moveControl (rack.delayPanel.fbBox.valueBox, 0.8);

    const auto file = folder.getChildFile ("A.vantorafx");
    // The target already exists with other contents, so the write must replace it, not add to it
    // or refuse.
    file.replaceWithText ("old");
    ASSERT_TRUE (h.writePresetFile (file));
    const auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "AudioFxRack");
    // The digit 1 after type 10 records the minimised delay unit, and the root has one child
    // element for each of the two placed units.
    EXPECT_EQ (xml->getStringAttribute ("fx_order"), "FxChain:101 340");
    EXPECT_EQ (xml->getNumChildElements(), 2);

    rack.deleteAll();
    // Moved away from the saved 0.8 so that the check after loading cannot pass on a value left
    // over from before.
    rack.delayPanel.fbBox.setValue (0, 0.1f);
    const auto garbage = folder.getChildFile ("B.vantorafx");
    garbage.replaceWithText ("not xml at all");
    h.presetFolder = folder.getFullPathName();
    juce::PopupMenu menu;
    // Listing the folder fills presetPaths, and presetLoadHandler() takes an index into that list:
    // A is 0 and B is 1.
    h.addFilesToMenu (menu, h.presetFolder);
    ASSERT_EQ (h.presetPaths.size(), 2u);
    h.presetLoadHandler (1);     // B: not XML, the empty rack stays
    EXPECT_TRUE (f.placedTypes().empty());
    h.presetLoadHandler (0);
    EXPECT_EQ (f.placedTypes(), (std::vector<int> { 10, 34 }));
    EXPECT_TRUE (rack.delayPanel.isMinimised());
    EXPECT_NEAR (f.hostValue ("fx_delay_fb"), 0.8f, 1e-3f);
    EXPECT_NEAR (rack.oscilloPanel.scope->getVerticalZoomFactor(), 2.5f, 1e-4f);

    // Writing into a folder that is gone fails and leaves nothing behind.
    EXPECT_FALSE (h.writePresetFile (folder.getChildFile ("missing/C.vantorafx")));
    // "Save" over such a file says so beside the Menu button.
    f.setAsHost ("bottomwndw_sel", f.parameter ("bottomwndw_sel").convertTo0to1 (2.0f));   // the rack's page shows
    h.currentPresetPath = folder.getChildFile ("missing/C.vantorafx").getFullPathName();
    h.savePreset (ZuRackFx_MainPanel::saveId);
    juce::CallOutBox* notice = nullptr;
    // The notice is a call-out box among the header's own children, with the message window as its
    // content. The editor's general message window must stay unused, which is checked below.
    for (auto* child : h.getChildren())
        if (auto* box = dynamic_cast<juce::CallOutBox*> (child))
            notice = box;
    ASSERT_NE (notice, nullptr);
    auto* text = dynamic_cast<ZuMeessageWndw*> (notice->getChildComponent (0));
    ASSERT_NE (text, nullptr);
    EXPECT_EQ (text->message, "Preset folder not found");
    EXPECT_EQ (f.editor->getMessageWindow(), nullptr);
    notice->dismiss();
    // A cancelled folder chooser keeps the folder.
    h.presetFolderChosen (juce::File());
    EXPECT_EQ (h.presetFolder, folder.getFullPathName());
    folder.deleteRecursively();
}

TEST (AudioFxRack, APresetFileThatDoesNotParseNeitherLoadsNorBecomesTheCurrentOne)
{
    RackFixture f;
    juce::TemporaryFile folderFile;
    const auto folder = folderFile.getFile();
    ASSERT_TRUE (folder.createDirectory());
    auto& h = f.header();
    f.rack().addMidiFxItem (fxDelay, 0);
    const auto good = folder.getChildFile ("Good.vantorafx");
    ASSERT_TRUE (h.writePresetFile (good));
    const auto bad = folder.getChildFile ("Bad.vantorafx");

    const auto ticked = [&] { return tickedPresetNames (h, folder); };

    // Plain text, a document cut off after its root tag, and an empty file. The cut-off one names
    // a chain with type 34, so accepting the part that could be read would show up as a placed
    // scope.
    for (const char* text : { "not xml", "<AudioFxRack fx_order=\"FxChain:340\"><", "" })
    {
        SCOPED_TRACE (text);
        ASSERT_TRUE (bad.replaceWithText (text));
        // Clears the rack and the current preset, so the second and third rounds do not start with
        // Good still loaded from the round before.
        h.midiFxMenuHandler (ZuRackFx_MainPanel::deleteAllId);
        EXPECT_EQ (ticked(), "");
        // Settles the indices used below: Bad sorts before Good, so 0 is the unreadable file and 1
        // the one that loads.
        ASSERT_TRUE (h.presetPaths == (std::vector<ZuFilePath> { ZuFilePath::of (bad), ZuFilePath::of (good) }));

        h.presetLoadHandler (0);
        EXPECT_TRUE (f.placedTypes().empty());
        EXPECT_TRUE (h.currentPresetPath.isEmpty()) << "\"Save\" would offer to overwrite it";
        EXPECT_EQ (ticked(), "");

        // The same unreadable file is tried again over a loaded preset. This time the units, the
        // current path and the tick must all stay with Good.
        h.presetLoadHandler (1);
        ASSERT_EQ (f.placedTypes(), std::vector<int> { 10 });
        h.presetLoadHandler (0);
        EXPECT_EQ (f.placedTypes(), std::vector<int> { 10 });
        EXPECT_EQ (h.currentPresetPath, good.getFullPathName());
        EXPECT_EQ (ticked(), "Good");
    }
    folder.deleteRecursively();
}

TEST (AudioFxRack, LockKeepsTheRackThroughInitialising)
{
    RackFixture f;
    f.rack().addMidiFxItem (fxGate, 0);
    // The same reset() is called with the lock on and then off. The second call shows that it does
    // empty the rack, so the lock is what kept the unit the first time.
    RackFixture::click (f.header().lockButton);
    f.header().reset();
    EXPECT_EQ (f.placedTypes(), (std::vector<int> { 30 }));
    RackFixture::click (f.header().lockButton);
    f.header().reset();
    EXPECT_TRUE (f.placedTypes().empty());
}

TEST (AudioFxRack, BypassDisablesTheViewBothWays)
{
    RackFixture f;
    f.setAsHost ("byp_audiofx", 1.0f);
    EXPECT_FALSE (f.header().viewport.isEnabled());
    RackFixture::click (f.header().bypassButton);
    EXPECT_TRUE (f.header().viewport.isEnabled());
    EXPECT_LT (f.hostValue ("byp_audiofx"), 0.5f);
}

TEST (TriggeredScopeRender, SteadySineCrossesUpwardAtTheMiddleColumn)
{
    ZuScopeSampleFifo samples;
    TriggeredScope scope (samples, nullptr);
    scope.handleDispTimer();   // not showing: its render thread stops, so only this test feeds and draws it
    ASSERT_FALSE (scope.isActive());
    scope.setSize (200, 100);
    // A period is 97 samples and a block 4096, which is 42 periods and 22 samples over. Blocks
    // therefore end at different points of the wave, and a steady picture needs a real search for
    // the crossing. The phase runs on between blocks, so the joins add no false edge.
    std::vector<float> block (4096);
    double phase = 0.3;
    for (int b = 0; b < 4; ++b)
    {
        for (auto& s : block)
        {
            s = (float) std::sin (phase);
            phase += juce::MathConstants<double>::twoPi / 97.0;
        }
        samples.addSamples (block.data(), (int) block.size());
        // The render thread is stopped, so each block is taken out of the fifo here before the
        // next one goes in.
        scope.processPendingSamples();
    }
    scope.renderImage();
    const auto img = scope.getDisplayImageCopy();
    const int w = img.getWidth(), h = img.getHeight();
    // The trace column at the trigger reaches the mid line from below; the one left of it stays below.
    auto topOfTrace = [&] (int x)
    {
        // Rows count downwards, so the first bright row is the top of the trace and a smaller
        // number means higher. A column without a trace gives h, which counts as below the middle.
        for (int y = 0; y < h; ++y)
            if (img.getPixelAt (x, y).getGreen() > 150 || img.getPixelAt (x, y).getRed() > 150)
                return y;
        return h;
    };
    // The trigger column lies just left of the centre; in an image 200 wide it is column 99.
    // Looking two columns further left shows that the wave rises there; a falling one would be
    // above the middle line before it.
    const int cx = juce::roundToInt (w * 0.5) - 1;
    EXPECT_LE (topOfTrace (cx), h / 2);
    EXPECT_GT (topOfTrace (cx - 2), h / 2);
}

TEST (TriggeredScopeRender, StoppedRenderingCapsTheFifo)
{
    ZuScopeSampleFifo samples;
    TriggeredScope scope (samples, nullptr);
    scope.handleDispTimer();            // not showing: timer and thread stop
    EXPECT_FALSE (scope.isActive());
    std::vector<float> block (1000, 0.5f);
    for (int i = 0; i < 50; ++i)
        samples.addSamples (block.data(), (int) block.size());
    // Of the 50000 samples offered the count stops one short of the fifo size, and what no longer
    // fits is not kept.
    EXPECT_EQ (samples.getNumSamplesWaiting (0), ZuScopeSampleFifo::fifoSize - 1);
    scope.setTriggerMode (3);
    EXPECT_EQ (scope.getTriggerMode(), TriggeredScope::risingEdge);
    // Setting channel 3 first makes the list grow to four entries, with zeros for the channels
    // that were never set.
    scope.setVerticalZoomOffset (0.25f, 3);
    EXPECT_EQ (scope.getVerticalOffsets(), (juce::Array<float> { 0.0f, 0.0f, 0.0f, 0.25f }));
}

TEST (AudioFxRack, ScopePowerAndMinimiseStopItsDisplay)
{
    RackFixture f;
    auto& panel = f.rack().oscilloPanel;
    f.header().setSize (1000, 200);
    f.editor->setVisible (true);
    f.rack().addMidiFxItem (fxScope, 0);
    auto& scope = *panel.scope;
    // Whether the window counts as showing depends on the machine the test runs on, so the scope
    // is compared with that answer instead of being expected to run.
    const bool showing = scope.isShowing();
    EXPECT_EQ (scope.isActive(), showing);
    RackFixture::click (panel.minimizeButton);
    EXPECT_FALSE (scope.isActive());
    EXPECT_FALSE (scope.isTimerRunning (0));
    // The unit is opened again first, so that the power parameter is the one remaining reason for
    // the scope to stop.
    RackFixture::click (panel.minimizeButton);
    f.setAsHost ("fx_scope_onoff", 0.0f);
    EXPECT_FALSE (scope.isActive());
    EXPECT_FALSE (panel.zoomBox.isEnabled());
}

TEST (AudioFxRack, DelayPanelLayout)
{
    RackFixture f;
    auto& rack = f.rack();
    rack.addMidiFxItem (fxDelay, 0);
    rack.calcChildBounds ({ 0, 0, 1000, 200 });
    auto& d = rack.delayPanel;
    // Worked by hand from the body (20, 0, 185, 188): pads 5 and 4, a header image on the top
    // 23.5 % of the inner area, one control box under it, the combo row, then two rows of three
    // boxes 50 wide, 6 apart, centred.
    ASSERT_EQ (d.unitArea, juce::Rectangle<int> (20, 0, 185, 188));
    EXPECT_EQ (d.dispArea, juce::Rectangle<float> (26, 4, 174, 43));
    EXPECT_EQ (d.ctrlAreaPath.getBounds(), juce::Rectangle<float> (27, 52, 172, 131));
    // Across, three boxes of 50 and two gaps of 6 make 162 of the 172 px, which leaves 5 on each
    // side: 27 + 5 = 32, then 88 and 144. Down, the combo row ends at 75 and the first boxes start
    // 4 px later at 79; they end at 127 and the next row starts at 129.
    const std::vector<std::pair<juce::Component*, juce::Rectangle<int>>> bounds {
        { &d.syncCombo, { 32, 57, 50, 18 } }, { &d.pingPongButton, { 88, 57, 50, 18 } }, { &d.crossFbButton, { 144, 57, 50, 18 } },
        { &d.timeBox, { 32, 79, 50, 48 } },   { &d.offsetBox, { 88, 79, 50, 48 } },      { &d.fbBox, { 144, 79, 50, 48 } },
        { &d.hpBox, { 32, 129, 50, 48 } },    { &d.lpBox, { 88, 129, 50, 48 } },         { &d.mixBox, { 144, 129, 50, 48 } },
    };
    for (const auto& [control, want] : bounds)
        EXPECT_EQ (control->getBounds(), want) << control->getName() << control->getTitle();

    // Minimised, the controls keep their places; opened again, the same layout.
    RackFixture::click (d.minimizeButton);
    rack.calcChildBounds ({ 0, 0, 1000, 200 });
    // A minimised unit has no control box to draw, so its path is empty even though the controls
    // keep their bounds.
    EXPECT_TRUE (d.ctrlAreaPath.isEmpty());
    RackFixture::click (d.minimizeButton);
    rack.calcChildBounds ({ 0, 0, 1000, 200 });
    for (const auto& [control, want] : bounds)
        EXPECT_EQ (control->getBounds(), want);
}

TEST (AudioFxRack, UtilityPanelLayout)
{
    RackFixture f;
    auto& rack = f.rack();
    auto& u = rack.utilityPanel;
    rack.addMidiFxItem (fxUtil, 0);
    rack.calcChildBounds ({ 0, 0, 1000, 200 });
    ASSERT_EQ (u.getBounds(), juce::Rectangle<int> (21, 6, 96, 188));

    // Worked by hand. In the rack (body 76 x 188): pads 2 and 4, so the inner area is
    // (23, 4, 71, 180); columns inset 7; rows 9 from the edges, boxes 51 high with gaps of 6,
    // which leaves the column 1 px above the row margin. Alone at 455 x 500 (body 400 x 500)
    // both pads reach their 10 px limit: inner (66, 10, 379, 480), boxes 138 high, gaps 13.
    struct Case
    {
        juce::Rectangle<int> panel, body;
        juce::Rectangle<float> box;
        juce::Rectangle<int> gain, pan, width;
    };
    // In the second case the rows follow from 30 + 138 + 13 = 181 and 181 + 138 + 13 = 332, and
    // the columns from insets of 40: 67 + 40 = 107 and 377 - 80 = 297.
    const std::vector<Case> cases {
        { {}, { 20, 0, 76, 188 }, { 24, 5, 69, 178 }, { 30, 12, 57, 51 }, { 30, 69, 57, 51 }, { 30, 126, 57, 51 } },
        { { 0, 0, 455, 500 }, { 55, 0, 400, 500 }, { 67, 11, 377, 478 }, { 107, 30, 297, 138 }, { 107, 181, 297, 138 },
          { 107, 332, 297, 138 } },
    };
    for (const auto& c : cases)
    {
        // An empty panel rectangle means that the bounds given by the rack are kept, which is the
        // state the first case checks.
        if (! c.panel.isEmpty())
            u.setBounds (c.panel);
        ASSERT_EQ (u.unitArea, c.body) << c.panel.toString();
        EXPECT_EQ (u.ctrlAreaPath.getBounds(), c.box) << c.panel.toString();
        EXPECT_EQ (u.gainBox.getBounds(), c.gain) << c.panel.toString();
        EXPECT_EQ (u.panBox.getBounds(), c.pan) << c.panel.toString();
        EXPECT_EQ (u.widthBox.getBounds(), c.width) << c.panel.toString();
    }
}

TEST (AudioFxRack, ViewPositionSurvivesAnAddAndReopening)
{
    RackFixture f;
    f.header().setSize (600, 223);
    f.recall ("FxChain:100 110 120 130 150 170 290");
    // The place is measured as a share of the rack's width, so it can be compared after the width
    // has changed. The header is looked up at each call, which lets the lambda work on the
    // reopened editor too.
    auto relativeView = [&] { return (double) f.header().viewport.getViewPositionX() / f.rack().getWidth(); };

    // A scroll is stored once the scroll bar settles.
    auto& vp = f.header().viewport;
    ASSERT_GT (f.rack().getWidth(), 2 * vp.getWidth());
    // Centres the view. The rack is more than twice as wide as the viewport, so the share comes
    // out above 0.25 and the wait for more than 0.1 cannot be met by a view still at the start.
    vp.setViewPosition (f.rack().getWidth() / 2 - vp.getWidth() / 2, 0);
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return (double) f.rackTree()["viewposfactorx"] > 0.1; }));
    const double factor = f.rackTree()["viewposfactorx"];
    EXPECT_NEAR (relativeView(), factor, 0.01);

    // The rack gets wider by one unit, so the pixel position has to move for the share to stay the
    // same.
    f.rack().addMidiFxItem (fxReverb, 7);
    EXPECT_NEAR (relativeView(), factor, 0.01) << "an added unit keeps the relative place";

    // Scrolled again and closed before the scroll bar's delay has stored it: the close keeps it.
    vp.setViewPosition (vp.getViewPositionX() + 150, 0);
    ASSERT_TRUE (EditorFixture::pumpPosted());   // the scroll bar has heard of it; its delay runs on
    const double closedAt = relativeView();
    f.openEditor();
    // The new editor has its own header, so the enabling and the size set up at the start have to
    // be repeated.
    f.header().setEnabled (true);
    f.header().setSize (600, 223);
    EXPECT_EQ (f.placedTypes().size(), 8u);
    EXPECT_NEAR (relativeView(), closedAt, 0.01);
    // The second scroll has to be well over the 0.01 tolerance away from the first; otherwise a
    // reopened view that went back to the stored first place would pass as well.
    EXPECT_GT (closedAt, factor + 0.05);
}

TEST (RackPresetMenus, SubFoldersAreSubMenusAndTheCurrentPresetIsTicked)
{
    // Both racks list their preset folder the same way; each builds its menu with its own function.
    struct Rack
    {
        const char* extension;
        std::function<juce::PopupMenu (EditorFixture&, const juce::File&)> menu;
        std::function<void (EditorFixture&, const juce::String&)> setCurrent;
    };
    const std::vector<Rack> racks {
        { ".vantorafx",
          [] (EditorFixture& f, const juce::File& folder)
          {
              auto& h = *f.editor->getMainPanel()->getAudioFxRack();
              h.presetFolder = folder.getFullPathName();     // as opening the menu copies the setting
              return h.getMyMidiFxMenu();
          },
          [] (EditorFixture& f, const juce::String& path) { f.editor->getMainPanel()->getAudioFxRack()->currentPresetPath = path; } },
        { ".vantormfx",
          [] (EditorFixture& f, const juce::File& folder)
          {
              f.processor->midiFxPresetFolder = folder.getFullPathName();
              f.setAsHost ("bottomwndw_sel", 1.0f / 3.0f);    // the MIDI page: the rack finds the setting
              return f.editor->getMainPanel()->getMidiFxRack()->getMyMidiFxMenu();
          },
          [] (EditorFixture& f, const juce::String& path) { f.editor->getMainPanel()->getMidiFxRack()->currentPresetPath = path; } },
    };

    // The "Preset" entry as one line.
    auto presetEntry = [&] (const juce::PopupMenu& menu)
    {
        // The iterator stays on the top level here, since the entry wanted is a direct one with a
        // sub menu. When it is not found the text below appears in the failed comparison.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().text == "Preset" && it.getItem().subMenu != nullptr)
                return presetMenuLine (*it.getItem().subMenu);
        return juce::String ("(no Preset entry)");
    };

    RackFixture f;
    for (const auto& rack : racks)
    {
        SCOPED_TRACE (rack.extension);
        juce::TemporaryFile folderFile;
        const auto folder = folderFile.getFile();
        ASSERT_TRUE (folder.createDirectory());
        const auto ext = juce::String (rack.extension);
        // The names mix upper and lower case and nest one folder in another. Folders come before
        // files, both sorted without regard to case; A/B is written after A in the line, an empty
        // folder keeps its entry, and the star marks the current preset.
        for (const auto* name : { "A/a1", "A/B/deep", "b/low", "top", "Another" })
            ASSERT_TRUE (folder.getChildFile (juce::String (name) + ext).create());
        ASSERT_TRUE (folder.getChildFile ("empty").createDirectory());

        rack.setCurrent (f, folder.getChildFile ("A/B/deep" + ext).getFullPathName());
        EXPECT_EQ (presetEntry (rack.menu (f, folder)), "A{a1} B{deep*} b{low} empty{} Another top");
        // Changing the current path must move the tick from the nested file to the top level, with
        // none left behind.
        rack.setCurrent (f, folder.getChildFile ("top" + ext).getFullPathName());
        EXPECT_EQ (presetEntry (rack.menu (f, folder)), "A{a1} B{deep} b{low} empty{} Another top*");
        folder.deleteRecursively();
    }
}
