// The compressor, noise gate and envelope shaper panels, and the two dynamics displays fed by
// the real engines.
#include "gui/fx/RackFxPanelFixture.h"
#include "gui/fx/RackFxPanelSetup.h"

#include <thread>

namespace
{
struct DynamicsFixture : RackFxPanelFixture
{
    explicit DynamicsFixture (MenuItems type)
    {
        setAsHost ("bottomwndw_sel", 2.0f / 3.0f);   // the audio-effect page: the rack sits in the editor
        rack().addMidiFxItem (type, 0);
        rack().calcChildBounds ({ 0, 0, 1200, 200 });
    }
    ZuRackFx_CompPanel& comp() { return rack().compPanel; }
    ZuRackFx_GatePanel& gate() { return rack().gatePanel; }
    ZuRackFx_EnvShaperPanel& envShaper() { return rack().envShaperPanel; }

    /** Blocks of the synth's output: a held note, or none (its tail, then silence). Returns the
        output's peak. */
    float play (bool note, int blocks)
    {
        constexpr int blockSize = 512;
        if (! prepared)
            processor->prepareToPlay (44100.0, blockSize);
        prepared = true;
        juce::AudioBuffer<float> buffer (2, blockSize);
        float peak = 0.0f;
        for (int b = 0; b < blocks; ++b)
        {
            juce::MidiBuffer midi;
            if (note != noteOn)
                midi.addEvent (note ? juce::MidiMessage::noteOn (1, 60, 1.0f) : juce::MidiMessage::noteOff (1, 60), 0);
            noteOn = note;
            buffer.clear();
            processor->processBlock (buffer, midi);
            peak = juce::jmax (peak, buffer.getMagnitude (0, blockSize));
        }
        return peak;
    }

    /** Lets the note's tail die away, up to a few seconds of blocks. */
    bool playUntilSilent()
    {
        for (int i = 0; i < 2000; ++i)
            if (play (false, 1) == 0.0f && play (false, 1) == 0.0f)
                return true;
        return false;
    }

    bool noteOn = false;

    static juce::Image snapshot (juce::Component& c) { return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f); }

    /** Waits until a fresh picture of the display satisfies the check (the redraw is timed). */
    template <typename Check>
    static bool pictureShows (DynamicsDispPanel& d, Check&& check)
    {
        return pumpUntil ([&] { return check (snapshot (d)); });
    }

    static juce::Colour accent() { return Vantor_ColorTheme().getColour (RackFxPanelSetup::boxTextHighlight, 0); }
};

using BoxCase = std::tuple<ZuModulatableNumbBox2*, double, const char*>;

void expectTexts (const std::vector<BoxCase>& cases)
{
    for (const auto& [box, value, want] : cases)
        EXPECT_EQ (RackFxPanelFixture::text (*box, value), want) << box->valueBox.getTooltip() << " at " << value;
}

/** Rows in which a column three pixels wide shows the thin grey dashes of the crosshair,
    brighter than the grid. */
int crosshairPixels (const juce::Image& image, int x, juce::Rectangle<float> plot)
{
    int n = 0;
    for (int y = (int) plot.getY() + 2; y < (int) plot.getBottom() - 2; ++y)
    {
        bool lit = false;
        for (int dx = -1; dx <= 1; ++dx)
        {
            const auto c = image.getPixelAt (x + dx, y);
            lit = lit || (c.getBrightness() > 0.2f && std::abs (c.getRed() - c.getBlue()) < 12);
        }
        n += lit ? 1 : 0;
    }
    return n;
}
}

