// The reverse, modulated, lo-fi and grain delay panels, bound to the real processor.
#include "gui/fx/RackFxPanelFixture.h"
#include "gui/fx/RackFxValueTexts.h"
#include "fx/FxTestRig.h"
#include "fx/FxDelayData.h"
#include "fx/ZuRackFx_DelayEngine.h"

// Drives the delay panels through a fixture that owns the editor and processor, so text, binding,
// layout and state are checked on live objects. Values enter from two sides: setAsHost writes a
// parameter as the host would, and moveControl moves the control itself. Every test builds its own
// fixture, so nothing carries over, but the order of steps inside a test matters. Header image
// builds and posted messages finish later, so the tests pump the message loop before they compare.
// The last test also runs a separate delay engine and holds the panel's text against the time that
// engine reports.
TEST (RackFxDelayPanels, ValueTexts)
{
    RackFxPanelFixture f;
    auto& rack = f.rack();
    auto& grain = rack.grainDelayPanel;
    auto& lofi = rack.lofiDelayPanel;
    // The middle rows pin down the curve as well as the end points. Bit depth is linear, 2 + 14 *
    // 0.4 = 7.6, shown as 8. The modulation rate is geometric, the root of 0.05 * 5 giving 0.5 Hz.
    // Grain length at 0.5 is 52.5 ms and shows 52, so the half is not rounded up. A fine tune of
    // 0.004 is 0.4 cent, which loses its digits but keeps its plus sign.
    const std::vector<std::tuple<ZuModulatableNumbBox2*, double, const char*>> cases {
        { &rack.modDelayPanel.rateBox(), 0.0, "0.05 Hz" }, { &rack.modDelayPanel.rateBox(), 0.5, "0.5 Hz" },
        { &rack.modDelayPanel.rateBox(), 1.0, "5 Hz" }, { &rack.modDelayPanel.depthBox(), 0.5, "50 %" },
        { &lofi.bitBox(), 0.0, "2 Bit" }, { &lofi.bitBox(), 0.4, "8 Bit" }, { &lofi.bitBox(), 0.5, "9 Bit" },
        { &lofi.bitBox(), 1.0, "16 Bit" }, { &lofi.crusherLpBox(), 0.5, "3.08 kHz" }, { &lofi.crusherLpBox(), 1.0, "19 kHz" },
        { &lofi.lpBox, 1.0, "19.9 kHz" },
        { &grain.tuneBox, -12.0, "-12 st" }, { &grain.tuneBox, 0.0, "0 st" }, { &grain.tuneBox, 7.0, "+7 st" },
        { &grain.fineBox, -1.0, "-100 cent" }, { &grain.fineBox, 0.004, "+0 cent" }, { &grain.fineBox, 1.0, "+100 cent" },
        { &grain.grainLenBox, 0.0, "15 ms" }, { &grain.grainLenBox, 0.5, "52 ms" }, { &grain.grainLenBox, 1.0, "90 ms" },
        { &grain.pitchRndBox, 0.5, "50 %" }, { &grain.lpBox, 0.0, "499.9 Hz" }, { &grain.lpBox, 0.5, "2.82 kHz" },
        { &grain.lpBox, 1.0, "16 kHz" }, { &grain.hpBox, 0.0, "19.99 Hz" }, { &grain.hpBox, 1.0, "1.2 kHz" },
        { &rack.revDelayPanel.offsetBox, 0.5, "0%" },
    };
    for (const auto& [box, value, want] : cases)
        EXPECT_EQ (RackFxPanelFixture::text (*box, value), want) << box->valueBox.getTooltip() << " at " << value;
}

