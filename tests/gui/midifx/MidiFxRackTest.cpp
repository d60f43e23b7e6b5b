// The MIDI-effect rack page through the real processor and editor: the chain string, rack edits
// as undo steps, the engine following the rack, bypass, lock, view position and rack presets.
#include "gui/EditorFixture.h"
#include "gui/RackPresetMenu.h"
#include "gui/midifx/ZuMidiFX_MainPanel.h"
#include "gui/midifx/ZuMidiFX_RackContentPanel.h"
#include "gui/foundation/ZuMessageWindow.h"
#include "gui/midifx/ZuMidiFX_ArpSeq.h"
#include "gui/midifx/arp/ArpUnitPanel.h"
#include "midifx/ZuMidiFX_MainEngine.h"

#include <set>
#include <vector>

namespace
{
/** Answers the rack's choosers with prepared files and records what was asked. */
struct ScriptedDialogs : UnitPresetDialogs
{
    juce::File saveAnswer, folderAnswer;
    int saveAsks = 0, folderAsks = 0;
    void chooseFileToSave (const juce::File&, const juce::String&, SaveCallback done) override { ++saveAsks; done (SaveFileChooser::Choice::of (saveAnswer)); }
    void chooseFolder (FileCallback done) override { ++folderAsks; done (folderAnswer); }
    void showFolder (const juce::File&) override {}
};

struct MidiRackFixture : EditorFixture
{
    MidiRackFixture()
    {
        setAsHost ("bottomwndw_sel", 1.0f / 3.0f);   // the MIDI page: the rack sits in the editor
        // The parameter tree writes a host's change into the undo history at its own next timer
        // tick, up to half a second later on a loaded machine. Written now, the page change
        // cannot land between a test's undo and redo, where it would clear the redo.
        processor->parameters.copyState();
        attachDialogs();
    }

    void attachDialogs()
    {
        auto d = std::make_unique<ScriptedDialogs>();
        dialogs = d.get();
        header().setPresetDialogs (std::move (d));
        header().setSize (1110, 223);
    }

    ZuMidiFX_MainPanel& header() { return *editor->getMainPanel()->getMidiFxRack(); }
    ZuMidiFX_RackContentPanel& rack() { return *header().getContentPanel(); }
    juce::ValueTree rackTree() { return processor->midiFxTree; }
    juce::String order() { return rackTree()["midifx_order"].toString(); }

    void recall (const juce::String& chain)
    {
        rackTree().setProperty ("midifx_order", chain, nullptr);
        rack().recallMidiFxState (true);
    }

    std::vector<int> placed()
    {
        std::vector<int> t;
        for (auto* u : rack().chain)
            t.push_back (u->midiTypeId);
        return t;
    }

    void undo()
    {
        processor->undoManager.undo();
        header().undoRedoTriggered();
    }

    /** Note 60 through one block. */
    std::vector<int> notesFor60()
    {
        if (! prepared)
        {
            processor->setRateAndBufferSizeDetails (48000.0, 256);
            processor->prepareToPlay (48000.0, 256);
            prepared = true;
        }
        juce::AudioBuffer<float> buffer (2, 256);
        for (int i = 0; i < 3; ++i)
        {
            juce::MidiBuffer off;
            for (int k = 0; k < 128; ++k)
                off.addEvent (juce::MidiMessage::noteOff (1, k), 0);
            processor->processBlock (buffer, off);
        }
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        processor->processBlock (buffer, midi);
        std::vector<int> out;
        for (const auto m : midi)
            if (m.getMessage().isNoteOn())
                out.push_back (m.getMessage().getNoteNumber());
        return out;
    }

    /** Polls until the engine has taken the chain over and gives `want` for note 60. */
    bool engineGives (std::vector<int> want)
    {
        return pumpUntil ([&] { return notesFor60() == want; });
    }