TEST (RackFxDynamicsPanels, ValueTexts)
{
    DynamicsFixture f (fxComp);
    auto& c = f.comp();
    auto& g = f.gate();
    auto& e = f.envShaper();
    expectTexts ({
        { &c.thresholdBox, 0.0, "-60 dB" }, { &c.thresholdBox, 1.0, "6 dB" }, { &c.thresholdBox, 0.8728, "0 dB" },
        { &c.ratioBox, 0.0, "1  :  1" }, { &c.ratioBox, 1.0, "10  :  1" }, { &c.ratioBox, 0.552, "3  :  1" },
        { &c.attackBox, 0.0, "1 ms" }, { &c.attackBox, 1.0, "500 ms" }, { &c.attackBox, 0.15, "15.91 ms" },
        { &c.releaseBox, 0.0, "10 ms" }, { &c.releaseBox, 0.5, "227.7 ms" }, { &c.releaseBox, 1.0, "1200 ms" },
        { &c.releaseBox, 0.43, "174.7 ms" }, { &c.gainBox, 0.0, "-12 dB" }, { &c.gainBox, 0.5, "0 dB" },
        { &c.mixBox, 0.0, "100 / 0" }, { &c.mixBox, 0.5, "50 / 50" },
        { &g.thresholdBox, 0.0, "-60 dB" }, { &g.thresholdBox, 0.5, "-30 dB" }, { &g.thresholdBox, 1.0, "0 dB" },
        { &g.ratioBox, 0.0, "1  :  1" }, { &g.ratioBox, 0.5, "2.64  :  1" }, { &g.ratioBox, 0.999, "9.97  :  1" },
        { &g.ratioBox, 1.0, "Inf  :  1" }, { &g.attackBox, 0.03, "3.47 ms" }, { &g.attackBox, 1.0, "500 ms" },
        { &g.releaseBox, 0.0, "10 ms" }, { &g.releaseBox, 0.5, "227.7 ms" }, { &g.releaseBox, 1.0, "1200 ms" },
        { &e.attackBox, 0.0, "-100" }, { &e.attackBox, 0.25, "-50" }, { &e.attackBox, 0.5, "0" },
        { &e.attackBox, 0.501, "+0" }, { &e.attackBox, 0.499, "-1" }, { &e.sustainBox, 0.75, "+50" },
        { &e.sustainBox, 1.0, "+100" }, { &e.mixBox, 0.25, "75 / 25" }, { &e.mixBox, 1.0, "0 / 100" },
    });
}

TEST (RackFxDynamicsPanels, BoundsFollowTheRackHeightAndTheKneeSitsAtZeroDecibels)
{
    DynamicsFixture f (fxComp);
    f.rack().addMidiFxItem (fxGate, 1);
    f.rack().addMidiFxItem (fxEnvShaper, 2);
    f.rack().calcChildBounds ({ 0, 0, 1600, 200 });
    auto& c = f.comp();
    auto& g = f.gate();
    auto& e = f.envShaper();
    EXPECT_NEAR (c.getWidth(), 1.76889 * 200, 1.0);
    EXPECT_NEAR (g.getWidth(), 1.42667 * 200, 1.0);
    EXPECT_NEAR (e.getWidth(), 0.484444 * 200, 1.0);

    // Compressor: left column, display with attack and release below it, right column.
    EXPECT_LE (c.thresholdBox.getRight(), c.display.getX());
    EXPECT_LT (c.thresholdBox.getBottom(), c.ratioBox.getY());
    EXPECT_LE (c.display.getRight(), c.gainBox.getX());
    EXPECT_LE (c.display.getBottom(), c.attackBox.getY());
    EXPECT_LT (c.attackBox.getRight(), c.releaseBox.getX());
    EXPECT_EQ (c.getHeight() - c.mixBox.getBottom(), c.gainBox.getY()) << "dry/wet mirrors the gain box";
    EXPECT_GT (c.makeupButton.getY(), c.gainBox.getBottom());
    EXPECT_LT (c.makeupButton.getBottom(), c.mixBox.getY());
    // Gate: left column, display with attack and release below it.
    EXPECT_LE (g.ratioBox.getRight(), g.display.getX());
    EXPECT_LE (g.display.getBottom(), g.attackBox.getY());
    EXPECT_LE (g.releaseBox.getRight(), g.getWidth());
    // Envelope shaper: one column.
    EXPECT_EQ (e.attackBox.getX(), e.mixBox.getX());
    EXPECT_LT (e.attackBox.getBottom(), e.sustainBox.getY());
    EXPECT_LT (e.sustainBox.getBottom(), e.mixBox.getY());

    // The default threshold (0 dB): the knee's dashed line at 0.909 of the plot width.
    c.initialize();
    auto& d = c.display;
    d.setColorMode (0);
    const auto plot = d.getPlotArea();
    const int kneeX = juce::roundToInt (plot.getX() + 0.909f * plot.getWidth());
    ASSERT_TRUE (DynamicsFixture::pictureShows (d, [&] (const juce::Image& im) {
        return crosshairPixels (im, kneeX, plot) > (int) plot.getHeight() / 4;
    }));
    const auto picture = DynamicsFixture::snapshot (d);
    EXPECT_LT (crosshairPixels (picture, juce::roundToInt (plot.getX() + 0.8f * plot.getWidth()), plot), 8);
    EXPECT_LT (crosshairPixels (picture, juce::roundToInt (plot.getX() + 0.97f * plot.getWidth()), plot), 8);

    // Minimised: no body shapes; a display of 0 x 0 keeps a 1 x 1 picture.
    f.setAsHost ("fx_comp_onoff", 1.0f);
    c.minimizeButton.setToggleState (true, juce::sendNotificationSync);
    c.resized();
    EXPECT_TRUE (c.ctrlAreaPath.isEmpty());
    d.setSize (0, 0);
    EXPECT_EQ (d.getBackground().getWidth(), 1);
    EXPECT_EQ (d.getBackground().getHeight(), 1);
}