TEST (RackFxDelayPanels, EveryControlIsBoundBothWays)
{
    RackFxPanelFixture f;
    auto& rack = f.rack();
    auto& mod = rack.modDelayPanel;
    auto& lofi = rack.lofiDelayPanel;
    auto& grain = rack.grainDelayPanel;
    // Collects pairs of box and parameter ID from all four panels, so that one loop further down
    // can check the shared boxes and the special ones alike.
    std::vector<std::pair<ZuModulatableNumbBox2*, juce::String>> boxes;
    for (auto [panel, prefix] : std::initializer_list<std::pair<ZuRackFx_DelayPanel*, juce::String>> {
             { &rack.revDelayPanel, "fx_revdelay_" }, { &mod, "fx_moddelay_" }, { &lofi, "fx_lofidelay_" },
             { &grain, "fx_graindelay_" } })
    {
        // These six boxes exist on every delay panel, and their IDs differ only in the prefix:
        // "fx_revdelay_" and "time" give "fx_revdelay_time". A renamed parameter suffix has to be
        // changed here for all four effects.
        for (auto [box, name] : std::initializer_list<std::pair<ZuModulatableNumbBox2*, const char*>> {
                 { &panel->timeBox, "time" }, { &panel->offsetBox, "lr" }, { &panel->fbBox, "fb" },
                 { &panel->hpBox, "hp" }, { &panel->lpBox, "lp" }, { &panel->mixBox, "mix" } })
            boxes.emplace_back (box, prefix + name);
        f.expectToggleBound (panel->pingPongButton, prefix + "ppong");
        f.expectToggleBound (panel->crossFbButton, prefix + "xfb");
        f.expectComboBound (panel->syncCombo, prefix + "sync", 4);
        f.expectToggleBound (panel->powerButton, prefix + "onoff");
    }
    // Adds the controls that belong to a single panel. Their IDs are spelled out because they
    // follow no pattern common to the four effects.
    boxes.insert (boxes.end(), { { &mod.rateBox(), "fx_moddelay_mrate" }, { &mod.depthBox(), "fx_moddelay_mdep" },
                                 { &lofi.bitBox(), "fx_lofidelay_bit" }, { &lofi.crusherLpBox(), "fx_lofidelay_lofilp" },
                                 { &grain.tuneBox, "fx_graindelay_tune" }, { &grain.fineBox, "fx_graindelay_fine" },
                                 { &grain.grainLenBox, "fx_graindelay_glen" }, { &grain.pitchRndBox, "fx_graindelay_ptchrnd" } });
    for (auto& [box, id] : boxes)
        f.expectBoxBound (*box, id);
    f.expectComboBound (mod.waveCombo(), "fx_moddelay_mwave", 2);
    f.expectComboBound (lofi.modeCombo(), "fx_lofidelay_mode", 3);
}

TEST (RackFxDelayPanels, PingPongAndPowerRules)
{
    RackFxPanelFixture f;
    auto& rack = f.rack();
    auto& mod = rack.modDelayPanel;
    auto& lofi = rack.lofiDelayPanel;
    auto& grain = rack.grainDelayPanel;
    for (auto [panel, prefix] : std::initializer_list<std::pair<ZuRackFx_DelayPanel*, juce::String>> {
             { &rack.revDelayPanel, "fx_revdelay_" }, { &mod, "fx_moddelay_" }, { &lofi, "fx_lofidelay_" },
             { &grain, "fx_graindelay_" } })
    {
        // Ping-pong hides the cross-feedback button, and switching it off must bring the button
        // back. Both directions are checked, since a handler that only hides would pass the first
        // half.
        f.setAsHost (prefix + "ppong", 1.0f);
        EXPECT_FALSE (panel->crossFbButton.isVisible()) << prefix;
        f.setAsHost (prefix + "ppong", 0.0f);
        EXPECT_TRUE (panel->crossFbButton.isVisible()) << prefix;

        // The power stays off for the rest of the test; the check after the loop depends on that.
        f.setAsHost (prefix + "onoff", 0.0f);
        // The sync menu is the exception to the power rule: it stays usable while the controls
        // around it are disabled.
        EXPECT_TRUE (panel->syncCombo.isEnabled()) << prefix;
        // The casts give the list one element type, because the boxes and buttons are different
        // classes that share only the component base.
        for (juce::Component* c : { (juce::Component*) &panel->timeBox, (juce::Component*) &panel->mixBox,
                                    (juce::Component*) &panel->pingPongButton, (juce::Component*) &panel->crossFbButton })
            EXPECT_FALSE (c->isEnabled()) << prefix;
    }
    // No power is switched back on after the loop, so the controls special to the modulated, lo-fi
    // and grain panels must be disabled by now too.
    for (juce::Component* c : { (juce::Component*) &mod.rateBox(), (juce::Component*) &mod.waveCombo(),
                                (juce::Component*) &lofi.crusherLpBox(), (juce::Component*) &lofi.modeCombo(),
                                (juce::Component*) &grain.tuneBox, (juce::Component*) &grain.pitchRndBox })
        EXPECT_FALSE (c->isEnabled());
}

TEST (RackFxDelayPanels, GrainControlsNeverRebuildTheHeaderButTimeDoes)
{
    RackFxPanelFixture f;
    auto& grain = f.rack().grainDelayPanel;
    f.rack().addMidiFxItem (fxGrainDelay, 0);
    // The header image is built from a timer, so a running timer means that a build is still
    // pending.
    const auto headerIdle = [&] { return ! grain.isTimerRunning (ZuRackFx_DelayPanel::headerTimerId); };
    // The count is read only after the build caused by adding the panel. Read earlier, it would
    // miss that build, and the comparison below would blame the grain controls for it.
    ASSERT_TRUE (EditorFixture::pumpUntil (headerIdle));   // the image of the new layout is built
    const int before = grain.dispImageBuilds;
    for (auto* box : { &grain.tuneBox, &grain.fineBox, &grain.grainLenBox, &grain.pitchRndBox })
        EditorFixture::moveControl (box->valueBox, box->valueBox.getMaximum());
    // Delivers the posted messages first. If the wait for the timer came first, it could find the
    // timer idle before a change had had the chance to start it.
    ASSERT_TRUE (EditorFixture::pumpPosted());
    ASSERT_TRUE (EditorFixture::pumpUntil (headerIdle));   // a build they asked for is done by now
    EXPECT_EQ (grain.dispImageBuilds, before);
    // The counterpart to the check above: a control that does affect the header must raise the
    // same counter. Without it, a counter that never moved would pass the test.
    EditorFixture::moveControl (grain.offsetBox.valueBox, 0.9);
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return grain.dispImageBuilds > before; }));
}

