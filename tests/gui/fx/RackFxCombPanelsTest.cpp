// The comb and dual comb panels: texts, binding, the stereo meter and the header images.
#include "gui/fx/RackFxPanelFixture.h"

namespace
{
// Checks the comb and dual comb panels in place, as units of a real rack. Two fixtures each add
// one unit and lay the rack out 200 px high, so the panel has its bounds before a test starts. The
// tests change values from the host or through the controls and look at the texts, the parameters,
// the meter and the header image, and pass a unit's state through a saved tree. Header images are
// drawn later on a timer, so those tests pump messages until the picture or its text has followed.
struct CombFixture : RackFxPanelFixture
{
    CombFixture()
    {
        rack().addMidiFxItem (fxComb, 0);
        rack().calcChildBounds ({ 0, 0, 1200, 200 });
    }
    ZuRackFx_CombPanel& panel() { return rack().combPanel; }
};
}

TEST (RackFxCombPanel, ValueTextsAndBounds)
{
    CombFixture f;
    auto& p = f.panel();
    // Delay is shown as the value times 3 ms, so 0.1 reads 0.3 ms. Feedback runs from -1 to 1 and
    // carries a sign, except at zero; the other percentages run from 0 to 1.
    const std::vector<std::tuple<ZuModulatableNumbBox2*, double, const char*>> cases {
        { &p.rateBox, 0.0, "0.1 Hz" }, { &p.rateBox, 1.0, "20 Hz" }, { &p.depthBox, 0.5, "50 %" },
        { &p.delayBox, 0.1, "0.3 ms" }, { &p.delayBox, 1.0, "3 ms" }, { &p.fbBox, 0.5, "+50" },
        { &p.fbBox, 0.0, "0" }, { &p.fbBox, -0.25, "-25" }, { &p.stereoBox, 1.0, "100 %" }, { &p.mixBox, 0.25, "25 %" },
    };
    for (const auto& [box, value, want] : cases)
        EXPECT_EQ (RackFxPanelFixture::text (*box, value), want) << box->valueBox.getTooltip() << " at " << value;

    // 1.02667 times 200 is 205.3, and the tolerance of 1 leaves room for whole pixels.
    EXPECT_NEAR (p.getWidth(), 1.02667 * 200, 1.0) << "a factor of the rack height";
    // The header image sits over the meter, both over the two rows of boxes.
    EXPECT_LE (p.dispArea.getBottom(), (float) p.meter.getY());
    EXPECT_LE (p.meter.getBottom(), p.rateBox.getY());
    EXPECT_LT (p.rateBox.getBottom(), p.fbBox.getY());
    EXPECT_EQ (p.rateBox.getX(), p.fbBox.getX());
    EXPECT_GT (p.meter.getHeight(), 0);
}

TEST (RackFxCombPanel, BindsBothWaysAndTheMeterFollowsStereo)
{
    CombFixture f;
    auto& p = f.panel();
    for (auto [box, id] : std::initializer_list<std::pair<ZuModulatableNumbBox2*, const char*>> {
             { &p.rateBox, "fx_comb_rate" }, { &p.depthBox, "fx_comb_depth" }, { &p.delayBox, "fx_comb_delay" },
             { &p.fbBox, "fx_comb_fb" }, { &p.stereoBox, "fx_comb_stereo" }, { &p.mixBox, "fx_comb_mix" } })
        f.expectBoxBound (*box, id);

    // The bar grows out from the middle: at 0 there is no path at all, and at full stereo it spans
    // over nine tenths of the meter and is still centred.
    f.setAsHost ("fx_comb_stereo", 0.0f);
    EXPECT_TRUE (p.meter.getBarPath().isEmpty());
    f.setAsHost ("fx_comb_stereo", 1.0f);
    EXPECT_FLOAT_EQ (p.meter.getStereoVal(), 1.0f);
    const auto bar = p.meter.getBarPath().getBounds();
    EXPECT_GT (bar.getWidth(), 0.9f * (float) p.meter.getWidth());
    EXPECT_NEAR (bar.getCentreX(), p.meter.getWidth() / 2.0f, 1.0f);

    f.setAsHost ("fx_comb_onoff", 0.0f);
    for (auto* c : { (juce::Component*) &p.rateBox, (juce::Component*) &p.mixBox, (juce::Component*) &p.meter })
        EXPECT_FALSE (c->isEnabled());
}

