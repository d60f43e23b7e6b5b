// The chorus, flanger, phaser and tremolo/panner panels: texts, bounds, binding, header images,
// unit state, and the tremolo/panner's wave display fed by the engine.
#include "gui/fx/RackFxPanelFixture.h"

#include <limits>
#include <thread>

namespace
{
struct ModFixture : RackFxPanelFixture
{
    ModFixture()
    {
        // The rack's page is shown, so the rack sits inside the editor as the user sees it.
        setAsHost ("bottomwndw_sel", parameter ("bottomwndw_sel").convertTo0to1 (2.0f));
        int slot = 0;
        for (auto type : { fxChorus, fxFlanger, fxPhaser, fxTrePan })
            rack().addMidiFxItem (type, slot++);
        rack().calcChildBounds ({ 0, 0, 1600, 200 });
    }
    ZuRackFx_ChorusPanel& chorus() { return rack().chorusPanel; }
    ZuRackFx_FlangerPanel& flanger() { return rack().flangerPanel; }
    ZuRackFx_PhaserPanel& phaser() { return rack().phaserPanel; }
    ZuRackFx_TrePanPanel& trePan() { return rack().trePanPanel; }
    TrePanWaveDispPanel& wave() { return trePan().waveDisplay; }

    /** The y of each point of a curve, in drawing order. */
    static std::vector<float> ys (const juce::Path& path)
    {
        std::vector<float> out;
        for (juce::Path::Iterator it (path); it.next();)
            if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
                out.push_back (it.y1);
        return out;
    }

    static juce::Rectangle<int> localArea (juce::Rectangle<float> r)
    {
        return { 0, 0, (int) r.getWidth(), (int) r.getHeight() };
    }
};
}

TEST (RackFxModPanels, ValueTexts)
{
    ModFixture f;
    auto& c = f.chorus();
    auto& fl = f.flanger();
    auto& ph = f.phaser();
    auto& tp = f.trePan();
    const std::vector<std::tuple<ZuModulatableNumbBox2*, double, const char*>> cases {
        { &c.rateBox, 0.0, "0.31 Hz" }, { &c.rateBox, 0.1, "0.35 Hz" }, { &c.rateBox, 0.5, "0.76 Hz" },
        { &c.rateBox, 1.0, "2.79 Hz" }, { &c.depthBox, 1.0, "100 %" }, { &c.lrMixBox, 0.0, "0 %" }, { &c.mixBox, 0.5, "50 %" },
        { &fl.rateBox, 0.0, "0.05 Hz" }, { &fl.rateBox, 0.41, "1.04 Hz" }, { &fl.rateBox, 0.5, "1.67 Hz" },
        { &fl.rateBox, 1.0, "20 Hz" }, { &fl.depthBox, 0.0, "10 %" }, { &fl.depthBox, 1.0, "100 %" },
        { &fl.offsetBox, 0.0, "1 ms" }, { &fl.offsetBox, 0.25, "2 ms" }, { &fl.offsetBox, 1.0, "5 ms" },
        { &fl.fbBox, -0.5, "-50" }, { &fl.fbBox, 0.0, "0" }, { &fl.fbBox, 0.6, "+60" }, { &fl.fbBox, 0.004, "+0" },
        { &fl.stereoBox, 0.0, "0 %" }, { &fl.mixBox, 0.7, "70 %" },
        { &ph.rateBox, 0.0, "0.05 Hz" }, { &ph.rateBox, 0.5, "1 Hz" }, { &ph.rateBox, 1.0, "20 Hz" },
        { &ph.centerBox, 0.0, "79.99 Hz" }, { &ph.centerBox, 0.25, "240.1 Hz" }, { &ph.centerBox, 0.75, "2.16 kHz" },
        { &ph.centerBox, 1.0, "6.5 kHz" }, { &ph.fbBox, 0.5, "50" }, { &ph.depthBox, 1.0, "100 %" },
        { &tp.shapeBox, 0.5, "50" }, { &tp.phaseBox, 0.25, "25 %" }, { &tp.depthBox, 1.0, "100 %" },
        { &tp.startBox, 0.1, "10 %" },
    };
    for (const auto& [box, value, want] : cases)
        EXPECT_EQ (RackFxPanelFixture::text (*box, value), want) << box->valueBox.getTooltip() << " at " << value;

    // The tremolo/panner's rate follows the sync mode at once, without moving the rate.
    struct SyncCase { int item; double value; const char* want; };
    for (const auto& s : { SyncCase { 0, 0.0, "0.05 Hz" }, SyncCase { 0, 0.5, "1 Hz" }, SyncCase { 0, 1.0, "20 Hz" },
                           SyncCase { 1, 0.0, "8/1" }, SyncCase { 1, 1.0, "1/128" }, SyncCase { 2, 0.0, "8/1T" },
                           SyncCase { 3, 1.0, "1/128D" } })
    {
        RackFxPanelFixture::moveControl (tp.syncCombo, s.item);
        EXPECT_EQ (RackFxPanelFixture::text (tp.rateBox, s.value), s.want) << "sync item " << s.item;
    }
    f.setAsHost ("fx_trepan_rate", 0.0f);
    f.setAsHost ("fx_trepan_sync", 0.0f);
    EXPECT_EQ (tp.rateBox.valueBox.getTextFromValue (tp.rateBox.valueBox.getValue()), "0.05 Hz");
    f.setAsHost ("fx_trepan_sync", 1.0f);
    EXPECT_EQ (tp.rateBox.valueBox.getTextFromValue (tp.rateBox.valueBox.getValue()), "8/1D") << "the host's sync";
    EXPECT_NEAR (f.hostValue ("fx_trepan_rate"), 0.0f, 1e-6f);
}

