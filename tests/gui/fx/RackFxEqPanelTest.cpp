// The three-band EQ panel and its live response display, fed by the real engine.
#include "gui/fx/RackFxPanelFixture.h"
#include "fx/EqData.h"

namespace
{
// Puts the three-band EQ in the rack's first slot of a full editor, so the tests drive the real
// panel, its display and the processor's engine together.
struct EqFixture : RackFxPanelFixture
{
    EqFixture()
    {
        rack().addMidiFxItem (fxEq, 0);
        // The panel and its display take their sizes from this call. The height of 200 is also the
        // figure the width check multiplies: 1.34222 * 200 = 268.4, within 1 pixel to allow for
        // whole-pixel bounds.
        rack().calcChildBounds ({ 0, 0, 1200, 200 });
    }
    ZuRackFx_3BandEqPanel& panel() { return rack().eqPanel; }
    Eq3DispPanel2& display() { return panel().display; }

    /** The engine plays, then the display takes over what it computed and redraws. */
    juce::Path playAndTakeOver()
    {
        // The order matters: the audio run lets the engine work out its response for the current
        // parameters, takeOver fetches it, and only then can rebuildCurve turn it into a path.
        // Calling both directly means the caller need not wait for the display to refresh itself.
        runAudio();
        display().takeOver();
        display().rebuildCurve();
        // Returned by value, so a test can keep one curve and compare it with a later one.
        return display().getCurve();
    }
};

// Asks the knob for the text of a value without moving it, so no parameter changes.
juce::String knobText (juce::Slider& s, double v) { return s.getTextFromValue (v); }
}

TEST (RackFxEqPanel, ValueTextsAndBounds)
{
    EqFixture f;
    auto& p = f.panel();
    // A gain just below zero must not read as 0dB: -1e-6 gives -0.1dB, the next tenth down.
    const std::vector<std::tuple<ZuModulatableNumbBox2*, double, const char*>> cases {
        { &p.lowGainBox, -1.0, "-12dB" }, { &p.midGainBox, 0.0, "0dB" }, { &p.highGainBox, 1.0, "12dB" },
        { &p.lowGainBox, -1e-6, "-0.1dB" }, { &p.lowFreqBox, 1.0, "500.1 Hz" }, { &p.midFreqBox, 1.0, "5.5 kHz" },
        { &p.highFreqBox, 1.0, "16 kHz" },
    };
    for (const auto& [box, value, want] : cases)
        EXPECT_EQ (RackFxPanelFixture::text (*box, value), want) << box->valueBox.getTooltip() << " at " << value;
    EXPECT_EQ (knobText (p.highPassKnob, 0.0), "OFF");
    EXPECT_EQ (knobText (p.lowPassKnob, 1.0), "OFF");
    // The largest double below 1.0 already reads as a frequency, so OFF belongs to the exact end
    // value alone.
    EXPECT_EQ (knobText (p.lowPassKnob, std::nextafter (1.0, 0.0)), "20999Hz");
    EXPECT_EQ (knobText (p.highPassKnob, 1.0), "350Hz");

    EXPECT_NEAR (p.getWidth(), 1.34222 * 200, 1.0) << "a factor of the rack height";
    // The response over HP (left) and LP (right), all inside the frame, above the two rows.
    EXPECT_TRUE (p.dispFrame.contains (p.display.getBounds().toFloat()));
    EXPECT_LE (p.display.getBottom(), p.highPassKnob.getY());
    EXPECT_LT (p.highPassKnob.getRight(), p.lowPassKnob.getX());
    EXPECT_LE (p.dispFrame.getBottom(), (float) p.lowFreqBox.getY());
    EXPECT_LT (p.lowFreqBox.getBottom(), p.lowGainBox.getY());
    EXPECT_EQ (p.lowFreqBox.getX(), p.lowGainBox.getX());
}