    ScriptedDialogs* dialogs = nullptr;
    bool prepared = false;
};

constexpr int oct = 0, transp = 1, harm = 2, scaler = 3, velo = 4, chance = 5, echo = 6, arp = 7;

/** Names and ids of the running timers of a component and everything under it. */
void collectRunningTimers (juce::Component& c, juce::StringArray& running)
{
    if (auto* m = dynamic_cast<juce::MultiTimer*> (&c))
        for (int id = 0; id < 128; ++id)
            if (m->isTimerRunning (id))
                running.add (juce::String (typeid (c).name()) + " #" + juce::String (id));
    if (auto* t = dynamic_cast<juce::Timer*> (&c); t != nullptr && t->isTimerRunning())
        running.add (typeid (c).name());
    for (auto* child : c.getChildren())
        collectRunningTimers (*child, running);
}
}

TEST (MidiFxRack, ChainStringIsReadTolerantlyAndWrittenBackInNormalForm)
{
    MidiRackFixture f;
    const std::vector<std::tuple<const char*, const char*, std::vector<int>>> cases {
        { "MIDIFX:20 10 40", "MIDIFX:20 10 40", { transp, oct, scaler } },
        { "MIDIFX:81", "MIDIFX:81", { arp } },
        { "MIDIFX:95 10", "MIDIFX:10", { oct } },               // a type above the last is skipped
        { "MIDIFX:5", "MIDIFX:11", { oct } },                   // type raised to 0, digit limited to 1
        { "xxxxxxx20  60\t", "MIDIFX:20 60", { transp, chance } }, // prefix not compared, empty tokens name nothing
        { "MIDIFX:20 30 21", "MIDIFX:20 30", { transp, harm } }, // a type named twice keeps its first place
        { "MIDIFX:", "", {} },
    };
    for (const auto& [stored, normal, types] : cases)
    {
        f.recall (stored);
        EXPECT_EQ (f.order(), juce::String (normal)) << stored;
        EXPECT_EQ (f.placed(), types) << stored;
        EXPECT_EQ (f.rack().addSlots.size(), (int) types.size() + 1) << stored;
    }
    f.recall ("MIDIFX:81");
    EXPECT_TRUE (f.rack().arpPanel.isMinimised());
}

// Every unit type the engine runs has its unit in the rack: a panel that knows its type id, a
// place in the order the engine reads, an entry in the add menu and a child of its own in a
// rack preset.
TEST (MidiFxRack, EveryTypeOfTheEngineHasItsUnit)
{
    MidiRackFixture f;
    auto& rack = f.rack();
    std::vector<int> types;
    for (int t = 0; t < ZuMidiFX_MainEngine::numUnitTypes; ++t)
        types.push_back (t);

    std::set<ZuMidiFxPanelBase*> panels;
    for (const int t : types)
    {
        auto* panel = rack.unitPanel (t);
        ASSERT_NE (panel, nullptr) << "type " << t << " has no panel";
        EXPECT_EQ (panel->midiTypeId, t);
        EXPECT_TRUE (panels.insert (panel).second) << "type " << t << " shares its panel";
        rack.addMidiFxItem (t, rack.chain.size());
    }
    EXPECT_EQ (f.placed(), types);
    std::vector<int> read;
    EXPECT_TRUE (ZuMidiFX_MainEngine::parseOrderString (f.order(), read));
    EXPECT_EQ (read, types);

    std::vector<int> offered;
    const auto menu = AddFxComp::createMidiTypeMenu ({});
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        offered.push_back (it.getItem().itemID - AddFxComp::firstItemId);
    EXPECT_EQ (offered, types) << "the add menu's entries";

    // Switched off, saved as a rack preset and loaded again: each unit finds its own child.
    for (auto* u : rack.chain)
        u->powerButton.setToggleState (false, juce::sendNotificationSync);
    juce::ValueTree preset ("MidiFxRack");
    rack.addLocalVtToParentVt (preset);
    rack.deleteAll();
    rack.loadFxRackStateFromVt (preset);
    EXPECT_EQ (f.placed(), types);
    for (auto* u : rack.chain)
        EXPECT_FALSE (u->powerButton.getToggleState()) << "type " << u->midiTypeId << " lost its state";
}