TEST (RackFxModPanels, BoundsFollowTheWidthFactorsAndTheLayout)
{
    ModFixture f;
    struct Case { ZuMidiFxPanelBase* panel; double factor; };
    for (const auto& c : { Case { &f.chorus(), 0.742222 }, Case { &f.flanger(), 1.02667 }, Case { &f.phaser(), 1.02667 },
                           Case { &f.trePan(), 1.02667 } })
        EXPECT_NEAR (c.panel->getWidth(), c.factor * 200, 1.0) << c.panel->titleLabel.getText();

    // Chorus: the header over two rows of two.
    auto& c = f.chorus();
    EXPECT_GT (c.dispArea.getHeight(), 0.0f);
    EXPECT_LE (c.dispArea.getBottom(), (float) c.rateBox.getY());
    EXPECT_EQ (c.rateBox.getY(), c.depthBox.getY());
    EXPECT_EQ (c.rateBox.getX(), c.lrMixBox.getX());
    EXPECT_LT (c.rateBox.getRight(), c.depthBox.getX());
    EXPECT_LT (c.rateBox.getBottom(), c.lrMixBox.getY());

    // Flanger and phaser: header, meter, then two rows of three.
    for (auto* p : { (ZuMidiFxPanelBase*) &f.flanger(), (ZuMidiFxPanelBase*) &f.phaser() })
    {
        auto* fl = dynamic_cast<ZuRackFx_FlangerPanel*> (p);
        auto* ph = dynamic_cast<ZuRackFx_PhaserPanel*> (p);
        const auto disp = fl != nullptr ? fl->dispArea : ph->dispArea;
        auto& meter = fl != nullptr ? fl->meter : ph->meter;
        auto& first = fl != nullptr ? fl->rateBox : ph->rateBox;
        auto& third = fl != nullptr ? fl->offsetBox : ph->depthBox;
        auto& fourth = fl != nullptr ? fl->fbBox : ph->fbBox;
        EXPECT_GT (meter.getHeight(), 0);
        EXPECT_LE (disp.getBottom(), (float) meter.getY());
        EXPECT_LE (meter.getBottom(), first.getY());
        EXPECT_GT (third.getX(), first.getRight());
        EXPECT_EQ (first.getX(), fourth.getX());
        EXPECT_LT (first.getBottom(), fourth.getY());
    }

    // Tremolo/panner: the display over the grid; both drop-downs share the first upper cell.
    auto& t = f.trePan();
    EXPECT_GT (t.waveDisplay.getHeight(), 0);
    EXPECT_LE (t.waveDisplay.getBottom(), t.rateBox.getY());
    EXPECT_LE (t.waveCombo.getBottom(), t.syncCombo.getY());
    EXPECT_LT (t.syncCombo.getRight(), t.rateBox.getX());
    EXPECT_EQ (t.startBox.getX(), t.waveCombo.getX() - 1);
    EXPECT_EQ (t.phaseBox.getX(), t.rateBox.getX());
    EXPECT_EQ (t.shapeBox.getX(), t.depthBox.getX());
}