TEST (RackFxDelayPanels, LayoutAndMinimisedHeading)
{
    RackFxPanelFixture f;
    auto& rack = f.rack();
    auto& grain = rack.grainDelayPanel;
    auto& mod = rack.modDelayPanel;
    rack.addMidiFxItem (fxGrainDelay, 0);
    rack.addMidiFxItem (fxModDelay, 1);
    rack.calcChildBounds ({ 0, 0, 2000, 200 });
    const int h = 200;     // open widths are factors of the rack height
    // At a height of 200 the grain panel is 313.8 wide and the modulated one 268.4. The tolerance
    // of one pixel covers the rounding to whole pixels.
    EXPECT_NEAR (grain.getWidth(), 1.56889 * h, 1.0);
    EXPECT_NEAR (mod.getWidth(), 1.34222 * h, 1.0);

    // Side boxes sit level with the main rows, right of the main box.
    EXPECT_EQ (mod.rateBox().getY(), mod.fbBox.getY());
    EXPECT_EQ (mod.depthBox().getY(), mod.mixBox.getY());
    EXPECT_GT (mod.rateBox().getX(), mod.fbBox.getRight());
    EXPECT_EQ (grain.tuneBox.getY(), grain.fbBox.getY());
    EXPECT_EQ (grain.pitchRndBox.getRight(), grain.fineBox.getRight());
    EXPECT_GT (grain.tuneBox.getX(), grain.fbBox.getRight());
    // An empty area would make the pixel count below zero in either state, so the minimised check
    // would prove nothing.
    EXPECT_FALSE (grain.shifterLabelArea.isEmpty());

    // The heading is drawn in the shifter box and disappears with the body when minimised.
    auto caption = [&]
    {
        auto img = grain.createComponentSnapshot (grain.getLocalBounds(), true, 1.0f);
        int bright = 0;
        const auto a = grain.shifterLabelArea;
        for (int y = a.getY(); y < a.getBottom(); ++y)
            for (int x = a.getX(); x < a.getRight(); ++x)
                bright += img.getPixelAt (x, y).getBrightness() > 0.5f ? 1 : 0;
        return bright;
    };
    EXPECT_GT (caption(), 10);
    // The synchronous notification makes the button's listeners run before the next line lays out
    // the rack.
    grain.minimizeButton.setToggleState (true, juce::sendNotificationSync);
    rack.calcChildBounds ({ 0, 0, 2000, 200 });
    EXPECT_EQ (caption(), 0);
}

TEST (RackFxDelayPanels, InitializeAndRackPresetRoundTrip)
{
    RackFxPanelFixture f;
    auto& rack = f.rack();
    auto& lofi = rack.lofiDelayPanel;
    // Mode and low-pass are moved away from their defaults first, so that initialize has something
    // to undo.
    EditorFixture::moveControl (lofi.modeCombo(), 2);
    EditorFixture::moveControl (lofi.lpBox.valueBox, 0.1);
    lofi.initialize();
    EXPECT_EQ (lofi.modeCombo().getText(), "Mode1");
    EXPECT_EQ (lofi.syncCombo.getText(), "Dot");
    EXPECT_NEAR (lofi.crusherLpBox().valueBox.getValue(), 1.0, 1e-6);
    EXPECT_NEAR (lofi.lpBox.valueBox.getValue(), 0.7528, 1e-4);
    // The modulated panel is not initialised in this test, so this reads the value it started with
    // and shows that initialising the lo-fi panel left it alone.
    EXPECT_EQ (rack.modDelayPanel.rateBox().valueBox.getValue(), 0.5);
    rack.grainDelayPanel.initialize();
    EXPECT_EQ (RackFxPanelFixture::text (rack.grainDelayPanel.grainLenBox, rack.grainDelayPanel.grainLenBox.valueBox.getValue()), "52 ms");

    // Each delay's child round-trips: save, change, restore.
    for (auto [panel, type, id] : std::initializer_list<std::tuple<ZuRackFx_DelayPanel*, const char*, const char*>> {
             { &rack.revDelayPanel, "AudioFX_RevDelay", "fx_revdelay_fb" },
             { &rack.modDelayPanel, "AudioFX_ModDelay", "fx_moddelay_mdep" },
             { &lofi, "AudioFX_LofiDelay", "fx_lofidelay_bit" },
             { &rack.grainDelayPanel, "AudioFX_GrainDelay", "fx_graindelay_tune" } })
    {
        // The value 0.25 is saved and then overwritten with 0.75, so finding 0.25 again can only
        // come from the stored tree. Host values are normalised, which lets one pair of numbers
        // serve parameters of different ranges.
        f.setAsHost (id, 0.25f);
        const auto child = RackFxPanelFixture::savedChild (*panel);
        ASSERT_EQ (child.getType().toString(), juce::String (type));
        f.setAsHost (id, 0.75f);
        panel->updateFxStateFromVt (child);
        EXPECT_NEAR (f.hostValue (id), 0.25f, 1e-3f) << type;
        // Absent IDs leave their controls.
        panel->updateFxStateFromVt (juce::ValueTree (type));
        EXPECT_NEAR (f.hostValue (id), 0.25f, 1e-3f) << type;
    }
}