TEST (MidiFxRack, EditsAreOneUndoStepEachAndTheMenuGreysPlacedTypes)
{
    MidiRackFixture f;
    auto& rack = f.rack();
    auto& um = f.processor->undoManager;
    um.clearUndoHistory();

    rack.minimizeAllFxPanels();                  // empty rack: nothing new, no undo step
    EXPECT_FALSE (um.canUndo());

    rack.addMidiFxItem (transp, 0);
    rack.addMidiFxItem (scaler, 1);              // last slot: last
    rack.addMidiFxItem (oct, 0);                 // slot 0: first
    rack.addMidiFxItem (echo, 2);
    EXPECT_EQ (f.placed(), (std::vector<int> { oct, transp, echo, scaler }));
    rack.addMidiFxItem (oct, 4);                 // already placed: nothing moves
    EXPECT_EQ (f.order(), "MIDIFX:10 20 70 40");

    const auto menu = AddFxComp::createMidiTypeMenu (rack.typesInChain());
    std::vector<int> enabled;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().isEnabled)
            enabled.push_back (it.getItem().itemID - AddFxComp::firstItemId);
    EXPECT_EQ (enabled, (std::vector<int> { harm, velo, chance, arp }));

    // Dropping the first of four on the third gives 2, 3, 1, 4; one undo restores the order.
    rack.fxOrderChanged (oct, echo);
    EXPECT_EQ (f.placed(), (std::vector<int> { transp, echo, oct, scaler }));
    f.undo();
    EXPECT_EQ (f.placed(), (std::vector<int> { oct, transp, echo, scaler }));
    // A drop naming a type outside the chain moves nothing.
    rack.fxOrderChanged (arp, oct);
    rack.fxOrderChanged (oct, 9);
    EXPECT_EQ (f.placed(), (std::vector<int> { oct, transp, echo, scaler }));

    // A unit removed while off and minimised comes back open and on.
    f.setAsHost ("fx_tp_onoff", 0.0f);
    rack.transpPanel.minimizeButton.setToggleState (true, juce::sendNotificationSync);
    rack.fxUnitPanelStateChanged();
    EXPECT_EQ (f.order(), "MIDIFX:10 21 70 40");
    rack.deleteFxItem (transp);
    EXPECT_EQ (f.order(), "MIDIFX:10 70 40");
    EXPECT_GT (f.hostValue ("fx_tp_onoff"), 0.5f);
    rack.addMidiFxItem (transp, 3);
    EXPECT_EQ (f.order(), "MIDIFX:10 70 40 20");
    EXPECT_TRUE (rack.transpPanel.powerButton.getToggleState());
    EXPECT_FALSE (rack.transpPanel.isMinimised());

    // Undo of a placement takes the unit out again, redo puts it back.
    f.undo();
    EXPECT_EQ (f.placed(), (std::vector<int> { oct, echo, scaler }));
    um.redo();
    f.header().undoRedoTriggered();
    EXPECT_EQ (f.placed(), (std::vector<int> { oct, echo, scaler, transp }));
}

TEST (MidiFxRack, UndoAndRedoOfTheVelocityCurveReachItsPointsAndTheEngine)
{
    MidiRackFixture f;
    f.recall ("MIDIFX:50");
    auto& velo = f.rack().veloPanel;
    auto& curveEditor = velo.shapePanel.curveEditor;
    const auto played = [&f] (int i)
    {
        const juce::ScopedLock sl (f.processor->midiFxVeloData.modelLock);
        return f.processor->midiFxVeloData.curveStored[i];
    };
    const auto settled = [&] (float level)
    {
        return EditorFixture::pumpUntil ([&] { return std::abs (curveEditor.getTable()[512] - level) < 0.03f
                                                      && std::abs (played (512) - level) < 0.03f; });
    };
    ASSERT_TRUE (settled (0.5f)) << "the straight line first";

    // A flat curve a quarter up, as a unit preset brings it: one undo step.
    juce::ValueTree curve ("velocurve");
    for (auto x : { 0.0f, 0.5f, 1.0f })
        curve.appendChild (juce::ValueTree ("point").setProperty ("xfactor", x, nullptr)
                                                    .setProperty ("yfactor", 0.75f, nullptr)
                                                    .setProperty ("breakflag", 1, nullptr), nullptr);
    juce::ValueTree unit ("MidiFX_Velocity");
    unit.appendChild (curve, nullptr);
    f.processor->undoManager.beginNewTransaction();
    velo.updateFxStateFromVt (unit);
    ASSERT_TRUE (settled (0.25f));
    ASSERT_EQ (curveEditor.getNumPoints(), 3);

    // The editor's own Undo and Redo, as the menu bar's buttons take them.
    f.editor->triggerUndoRedo (0);
    EXPECT_TRUE (settled (0.5f)) << "after Undo: " << curveEditor.getTable()[512] << ", the engine " << played (512);
    EXPECT_EQ (curveEditor.getNumPoints(), 2);

    f.editor->triggerUndoRedo (1);
    EXPECT_TRUE (settled (0.25f)) << "after Redo: " << curveEditor.getTable()[512] << ", the engine " << played (512);
    EXPECT_EQ (curveEditor.getNumPoints(), 3);
}