TEST (RackFxModPanels, BindBothWaysAndPowerDisablesTheBody)
{
    ModFixture f;
    auto& c = f.chorus();
    auto& fl = f.flanger();
    auto& ph = f.phaser();
    auto& tp = f.trePan();
    for (auto [box, id] : std::initializer_list<std::pair<ZuModulatableNumbBox2*, const char*>> {
             { &c.rateBox, "fx_chorus_rate" }, { &c.depthBox, "fx_chorus_depth" }, { &c.lrMixBox, "fx_chorus_fb" },
             { &c.mixBox, "fx_chorus_mix" }, { &fl.rateBox, "fx_flanger_rate" }, { &fl.depthBox, "fx_flanger_depth" },
             { &fl.offsetBox, "fx_flanger_delay" }, { &fl.fbBox, "fx_flanger_fb" }, { &fl.stereoBox, "fx_flanger_stereo" },
             { &fl.mixBox, "fx_flanger_mix" }, { &ph.rateBox, "fx_phaser_rate" }, { &ph.centerBox, "fx_phaser_center" },
             { &ph.depthBox, "fx_phaser_depth" }, { &ph.fbBox, "fx_phaser_fb" }, { &ph.stereoBox, "fx_phaser_wid" },
             { &ph.mixBox, "fx_phaser_mix" }, { &tp.rateBox, "fx_trepan_rate" }, { &tp.phaseBox, "fx_trepan_ph" },
             { &tp.depthBox, "fx_trepan_depth" }, { &tp.shapeBox, "fx_trepan_shape" }, { &tp.startBox, "fx_trepan_strt" } })
        f.expectBoxBound (*box, id);
    f.expectComboBound (tp.waveCombo, "fx_trepan_wave", 3);
    f.expectComboBound (tp.syncCombo, "fx_trepan_sync", 4);
    EXPECT_EQ (tp.waveCombo.paramID, "fx_trepan_wave");
    EXPECT_EQ (tp.syncCombo.paramID, "fx_trepan_sync");

    // The meters follow the spread from the host.
    for (auto [meter, id] : std::initializer_list<std::pair<StereoMeter*, const char*>> {
             { &fl.meter, "fx_flanger_stereo" }, { &ph.meter, "fx_phaser_wid" } })
    {
        f.setAsHost (id, 0.0f);
        EXPECT_TRUE (meter->getBarPath().isEmpty()) << id;
        f.setAsHost (id, 1.0f);
        EXPECT_GT (meter->getBarPath().getBounds().getWidth(), 0.9f * (float) meter->getWidth()) << id;
    }

    struct Power { const char* id; std::vector<juce::Component*> body; };
    for (const auto& p : { Power { "fx_chorus_onoff", { &c.rateBox, &c.mixBox } },
                           Power { "fx_flanger_onoff", { &fl.rateBox, &fl.mixBox, &fl.meter } },
                           Power { "fx_phaser_onoff", { &ph.centerBox, &ph.mixBox, &ph.meter } },
                           Power { "fx_trepan_onoff", { &tp.rateBox, &tp.startBox, &tp.waveCombo, &tp.syncCombo } } })
    {
        f.setAsHost (p.id, 0.0f);
        for (auto* comp : p.body)
            EXPECT_FALSE (comp->isEnabled()) << p.id;
        f.setAsHost (p.id, 1.0f);
        for (auto* comp : p.body)
            EXPECT_TRUE (comp->isEnabled()) << p.id;
    }
    f.setAsHost ("fx_trepan_onoff", 0.0f);
    EXPECT_TRUE (tp.waveDisplay.isEnabled()) << "the curves stay while the unit is off";
}

