// The state-variable filter panel and its live response display, fed by the real engine.
#include "gui/fx/RackFxPanelFixture.h"
#include "gui/fx/RackFxValueTexts.h"
#include "fx/FxSvfData.h"
#include "gui/fx/RackFxPanelSetup.h"

namespace
{
struct SvfFixture : RackFxPanelFixture
{
    SvfFixture()
    {
        rack().addMidiFxItem (fxSvf, 0);
        rack().calcChildBounds ({ 0, 0, 1200, 200 });
    }
    ZuRackFx_SvfPanel& panel() { return rack().svfPanel; }
    SvfDispPanel& display() { return panel().display; }

    /** The engine plays, then the display takes over what it played and redraws. */
    juce::Path playAndTakeOver()
    {
        runAudio();
        display().takeOver();
        display().rebuildCurve();
        return display().getCurve();
    }
};
}

TEST (RackFxSvfPanel, ValueTexts)
{
    SvfFixture f;
    auto& p = f.panel();
    const std::vector<std::tuple<ZuModulatableNumbBox2*, double, const char*>> cases {
        { &p.cutoffBox, 0.0, "24.99 Hz" }, { &p.cutoffBox, 1.0, "19.9 kHz" },
        { &p.envDepthBox, 0.0, "0 %" }, { &p.envDepthBox, 0.001, "+0 %" }, { &p.envDepthBox, -0.001, "-1 %" },
        { &p.envDepthBox, 1.0, "+100 %" }, { &p.attackBox, 0.0, "0.1 ms" }, { &p.attackBox, 1.0, "100 ms" },
        { &p.attackBox, 0.2195, "5 ms" }, { &p.releaseBox, 0.0, "1 ms" }, { &p.releaseBox, 1.0, "600 ms" },
        { &p.releaseBox, 0.6638, "200 ms" }, { &p.resoBox, 1.0, "100" },
    };
    for (const auto& [box, value, want] : cases)
        EXPECT_EQ (RackFxPanelFixture::text (*box, value), want) << box->valueBox.getTooltip() << " at " << value;
}

TEST (RackFxSvfPanel, BindsBothWaysAndTheSelectorNeverWritesBack)
{
    SvfFixture f;
    auto& p = f.panel();
    for (auto [box, id] : std::initializer_list<std::pair<ZuModulatableNumbBox2*, const char*>> {
             { &p.envDepthBox, "fx_svf_envdep" }, { &p.cutoffBox, "fx_svf_cf" }, { &p.resoBox, "fx_svf_reso" },
             { &p.attackBox, "fx_svf_envatk" }, { &p.releaseBox, "fx_svf_envrel" } })
        f.expectBoxBound (*box, id);

    // Automation lights the button at once, through the hidden slider, without writing back.
    int writes = 0;
    struct Counter : juce::AudioProcessorParameter::Listener
    {
        int& n;
        explicit Counter (int& c) : n (c) {}
        void parameterValueChanged (int, float) override { ++n; }
        void parameterGestureChanged (int, bool) override {}
    } counter (writes);
    auto& type = f.parameter ("fx_svf_ftype");
    f.setAsHost ("fx_svf_ftype", 1.0f);
    EXPECT_TRUE (p.typeSelector.buttons[2]->getToggleState());
    EXPECT_EQ (p.typeSelector.getSelectedIndex(), 2);

    type.addListener (&counter);
    p.typeSelector.buttons[2]->triggerClick();      // the lit button: nothing written
    EditorFixture::pump();
    EXPECT_EQ (writes, 0);
    p.typeSelector.buttons[0]->triggerClick();
    EditorFixture::pump();
    EXPECT_GT (writes, 0);
    EXPECT_EQ (f.hostValue ("fx_svf_ftype"), 0.0f);
    type.removeListener (&counter);

    f.setAsHost ("fx_svf_onoff", 0.0f);
    for (juce::Component* c : { (juce::Component*) &p.cutoffBox, (juce::Component*) &p.typeSelector,
                                (juce::Component*) &p.display })
        EXPECT_FALSE (c->isEnabled());
}