TEST (RackFxDynamicsPanels, BindBothWaysAndPowerOffDisablesTheBody)
{
    DynamicsFixture f (fxComp);
    auto& c = f.comp();
    auto& g = f.gate();
    auto& e = f.envShaper();
    for (auto [box, id] : std::initializer_list<std::pair<ZuModulatableNumbBox2*, const char*>> {
             { &c.thresholdBox, "fx_comp_thresh" }, { &c.ratioBox, "fx_comp_ratio" }, { &c.attackBox, "fx_comp_atk" },
             { &c.releaseBox, "fx_comp_rel" }, { &c.gainBox, "fx_comp_gain" }, { &c.mixBox, "fx_comp_dw" },
             { &g.thresholdBox, "fx_ngate_thresh" }, { &g.ratioBox, "fx_ngate_ratio" }, { &g.attackBox, "fx_ngate_atk" },
             { &g.releaseBox, "fx_ngate_rel" }, { &e.attackBox, "fx_envshaper_atk" }, { &e.sustainBox, "fx_envshaper_sus" },
             { &e.mixBox, "fx_envshaper_mix" } })
        f.expectBoxBound (*box, id);
    f.expectToggleBound (c.makeupButton, "fx_comp_makeup");
    EXPECT_EQ (c.makeupButton.paramID, "fx_comp_makeup");

    struct Case { const char* power; std::vector<juce::Component*> body; };
    for (const auto& k : { Case { "fx_comp_onoff", { &c.thresholdBox, &c.ratioBox, &c.attackBox, &c.releaseBox, &c.gainBox,
                                                     &c.mixBox, &c.makeupButton, &c.display } },
                           Case { "fx_ngate_onoff", { &g.thresholdBox, &g.ratioBox, &g.attackBox, &g.releaseBox, &g.display } },
                           Case { "fx_envshaper_onoff", { &e.attackBox, &e.sustainBox, &e.mixBox } } })
    {
        f.setAsHost (k.power, 0.0f);
        for (auto* part : k.body)
            EXPECT_FALSE (part->isEnabled()) << k.power;
        f.setAsHost (k.power, 1.0f);
        for (auto* part : k.body)
            EXPECT_TRUE (part->isEnabled()) << k.power;
    }
}