TEST (RackFxModPanels, HeaderImagesShowTheRateAndOnlyTheCardWhileOff)
{
    ModFixture f;
    auto& c = f.chorus();
    auto& fl = f.flanger();
    auto& ph = f.phaser();
    f.setAsHost ("fx_chorus_rate", 0.5f);
    f.setAsHost ("fx_flanger_rate", 1.0f);
    f.setAsHost ("fx_phaser_rate", 1.0f);
    EXPECT_TRUE (RackFxPanelFixture::pumpUntil ([&] { return c.dispText == "0.76 Hz"; })) << c.dispText;
    // The box and the header use different spans: 20 Hz against the engine's 19.99 Hz.
    EXPECT_TRUE (RackFxPanelFixture::pumpUntil ([&] { return fl.dispText == "19.99 Hz"; })) << fl.dispText;
    EXPECT_EQ (RackFxPanelFixture::text (fl.rateBox, 1.0), "20 Hz");
    EXPECT_TRUE (RackFxPanelFixture::pumpUntil ([&] { return ph.dispText == "20 Hz"; })) << ph.dispText;

    struct Case { RackFxModHeaderPanel* panel; const char* power; };
    for (const auto& k : { Case { &c, "fx_chorus_onoff" }, Case { &fl, "fx_flanger_onoff" }, Case { &ph, "fx_phaser_onoff" } })
    {
        auto& p = *k.panel;
        const auto bright = [&]
        {
            const auto snap = p.createComponentSnapshot (p.dispArea.toNearestInt(), true, 1.0f);
            return RackFxPanelFixture::countBright (snap, ModFixture::localArea (p.dispArea));
        };
        EXPECT_GT (bright(), 0) << k.power;
        f.setAsHost (k.power, 0.0f);
        EXPECT_TRUE (RackFxPanelFixture::pumpUntil ([&] { return bright() == 0; })) << k.power << ": only the card";
        f.setAsHost (k.power, 1.0f);
        EXPECT_TRUE (RackFxPanelFixture::pumpUntil ([&] { return bright() > 0; })) << k.power << ": drawn again";
    }

    // A resize shows the placeholder on the flanger until the next rate change.
    fl.setSize (fl.getWidth(), fl.getHeight() + 10);
    EXPECT_EQ (fl.dispText, "--");
    f.setAsHost ("fx_flanger_rate", 0.0f);
    EXPECT_TRUE (RackFxPanelFixture::pumpUntil ([&] { return fl.dispText == "0.05 Hz"; }));
}

TEST (RackFxModPanels, HeaderWaitsWhileTheRackIsHiddenAndDrawsWhenShown)
{
    ModFixture f;
    auto& c = f.chorus();
    auto& fl = f.flanger();
    for (auto* p : { (RackFxModHeaderPanel*) &c, (RackFxModHeaderPanel*) &fl })
        ASSERT_TRUE (RackFxPanelFixture::pumpUntil ([&] { return p->dispImageBuilds > 0 && ! p->isTimerRunning (0); }));

    f.rack().setVisible (false);
    const int chorusBefore = c.dispImageBuilds, flangerBefore = fl.dispImageBuilds;
    f.setAsHost ("fx_chorus_rate", 1.0f);
    f.setAsHost ("fx_flanger_rate", 0.5f);
    // The timers give up instead of firing on while nothing shows.
    ASSERT_TRUE (RackFxPanelFixture::pumpUntil ([&] { return ! c.isTimerRunning (0) && ! fl.isTimerRunning (0); }));
    EXPECT_EQ (c.dispImageBuilds, chorusBefore);
    EXPECT_EQ (fl.dispImageBuilds, flangerBefore);

    f.rack().setVisible (true);
    EXPECT_TRUE (RackFxPanelFixture::pumpUntil ([&] { return c.dispText == "2.79 Hz"; })) << c.dispText;
    EXPECT_TRUE (RackFxPanelFixture::pumpUntil ([&] { return fl.dispText == "1.67 Hz"; })) << fl.dispText;
}