TEST (RackFxCombPanel, HeaderShowsThePlaceholderAfterAResizeThenTheRate)
{
    CombFixture f;
    auto& p = f.panel();
    // A rate must have been drawn first. Otherwise the placeholder checked after the resize could
    // simply be the text the panel started with.
    ASSERT_TRUE (RackFxPanelFixture::pumpUntil ([&] { return p.dispText.endsWith ("Hz"); }));
    // The old text goes at once with the resize, so no messages are pumped before the check. A new
    // rate then brings the next text through the timer.
    p.setSize (p.getWidth(), p.getHeight() + 10);
    EXPECT_EQ (p.dispText, "--");
    f.setAsHost ("fx_comb_rate", 1.0f);
    ASSERT_TRUE (RackFxPanelFixture::pumpUntil ([&] { return p.dispText == "20 Hz"; }));
    EXPECT_TRUE (p.dispImage.isValid());

    // Power off: the image keeps only its card, so no bright text pixels remain.
    const auto snap = [&] { return p.createComponentSnapshot (p.dispArea.toNearestInt(), true, 1.0f); };
    // Bright pixels must be there while the power is on, or finding none after power off would
    // mean nothing.
    const int lit = RackFxPanelFixture::countBright (snap(), { 0, 0, (int) p.dispArea.getWidth(), (int) p.dispArea.getHeight() });
    EXPECT_GT (lit, 0);
    f.setAsHost ("fx_comb_onoff", 0.0f);
    EXPECT_TRUE (RackFxPanelFixture::pumpUntil ([&] {
        return RackFxPanelFixture::countBright (snap(), { 0, 0, (int) p.dispArea.getWidth(), (int) p.dispArea.getHeight() }) == 0;
    }));
}

TEST (RackFxCombPanel, RestoreAndInitialize)
{
    CombFixture f;
    auto& p = f.panel();
    f.setAsHost ("fx_comb_delay", 0.7f);
    const auto child = RackFxPanelFixture::savedChild (p);
    EXPECT_EQ (child.getType().toString(), "AudioFX_Comb");
    p.initialize();
    EXPECT_NEAR (f.hostValue ("fx_comb_delay"), 0.1f, 1e-4f);
    EXPECT_NEAR (f.hostValue ("fx_comb_rate"), 0.2f, 1e-4f);
    // The host value is normalised while the parameter runs from -1 to 1, so the default of 0.5
    // lies at (0.5 + 1) / 2 = 0.75.
    EXPECT_NEAR (f.hostValue ("fx_comb_fb"), 0.75f, 1e-4f);      // 0.5 on -1..1
    // The defaults now stand in place of the saved 0.7, so getting it back shows that the tree was
    // read.
    p.updateFxStateFromVt (child);
    EXPECT_NEAR (f.hostValue ("fx_comb_delay"), 0.7f, 1e-3f);
}

namespace
{
// Sets up the dual comb the same way in a fixture of its own, so that it is the one unit in the
// rack.
struct DualCombFixture : RackFxPanelFixture
{
    DualCombFixture()
    {
        rack().addMidiFxItem (fxDualComb, 0);
        rack().calcChildBounds ({ 0, 0, 1200, 200 });
    }
    ZuRackFx_DualCombPanel& panel() { return rack().dualCombPanel; }
};
}

TEST (RackFxDualCombPanel, ValueTextsFollowTheRangeToggles)
{
    DualCombFixture f;
    auto& p = f.panel();
    struct Case { double value; const char* shortText; const char* longText; };
    // The times the engine plays, truncated to hundredths of a millisecond: the top of each range
    // is 34.96 ms and 299.68 ms as played, not a rounded 35 and 300.
    for (const auto& c : { Case { 0.0, "1 ms", "1 ms" }, Case { 0.3, "3.6 ms", "23.92 ms" }, Case { 0.5, "7.21 ms", "55.64 ms" },
                           Case { 1.0, "34.96 ms", "299.68 ms" } })
    {
        // The same control value is read under both ranges: 0.5 is 7.21 ms with the toggle off and
        // 55.64 ms with it on. The second delay's toggle is never touched, so its box has to keep
        // the short text throughout.
        f.setAsHost ("fx_dualcomb_delay1long", 0.0f);
        EXPECT_EQ (RackFxPanelFixture::text (p.delay1Box, c.value), c.shortText);
        f.setAsHost ("fx_dualcomb_delay1long", 1.0f);
        EXPECT_EQ (RackFxPanelFixture::text (p.delay1Box, c.value), c.longText);
        // Each delay follows its own toggle only.
        EXPECT_EQ (RackFxPanelFixture::text (p.delay2Box, c.value), c.shortText);
    }
    // Tone is centred, with 0.5 as zero and the ends at -100 and +100, so 0.25 reads -50. The mix
    // shows two shares that add up to 100, the second one growing with the value.
    const std::vector<std::tuple<ZuModulatableNumbBox2*, double, const char*>> cases {
        { &p.toneBox, 0.0, "-100" }, { &p.toneBox, 0.25, "-50" }, { &p.toneBox, 0.5, "0" }, { &p.toneBox, 0.75, "+50" },
        { &p.toneBox, 1.0, "+100" }, { &p.mixBox, 0.0, "100 / 0" }, { &p.mixBox, 1.0, "0 / 100" }, { &p.fbBox, 0.5, "50 %" },
    };
    for (const auto& [box, value, want] : cases)
        EXPECT_EQ (RackFxPanelFixture::text (*box, value), want) << box->valueBox.getTooltip() << " at " << value;

    EXPECT_NEAR (p.getWidth(), 1.09333 * 200, 1.0) << "a factor of the rack height";
    // The toggles stand in the row above the boxes, each starting at the left edge of the box it
    // is lined up with.
    EXPECT_EQ (p.long1Button.getX(), p.delay1Box.getX());
    EXPECT_EQ (p.crossFbButton.getX(), p.fbBox.getX());
    EXPECT_LE (p.long1Button.getBottom(), p.delay1Box.getY());
    EXPECT_LT (p.delay1Box.getBottom(), p.toneBox.getY());
}