TEST (RackFxDynamicsPanels, CompressorLevelFallsByTheTenthRuleThenReadsSilence)
{
    DynamicsFixture f (fxComp);
    f.setAsHost ("fx_comp_onoff", 1.0f);
    auto& d = f.comp().display;
    const float peak = f.play (true, 8);
    ASSERT_GT (peak, 0.05f);
    d.takeLevels();
    EXPECT_GT (d.getLevel(), 0.3f * peak) << "0.65 of the loudest block's detector peak";
    EXPECT_LE (d.getLevel(), peak);

    // Once the note's tail has died, every tick that brings silent blocks keeps 0.9 of the
    // level, until it drops below 5e-5 and reads as silence.
    ASSERT_TRUE (f.playUntilSilent());
    d.takeLevels();
    float expected = d.getLevel();
    ASSERT_GT (expected, 0.0f);
    int ticks = 0;
    while (expected > 0.0f && ticks++ < 200)
    {
        f.play (false, 1);
        d.takeLevels();
        expected = 0.9f * expected;
        if (expected < CompDispPanel::silenceLevel)
            expected = 0.0f;
        ASSERT_FLOAT_EQ (d.getLevel(), expected) << "tick " << ticks;
    }
    EXPECT_EQ (d.getLevel(), 0.0f);
    EXPECT_GT (ticks, 10);

    // No data (the unit switched off, after its fade): level and dot stay where they were.
    f.play (true, 8);
    f.setAsHost ("fx_comp_onoff", 0.0f);
    f.play (true, 8);
    d.takeLevels();
    const float held = d.getLevel();
    EXPECT_GT (held, 0.0f);
    for (int i = 0; i < 3; ++i)
    {
        f.play (true, 2);
        d.takeLevels();
        EXPECT_EQ (d.getLevel(), held);
    }
}

TEST (RackFxDynamicsPanels, GainReductionBarAppearsAboveItsFloorAndPowerOffShowsTheBackgroundOnly)
{
    DynamicsFixture f (fxComp);
    auto& model = f.processor->fxCompData;
    auto& d = f.comp().display;
    d.setColorMode (0);
    const auto bar = d.getBarArea().toNearestInt().reduced (1);
    const auto barColour = DynamicsFixture::accent().darker (0.35f);
    auto barPixels = [&] (const juce::Image& im) { return RackFxPanelFixture::countNear (im, bar, barColour, 20); };

    // A reduction that never rises above 1e-5 draws no bar.
    model.display.setGainReduction (1e-5f);
    for (int i = 0; i < 40; ++i)
        d.takeLevels();
    EXPECT_GT (d.getReduction(), 0.0f);
    EXPECT_LE (d.getReduction(), 1e-5f);
    ASSERT_TRUE (DynamicsFixture::pictureShows (d, [&] (const juce::Image&) { return d.getPictureBuilds() > 0; }));
    EXPECT_EQ (barPixels (DynamicsFixture::snapshot (d)), 0);

    // From the engine: a loud signal over a low threshold is reduced and the bar shows it.
    f.setAsHost ("fx_comp_onoff", 1.0f);
    f.setAsHost ("fx_comp_thresh", 0.2f);
    f.setAsHost ("fx_comp_ratio", 1.0f);
    f.play (true, 60);      // the threshold glides down over the first blocks
    d.takeLevels();
    d.takeLevels();
    EXPECT_GT (d.getReduction(), 0.2f);
    ASSERT_TRUE (DynamicsFixture::pictureShows (d, [&] (const juce::Image& im) { return barPixels (im) > 20; }));

    // Off: the background alone, neither bar nor dot.
    f.setAsHost ("fx_comp_onoff", 0.0f);
    EXPECT_TRUE (DynamicsFixture::pictureShows (d, [&] (const juce::Image& im) {
        return barPixels (im) == 0 && RackFxPanelFixture::countNear (im, d.getLocalBounds(), juce::Colour (0xffb5b5b5), 12) == 0;
    }));
}