TEST (MidiFxRack, Bounds)
{
    MidiRackFixture f;
    EXPECT_EQ (f.header().getBounds().getWidth(), 1110);
    EXPECT_EQ (f.header().getBounds().getHeight(), 223);

    f.header().setSize (500, 10);
    EXPECT_EQ (f.header().viewport.getY(), 1);
    f.header().setSize (1200, 400);
    EXPECT_EQ (f.header().viewport.getY(), 10);
    EXPECT_EQ (f.header().viewport.getHeight(), 380);

    auto& rack = f.rack();
    f.recall ("MIDIFX:10 21");
    rack.calcChildBounds ({ 0, 0, 1000, 200 });
    const auto r = [&] (int i) { return rack.childRects.getRectangle (i); };
    EXPECT_EQ (r (0), juce::Rectangle<int> (6, 6, 9, 188));
    EXPECT_EQ (r (1).getY(), 8);
    EXPECT_EQ (r (1).getHeight(), 186);
    EXPECT_EQ (r (1).getX(), r (0).getRight() + 6);
    EXPECT_EQ (r (3).getWidth(), 25);           // the minimised transposer
}

TEST (MidiFxRack, TheEngineFollowsOrderEditsAndBypass)
{
    MidiRackFixture f;
    f.setAsHost ("midioutonoff", 1.0f);
    auto& tp = f.parameter ("fx_tp");
    f.setAsHost ("fx_tp", tp.convertTo0to1 (1.0f));
    f.processor->scaleTree.setProperty ("scale_map", "SCALE:0 0 2 2 4 5 5 7 7 9 9 11", nullptr);
    f.processor->midiFxScaleData.setNewScaleWithString ("SCALE:0 0 2 2 4 5 5 7 7 9 9 11");

    auto& rack = f.rack();
    rack.addMidiFxItem (transp, 0);
    EXPECT_TRUE (f.engineGives ({ 61 }));
    rack.addMidiFxItem (scaler, 1);              // transposer first: 61 is mapped back to 60
    EXPECT_TRUE (f.engineGives ({ 60 }));
    rack.fxOrderChanged (scaler, transp);        // scaler first: 60 stays, then +1
    EXPECT_EQ (f.placed(), (std::vector<int> { scaler, transp }));
    EXPECT_TRUE (f.engineGives ({ 61 }));
    rack.deleteFxItem (transp);
    EXPECT_TRUE (f.engineGives ({ 60 }));

    rack.deleteFxItem (scaler);
    rack.addMidiFxItem (transp, 0);
    EXPECT_TRUE (f.engineGives ({ 61 }));
    f.setAsHost ("byp_midifx", 1.0f);            // as automation does: notes pass unchanged
    EXPECT_FALSE (f.header().viewport.isEnabled());
    EXPECT_TRUE (f.engineGives ({ 60 }));
    f.header().bypassButton.triggerClick();
    EditorFixture::pump();
    EXPECT_TRUE (f.header().viewport.isEnabled());
    EXPECT_LT (f.hostValue ("byp_midifx"), 0.5f);
}

