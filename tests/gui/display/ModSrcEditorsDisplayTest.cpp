// The modulation-source editors in the real editor on a display, driven through the editor
// window's peer as the window system's mouse and key events arrive: the units' drop-down menus,
// the envelope shape menu with its file dialogs behind their seams, the floating window's tabs,
// and a drag of an envelope point that changes the table the engine plays.
#include "gui/display/DisplayRequirement.h"
#include "gui/EditorFixture.h"
#include "gui/modulation/ModSrcList.h"
#include "gui/shell/Vantor_BtmModPanel.h"
#include "gui/shell/Vantor_ModSrcPanel.h"
#include "gui/modulation/Vantor_StepSeqUnitPanel.h"
#include "gui/display/DisplayTestKit.h"
#include "gui/display/RealInput.h"
#include "gui/display/RenderThread.h"
#include "TemporaryHomeEnvironment.h"

#include <cstdlib>

[[maybe_unused]] auto* const modEditorsDisplayTestHome = ::testing::AddGlobalTestEnvironment (new TemporaryHomeEnvironment ("vantor-modeditors-display-home"));

namespace
{
const juce::ModifierKeys leftDown { juce::ModifierKeys::leftButtonModifier };
const juce::ModifierKeys noButton {};

enum Page { lfoPage = 0, sahPage = 1, seqPage1 = 2 };

class ModEditorsOnDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VANTOR_REQUIRE_X_DISPLAY();

        f = std::make_unique<EditorFixture>();
        displaytest::showActive (*f);
        ASSERT_NE (f->editor->getPeer(), nullptr);
        // Event times run ahead of the clock, apart enough that no two clicks make a double click.
        time = juce::Time::currentTimeMillis() + 60000;
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        if (f != nullptr && f->editor != nullptr)
            f->editor->removeFromDesktop();
        f.reset();
    }

    Vantor_MainPanel& main() const { return *f->editor->getMainPanel(); }
    Vantor_ModSrcPanel& strip() const { return main().getModSrcPanel(); }
    ModSrcUnit& tile (const char* code) const { return *strip().getTile (*ModSrcList::positionOf (code) + 1); }

    void mouse (juce::Component& c, juce::Point<float> p, juce::ModifierKeys mods, int dtMs = 30)
    {
        auto* peer = f->editor->getPeer();
        ASSERT_NE (peer, nullptr);
        time += dtMs;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, f->editor->getLocalPoint (&c, p),
                                mods, juce::MouseInputSource::defaultPressure, 0.0f, time);
        EditorFixture::pumpPosted();   // what the event posted is handled before the next
    }

    static juce::Point<float> centre (juce::Component& c) { return c.getLocalBounds().getCentre().toFloat(); }

    /** Whether a click at the centre of `c` lands on it (or inside it), not on something over it. */
    ::testing::AssertionResult reachable (juce::Component& c) const
    {
        auto* hit = f->editor->getComponentAt (f->editor->getLocalPoint (&c, c.getLocalBounds().getCentre()));
        if (hit != nullptr && (hit == &c || c.isParentOf (hit)))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "a click there lands on " << (hit != nullptr ? typeid (*hit).name() : "nothing");
    }

    void click (juce::Component& c)
    {
        mouse (c, centre (c), noButton, 700);
        mouse (c, centre (c), leftDown);
        mouse (c, centre (c), noButton);
    }

    /** Clicks `c` and returns the menu window it opens. A drop-down list opens on the press and
        is let go of over the open menu, as a hand does; a button opens its menu on the release. */
    juce::Component* openMenuFrom (juce::Component& c, bool opensOnPress)
    {
        const auto before = displaytest::openMenus (*f->editor).size();
        const auto opened = [&] { return displaytest::openMenus (*f->editor).size() > before; };
        // A menu the window manager takes focus from right after it opens closes again at
        // once; on a loaded machine that happens now and then, so the click is given three
        // tries (the menus' items, not the first click, are what these tests are about).
        for (int attempt = 0; attempt < 3 && ! opened(); ++attempt)
        {
            mouse (c, centre (c), noButton, 700);
            mouse (c, centre (c), leftDown);
            if (opensOnPress)
                EditorFixture::pumpUntil (opened);
            mouse (c, centre (c), noButton, 300);
            EditorFixture::pumpUntil (opened, 1500);
        }
        return opened() ? displaytest::openMenus (*f->editor).back() : nullptr;
    }

    static void keys (juce::Component& menu, std::initializer_list<int> codes)
    {
        for (int code : codes)
            menu.keyPressed (juce::KeyPress (code));
        EditorFixture::pumpPosted();   // what the keys posted is handled
    }

    bool menusClosed() const
    {
        return EditorFixture::pumpUntil ([this] { return displaytest::openMenus (*f->editor).empty(); });
    }

    /** Shows a modulation page the way the strip's unit buttons do. */
    void showPage (int page) const { main().showModPanel (page); }

    std::unique_ptr<EditorFixture> f;
    juce::int64 time = 0;
};