TEST (RackFxDynamicsPanels, GateLevelFollowsTheLoudestBlockAndItsCurveDropsStraightAtTheTopRatio)
{
    DynamicsFixture f (fxGate);
    f.setAsHost ("fx_ngate_onoff", 1.0f);
    auto& d = f.gate().display;
    auto& model = f.processor->fxGateData;
    const float peak = f.play (true, 8);
    d.takeLevels();
    EXPECT_GT (d.getLevel(), 0.1f * peak) << "1.01 of the RMS detector's peak";
    EXPECT_LE (d.getLevel(), 1.01f * peak);

    std::array<std::pair<float, float>, 3> rule { { { 0.5f, 0.505f }, { 4.9e-5f, 0.0f }, { 0.01f, 0.0101f } } };
    f.setAsHost ("fx_ngate_onoff", 0.0f);     // only the levels the test hands over
    f.play (false, 8);
    d.takeLevels();
    for (auto [m, want] : rule)
    {
        model.display.append (m);
        d.takeLevels();
        EXPECT_FLOAT_EQ (d.getLevel(), want) << m;
    }

    f.setAsHost ("fx_ngate_ratio", 1.0f);
    EXPECT_LT (d.belowKneeSlope(), 1e-6f);
    f.setAsHost ("fx_ngate_ratio", 0.0f);
    EXPECT_FLOAT_EQ (d.belowKneeSlope(), 1.0f);
}

TEST (RackFxDynamicsPanels, NonFiniteLevelsAndReductionsChangeNothing)
{
    DynamicsFixture f (fxComp);
    auto& model = f.processor->fxCompData;
    auto& d = f.comp().display;
    model.display.append (0.25f);
    model.display.setGainReduction (0.5f);
    d.takeLevels();
    const float level = d.getLevel(), reduction = d.getReduction();

    model.display.append (std::numeric_limits<float>::quiet_NaN());
    model.display.append (std::numeric_limits<float>::infinity());
    model.display.setGainReduction (std::numeric_limits<float>::quiet_NaN());
    d.takeLevels();
    EXPECT_EQ (d.getLevel(), level);
    EXPECT_EQ (d.getReduction(), reduction);

    // A finite value beside them still counts.
    model.display.append (-std::numeric_limits<float>::infinity());
    model.display.append (0.5f);
    d.takeLevels();
    EXPECT_EQ (d.getLevel(), 0.5f);
    ASSERT_TRUE (DynamicsFixture::pictureShows (d, [&] (const juce::Image&) { return d.getPictureBuilds() > 0; }));
}

TEST (RackFxDynamicsPanels, ThresholdAndRatioRedrawTheCurveButSlotModulationDoesNot)
{
    DynamicsFixture f (fxComp);
    f.setAsHost ("fx_comp_onoff", 1.0f);
    auto& d = f.comp().display;
    d.setColorMode (0);
    ASSERT_TRUE (DynamicsFixture::pumpUntil ([&] { return ! d.isChangePending(); }));

    RackFxPanelFixture::moveControl (f.comp().thresholdBox.valueBox, 0.0);
    EXPECT_EQ (d.getThreshold(), 0.0);
    EXPECT_TRUE (d.isChangePending()) << "the redraw waits 10 ms, then the next 60 ms tick";
    const auto plot = d.getPlotArea();
    // At threshold 0 the knee sits at the plot's left edge: no dashed line in the middle.
    EXPECT_TRUE (DynamicsFixture::pictureShows (d, [&] (const juce::Image& im) {
        return crosshairPixels (im, juce::roundToInt (plot.getX() + 0.909f * plot.getWidth()), plot) < 8;
    }));
    f.setAsHost ("fx_comp_ratio", 0.0f);
    EXPECT_DOUBLE_EQ (d.getRatio(), 1.0);
    f.setAsHost ("fx_comp_ratio", 1.0f);
    EXPECT_NEAR (d.getRatio(), 9.9906, 1e-3);

    // Slot modulation of the threshold moves the sound, not the drawn curve.
    f.setAsHost ("fx_comp_thresh_moddep1", 1.0f);
    f.setAsHost ("fx_comp_thresh_modsrc1", 1.0f);
    f.play (true, 8);
    // A redraw the modulation asked for (10 ms, then the next 60 ms tick) is due before this.
    ASSERT_TRUE (DynamicsFixture::pumpPastTimers (DynamicsDispPanel::changeDelayMs + 2 * DynamicsDispPanel::pollMs));
    EXPECT_EQ (d.getThreshold(), 0.0);
}

