// The comb and dual comb panels: texts, binding, the stereo meter and the header images.
#include "gui/fx/RackFxPanelFixture.h"

namespace
{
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
    const std::vector<std::tuple<ZuModulatableNumbBox2*, double, const char*>> cases {
        { &p.rateBox, 0.0, "0.1 Hz" }, { &p.rateBox, 1.0, "20 Hz" }, { &p.depthBox, 0.5, "50 %" },
        { &p.delayBox, 0.1, "0.3 ms" }, { &p.delayBox, 1.0, "3 ms" }, { &p.fbBox, 0.5, "+50" },
        { &p.fbBox, 0.0, "0" }, { &p.fbBox, -0.25, "-25" }, { &p.stereoBox, 1.0, "100 %" }, { &p.mixBox, 0.25, "25 %" },
    };
    for (const auto& [box, value, want] : cases)
        EXPECT_EQ (RackFxPanelFixture::text (*box, value), want) << box->valueBox.getTooltip() << " at " << value;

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
    ASSERT_TRUE (RackFxPanelFixture::pumpUntil ([&] { return p.dispText.endsWith ("Hz"); }));
    p.setSize (p.getWidth(), p.getHeight() + 10);
    EXPECT_EQ (p.dispText, "--");
    f.setAsHost ("fx_comb_rate", 1.0f);
    ASSERT_TRUE (RackFxPanelFixture::pumpUntil ([&] { return p.dispText == "20 Hz"; }));
    EXPECT_TRUE (p.dispImage.isValid());

    // Power off: the image keeps only its card, so no bright text pixels remain.
    const auto snap = [&] { return p.createComponentSnapshot (p.dispArea.toNearestInt(), true, 1.0f); };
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
    EXPECT_NEAR (f.hostValue ("fx_comb_fb"), 0.75f, 1e-4f);      // 0.5 on -1..1
    p.updateFxStateFromVt (child);
    EXPECT_NEAR (f.hostValue ("fx_comb_delay"), 0.7f, 1e-3f);
}