TEST (RackFxSvfPanel, CurveFollowsTheEngine)
{
    SvfFixture f;
    auto& d = f.display();
    const auto first = f.playAndTakeOver();
    ASSERT_FALSE (first.isEmpty());
    // The curve's ends: the first point at (w - 2) / 80, the last at w - 2.
    const auto bounds = first.getBounds();
    EXPECT_NEAR (bounds.getX(), (d.getWidth() - 2) / 80.0f, 1e-3f);
    EXPECT_NEAR (bounds.getRight(), (float) (d.getWidth() - 2), 1e-3f);

    f.setAsHost ("fx_svf_cf", 0.3f);
    const auto lowCut = f.playAndTakeOver();
    EXPECT_NE (lowCut.toString(), first.toString());
    f.setAsHost ("fx_svf_ftype", 1.0f);
    const auto highPass = f.playAndTakeOver();
    EXPECT_NE (highPass.toString(), lowCut.toString());

    // A list of other than six values keeps the last curve.
    d.setCoefficientList ({ 1.0f, 0.0f });
    d.rebuildCurve();
    EXPECT_EQ (d.getCurve().toString(), highPass.toString());
    // A unity set is flat at (h - 2) / 2.
    d.setCoefficientList ({ 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f });
    d.rebuildCurve();
    const auto flat = d.getCurve().getBounds();
    EXPECT_NEAR (flat.getY(), (d.getHeight() - 2) / 2.0f, 0.01f);
    EXPECT_NEAR (flat.getHeight(), 0.0f, 1e-3f);
}

// The display shows the curve in force whatever it missed: a click on the lit type button
// keeps it, and a display built later (the editor opened again) draws it at once, though the
// engine sends nothing new until something moves.
TEST (RackFxSvfPanel, TheCurveInForceSurvivesALitTypeClickAndAReopenedEditor)
{
    SvfFixture f;
    auto& d = f.display();
    f.setAsHost ("fx_svf_ftype", 0.0f);
    const auto lowPass = f.playAndTakeOver();
    f.setAsHost ("fx_svf_ftype", 1.0f);
    const auto highPass = f.playAndTakeOver();
    ASSERT_FALSE (highPass.isEmpty());
    ASSERT_NE (highPass.toString(), lowPass.toString());

    f.panel().filterTypeButtonClicked();
    d.rebuildCurve();
    EXPECT_EQ (d.getCurve().toString(), highPass.toString()) << "the lit button's click shows the same curve";

    SvfDispPanel reopened (f.panel(), f.processor->fxSvfData, juce::Colours::black, juce::Colours::white);
    reopened.setBounds (d.getBounds());
    reopened.takeOver();
    reopened.rebuildCurve();
    EXPECT_EQ (reopened.getCurve().toString(), highPass.toString()) << "a new display draws the curve in force";
}

TEST (RackFxSvfPanel, DisabledDisplayShowsItsGridWithoutTheCurve)
{
    SvfFixture f;
    auto& d = f.display();
    d.setColorMode (0);
    f.playAndTakeOver();
    const auto on = d.createComponentSnapshot (d.getLocalBounds(), true, 1.0f);
    f.setAsHost ("fx_svf_onoff", 0.0f);
    const auto off = d.createComponentSnapshot (d.getLocalBounds(), true, 1.0f);
    // The curve's row: lit while on, grid only while off.
    const auto row = juce::Rectangle<int> (0, (d.getHeight() - 2) / 2 - 2, d.getWidth(), 5);
    EXPECT_GT (RackFxPanelFixture::countBright (on, row), d.getWidth() / 2);
    EXPECT_EQ (RackFxPanelFixture::countBright (off, row), 0);
    EXPECT_GT (RackFxPanelFixture::countNear (off, d.getLocalBounds().reduced (4), juce::Colour (0xff161616), 10), 100);

    // Hidden or off, the polls stop; a 0 x 0 display still has a 1 x 1 grid.
    d.checkPolling();
    EXPECT_FALSE (d.isPolling());
    d.setSize (0, 0);
    EXPECT_EQ (d.getBackground().getWidth(), 1);
    EXPECT_EQ (d.getBackground().getHeight(), 1);
}

TEST (RackFxSvfPanel, RestoreAndInitialize)
{
    SvfFixture f;
    auto& p = f.panel();
    f.setAsHost ("fx_svf_ftype", 1.0f);
    f.setAsHost ("fx_svf_cf", 0.25f);
    const auto child = RackFxPanelFixture::savedChild (p);
    EXPECT_EQ (child.getType().toString(), "AudioFX_Svf");
    p.initialize();
    EXPECT_TRUE (p.typeSelector.buttons[0]->getToggleState());
    EXPECT_NEAR (f.hostValue ("fx_svf_cf"), 1.0f, 1e-4f);
    p.updateFxStateFromVt (child);
    EXPECT_TRUE (p.typeSelector.buttons[2]->getToggleState());
    EXPECT_NEAR (f.hostValue ("fx_svf_cf"), 0.25f, 1e-3f);
    // No type in the child: low-pass.
    p.updateFxStateFromVt (juce::ValueTree ("AudioFX_Svf"));
    EXPECT_TRUE (p.typeSelector.buttons[0]->getToggleState());
    EXPECT_NEAR (f.hostValue ("fx_svf_cf"), 0.25f, 1e-3f);
}