TEST (RackFxDynamicsPanels, PollsRunOnlyWhileShownEnabledAndOpen)
{
    DynamicsFixture f (fxGate);
    f.setAsHost ("fx_ngate_onoff", 1.0f);
    auto& p = f.gate();
    auto& d = p.display;
    d.checkPolling();
    EXPECT_TRUE (d.isPolling());

    // The watchdog itself notices, within its second.
    p.minimizeButton.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (DynamicsFixture::pumpUntil ([&] { return ! d.isPolling(); }));
    p.minimizeButton.setToggleState (false, juce::sendNotificationSync);
    EXPECT_TRUE (DynamicsFixture::pumpUntil ([&] { return d.isPolling(); }));

    f.setAsHost ("fx_ngate_onoff", 0.0f);
    d.checkPolling();
    EXPECT_FALSE (d.isPolling());
    f.setAsHost ("fx_ngate_onoff", 1.0f);
    d.checkPolling();
    EXPECT_TRUE (d.isPolling());
    p.setVisible (false);
    d.checkPolling();
    EXPECT_FALSE (d.isPolling());
    p.setVisible (true);

    // A unit that leaves the chain leaves the rack: its display stops too.
    f.rack().deleteFxItem (fxGate);
    d.checkPolling();
    EXPECT_FALSE (d.isPolling());
}

TEST (RackFxDynamicsPanels, ClosingTheEditorWhileAudioRunsLeavesNoDisplay)
{
    DynamicsFixture f (fxComp);
    f.rack().addMidiFxItem (fxGate, 1);
    f.setAsHost ("fx_comp_onoff", 1.0f);
    f.setAsHost ("fx_ngate_onoff", 1.0f);
    f.play (true, 1);
    EXPECT_EQ (DynamicsDispPanel::liveDisplays(), 2);

    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        while (running)
        {
            for (int ch = 0; ch < 2; ++ch)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.5f, 512);
            f.processor->processBlock (buffer, midi);
            ++blocks;
        }
    });
    // The displays take levels while the audio runs: several of their polls come.
    EXPECT_TRUE (DynamicsFixture::pumpUntil ([&] { return blocks.load() > 0; }));
    EXPECT_TRUE (DynamicsFixture::pumpPastTimers (3 * DynamicsDispPanel::pollMs));
    f.closeEditor();
    // More blocks than the list holds, so a list nobody empties has to wrap.
    const int atClose = blocks.load();
    EXPECT_TRUE (DynamicsFixture::pumpUntil ([&] { return blocks.load() - atClose > FxLevelList::capacity + 1; }));
    running = false;
    audio.join();
    EXPECT_EQ (DynamicsDispPanel::liveDisplays(), 0);
    // Nobody takes the levels any more: the list wraps instead of growing.
    EXPECT_LE (f.processor->fxCompData.display.size(), FxLevelList::capacity);
}