using K = juce::KeyPress;
} // namespace

TEST_F (ModEditorsOnDisplay, UnitMenusOpenOnAClickAndWriteTheChosenItem)
{
    auto& bottom = main().getBtmModPanel();
    auto& lfo = bottom.getLfoPanel();
    auto& sah = bottom.getSahPanel().getUnit();
    auto& seq = bottom.getStepSeqPanel (0).getCtrlPanel();

    // "Up" from the menu's opening state lands on the last item, whichever item the menu
    // highlights first; the last choice is the parameter's top value.
    struct Case { const char* name; int page; juce::ComboBox* box; const char* parameter; };
    const Case cases[] {
        { "LFO1 sync", lfoPage, &lfo.getUnit (0).syncSelector, "lfo1_sync" },
        { "LFO2 trigger", lfoPage, &lfo.getUnit (1).trigSelector, "lfo2_trig" },
        { "S&H sync", sahPage, &sah.syncSelector, "sah_sync" },
        { "SEQ1 trigger", seqPage1, &seq.trigSelector, "stepseqmenv1_trig" },
        { "SEQ1 sync", seqPage1, &seq.syncSelector, "stepseqmenv1_sync" },
    };
    f->setAsHost ("sah_onoff", 1.0f);   // the S&H unit starts switched off, and off it takes no input
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        showPage (c.page);
        ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return c.box->isShowing(); }));
        ASSERT_EQ (f->hostValue (c.parameter), 0.0f);
        ASSERT_TRUE (reachable (*c.box));

        auto* menu = openMenuFrom (*c.box, true);
        ASSERT_NE (menu, nullptr) << "a click opens the unit's menu";
        keys (*menu, { K::upKey, K::returnKey });
        EXPECT_TRUE (menusClosed());
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return f->hostValue (c.parameter) == 1.0f; }));
        EXPECT_EQ (c.box->getSelectedItemIndex(), c.box->getNumItems() - 1);
    }
}