TEST (MidiFxRack, ViewPositionSurvivesAnAddAndReopening)
{
    MidiRackFixture f;
    f.header().setSize (600, 223);
    f.recall ("MIDIFX:10 20 30 40 50 60 70");
    auto& vp = f.header().viewport;
    vp.setViewPosition (f.rack().getWidth() / 2 - vp.getWidth() / 2, 0);
    f.header().updateViewPosFactor();
    const double factor = f.rackTree()["viewposfactorx"];
    EXPECT_GT (factor, 0.1);

    f.rack().addMidiFxItem (arp, 7);
    EXPECT_NEAR ((double) vp.getViewPositionX() / f.rack().getWidth(), factor, 0.01);

    f.openEditor();
    f.attachDialogs();
    f.header().setSize (600, 223);
    EXPECT_EQ (f.placed().size(), 8u);
    EXPECT_NEAR ((double) f.header().viewport.getViewPositionX() / f.rack().getWidth(), factor, 0.01);
}

// The arpeggiator's live displays, its page follow and the rack's view store run only while
// the MIDI page is in front; what waited when it went behind happens then or on its return.
TEST (MidiFxRack, ArpeggiatorAndViewTimersRunOnlyWhileThePageIsShown)
{
    MidiRackFixture f;
    f.header().setSize (600, 223);
    f.recall ("MIDIFX:10 20 30 40 50 60 80");
    auto& unit = f.rack().arpPanel;
    // Both layers on and showing the note grid, with the held notes beside it.
    for (auto* id : { "fx_arpunit2_onoff", "fx_arpunit1_arpmode", "fx_arpunit2_arpmode" })
        f.setAsHost (id, 1.0f);
    const auto displaysPoll = [&]
    {
        auto& p = unit.page (unit.getShownLayer());
        return p.ledRow.isTimerRunning (Arp_StepLedPanel::pollTimer) && p.ledRow.isTimerRunning (Arp_StepLedPanel::housekeepingTimer)
               && p.heldNotes.isTimerRunning (ArpMode2HoldNotesDisp::takeOverTimer) && p.heldNotes.isTimerRunning (ArpMode2HoldNotesDisp::housekeepingTimer);
    };
    const auto running = [&]
    {
        juce::StringArray names;
        collectRunningTimers (f.header(), names);
        return names;
    };
    ASSERT_TRUE (EditorFixture::pumpUntil (displaysPoll));

    // A scroll and a layer choice, each still waiting when another page comes to the front.
    auto& vp = f.header().viewport;
    f.rackTree().setProperty ("viewposfactorx", 0.0, nullptr);
    vp.setViewPosition (f.rack().getWidth() / 2, 0);
    f.header().scrollBarMoved (&vp.getHorizontalScrollBar(), 0.0);
    unit.layerButtonClicked();
    ASSERT_TRUE (f.header().isTimerRunning (ZuMidiFX_MainPanel::viewPosTimerId));
    ASSERT_TRUE (unit.isTimerRunning (ZuMidiFX_ArpSeq::layerFollowTimer));

    f.setAsHost ("bottomwndw_sel", 0.0f);
    EXPECT_FALSE (f.header().isTimerRunning (ZuMidiFX_MainPanel::viewPosTimerId));
    EXPECT_FALSE (unit.isTimerRunning (ZuMidiFX_ArpSeq::layerFollowTimer));
    EXPECT_FALSE (displaysPoll());
    EXPECT_NEAR ((double) f.rackTree()["viewposfactorx"], (double) vp.getViewPositionX() / f.rack().getWidth(), 1e-9)
        << "the waiting store happened at once";
    EXPECT_GT ((double) f.rackTree()["viewposfactorx"], 0.1);
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return running().isEmpty(); })) << running().joinIntoString (", ");

    // Behind, a new layer choice starts nothing; in front again, the page follows it.
    f.setAsHost ("fx_arp_layer", 1.0f);
    EXPECT_FALSE (unit.isTimerRunning (ZuMidiFX_ArpSeq::layerFollowTimer));
    EXPECT_EQ (unit.getShownLayer(), 0);
    f.setAsHost ("bottomwndw_sel", 1.0f / 3.0f);
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return unit.getShownLayer() == 1 && displaysPoll(); }));
}