TEST (RackFxModPanels, UnitStateRoundTripsAndInitializeGivesTheDefaults)
{
    ModFixture f;
    struct Case
    {
        ZuMidiFxPanelBase* panel;
        const char* type;
        const char* id;          // a box moved away from its default and restored
        float defaultValue;      // that parameter's normalised value after Initialize
    };
    for (const auto& k : { Case { &f.chorus(), "AudioFX_Chorus", "fx_chorus_fb", 0.0f },
                           Case { &f.flanger(), "AudioFX_Flanger", "fx_flanger_fb", 0.8f },     // 0.6 on -1..1
                           Case { &f.phaser(), "AudioFX_Phaser", "fx_phaser_center", 0.5f },
                           Case { &f.trePan(), "AudioFX_TrePan", "fx_trepan_depth", 1.0f } })
    {
        f.setAsHost (k.id, 0.3f);
        f.setAsHost (juce::String (k.id) + "_moddep1", 0.9f);
        const auto child = RackFxPanelFixture::savedChild (*k.panel);
        EXPECT_EQ (child.getType().toString(), k.type);
        k.panel->initialize();
        EXPECT_NEAR (f.hostValue (k.id), k.defaultValue, 1e-4f) << k.type;
        EXPECT_NEAR (f.hostValue (juce::String (k.id) + "_moddep1"), 0.5f, 1e-4f) << k.type << ": slot cleared";
        k.panel->updateFxStateFromVt (child);
        EXPECT_NEAR (f.hostValue (k.id), 0.3f, 1e-3f) << k.type;
        EXPECT_NEAR (f.hostValue (juce::String (k.id) + "_moddep1"), 0.9f, 1e-3f) << k.type;
    }

    // Initialize leaves the chorus with its listed defaults.
    EXPECT_NEAR (f.hostValue ("fx_chorus_rate"), 0.1f, 1e-4f);
    EXPECT_NEAR (f.hostValue ("fx_chorus_mix"), 0.5f, 1e-4f);

    // Without wave and sync the tremolo/panner goes back to "Sine" and "Free"; boxes stay.
    auto& tp = f.trePan();
    f.setAsHost ("fx_trepan_wave", 1.0f);
    f.setAsHost ("fx_trepan_sync", 1.0f);
    f.setAsHost ("fx_trepan_shape", 0.4f);
    tp.updateFxStateFromVt (juce::ValueTree ("AudioFX_TrePan"));
    EXPECT_EQ (tp.waveCombo.getSelectedItemIndex(), 0);
    EXPECT_EQ (tp.syncCombo.getSelectedItemIndex(), 0);
    EXPECT_NEAR (f.hostValue ("fx_trepan_wave"), 0.0f, 1e-4f);
    EXPECT_NEAR (f.hostValue ("fx_trepan_shape"), 0.4f, 1e-3f);
}

TEST (TrePanWaveDisplay, PhaseShiftsTheRightCurveAndDepthScalesBoth)
{
    ModFixture f;
    auto& d = f.wave();
    f.setAsHost ("fx_trepan_wave", 0.0f);
    f.setAsHost ("fx_trepan_shape", 0.0f);
    f.setAsHost ("fx_trepan_depth", 1.0f);
    f.setAsHost ("fx_trepan_ph", 0.0f);
    d.createWavePath();
    EXPECT_EQ (ModFixture::ys (d.getRightPath()), ModFixture::ys (d.getLeftPath())) << "phase 0: one curve on the other";
    const auto full = d.getLeftPath().getBounds();
    EXPECT_NEAR (full.getHeight(), d.getCurveArea().getHeight() - 2.0f, 1.0f) << "depth 1 fills the usable height";

    // Half a cycle on the right is a quarter of the width, as two cycles fill it.
    f.setAsHost ("fx_trepan_ph", 0.5f);
    d.createWavePath();
    const auto right = ModFixture::ys (d.getRightPath()), left = ModFixture::ys (d.getLeftPath());
    ASSERT_EQ (right.size(), 128u);
    ASSERT_EQ (left.size(), 128u);
    float shifted = 0.0f, unshifted = 0.0f;
    for (size_t j = 0; j + 32 < 128; ++j)
    {
        shifted = std::max (shifted, std::abs (right[j] - left[j + 32]));
        unshifted = std::max (unshifted, std::abs (right[j] - left[j]));
    }
    EXPECT_LT (shifted, 0.05f * full.getHeight());
    EXPECT_GT (unshifted, 0.5f * full.getHeight());

    // Depth 0 keeps a sliver of 1 % of the usable height, centred.
    f.setAsHost ("fx_trepan_depth", 0.0f);
    d.createWavePath();
    const auto flat = d.getLeftPath().getBounds();
    EXPECT_NEAR (flat.getHeight(), 0.01f * (d.getCurveArea().getHeight() - 2.0f), 0.5f);
    EXPECT_NEAR (flat.getCentreY(), full.getCentreY(), 1.0f);

    // Shape 1 bends the sine towards a square: most points sit near the top or the bottom.
    f.setAsHost ("fx_trepan_depth", 1.0f);
    for (float shape : { 0.0f, 1.0f })
    {
        f.setAsHost ("fx_trepan_shape", shape);
        d.createWavePath();
        const auto b = d.getLeftPath().getBounds();
        int nearEdge = 0;
        for (float y : ModFixture::ys (d.getLeftPath()))
            nearEdge += (y - b.getY() < 0.1f * b.getHeight() || b.getBottom() - y < 0.1f * b.getHeight()) ? 1 : 0;
        if (shape == 0.0f)
            EXPECT_LT (nearEdge, 64);
        else
            EXPECT_GT (nearEdge, 100);
    }
}