// The Time box of the delays tells the time the delay engine plays: free times in ms, synced
// ones as the note whose length the engine takes at the host's tempo, or in ms where the engine
// holds a note's length at its shortest or longest time.
TEST (RackFxDelayPanels, TimeTextIsTheTimeTheEnginePlays)
{
    RackFxPanelFixture f;
    auto& panel = f.rack().delayPanel;
    constexpr float bpm = 120.0f;
    // Turns a note text into seconds. "1/8D" has the denominator 8, so it lasts 4 / 8 = 0.5 beats,
    // times 1.5 for the dot, times 60 / 120, which is 0.375 s. The number parser stops at the
    // letter, so the suffix need not be cut off.
    const auto noteSeconds = [bpm] (const juce::String& text)
    {
        const double beats = 4.0 / text.fromFirstOccurrenceOf ("/", false, false).getDoubleValue();
        const double factor = text.endsWith ("T") ? 2.0 / 3.0 : (text.endsWith ("D") ? 1.5 : 1.0);
        return beats * factor * 60.0 / bpm;
    };

    struct Case { int sync; float value; };
    const Case cases[] { { 0, 0.0f }, { 0, 0.1f }, { 0, 0.25f }, { 0, 0.55f }, { 0, 0.8f }, { 0, 0.99f }, { 0, 1.0f },
                         { 1, 0.55f }, { 1, 0.8f }, { 2, 0.3f }, { 2, 0.8f }, { 3, 0.55f }, { 3, 0.7f },
                         // notes the engine holds at 30 ms or 1 s at this tempo
                         { 1, 0.0f }, { 1, 0.99f }, { 2, 0.99f }, { 3, 0.9f } };
    for (const auto& c : cases)
    {
        // A new engine for each case keeps the delay time of the previous case from influencing
        // this one.
        vantor::test::FxUnitFixture<FxDelayData, ZuRackFx_DelayEngine> unit;
        unit.model.bpm = bpm;
        // Tempo and its reciprocal are separate fields of the model and have to be set together to
        // agree.
        unit.model.invBpm = 1.0f / bpm;
        unit.set ("fx_delay_sync", (float) c.sync);
        unit.set ("fx_delay_time", c.value);
        unit.runBlocks (2);
        const double played = unit.engine.getTimeL();

        // The sync mode must be in place before the text is read, because the same box value reads
        // as a time or as a note depending on it.
        EditorFixture::moveControl (panel.syncCombo, c.sync);
        const auto text = RackFxPanelFixture::text (panel.timeBox, c.value);
        SCOPED_TRACE (juce::String (c.sync) + " " + juce::String (c.value) + ": " + text);
        // Synced cases may also read in ms, where the engine holds the note at a limit. The free
        // mode enters this branch whatever its text is, so a note shown there fails the assertion.
        if (c.sync == 0 || text.endsWith (" ms"))
        {
            ASSERT_TRUE (text.endsWith (" ms"));
            // The engine reports seconds and the text is in ms. The tolerance is half of a
            // hundredth of a millisecond plus a little for float error, so a text rounded to two
            // decimals passes.
            EXPECT_NEAR (text.upToFirstOccurrenceOf (" ", false, false).getDoubleValue(), 1000.0 * played, 0.0051);
        }
        else
        {
            EXPECT_NEAR (noteSeconds (text), played, 1.0e-4);
        }
    }
    // The worked value of the free range.
    EditorFixture::moveControl (panel.syncCombo, 0);
    EXPECT_EQ (RackFxPanelFixture::text (panel.timeBox, 0.55), "206.4 ms");
}