TEST (RackFxDualCombPanel, BindsBothWaysAndPowerDisables)
{
    DualCombFixture f;
    auto& p = f.panel();
    for (auto [box, id] : std::initializer_list<std::pair<ZuModulatableNumbBox2*, const char*>> {
             { &p.delay1Box, "fx_dualcomb_delay1" }, { &p.delay2Box, "fx_dualcomb_delay2" }, { &p.fbBox, "fx_dualcomb_fb" },
             { &p.toneBox, "fx_dualcomb_tone" }, { &p.mixBox, "fx_dualcomb_mix" } })
        f.expectBoxBound (*box, id);
    // The toggles are tested apart from the boxes, as they hold an on or off state and not a
    // running value.
    f.expectToggleBound (p.long1Button, "fx_dualcomb_delay1long");
    f.expectToggleBound (p.long2Button, "fx_dualcomb_delay2long");
    f.expectToggleBound (p.crossFbButton, "fx_dualcomb_xfb");

    f.setAsHost ("fx_dualcomb_onoff", 0.0f);
    for (auto* c : { (juce::Component*) &p.delay1Box, (juce::Component*) &p.mixBox, (juce::Component*) &p.long2Button,
                     (juce::Component*) &p.crossFbButton })
        EXPECT_FALSE (c->isEnabled());
}

TEST (RackFxDualCombPanel, HeaderWaitsWhileHiddenAndDrawsWhenShown)
{
    DualCombFixture f;
    auto& p = f.panel();
    // Waits until the first image is built and the timer has stopped, so that no build still under
    // way can raise the counter later on.
    ASSERT_TRUE (RackFxPanelFixture::pumpUntil ([&] { return p.dispImageBuilds > 0 && ! p.isTimerRunning (0); }));

    p.setVisible (false);
    const int before = p.dispImageBuilds;
    f.setAsHost ("fx_dualcomb_delay1", 0.9f);
    // The timer gives up instead of firing on while hidden.
    ASSERT_TRUE (RackFxPanelFixture::pumpUntil ([&] { return ! p.isTimerRunning (0); }));
    EXPECT_EQ (p.dispImageBuilds, before);
    // The change made while hidden is not lost: showing the panel has to start the build that was
    // held back.
    p.setVisible (true);
    EXPECT_TRUE (RackFxPanelFixture::pumpUntil ([&] { return p.dispImageBuilds > before; }));
}

TEST (RackFxDualCombPanel, RestoreSwitchesAbsentTogglesOff)
{
    DualCombFixture f;
    auto& p = f.panel();
    f.setAsHost ("fx_dualcomb_delay2", 0.8f);
    f.setAsHost ("fx_dualcomb_xfb", 1.0f);
    const auto child = RackFxPanelFixture::savedChild (p);
    EXPECT_EQ (child.getType().toString(), "AudioFX_Dcomb");
    p.initialize();
    EXPECT_FALSE (p.crossFbButton.getToggleState());
    EXPECT_NEAR (f.hostValue ("fx_dualcomb_delay2"), 0.3f, 1e-4f);
    p.updateFxStateFromVt (child);
    EXPECT_TRUE (p.crossFbButton.getToggleState());
    EXPECT_NEAR (f.hostValue ("fx_dualcomb_delay2"), 0.8f, 1e-3f);

    // A tree without any values treats the two kinds of control differently. An absent toggle
    // means off, so cross feedback is cleared, while an absent delay leaves the 0.8 in place.
    juce::ValueTree bare ("AudioFX_Dcomb");
    p.updateFxStateFromVt (bare);
    EXPECT_FALSE (p.crossFbButton.getToggleState());
    EXPECT_NEAR (f.hostValue ("fx_dualcomb_delay2"), 0.8f, 1e-3f);
}