TEST (RackFxDynamicsPanels, RestoreKeepsWhatTheTreeLacksAndInitializeGivesTheDefaults)
{
    DynamicsFixture f (fxComp);
    auto& c = f.comp();
    f.setAsHost ("fx_comp_makeup", 1.0f);
    f.setAsHost ("fx_comp_atk", 0.7f);
    const auto child = RackFxPanelFixture::savedChild (c);
    EXPECT_EQ (child.getType().toString(), "AudioFX_Comp");
    c.initialize();
    EXPECT_FALSE (c.makeupButton.getToggleState());
    for (auto [id, value] : std::initializer_list<std::pair<const char*, float>> {
             { "fx_comp_thresh", 0.8728f }, { "fx_comp_ratio", 0.552f }, { "fx_comp_atk", 0.15f }, { "fx_comp_rel", 0.43f },
             { "fx_comp_gain", 0.5f }, { "fx_comp_dw", 1.0f } })
        EXPECT_NEAR (f.hostValue (id), value, 1e-4f) << id;
    c.updateFxStateFromVt (child);
    EXPECT_TRUE (c.makeupButton.getToggleState());
    EXPECT_NEAR (f.hostValue ("fx_comp_makeup"), 1.0f, 1e-4f);
    EXPECT_NEAR (f.hostValue ("fx_comp_atk"), 0.7f, 1e-3f);

    // Without the switch, Makeup stays; the side-chain flag is never restored by the panel.
    auto older = child.createCopy();
    older.removeProperty ("fx_comp_makeup", nullptr);
    older.setProperty ("fx_comp_sc", 0, nullptr);
    f.setAsHost ("fx_comp_sc", 1.0f);
    c.updateFxStateFromVt (older);
    EXPECT_TRUE (c.makeupButton.getToggleState());
    EXPECT_NEAR (f.hostValue ("fx_comp_sc"), 1.0f, 1e-4f);

    // Gate: range and hold keep their values through a load.
    auto& g = f.gate();
    f.setAsHost ("fx_ngate_range", 0.7f);
    f.setAsHost ("fx_ngate_hold", 0.6f);
    f.setAsHost ("fx_ngate_rel", 0.9f);
    const auto gateChild = RackFxPanelFixture::savedChild (g);
    EXPECT_EQ (gateChild.getType().toString(), "AudioFX_Gate");
    f.setAsHost ("fx_ngate_range", 0.2f);
    f.setAsHost ("fx_ngate_hold", 0.1f);
    g.initialize();
    EXPECT_NEAR (f.hostValue ("fx_ngate_atk"), 0.03f, 1e-4f);
    EXPECT_NEAR (f.hostValue ("fx_ngate_rel"), 0.5f, 1e-4f);
    g.updateFxStateFromVt (gateChild);
    EXPECT_NEAR (f.hostValue ("fx_ngate_rel"), 0.9f, 1e-3f);
    EXPECT_NEAR (f.hostValue ("fx_ngate_range"), 0.2f, 1e-4f);
    EXPECT_NEAR (f.hostValue ("fx_ngate_hold"), 0.1f, 1e-4f);

    // Envelope shaper: a tree without the sustain leaves it and its slots alone.
    auto& e = f.envShaper();
    f.setAsHost ("fx_envshaper_sus", 0.8f);
    f.setAsHost ("fx_envshaper_sus_moddep1", 0.9f);
    f.setAsHost ("fx_envshaper_atk", 0.1f);
    auto envChild = RackFxPanelFixture::savedChild (e);
    EXPECT_EQ (envChild.getType().toString(), "AudioFX_Envs");
    envChild.removeProperty ("fx_envshaper_sus", nullptr);
    e.initialize();
    EXPECT_NEAR (f.hostValue ("fx_envshaper_sus"), 0.5f, 1e-4f);
    EXPECT_NEAR (f.hostValue ("fx_envshaper_mix"), 1.0f, 1e-4f);
    f.setAsHost ("fx_envshaper_sus", 0.8f);
    f.setAsHost ("fx_envshaper_sus_moddep1", 0.9f);
    e.updateFxStateFromVt (envChild);
    EXPECT_NEAR (f.hostValue ("fx_envshaper_atk"), 0.1f, 1e-3f);
    EXPECT_NEAR (f.hostValue ("fx_envshaper_sus"), 0.8f, 1e-4f);
    EXPECT_NEAR (f.hostValue ("fx_envshaper_sus_moddep1"), 0.9f, 1e-4f);
}