TEST_F (ModEditorsOnDisplay, ShapeMenuSavesThroughTheChooserAndLoadsFromItsPresetTree)
{
    juce::TemporaryFile tempDir;
    const auto folder = tempDir.getFile();
    ASSERT_TRUE (folder.getChildFile ("a").createDirectory());
    ASSERT_TRUE (folder.getChildFile ("a/deep.mpeshape").replaceWithText (
        "<mpenv_unit1><poinst0 xfactor=\"0\" yfactor=\"1\" breakflag=\"1\" ptype=\"0\"/>"
        "<poinst1 xfactor=\"1\" yfactor=\"0\" breakflag=\"1\" ptype=\"1\"/></mpenv_unit1>"));
    f->processor->mpePresetFolder = folder.getFullPathName();

    f->setAsHost ("stepseqmenv1_mode", 0.5f);   // envelope mode shows the menu button
    showPage (seqPage1);
    auto& unit = main().getBtmModPanel().getStepSeqPanel (0);
    auto& ctrl = unit.getCtrlPanel();
    auto& env = unit.getEnvDrawPanel();
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return ctrl.menuButton.isShowing() && env.isShowing(); }));

    // The strip's choosers and file manager, answered by the test.
    struct Dialogs : UnitPresetDialogs
    {
        juce::StringArray& asked;
        juce::File& answer;
        juce::Array<juce::File>& opened;
        Dialogs (juce::StringArray& a, juce::File& f, juce::Array<juce::File>& o) : asked (a), answer (f), opened (o) {}
        void chooseFileToSave (const juce::File&, const juce::String&, SaveCallback done) override
        {
            asked.add ("save");
            done (SaveFileChooser::Choice::of (answer));
        }
        void chooseFolder (FileCallback done) override { asked.add ("folder"); done (answer); }
        void showFolder (const juce::File& dir) override { opened.add (dir); }
    };
    juce::StringArray titles;
    juce::File answer;
    juce::Array<juce::File> opened;
    ctrl.setPresetDialogs (std::make_unique<Dialogs> (titles, answer, opened));

    const auto pointsOf = [&]
    {
        env.updateValueTreeState();
        return env.getUnitState().createXml()->toString();
    };

    // Items: "Preset", "Save", "Save as...", "Open Preset Folder", "Set Preset Folder".
    env.trigRndRst (0);
    const auto drawn = pointsOf();
    answer = folder.getChildFile ("Rise");
    auto* menu = openMenuFrom (ctrl.menuButton, false);
    ASSERT_NE (menu, nullptr);
    keys (*menu, { K::downKey, K::downKey, K::returnKey });   // "Save"
    ASSERT_TRUE (menusClosed());
    EXPECT_EQ (titles, juce::StringArray ({ "save" })) << "Save without a current file asks for a name";
    ASSERT_TRUE (folder.getChildFile ("Rise.mpeshape").existsAsFile());

    // The "Preset" submenu holds the folder "a" first, then the saved file.
    env.trigRndRst (1);
    ASSERT_NE (pointsOf(), drawn);
    menu = openMenuFrom (ctrl.menuButton, false);
    ASSERT_NE (menu, nullptr);
    keys (*menu, { K::downKey, K::rightKey });
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return displaytest::openMenus (*f->editor).size() == 2; })) << "the Preset submenu opens";
    keys (*displaytest::openMenus (*f->editor).back(), { K::downKey, K::returnKey });
    ASSERT_TRUE (menusClosed());
    EXPECT_EQ (ctrl.currentPresetFile, folder.getChildFile ("Rise.mpeshape").getFullPathName());
    EXPECT_EQ (pointsOf(), drawn) << "the shape comes back as it was saved";

    // The folder items go through their seams; a cancelled folder dialog keeps the folder.
    answer = juce::File();
    menu = openMenuFrom (ctrl.menuButton, false);
    ASSERT_NE (menu, nullptr);
    keys (*menu, { K::downKey, K::downKey, K::downKey, K::downKey, K::returnKey });   // "Open Preset Folder"
    ASSERT_TRUE (menusClosed());
    ASSERT_EQ (opened.size(), 1);
    EXPECT_EQ (opened[0], folder);

    menu = openMenuFrom (ctrl.menuButton, false);
    ASSERT_NE (menu, nullptr);
    keys (*menu, { K::upKey, K::returnKey });   // "Set Preset Folder", the last item
    ASSERT_TRUE (menusClosed());
    EXPECT_EQ (titles[titles.size() - 1], "folder");
    EXPECT_EQ (f->processor->mpePresetFolder, folder.getFullPathName());

    folder.deleteRecursively();
}