TEST (MidiFxRack, RackPresetsSaveLoadAndFailSafely)
{
    MidiRackFixture f;
    juce::TemporaryFile folderFile;
    const auto folder = folderFile.getFile();
    ASSERT_TRUE (folder.createDirectory());
    f.processor->midiFxPresetFolder = folder.getFullPathName();
    auto& h = f.header();
    auto& rack = f.rack();

    f.recall ("MIDIFX:20 81");
    f.setAsHost ("fx_tp", f.parameter ("fx_tp").convertTo0to1 (5.0f));
    f.dialogs->saveAnswer = folder.getChildFile ("Mine");     // typed without the extension
    h.midiFxMenuHandler (ZuMidiFX_MainPanel::saveAsId);
    const auto file = folder.getChildFile ("Mine.vantormfx");
    ASSERT_TRUE (file.existsAsFile()) << f.dialogs->saveAsks << " " << folder.getFullPathName() << " " << h.presetFolder;
    const auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "MidiFxRack");
    EXPECT_EQ (xml->getStringAttribute ("midifx_order"), "MIDIFX:20 81");
    EXPECT_EQ (xml->getStringAttribute ("presetname"), "Mine");
    EXPECT_NE (xml->getChildByName ("MidiFX_Transpose"), nullptr);
    EXPECT_NE (xml->getChildByName ("MidiFX_Arp"), nullptr);

    // "Delete All" forgets the preset: "Save" then goes straight to the chooser.
    h.midiFxMenuHandler (ZuMidiFX_MainPanel::deleteAllId);
    EXPECT_TRUE (f.placed().empty());
    f.setAsHost ("fx_tp", f.parameter ("fx_tp").convertTo0to1 (0.0f));
    f.dialogs->saveAnswer = juce::File();                    // cancelled
    h.midiFxMenuHandler (ZuMidiFX_MainPanel::saveId);
    EXPECT_EQ (f.dialogs->saveAsks, 2);

    // Loading from the menu brings order, minimised states and unit states back.
    folder.getChildFile ("Bad.vantormfx").replaceWithText ("not xml");
    juce::PopupMenu presets;
    h.addFilesToMenu (presets, folder.getFullPathName());
    ASSERT_EQ (h.presetPaths.size(), 2u);
    h.midiFxMenuHandler (ZuMidiFX_MainPanel::firstPresetId + 0);   // Bad: nothing changes
    EXPECT_TRUE (f.placed().empty());
    h.midiFxMenuHandler (ZuMidiFX_MainPanel::firstPresetId + 1);
    EXPECT_EQ (f.placed(), (std::vector<int> { transp, arp }));
    EXPECT_TRUE (rack.arpPanel.isMinimised());
    EXPECT_NEAR (f.parameter ("fx_tp").convertFrom0to1 (f.hostValue ("fx_tp")), 5.0f, 1e-3f);

    // "Save" after a menu load asks to overwrite instead of choosing a file.
    const int asksBefore = f.dialogs->saveAsks;
    h.midiFxMenuHandler (ZuMidiFX_MainPanel::saveId);
    EditorFixture::pumpUntil ([&] { return editortest::openCallOut<juce::Component> (*f.editor) != nullptr; });
    EXPECT_EQ (f.dialogs->saveAsks, asksBefore);
    bool askedToOverwrite = false;
    for (auto* c : f.editor->getChildren())
        askedToOverwrite = askedToOverwrite || dynamic_cast<juce::CallOutBox*> (c) != nullptr;
    EXPECT_TRUE (askedToOverwrite);

    // A failed write is reported; the file it was meant to replace stays as it was.
    const auto before = file.loadFileAsString();
    h.currentPresetPath = folder.getChildFile ("gone/Mine.vantormfx").getFullPathName();
    h.savePreset (ZuMidiFX_MainPanel::saveId);
    EXPECT_EQ (file.loadFileAsString(), before);
    EXPECT_NE (f.editor->getMessageWindow(), nullptr);

    // A cancelled folder choice keeps the folder, in memory and in the settings.
    f.dialogs->folderAnswer = juce::File();
    h.midiFxMenuHandler (ZuMidiFX_MainPanel::setFolderId);
    EXPECT_EQ (f.processor->midiFxPresetFolder, folder.getFullPathName());
    folder.deleteRecursively();
}