TEST (RackFxEqPanel, BindsBothWaysAndPowerDisables)
{
    EqFixture f;
    auto& p = f.panel();
    for (auto [box, id] : std::initializer_list<std::pair<ZuModulatableNumbBox2*, const char*>> {
             { &p.lowGainBox, "fx_eq3_logain" }, { &p.lowFreqBox, "fx_eq3_lofreq" }, { &p.midGainBox, "fx_eq3_midgain" },
             { &p.midFreqBox, "fx_eq3_midfreq" }, { &p.highGainBox, "fx_eq3_higain" }, { &p.highFreqBox, "fx_eq3_hifreq" } })
        f.expectBoxBound (*box, id);
    for (auto [knob, id] : std::initializer_list<std::pair<FxKnob*, const char*>> {
             { &p.highPassKnob, "fx_eq3_hp" }, { &p.lowPassKnob, "fx_eq3_lp" } })
    {
        f.moveControl (*knob, 0.25);
        EXPECT_NEAR (f.hostValue (id), 0.25f, 1e-3f) << id;
        // A different value from the 0.25 above, so the knob cannot pass by still holding its old
        // position.
        f.setAsHost (id, 0.75f);
        EXPECT_NEAR (knob->getValue(), 0.75, 1e-3) << id;
        EXPECT_EQ (knob->paramID, id);
    }
    f.setAsHost ("fx_eq3_onoff", 0.0f);
    // The casts give the braced list one element type, which the loop needs to deduce it.
    for (auto* c : { (juce::Component*) &p.lowGainBox, (juce::Component*) &p.highPassKnob,
                     (juce::Component*) &p.lowPassKnob, (juce::Component*) &p.display })
        EXPECT_FALSE (c->isEnabled());
}

TEST (RackFxEqPanel, CurveFollowsTheEngine)
{
    EqFixture f;
    auto& d = f.display();
    d.setColorMode (0);
    // Before any engine data: the grid only.
    d.takeOver();
    d.rebuildCurve();
    const auto row = [&] { return juce::Rectangle<int> (0, 0, d.getWidth(), d.getHeight()); };
    const auto gridOnly = d.createComponentSnapshot (row(), true, 1.0f);
    // The baseline for the counts below: the grid has no bright pixels, so any found later belong
    // to the curve.
    EXPECT_EQ (RackFxPanelFixture::countBright (gridOnly, row()), 0);

    // Flat: a straight line at H'/2.
    const auto visible = f.playAndTakeOver();
    ASSERT_FALSE (visible.isEmpty());
    const float half = (d.getHeight() - 2) / 2.0f;
    // A strip five rows high around the centre tolerates rounding and smoothing of the line.
    EXPECT_GT (RackFxPanelFixture::countBright (d.createComponentSnapshot (row(), true, 1.0f),
                                                { 0, (int) half - 2, d.getWidth(), 5 }),
               d.getWidth() / 2);

    f.setAsHost ("fx_eq3_midgain", 1.0f);
    const auto boosted = f.playAndTakeOver();
    EXPECT_NE (boosted.toString(), visible.toString());
    // y grows downwards, so a boost makes the top of the path smaller; it must rise more than 5
    // pixels above the centre.
    EXPECT_LT (boosted.getBounds().getY(), half - 5.0f);

    // Disabled: the grid without the curve.
    f.setAsHost ("fx_eq3_onoff", 0.0f);
    // The test takes over no new curve after switching off, so this checks what is painted and not
    // what the engine delivers.
    EXPECT_EQ (RackFxPanelFixture::countBright (d.createComponentSnapshot (row(), true, 1.0f), row()), 0);
}

// A display built after the engine's last curve (the editor opened again) draws that curve at
// once, though the engine computes nothing new until something moves.
TEST (RackFxEqPanel, AReopenedEditorDrawsTheCurveInForce)
{
    EqFixture f;
    f.setAsHost ("fx_eq3_midgain", 1.0f);
    const auto boosted = f.playAndTakeOver();
    ASSERT_FALSE (boosted.isEmpty());

    // Shares the processor's EQ data with the first display but starts with no curve of its own.
    // No audio runs from here on, so the curve can only come from what the engine left there.
    Eq3DispPanel2 reopened (f.panel(), f.processor->eqData, juce::Colours::black, juce::Colours::white);
    // Path coordinates scale with the display's size, so the exact comparison below needs equal
    // bounds.
    reopened.setBounds (f.display().getBounds());
    reopened.takeOver();
    reopened.rebuildCurve();
    EXPECT_EQ (reopened.getCurve().toString(), boosted.toString());
}