TEST_F (ModEditorsOnDisplay, FloatingWindowOpensSwitchesAndClosesByTheUnitButtonsAndItsTabs)
{
    // Real clicks through the server, never posted ones: the real pointer's own events come in
    // whenever the server sends them, and one that arrives amid a posted press or drag (with no
    // button held, as the server knows it) would end that press or drag half way.
    RealInput input;
    VANTOR_REQUIRE_XTEST (input);
    const auto click = [&] (juce::Component& c)
    {
        const auto clicked = input.click (c, c.getLocalBounds().getCentre());
        ASSERT_TRUE (clicked.wasOk()) << clicked.getErrorMessage();
    };

    f->processor->modPanelPosition = 1;   // the unit buttons open the floating window
    auto& content = strip().floatContent;
    auto& tabs = content.getTabs();
    const auto shownTab = [&] { return strip().isFloatWindowShown() ? tabs.getCurrentTabIndex() : -1; };
    const auto tabButton = [&] (int i) -> juce::Component& { return *tabs.getTabbedButtonBar().getTabButton (i); };

    click (tile ("SAH").editorButton);
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return shownTab() == 1; }));

    // The window opens over part of the strip; its title bar drags it up out of the way.
    auto& window = strip().floatWindow;
    const int stripTop = f->editor->getLocalArea (&strip(), strip().getLocalBounds()).getY();
    const auto grab = window.getTitleBarArea().getCentre() + juce::Point<int> (40, 0);
    const int lift = juce::jmin (0, stripTop - 4 - window.getBottom());
    const auto from = input.screenPointOf (window, grab);
    const auto to = input.screenPointOf (window, grab + juce::Point<int> (0, lift));
    ASSERT_TRUE (from.has_value() && to.has_value());
    ASSERT_TRUE (input.pointAt (window, grab)) << "the pointer never reached the title bar";
    input.pressButton();
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return window.isMouseButtonDown (true); })) << "the press never arrived";
    for (int step = 1; step <= 4; ++step)
    {
        input.moveTo (*from + (*to - *from) * step / 4);
        EditorFixture::pump (40);
    }
    EditorFixture::pumpUntil ([&] { return window.getBottom() <= stripTop; });
    input.releaseButton();
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return ! window.isMouseButtonDown (true); })) << "the release never arrived";
    ASSERT_LE (window.getBottom(), stripTop) << "the window moved off the strip";
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return content.getSahPanel().isShowing(); }));
    EXPECT_EQ (tabs.getTabNames(), juce::StringArray ({ "LFO 1/2", "Sample&Hold", "StepSEQ/MPEnv 1", "StepSEQ/MPEnv 2", "StepSEQ/MPEnv 3", "Close" }));
    EXPECT_EQ (strip().floatWindow.getComponentID(), "floatmodwndw");

    // A tab chosen by hand leaves the held unit: the S&H button still closes the window.
    click (tabButton (0));
    EXPECT_EQ (shownTab(), 0);
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return content.getLfoPanel().isShowing(); }));
    click (tile ("SAH").editorButton);
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return shownTab() == -1; })) << "the held unit's button closes it";

    struct Step { const char* unit; int expectedTab; };
    const Step steps[] {
        { "SEQMENV2", 3 },   // opens on its tab
        { "LFO1", 0 },       // switches
        { "LFO2", -1 },      // both LFOs ask for tab 0: closes
        { "SEQMENV3", 4 },
    };
    for (const auto& s : steps)
    {
        click (tile (s.unit).editorButton);
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return shownTab() == s.expectedTab; })) << s.unit;
    }
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return content.getStepSeqPanel (2).isShowing(); }));

    click (tabButton (Vantor_FloatModSrcWndw::closeTab));
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return ! strip().isFloatWindowShown(); })) << "the Close tab closes it";
    click (tile ("LFO2").editorButton);
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return shownTab() == 0; })) << "reopening shows the asked tab, not Close";

    // Closing the editor with the window open leaves no window behind.
    f->editor->removeFromDesktop();
    f->closeEditor();
    EditorFixture::pumpUntil ([] { return juce::Desktop::getInstance().getNumComponents() == 0; });
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), 0);
}