TEST (TrePanWaveDisplay, ControlChangesAndTheEngineRedrawTheCurves)
{
    ModFixture f;
    auto& d = f.wave();
    // Off screen only a snapshot paints, and painting is where a marked rebuild happens.
    const auto paintedBuilds = [&] { d.createComponentSnapshot (d.getLocalBounds()); return d.curveBuilds; };
    ASSERT_TRUE (RackFxPanelFixture::pumpUntil ([&] { return d.isPolling(); }));
    // The editor's first layout and the display's first values reach it through a chain of
    // messages and timers (flag taken, then rebuilt a poll later), which a busy machine runs late:
    // the count is taken once a whole round of polls has brought no rebuild.
    const auto pollRound = [] { return RackFxPanelFixture::pumpPastTimers (3 * TrePanWaveDispPanel::pollMs); };
    int idle = paintedBuilds();
    for (int round = 0; round < 20; ++round)
    {
        ASSERT_TRUE (pollRound());
        const int now = paintedBuilds();
        if (now == idle)
            break;
        idle = now;
    }
    ASSERT_FALSE (f.processor->fxTrePanData.newData.load());
    // Several polls and repaints of the display fall due before this.
    ASSERT_TRUE (pollRound());
    EXPECT_EQ (paintedBuilds(), idle) << "no rebuild while nothing changes";

    // A control the curves show raises the model's flag, and the display rebuilds.
    f.setAsHost ("fx_trepan_wave", 1.0f);
    EXPECT_TRUE (RackFxPanelFixture::pumpUntil ([&] { return paintedBuilds() > idle; }));

    // The engine posts while it plays the unit; each post brings a rebuild.
    RackFxPanelFixture::pumpUntil ([&] { return ! f.processor->fxTrePanData.newData.load(); });
    ASSERT_TRUE (pollRound());
    const int beforeAudio = paintedBuilds();
    f.runAudio (4);
    EXPECT_TRUE (f.processor->fxTrePanData.newData.load()) << "the engine posted";
    EXPECT_TRUE (RackFxPanelFixture::pumpUntil ([&] { return paintedBuilds() > beforeAudio; }));

    // The curves appear on screen in the channel colours; a disabled display shows none.
    const auto bright = [&] { return RackFxPanelFixture::countBright (d.createComponentSnapshot (d.getLocalBounds()), d.getLocalBounds().reduced (1), 0.3f); };
    EXPECT_GT (bright(), 0);
    d.setEnabled (false);
    EXPECT_EQ (bright(), 0);
    d.setEnabled (true);
    EXPECT_GT (bright(), 0) << "the last curves come back";
}

TEST (TrePanWaveDisplay, PollsOnlyWhileShownEnabledAndOpen)
{
    ModFixture f;
    auto& d = f.wave();
    auto& panel = f.trePan();
    ASSERT_TRUE (RackFxPanelFixture::pumpUntil ([&] { return d.isPolling(); }));

    // Leaving the rack stops the polls at once and drops the curves; coming back restarts them.
    f.rack().deleteFxItem (fxTrePan);
    EXPECT_FALSE (d.isPolling());
    EXPECT_TRUE (d.getLeftPath().isEmpty());
    f.rack().addMidiFxItem (fxTrePan, 0);
    EXPECT_TRUE (d.isPolling());

    // Minimised, hidden with the rack, or disabled: the watchdog stops the polls within a second.
    struct Case { const char* what; std::function<void (bool)> set; };
    for (const auto& c : { Case { "minimised", [&] (bool on) { panel.minimizeButton.setToggleState (on, juce::dontSendNotification); } },
                           Case { "hidden", [&] (bool on) { f.rack().setVisible (! on); } },
                           Case { "disabled", [&] (bool on) { d.setEnabled (! on); } } })
    {
        c.set (true);
        EXPECT_TRUE (RackFxPanelFixture::pumpUntil ([&] { return ! d.isPolling(); })) << c.what;
        c.set (false);
        EXPECT_TRUE (RackFxPanelFixture::pumpUntil ([&] { return d.isPolling(); })) << c.what;
    }
}