TEST (MidiFxRack, APresetFileThatDoesNotParseNeitherLoadsNorBecomesTheCurrentOne)
{
    MidiRackFixture f;
    juce::TemporaryFile folderFile;
    const auto folder = folderFile.getFile();
    ASSERT_TRUE (folder.createDirectory());
    f.processor->midiFxPresetFolder = folder.getFullPathName();
    auto& h = f.header();
    f.recall ("MIDIFX:20");
    const auto good = folder.getChildFile ("Good.vantormfx");
    ASSERT_TRUE (h.writePresetFile (good));
    const auto bad = folder.getChildFile ("Bad.vantormfx");

    const auto ticked = [&] { return tickedPresetNames (h, folder); };

    for (const char* text : { "not xml", "<MidiFxRack midifx_order=\"MIDIFX:81\"><MidiFX_Arp", "" })
    {
        SCOPED_TRACE (text);
        ASSERT_TRUE (bad.replaceWithText (text));
        h.midiFxMenuHandler (ZuMidiFX_MainPanel::deleteAllId);
        EXPECT_EQ (ticked(), "");
        ASSERT_TRUE (h.presetPaths == (std::vector<ZuFilePath> { ZuFilePath::of (bad), ZuFilePath::of (good) }));

        // Nothing current yet: the broken file stays that way, and "Save" asks for a file.
        h.midiFxMenuHandler (ZuMidiFX_MainPanel::firstPresetId + 0);
        EXPECT_TRUE (f.placed().empty());
        EXPECT_EQ (ticked(), "");
        const int asks = f.dialogs->saveAsks;
        f.dialogs->saveAnswer = juce::File();   // cancelled
        h.midiFxMenuHandler (ZuMidiFX_MainPanel::saveId);
        EXPECT_EQ (f.dialogs->saveAsks, asks + 1);
        EXPECT_EQ (bad.loadFileAsString(), text);

        // A loaded preset stays the current one, with its units.
        h.midiFxMenuHandler (ZuMidiFX_MainPanel::firstPresetId + 1);
        ASSERT_EQ (f.placed(), std::vector<int> { transp });
        h.midiFxMenuHandler (ZuMidiFX_MainPanel::firstPresetId + 0);
        EXPECT_EQ (f.placed(), std::vector<int> { transp });
        EXPECT_EQ (h.currentPresetPath, good.getFullPathName());
        EXPECT_EQ (ticked(), "Good");
    }
    folder.deleteRecursively();
}

TEST (MidiFxRack, LockKeepsTheRackThroughAPresetLoadAndInitialising)
{
    MidiRackFixture f;
    f.processor->startupPhase = false;           // a user's preset load, not the host's first restore
    f.recall ("MIDIFX:20");
    const auto otherState = [&]
    {
        juce::MemoryBlock block;
        f.processor->getStateInformation (block);
        return block;
    }();
    f.recall ("MIDIFX:40 70");
    f.rack().scalerPanel.setLableText ("Mine");
    f.rack().scaleChanged ("Mine");
    f.header().lockButton.triggerClick();
    EditorFixture::pump();
    EXPECT_EQ ((int) f.rackTree()["midifx_lock"], 1);

    auto xml = juce::AudioProcessor::getXmlFromBinary (otherState.getData(), (int) otherState.getSize());
    ASSERT_NE (xml, nullptr);
    f.processor->loadStateFromXML (xml.get());
    f.header().presetChanged();
    EXPECT_EQ (f.placed(), (std::vector<int> { scaler, echo }));
    EXPECT_EQ (f.rack().scalerPanel.titleLabel.getText(), "Mine");
    EXPECT_TRUE (f.header().lockButton.getToggleState());

    f.header().reset();                          // locked: initialising leaves the rack
    EXPECT_EQ (f.placed(), (std::vector<int> { scaler, echo }));
    f.header().lockButton.triggerClick();
    EditorFixture::pump();
    f.header().reset();
    EXPECT_TRUE (f.placed().empty());
}