TEST_F (ModEditorsOnDisplay, DraggingAnEnvelopePointChangesTheTableTheEngineGets)
{
    // Both places the editor shows an envelope: the bottom page of unit 1 and the floating
    // window's page of unit 2.
    struct Case { const char* name; int unit; std::function<Vantor_MenvEnvDrawPanel&()> show; };
    const Case cases[] {
        { "bottom page", 0, [&]() -> Vantor_MenvEnvDrawPanel&
          {
              showPage (seqPage1);
              return main().getBtmModPanel().getStepSeqPanel (0).getEnvDrawPanel();
          } },
        { "floating window", 1, [&]() -> Vantor_MenvEnvDrawPanel&
          {
              main().hideModPanel();
              f->processor->modPanelPosition = 1;
              click (tile ("SEQMENV2").editorButton);
              return strip().floatContent.getStepSeqPanel (1).getEnvDrawPanel();
          } },
    };

    f->processor->prepareToPlay (48000.0, 256);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        f->setAsHost ("stepseqmenv" + juce::String (c.unit + 1) + "_onoff", 1.0f);   // units 2 and 3 start off
        f->setAsHost ("stepseqmenv" + juce::String (c.unit + 1) + "_mode", 0.5f);
        auto& env = c.show();
        ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return env.isShowing() && env.getNumPoints() == 2; }));

        auto& engine = f->processor->stepSeqData.seqUnits[(size_t) c.unit];
        ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return engine.envTable[0].load() < 0.1f; }))
            << "the default shape lies along the bottom";
        const int version = engine.tableVersion.load();

        // Drag the start point to the top of the drawing area in a few steps, as a hand does.
        auto& start = *env.getPoint (0);
        const auto from = env.getLocalPoint (&start, centre (start));
        const auto to = juce::Point<float> (from.x, (float) env.getGeometry().area.getY());
        mouse (start, centre (start), noButton, 700);
        mouse (start, centre (start), leftDown);
        for (const float t : { 0.25f, 0.5f, 0.75f, 1.0f })
            mouse (env, from + (to - from) * t, leftDown);
        mouse (env, to, noButton);
        EXPECT_NEAR (env.getLocalPoint (&start, centre (start)).y, to.y, 1.0f) << "the point followed the drag";

        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return engine.envTable[0].load() > 1.0f; }))
            << "the engine's table starts at the top";
        EXPECT_GT (engine.tableVersion.load(), version) << "through the versioned hand-off";
        EXPECT_LT (engine.envTable[1023].load(), 0.1f) << "and still ends at the bottom";
        EXPECT_NEAR (engine.envTable[512].load(), 0.5f * engine.envTable[0].load(), 0.1f) << "a straight fall between them";

        const auto storedY = [&]
        {
            const auto stored = f->processor->mpenvMasterTree.getChildWithName ("mpenv_unit" + juce::String (c.unit + 1));
            return (float) stored.getChild (0).getProperty ("yfactor", 1.0f);
        };
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return storedY() < 0.2f; }))
            << "the moved point is stored in the envelope tree";

        // A played note runs the unit along the new shape: its output rises from nothing (the
        // table it had before lay along the bottom).
        RenderThread render (*f->processor, { 60 });
        auto& output = f->processor->synthGlobalData.srcDisplayValues[(size_t) (10 + c.unit)];
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return output.load() > 0.5f; })) << "the unit's output follows the shape";
    }
    f->processor->releaseResources();
}