TEST (RackFxEqPanel, CurveScaleAndBadMagnitudes)
{
    EqFixture f;
    auto& d = f.display();
    const float W = (float) (d.getWidth() - 2), H = (float) (d.getHeight() - 2);
    std::vector<double> list (80, 1.0);
    // Hands magnitudes straight to the display, so the scale can be checked without the engine. A
    // gain of 1.0 is 0 dB and lies on the centre line.
    d.setMagnitudes (list);
    d.rebuildCurve();
    auto b = d.getCurve().getBounds();
    EXPECT_NEAR (b.getY(), H / 2.0f, 1e-3f);
    EXPECT_NEAR (b.getHeight(), 0.0f, 1e-3f);
    // 80 points make 79 steps of 0.013 W, so the last lies at 1.027 W, slightly past the right
    // edge: with W = 200, at 205.4.
    EXPECT_NEAR (b.getRight(), 0.013f * W * 79.0f, 1e-2f);

    // Broken values draw at the bottom of the area; silence far below it.
    list[10] = std::numeric_limits<double>::quiet_NaN();
    list[20] = std::numeric_limits<double>::infinity();
    d.setMagnitudes (list);
    d.rebuildCurve();
    b = d.getCurve().getBounds();
    // The other 78 points stay at H / 2, so the bottom of the bounds comes from the two broken
    // values.
    EXPECT_NEAR (b.getBottom(), H, 1e-3f);
    list[30] = 0.0;
    d.setMagnitudes (list);
    d.rebuildCurve();
    // Zero gain is a valid level and is not clamped to the area: its point lies about 3.876 H
    // below the centre line, beyond the broken values still in the list.
    EXPECT_NEAR (d.getCurve().getBounds().getBottom(), 4.375969f * H, 1e-2f);

    // A 0 x 0 display still has a 1 x 1 grid.
    d.setSize (0, 0);
    EXPECT_EQ (d.getBackground().getWidth(), 1);
    EXPECT_EQ (d.getBackground().getHeight(), 1);
}

TEST (RackFxEqPanel, RestoreKeepsAbsentCutoffsAndInitialize)
{
    EqFixture f;
    auto& p = f.panel();
    // All three values differ from the defaults checked below, so both the reset and the restore
    // are visible.
    f.setAsHost ("fx_eq3_hp", 0.3f);
    f.setAsHost ("fx_eq3_lp", 0.5f);
    f.setAsHost ("fx_eq3_midgain", 0.75f);
    const auto child = RackFxPanelFixture::savedChild (p);
    EXPECT_EQ (child.getType().toString(), "AudioFX_EQ3");
    p.initialize();
    EXPECT_EQ (f.hostValue ("fx_eq3_hp"), 0.0f);
    EXPECT_EQ (f.hostValue ("fx_eq3_lp"), 1.0f);
    EXPECT_NEAR (f.hostValue ("fx_eq3_midgain"), 0.5f, 1e-4f);
    EXPECT_NEAR (f.hostValue ("fx_eq3_midfreq"), 0.5f, 1e-4f);

    p.updateFxStateFromVt (child);
    // The low-pass may reach the host only after messages have been handled, hence the wait before
    // the other values are read.
    EXPECT_TRUE (RackFxPanelFixture::pumpUntil ([&] { return std::abs (f.hostValue ("fx_eq3_lp") - 0.5f) < 1e-3f; }));
    EXPECT_NEAR (f.hostValue ("fx_eq3_hp"), 0.3f, 1e-3f);
    EXPECT_NEAR (f.hostValue ("fx_eq3_midgain"), 0.75f, 1e-3f);

    // A preset without the cutoffs leaves them as they are: an "OFF" low-pass stays off.
    p.initialize();
    juce::ValueTree bare ("AudioFX_EQ3");
    bare.setProperty ("fx_eq3_logain", 0.25, nullptr);
    p.updateFxStateFromVt (bare);
    // Gives any delayed update time to arrive, so a low-pass wrongly changed by the load would
    // show in the next checks.
    EditorFixture::pump();
    EXPECT_EQ (p.lowPassKnob.getValue(), 1.0);
    EXPECT_EQ (f.hostValue ("fx_eq3_lp"), 1.0f);
    // The tree holds the box's own value from -1 to 1, not the host's 0 to 1: 0.25 * 12 dB = 3 dB,
    // whereas a host value of 0.25 would mean a cut.
    EXPECT_EQ (RackFxPanelFixture::text (p.lowGainBox, p.lowGainBox.valueBox.getValue()), "3dB");
}