TEST (TrePanWaveDisplay, NarrowDisplayKeepsItsCurves)
{
    ModFixture f;
    auto& d = f.wave();
    d.createWavePath();
    const auto before = ModFixture::ys (d.getLeftPath());
    ASSERT_FALSE (before.empty());
    d.setSize (6, d.getHeight());
    f.setAsHost ("fx_trepan_ph", 0.3f);
    d.createWavePath();
    EXPECT_EQ (ModFixture::ys (d.getLeftPath()), before);

    // Broken settings draw nothing rather than curves of undefined points.
    d.setSize (200, 60);
    f.processor->fxTrePanData.depth.value = std::numeric_limits<float>::quiet_NaN();
    d.createWavePath();
    EXPECT_TRUE (d.getLeftPath().isEmpty());
    EXPECT_TRUE (d.getRightPath().isEmpty());
    EXPECT_EQ (RackFxPanelFixture::countBright (d.createComponentSnapshot (d.getLocalBounds()), d.getLocalBounds().reduced (1), 0.3f), 0);
}

TEST (RackFxModPanels, ClosingTheEditorWhileAudioRunsLeavesTheModelUsable)
{
    ModFixture f;
    f.runAudio (1);
    std::atomic<bool> stop { false };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        while (! stop.load())
        {
            buffer.clear();
            f.processor->processBlock (buffer, midi);
        }
    });
    // The display takes the engine's posts and redraws while the audio runs.
    auto& d = f.wave();
    const auto paintedBuilds = [&] { d.createComponentSnapshot (d.getLocalBounds()); return d.curveBuilds; };
    const int before = paintedBuilds();
    EXPECT_TRUE (RackFxPanelFixture::pumpUntil ([&] { return paintedBuilds() > before; }));
    f.closeEditor();
    // The engine posts again within a few blocks, however late the audio thread gets to run.
    EXPECT_TRUE (RackFxPanelFixture::pumpUntil ([&] { return f.processor->fxTrePanData.newData.load(); }));
    stop = true;
    audio.join();
    // With no display left to take it, that post stays raised: nothing polls it any more, not
    // even once a display's poll would have run three times.
    EXPECT_TRUE (RackFxPanelFixture::pumpPastTimers (3 * TrePanWaveDispPanel::pollMs));
    EXPECT_TRUE (f.processor->fxTrePanData.newData.load());
}

TEST (RackFxModPanels, ARackPresetRestoresEachUnitsTree)
{
    ModFixture f;
    const std::vector<std::pair<const char*, float>> moved { { "fx_chorus_depth", 0.2f }, { "fx_flanger_delay", 0.9f },
                                                             { "fx_phaser_wid", 0.6f }, { "fx_trepan_strt", 0.35f } };
    for (const auto& [id, value] : moved)
        f.setAsHost (id, value);
    f.setAsHost ("fx_trepan_wave", 1.0f);
    f.setAsHost ("fx_phaser_onoff", 0.0f);

    juce::ValueTree preset ("AudioFxRack");
    f.rack().addLocalVtToParentVt (preset);
    for (auto* type : { "AudioFX_Chorus", "AudioFX_Flanger", "AudioFX_Phaser", "AudioFX_TrePan" })
        EXPECT_TRUE (preset.getChildWithName (type).isValid()) << type;

    for (auto* p : { (ZuMidiFxPanelBase*) &f.chorus(), (ZuMidiFxPanelBase*) &f.flanger(), (ZuMidiFxPanelBase*) &f.phaser(),
                     (ZuMidiFxPanelBase*) &f.trePan() })
        p->initialize();
    RackFxPanelFixture::pumpUntil ([&] { return f.hostValue ("fx_trepan_wave") == 0.0f; });

    f.rack().loadFxRackStateFromVt (preset);
    for (const auto& [id, value] : moved)
        EXPECT_NEAR (f.hostValue (id), value, 1e-3f) << id;
    EXPECT_EQ (f.trePan().waveCombo.getSelectedItemIndex(), 2);
    EXPECT_FALSE (f.phaser().powerButton.getToggleState()) << "restored switched off";
    EXPECT_FALSE (f.phaser().rateBox.isEnabled());
}