TEST_F (ModEditorsOnDisplay, AShapeDrawnInTheFloatingWindowSurvivesTheBottomPageShowingTheUnit)
{
    // The floating window and the bottom page each keep an editor of unit 1. The one shown
    // later must show the shape drawn in the other, and leave the engine the table drawn there.
    f->setAsHost ("stepseqmenv1_mode", 0.5f);
    f->processor->modPanelPosition = 1;
    click (tile ("SEQMENV1").editorButton);
    auto& floatEnv = strip().floatContent.getStepSeqPanel (0).getEnvDrawPanel();
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return floatEnv.isShowing(); }));

    auto& engine = f->processor->stepSeqData.seqUnits[0];
    auto& start = *floatEnv.getPoint (0);
    const auto from = floatEnv.getLocalPoint (&start, centre (start));
    const auto to = juce::Point<float> (from.x, (float) floatEnv.getGeometry().area.getY());
    mouse (start, centre (start), noButton, 700);
    mouse (start, centre (start), leftDown);
    for (const float t : { 0.5f, 1.0f })
        mouse (floatEnv, from + (to - from) * t, leftDown);
    mouse (floatEnv, to, noButton);
    const auto storedY = [&] { return (float) f->processor->mpenvMasterTree.getChildWithName ("mpenv_unit1").getChild (0).getProperty ("yfactor", 1.0f); };
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return engine.envTable[0].load() > 1.0f && storedY() < 0.2f; }));

    // The user closes the window, moves the editors to the bottom page and opens the unit there.
    click (*strip().floatContent.getTabs().getTabbedButtonBar().getTabButton (Vantor_FloatModSrcWndw::closeTab));
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return ! strip().isFloatWindowShown(); }));
    f->processor->modPanelPosition = 0;
    const int version = engine.tableVersion.load();
    click (tile ("SEQMENV1").editorButton);
    auto& bottomEnv = main().getBtmModPanel().getStepSeqPanel (0).getEnvDrawPanel();
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return bottomEnv.isShowing(); }));
    EXPECT_TRUE (EditorFixture::pumpPastTimers (1000)) << "the shown editor's render had its time";
    EXPECT_EQ (engine.tableVersion.load(), version) << "showing the shape is no new shape: the engine keeps the drawn table";
    EXPECT_GT (engine.envTable[16].load(), 0.9f) << "the engine keeps the drawn shape";
    EXPECT_LT (storedY(), 0.2f) << "and so does the stored state";
    EXPECT_NEAR (bottomEnv.getLocalPoint (bottomEnv.getPoint (0), centre (*bottomEnv.getPoint (0))).y,
                 (float) bottomEnv.getGeometry().area.getY(), 2.0f) << "the bottom page shows it";
}

TEST_F (ModEditorsOnDisplay, ALoadedPresetKeepsTheEnvelopeTablesOfItsFileWhileTheirEditorShows)
{
    f->setAsHost ("stepseqmenv1_mode", 0.5f);
    showPage (seqPage1);
    auto& env = main().getBtmModPanel().getStepSeqPanel (0).getEnvDrawPanel();
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return env.isShowing(); }));

    // A preset whose envelope tables are not what this editor draws from its points: they fall
    // from the top, while the points lie along the bottom.
    juce::MemoryBlock falling (StepSeqData::envTableSize * sizeof (float));
    auto* values = static_cast<float*> (falling.getData());
    for (int i = 0; i < StepSeqData::envTableSize; ++i)
        values[i] = juce::jmax (StepSeqData::minTableValue, 1.0f - (float) i / (float) (StepSeqData::envTableSize - 1));
    auto document = f->processor->getXmlStateForSaveingPreset();
    for (int n = 1; n <= 3; ++n)
        document.setAttribute ("mpetblstr" + juce::String (n), falling.toBase64Encoding());
    const auto file = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Bank/Falling.vantor");
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (document.writeTo (file));

    const auto expectFileTables = [&] (const char* when)
    {
        for (int n = 0; n < 3; ++n)
            EXPECT_TRUE (f->processor->stepSeqData.getMpEnvTabelStateAsString (n) == falling.toBase64Encoding())
                << when << ": unit " << (n + 1) << " starts at " << f->processor->stepSeqData.seqUnits[(size_t) n].envTable[0].load();
    };
    const auto settled = [&]
    {
        auto& p = *f->processor;
        return ! p.isTimerRunning (6) && ! p.isTimerRunning (7) && ! f->editor->isTimerRunning (VantorAudioProcessorEditor::presetChangedTimer);
    };

    f->editor->loadPresetFromBrowser (file);
    ASSERT_TRUE (EditorFixture::pumpUntil (settled));
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return env.isShowing() && env.getNumPoints() == 2; }));
    EXPECT_TRUE (EditorFixture::pumpPastTimers (1000)) << "the editor's render and tree write had their time";
    expectFileTables ("after the load");

    // Drawn at another size, the shape is still the file's.
    f->editor->menuItemSelected (ZuMainMenuHandler::firstResizeId + 7);
    EXPECT_TRUE (EditorFixture::pumpPastTimers (1000));
    expectFileTables ("after a resize");
    file.getParentDirectory().deleteRecursively();
}
