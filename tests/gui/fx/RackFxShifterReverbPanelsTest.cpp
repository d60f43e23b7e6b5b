// The frequency shifter, grain pitch shifter and reverb panels: texts, layout, binding, the
// shifters' header images, the reverb's decay controls, and their unit state.
#include "gui/fx/RackFxPanelFixture.h"
#include "gui/fx/RackFxPanelSetup.h"
#include "gui/foundation/ZuMidiLearnWndw.h"
#include "gui/foundation/WidgetTestKit.h"

namespace
{
using Cases = std::vector<std::tuple<ZuModulatableNumbBox2*, double, const char*>>;

// Formats through the box's own value slider without moving it, so no parameter changes. The
// numbers are therefore in the box's own range, such as -1..1 for a bipolar control, and not the
// 0..1 that the host sees.
void expectTexts (const Cases& cases)
{
    for (const auto& [box, value, want] : cases)
        EXPECT_EQ (RackFxPanelFixture::text (*box, value), want) << box->valueBox.getTooltip() << " at " << value;
}

// Pass false as the last argument to check that the controls are enabled instead. JUCE reports a
// component as enabled only while its parents are enabled too, so that check needs the header,
// which the base fixture enables.
void expectDisabled (std::initializer_list<juce::Component*> controls, bool disabled = true)
{
    int i = 0;
    for (auto* c : controls)
        EXPECT_EQ (c->isEnabled(), ! disabled) << "control " << i++;
}

// Puts one unit of the given type into the rack and lays the rack out at a height of 200. The
// width checks below multiply their factor by that same 200, so the two must change together.
template <MenuItems Type>
struct UnitFixture : RackFxPanelFixture
{
    UnitFixture()
    {
        // The unit is added before the layout runs, so that the layout has it to place; the
        // position checks read the bounds that result.
        rack().addMidiFxItem (Type, 0);
        rack().calcChildBounds ({ 0, 0, 1200, 200 });
    }
};

struct FreqShifterFixture : UnitFixture<fxFshift>
{
    ZuRackFx_FreqShifterPanel& panel() { return rack().freqShifterPanel; }
};

struct GrainShifterFixture : UnitFixture<fxGshift>
{
    ZuRackFx_GrainShifterPanel& panel() { return rack().grainShifterPanel; }
};

struct ReverbFixture : UnitFixture<fxReverb>
{
    ZuRackFx_ReverbPanel& panel() { return rack().reverbPanel; }
};

/** Pixels of the header image area brighter than its card: title and value text. */
int headerTextPixels (ZuMidiFxPanelBase& panel, juce::Rectangle<float> area)
{
    // Clipped to the area at scale 1, so one image pixel is one panel pixel and the image starts
    // at 0, 0. That is why the count runs over the snapshot's own bounds and not over the area.
    const auto snap = panel.createComponentSnapshot (area.toNearestInt(), true, 1.0f);
    return RackFxPanelFixture::countBright (snap, snap.getBounds());
}
} // namespace

//==============================================================================
TEST (RackFxFreqShifterPanel, ValueTextsAndLayout)
{
    FreqShifterFixture f;
    auto& p = f.panel();
    // The frequency scale is symmetric but not linear: a quarter of the travel gives 29.04 Hz,
    // where a linear one would give 250 Hz. Zero has its own text, and the sign is always written
    // otherwise. Dry/Wet names the dry share first, so 0.3 reads 70 / 30. Gain spans 12 dB either
    // way, so 0.5 reads 6 dB.
    expectTexts ({
        { &p.freqBox, 0.0, "----" }, { &p.freqBox, 0.25, "+29.04 Hz" }, { &p.freqBox, -0.25, "-29.04 Hz" },
        { &p.freqBox, 0.75, "+343.5 Hz" }, { &p.freqBox, 1.0, "+1000 Hz" }, { &p.freqBox, -1.0, "-1000 Hz" },
        { &p.nsbBox, 0.5, "50" }, { &p.mixBox, 1.0, "0 / 100" }, { &p.mixBox, 0.0, "100 / 0" }, { &p.mixBox, 0.3, "70 / 30" },
        { &p.gainBox, 0.5, "6 dB" }, { &p.gainBox, -1.0, "-12 dB" }, { &p.gainBox, 0.0, "0 dB" },
    });

    // 0.768889 * 200 is 153.8, so the tolerance of 1 accepts the whole-pixel width whether it is
    // rounded or cut off.
    EXPECT_NEAR (p.getWidth(), 0.768889 * 200, 1.0) << "a factor of the rack height";
    // Header image over two rows of two: Freq and NSB, then Gain and Dry/Wet.
    EXPECT_LT (p.dispArea.getBottom(), (float) p.freqBox.getY());
    EXPECT_GT (p.dispArea.getHeight(), 0.2f * (float) p.unitArea.getHeight());
    EXPECT_EQ (p.freqBox.getY(), p.nsbBox.getY());
    EXPECT_LT (p.freqBox.getRight(), p.nsbBox.getX());
    EXPECT_EQ (p.gainBox.getX(), p.freqBox.getX());
    EXPECT_EQ (p.mixBox.getX(), p.nsbBox.getX());
    EXPECT_LT (p.freqBox.getBottom(), p.gainBox.getY());
    EXPECT_LE (p.mixBox.getBottom(), p.unitArea.getBottom());
}

TEST (RackFxFreqShifterPanel, BindsBothWaysAndPowerBlanksTheHeader)
{
    FreqShifterFixture f;
    auto& p = f.panel();
    // The check leaves its marks: every box ends with its parameter at 0.75 and its two depths at
    // 0.25 on the host's scale. The steps below set the frequency anew instead of counting on a
    // default.
    for (auto [box, id] : std::initializer_list<std::pair<ZuModulatableNumbBox2*, const char*>> {
             { &p.freqBox, "fx_freqshift_freq" }, { &p.nsbBox, "fx_freqshift_nsb" },
             { &p.mixBox, "fx_freqshift_dw" }, { &p.gainBox, "fx_freqshift_gain" } })
        f.expectBoxBound (*box, id);

    f.setAsHost ("fx_freqshift_freq", 0.875f);      // 0.75 on -1..1
    // The header is drawn from timer 0, after the host's change has already returned, so the test
    // has to pump messages. Waiting for the timer to stop as well means no redraw is still pending
    // when the snapshot is taken.
    ASSERT_TRUE (RackFxPanelFixture::pumpUntil ([&] { return p.header.text == "+343.5 Hz" && ! p.isTimerRunning (0); }));
    EXPECT_GT (headerTextPixels (p, p.dispArea), 0);

    f.setAsHost ("fx_freqshift_onoff", 0.0f);
    // The controls follow the power parameter at once, while the header's blanking has to be
    // waited for.
    expectDisabled ({ &p.freqBox, &p.nsbBox, &p.mixBox, &p.gainBox });
    EXPECT_TRUE (RackFxPanelFixture::pumpUntil ([&] { return headerTextPixels (p, p.dispArea) == 0; }));
    // Counted after the header has gone blank, so a higher count can only come from a render that
    // followed the power coming back. Without it the wait could end on an older image.
    const int renders = p.header.renders;
    f.setAsHost ("fx_freqshift_onoff", 1.0f);
    ASSERT_TRUE (RackFxPanelFixture::pumpUntil ([&] { return p.header.renders > renders; }));
    EXPECT_GT (headerTextPixels (p, p.dispArea), 0);
    expectDisabled ({ &p.freqBox, &p.gainBox }, false);
}

TEST (RackFxFreqShifterPanel, HeaderFollowsResizeAndWaitsWhileHidden)
{
    FreqShifterFixture f;
    auto& p = f.panel();
    // Lets the first render finish, so that the image awaited after the resize is not confused
    // with the opening one.
    ASSERT_TRUE (RackFxPanelFixture::pumpUntil ([&] { return p.header.renders > 0 && ! p.isTimerRunning (0); }));

    // A resize renders the image again at the new size.
    p.setSize (p.getWidth() + 40, p.getHeight());
    ASSERT_TRUE (RackFxPanelFixture::pumpUntil ([&] {
        // The image is held at dispScale times the area's size, so its width is compared with the
        // scaled width, rounded, and not with the area itself.
        return ! p.isTimerRunning (0) && p.header.image.getWidth() == juce::roundToInt (p.dispArea.getWidth() * p.dispScale);
    }));

    // Hidden, the timer gives up instead of drawing; showing again draws the change.
    p.setVisible (false);
    const int before = p.header.renders;
    f.setAsHost ("fx_freqshift_freq", 0.0f);
    ASSERT_TRUE (RackFxPanelFixture::pumpUntil ([&] { return ! p.isTimerRunning (0); }));
    EXPECT_EQ (p.header.renders, before);
    p.setVisible (true);
    EXPECT_TRUE (RackFxPanelFixture::pumpUntil ([&] { return p.header.text == "----"; }));

    // No area still gives an image to stretch.
    p.dispArea = {};
    // The area is cleared directly and the render called by hand, with no resize or timer between
    // them, so the empty size really reaches the image code. The result is one pixel by one pixel
    // instead of nothing.
    p.createDispImg ("x");
    EXPECT_EQ (p.header.image.getBounds(), juce::Rectangle<int> (0, 0, 1, 1));
}

TEST (RackFxFreqShifterPanel, RestoreAndInitialize)
{
    FreqShifterFixture f;
    auto& p = f.panel();
    // All three values differ from what initialize() sets: 0.9 against 0.5, 0.2 against 1.0, and
    // off against on. A restore that skipped one of them would leave the default standing and fail
    // below.
    f.setAsHost ("fx_freqshift_gain", 0.9f);
    f.setAsHost ("fx_freqshift_dw", 0.2f);
    f.setAsHost ("fx_freqshift_onoff", 0.0f);
    // Taken before initialize(), which overwrites the parameters that the child is built from.
    const auto child = RackFxPanelFixture::savedChild (p);
    EXPECT_EQ (child.getType().toString(), "AudioFX_Fshift");

    p.initialize();
    EXPECT_TRUE (p.powerButton.getToggleState());
    EXPECT_NEAR (f.hostValue ("fx_freqshift_gain"), 0.5f, 1e-4f);   // 0 on -1..1
    EXPECT_NEAR (f.hostValue ("fx_freqshift_dw"), 1.0f, 1e-4f);

    // The power state travels in the child too, so the restore switches the unit off again and its
    // boxes are disabled with it.
    p.updateFxStateFromVt (child);
    EXPECT_NEAR (f.hostValue ("fx_freqshift_gain"), 0.9f, 1e-3f);
    EXPECT_NEAR (f.hostValue ("fx_freqshift_dw"), 0.2f, 1e-3f);
    EXPECT_FALSE (p.powerButton.getToggleState());
    EXPECT_FALSE (p.freqBox.isEnabled());
}

//==============================================================================
TEST (RackFxGrainShifterPanel, ValueTextsHeaderTextsAndLayout)
{
    GrainShifterFixture f;
    auto& p = f.panel();
    // Tune is in semitones as it stands, while Fine runs over -1..1 for 50 cents either way. Grain
    // size is linear from 5 to 100 ms, so the middle is 5 + 0.5 * 95 = 52.5 ms.
    expectTexts ({
        { &p.tuneBox, 7.0, "+7 st" }, { &p.tuneBox, 0.0, "0 st" }, { &p.tuneBox, -12.0, "-12 st" },
        { &p.fineBox, -1.0, "-50 cent" }, { &p.fineBox, 1.0, "50 cent" }, { &p.randomBox, 0.5, "50 %" },
        { &p.grainBox, 0.0, "5 ms" }, { &p.grainBox, 0.5, "52.5 ms" }, { &p.grainBox, 1.0, "100 ms" },
        { &p.mixBox, 0.3, "70 / 30" },
    });

    // Fine adds half a semitone at full travel, so tune 7 with fine 0.25 is 7 + 0.125 = 7.125,
    // shown as +7.12. The text keeps three digits in all: 7.00 has two decimals, but -12.5 has
    // one. A zero shift has no plus sign.
    struct Shift { double tune, fine; const char* text; };
    for (const auto& s : { Shift { 7, 0, "+7.00 st" }, Shift { 0, 0, "0.00 st" }, Shift { 7, 0.5, "+7.25 st" },
                           Shift { 7, -0.5, "+6.75 st" }, Shift { 7, 0.25, "+7.12 st" }, Shift { -12, -1, "-12.5 st" },
                           Shift { 0, -0.5, "-0.25 st" } })
        EXPECT_EQ (ZuRackFx_GrainShifterPanel::totalShiftText (s.tune, s.fine), s.text) << s.tune << " " << s.fine;

    // 1.02667 * 200 is 205.3, again within a pixel of the whole-number width.
    EXPECT_NEAR (p.getWidth(), 1.02667 * 200, 1.0) << "a factor of the rack height";
    // Three columns: Tune, Fine, Pitch Rnd over Grain Size and Dry/Wet, the middle left empty.
    EXPECT_LT (p.dispArea.getBottom(), (float) p.tuneBox.getY());
    EXPECT_EQ (p.tuneBox.getY(), p.randomBox.getY());
    EXPECT_LT (p.tuneBox.getRight(), p.fineBox.getX());
    EXPECT_LT (p.fineBox.getRight(), p.randomBox.getX());
    EXPECT_EQ (p.grainBox.getX(), p.tuneBox.getX());
    EXPECT_EQ (p.mixBox.getX(), p.randomBox.getX());
    EXPECT_LT (p.tuneBox.getBottom(), p.grainBox.getY());
    EXPECT_EQ (p.grainBox.getY(), p.mixBox.getY());
}

TEST (RackFxGrainShifterPanel, HeaderFollowsTuneAndFineButNotAResize)
{
    GrainShifterFixture f;
    auto& p = f.panel();
    for (auto [box, id] : std::initializer_list<std::pair<ZuModulatableNumbBox2*, const char*>> {
             { &p.tuneBox, "fx_grainshift_tune" }, { &p.fineBox, "fx_grainshift_fine" },
             { &p.randomBox, "fx_grainshift_prnd" }, { &p.grainBox, "fx_grainshift_grain" },
             { &p.mixBox, "fx_grainshift_dw" } })
        f.expectBoxBound (*box, id);

    // The binding check above left both controls elsewhere, so both are moved. The expected text
    // needs the two together: 7 + 0.25 / 2.
    RackFxPanelFixture::moveControl (p.tuneBox.valueBox, 7.0);
    RackFxPanelFixture::moveControl (p.fineBox.valueBox, 0.25);
    ASSERT_TRUE (RackFxPanelFixture::pumpUntil ([&] { return p.header.text == "+7.12 st" && ! p.isTimerRunning (0); }));
    EXPECT_GT (headerTextPixels (p, p.dispArea), 0);

    // A resize stretches the old image; the next change renders it at the new size.
    const int renders = p.header.renders;
    // Kept from before the resize to show later that the new image was made for the wider panel.
    const int oldWidth = p.header.image.getWidth();
    p.setSize (p.getWidth() + 40, p.getHeight());
    // Unlike the frequency shifter, this panel starts no redraw when resized: the timer stays idle
    // and the render count stands still.
    EXPECT_FALSE (p.isTimerRunning (0));
    EXPECT_EQ (p.header.renders, renders);
    RackFxPanelFixture::moveControl (p.tuneBox.valueBox, -12.0);
    RackFxPanelFixture::moveControl (p.fineBox.valueBox, -1.0);
    // Two moves lead here, so the header may pass through a text for the new tune with the old
    // fine. The wait is for the final sum, -12 - 0.5.
    ASSERT_TRUE (RackFxPanelFixture::pumpUntil ([&] { return p.header.text == "-12.5 st"; }));
    EXPECT_GT (p.header.image.getWidth(), oldWidth);

    f.setAsHost ("fx_grainshift_onoff", 0.0f);
    expectDisabled ({ &p.tuneBox, &p.fineBox, &p.randomBox, &p.grainBox, &p.mixBox });
    EXPECT_TRUE (RackFxPanelFixture::pumpUntil ([&] { return headerTextPixels (p, p.dispArea) == 0; }));
}

TEST (RackFxGrainShifterPanel, RestoreAndInitialize)
{
    GrainShifterFixture f;
    auto& p = f.panel();
    f.setAsHost ("fx_grainshift_grain", 0.8f);
    // A modulation depth is saved along with the box it belongs to. Host value 0.9 is a depth of
    // 0.8 on -1..1, well away from the default of 0.
    f.setAsHost ("fx_grainshift_fine_moddep1", 0.9f);
    const auto child = RackFxPanelFixture::savedChild (p);
    EXPECT_EQ (child.getType().toString(), "AudioFX_Gshift");

    p.initialize();
    EXPECT_NEAR (f.hostValue ("fx_grainshift_grain"), 0.5f, 1e-4f);
    EXPECT_NEAR (f.hostValue ("fx_grainshift_fine_moddep1"), 0.5f, 1e-4f);   // depth 0 on -1..1
    p.updateFxStateFromVt (child);
    EXPECT_NEAR (f.hostValue ("fx_grainshift_grain"), 0.8f, 1e-3f);
    EXPECT_NEAR (f.hostValue ("fx_grainshift_fine_moddep1"), 0.9f, 1e-3f);
}

//==============================================================================
TEST (RackFxReverbPanel, ValueTextsAndLayout)
{
    ReverbFixture f;
    auto& p = f.panel();
    // The two filter boxes are logarithmic, so the middle is the geometric mean of the ends: the
    // square root of 19.99 * 1300 is 161.2 Hz, and that of 299.9 * 19900 is about 2.44 kHz. The
    // unit changes from Hz to kHz along the way.
    expectTexts ({
        { &p.preDelayBox, 0.0, "0 ms" }, { &p.preDelayBox, 0.5, "91.46 ms" }, { &p.preDelayBox, 1.0, "499.98 ms" },
        { &p.rateBox, 0.0, "0.08 Hz" }, { &p.rateBox, 0.5, "1.52 Hz" }, { &p.rateBox, 1.0, "8 Hz" },
        { &p.hpBox, 0.0, "19.99 Hz" }, { &p.hpBox, 0.5, "161.2 Hz" }, { &p.hpBox, 1.0, "1.3 kHz" },
        { &p.lpBox, 0.0, "299.9 Hz" }, { &p.lpBox, 0.5, "2.44 kHz" }, { &p.lpBox, 1.0, "19.9 kHz" },
        { &p.gainBox, 0.5, "6 dB" }, { &p.dampBox, 1.0, "100" }, { &p.depthBox, 0.1, "10 %" },
        { &p.mixBox, 0.25, "75 / 25" },
    });

    // 1.31111 * 200 is 262.2.
    EXPECT_NEAR (p.getWidth(), 1.31111 * 200, 1.0) << "a factor of the rack height";
    // Caption and slots over the decay slider, over two rows of four boxes.
    EXPECT_LE (p.decayLabel.getBottom(), p.decaySlider.getY());
    EXPECT_EQ (p.decayLabel.getX(), p.decaySlider.getX());
    EXPECT_EQ (p.decaySlots.getRight(), p.decaySlider.getRight());
    EXPECT_LE (p.decaySlots.getBottom(), p.decaySlider.getY());
    // The slots share the caption's row, flush with the slider's right end. They may reach into
    // the label's bounds, but not past its middle.
    EXPECT_GT (p.decaySlots.getX(), p.decayLabel.getX() + p.decayLabel.getWidth() / 2);
    EXPECT_LT (p.decaySlider.getBottom(), p.preDelayBox.getY());
    const std::array<ZuModulatableNumbBox2*, 4> top { &p.preDelayBox, &p.dampBox, &p.rateBox, &p.depthBox },
                                                bottom { &p.hpBox, &p.lpBox, &p.gainBox, &p.mixBox };
    // Both rows use the same four columns, so each lower box must start at the x of the one above
    // it, and neighbours in the top row must not touch.
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ (top[i]->getY(), top[0]->getY());
        EXPECT_EQ (bottom[i]->getX(), top[i]->getX());
        EXPECT_LT (top[i]->getBottom(), bottom[i]->getY());
        if (i > 0)
        {
            EXPECT_LT (top[i - 1]->getRight(), top[i]->getX());
        }
    }
    // The tests below dereference this pointer for the curve toggle.
    EXPECT_NE (p.mixBox.curveButton, nullptr);
}

TEST (RackFxReverbPanel, BindsBoxesDecayAndItsSlots)
{
    ReverbFixture f;
    auto& p = f.panel();
    for (auto [box, id] : std::initializer_list<std::pair<ZuModulatableNumbBox2*, const char*>> {
             { &p.preDelayBox, "fx_reverb_pre" }, { &p.dampBox, "fx_reverb_damp" }, { &p.gainBox, "fx_reverb_gain" },
             { &p.hpBox, "fx_reverb_hp" }, { &p.lpBox, "fx_reverb_lp" }, { &p.mixBox, "fx_reverb_mix" },
             { &p.rateBox, "fx_reverb_rate" }, { &p.depthBox, "fx_reverb_dep" } })
        f.expectBoxBound (*box, id);
    f.expectToggleBound (*p.mixBox.curveButton, "fx_reverb_mix_exp");

    // The decay is a plain slider with separate slots, not a box, so expectBoxBound cannot take it
    // and both directions are checked by hand. The slider's range equals the host's, so 0.3 stays
    // 0.3.
    RackFxPanelFixture::moveControl (p.decaySlider, 0.3);
    EXPECT_NEAR (f.hostValue ("fx_reverb_dec"), 0.3f, 1e-4f);
    f.setAsHost ("fx_reverb_dec", 0.8f);
    EXPECT_NEAR (p.decaySlider.getValue(), 0.8, 1e-4);
    // Depths run over -1..1, so -0.5 becomes (-0.5 + 1) / 2 = 0.25 for the host. The second slot
    // is tested from the control and the first from the host, which also shows that they are not
    // swapped.
    RackFxPanelFixture::moveControl (p.decaySlots.modKnob2.modKnob, -0.5);
    EXPECT_NEAR (f.hostValue ("fx_reverb_dec_moddep2"), 0.25f, 1e-4f);
    f.setAsHost ("fx_reverb_dec_moddep1", 1.0f);
    EXPECT_NEAR (p.decaySlots.modKnob1.modKnob.getValue(), 1.0, 1e-4);

    f.setAsHost ("fx_reverb_onoff", 0.0f);
    expectDisabled ({ &p.preDelayBox, &p.dampBox, &p.gainBox, &p.hpBox, &p.lpBox, &p.mixBox, &p.rateBox, &p.depthBox,
                      &p.decaySlider, &p.decaySlots });
    // The caption is left out of the power switch's reach and stays enabled while the controls go
    // off.
    EXPECT_TRUE (p.decayLabel.isEnabled());
}

TEST (RackFxReverbPanel, ARightClickOnTheDecayOpensLearnWithoutMovingIt)
{
    ReverbFixture f;
    auto& p = f.panel();
    f.showRackPage (true);     // the learn window opens over the editor
    ASSERT_NE (p.findParentComponentOfClass<VantorAudioProcessorEditor>(), nullptr);
    f.setAsHost ("fx_reverb_dec", 0.2f);
    // The press lands mid-slider, far from the 0.2 just set. Were it handled as an ordinary click,
    // the value would jump towards the middle and the check below would see it.
    const auto centre = p.decaySlider.getLocalBounds().getCentre().toFloat();
    p.decaySlider.mouseDown (widgettest::mouseEvent (p.decaySlider, centre, widgettest::rightButton));

    juce::CallOutBox* box = nullptr;
    // The call-out is looked for among the editor's direct children, which is where it is added
    // when it opens over the editor and not as a desktop window.
    for (auto* child : f.editor->getChildren())
        if (auto* b = dynamic_cast<juce::CallOutBox*> (child))
            box = b;
    ASSERT_NE (box, nullptr);
    EXPECT_NE (dynamic_cast<ZuMidiLearnWndw*> (box->getChildComponent (0)), nullptr);
    EXPECT_EQ (p.decaySlider.paramID, "fx_reverb_dec");
    EXPECT_NEAR (f.hostValue ("fx_reverb_dec"), 0.2f, 1e-6f);
    // Cancelling ends the modal state, but the deletion follows in a posted message. Messages are
    // pumped here so that it happens while the editor still exists.
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    EXPECT_TRUE (RackFxPanelFixture::pumpPosted());   // the dismissed window is deleted
}

TEST (RackFxReverbPanel, DryWetTextFollowsTheCurveToggleFromTheStart)
{
    ReverbFixture f;
    auto& p = f.panel();
    EXPECT_EQ (RackFxPanelFixture::text (p.mixBox, 0.5), "50 / 50");
    f.setAsHost ("fx_reverb_mix_exp", 1.0f);
    // The same value gives another text once the curve is on, so the formatter has to read the
    // toggle's present state. The text is kept to compare with the new editor's.
    const auto curved = RackFxPanelFixture::text (p.mixBox, 0.5);
    EXPECT_NE (curved, "50 / 50");

    // An editor opened on a state with the curve on shows the curve's text at once.
    f.openEditor();
    // The panel is fetched again through the fixture, because p refers to the panel of the editor
    // that was open before.
    EXPECT_TRUE (f.rack().reverbPanel.mixBox.curveButton->getToggleState());
    EXPECT_EQ (RackFxPanelFixture::text (f.rack().reverbPanel.mixBox, 0.5), curved);
}

TEST (RackFxReverbPanel, DecayThumbIsDrawnAndColoursFollowTheScheme)
{
    ReverbFixture f;
    auto& p = f.panel();
    f.setAsHost ("fx_reverb_dec", 1.0f);
    const auto area = p.decaySlider.getBounds();
    const auto thumb = p.themeColour (RackFxPanelSetup::title);
    // The snapshot is taken from the panel, whose coordinates the slider's bounds are in, so it
    // includes the background behind the slider. Inside the image the slider starts at 0, 0, hence
    // the right half begins at half the width.
    const auto snap = p.createComponentSnapshot (area, true, 1.0f);
    // At full decay the value line and thumb sit towards the right, in the value colour.
    EXPECT_GT (RackFxPanelFixture::countNear (snap, { area.getWidth() / 2, 0, area.getWidth() / 2, area.getHeight() }, thumb, 30), 0);

    struct Shade { int skin; juce::uint32 caption; };
    for (const auto& s : { Shade { 0, 0xffdddddd }, Shade { 2, 0xffb5b5b5 }, Shade { 4, 0xff252525 }, Shade { 5, 0xffb0b0b0 },
                           Shade { 8, 0xff303030 }, Shade { 11, 0xffdddddd } })
    {
        // The skin is set directly on the panel, so colorMapping() has to be called for the label
        // to take its new colour.
        p.skinMode = s.skin;
        p.colorMapping();
        EXPECT_EQ (p.decayLabel.findColour (juce::Label::textColourId), juce::Colour (s.caption)) << s.skin;
    }
    // The skin is an argument here, so the 11 that the loop left in skinMode plays no part. Skins
    // 4 and 11 derive the outline from the panel background, one darker and one brighter, while
    // skin 0 brightens the slot outline colour.
    EXPECT_EQ (p.decaySlotOutline (4), p.theme->getColour (RackFxPanelSetup::panelBg, 4).darker (0.35f));
    EXPECT_EQ (p.decaySlotOutline (11), p.theme->getColour (RackFxPanelSetup::panelBg, 11).brighter (0.3f));
    EXPECT_EQ (p.decaySlotOutline (0), p.theme->getColour (RackFxPanelSetup::slotOutline, 0).brighter (0.05f));
}

TEST (RackFxReverbPanel, RestoreAlwaysSetsTheDecayAndInitializeGivesDefaults)
{
    ReverbFixture f;
    auto& p = f.panel();
    f.setAsHost ("fx_reverb_dec", 0.9f);
    f.setAsHost ("fx_reverb_dec_moddep1", 0.8f);
    // The source is a choice stored as index / 23, so 3 / 23 selects number 3, which is what the
    // slot must report after the restore.
    f.setAsHost ("fx_reverb_dec_modsrc1", 3.0f / 23.0f);
    // This id differs from the decay's by one letter, dep against dec. The depths 0.1 and 0.8 are
    // far apart so that a mix-up between the two would show.
    f.setAsHost ("fx_reverb_dep_moddep1", 0.1f);
    f.setAsHost ("fx_reverb_lp", 0.3f);
    const auto child = RackFxPanelFixture::savedChild (p);
    EXPECT_EQ (child.getType().toString(), "AudioFX_Reverb");
    // The curve toggle is not part of the saved child, so a preset carries no value for it.
    EXPECT_FALSE (child.hasProperty ("fx_reverb_mix_exp"));

    p.initialize();
    // These are host values: the mix starts at a quarter wet, the low-pass fully open, the decay
    // in the middle, and its first slot with source 0 and depth 0.
    for (auto [id, value] : std::initializer_list<std::pair<const char*, float>> {
             { "fx_reverb_mix", 0.25f }, { "fx_reverb_rate", 0.1f }, { "fx_reverb_dep", 0.1f }, { "fx_reverb_damp", 0.5f },
             { "fx_reverb_lp", 1.0f }, { "fx_reverb_dec", 0.5f }, { "fx_reverb_dec_moddep1", 0.5f },
             { "fx_reverb_dec_modsrc1", 0.0f } })
        EXPECT_NEAR (f.hostValue (id), value, 1e-4f) << id;

    // The decay's slots come back on the decay; the ModDep box keeps its own.
    p.updateFxStateFromVt (child);
    EXPECT_NEAR (f.hostValue ("fx_reverb_dec"), 0.9f, 1e-3f);
    EXPECT_NEAR (f.hostValue ("fx_reverb_dec_moddep1"), 0.8f, 1e-3f);
    EXPECT_EQ (p.decaySlots.modKnob1.getSourceNumber(), 3);
    EXPECT_NEAR (f.hostValue ("fx_reverb_dep_moddep1"), 0.1f, 1e-3f);
    EXPECT_NEAR (f.hostValue ("fx_reverb_lp"), 0.3f, 1e-3f);

    // A tree without the decay resets it and its slots; absent boxes keep their values.
    p.updateFxStateFromVt (juce::ValueTree ("AudioFX_Reverb"));
    // The decay falls back to the same 0.5 that initialize() gives, whereas the low-pass keeps the
    // 0.3 from the previous restore.
    EXPECT_NEAR (f.hostValue ("fx_reverb_dec"), 0.5f, 1e-4f);
    EXPECT_NEAR (f.hostValue ("fx_reverb_dec_moddep1"), 0.5f, 1e-4f);
    EXPECT_EQ (p.decaySlots.modKnob1.getSourceNumber(), 0);
    EXPECT_NEAR (f.hostValue ("fx_reverb_lp"), 0.3f, 1e-3f);

    // An invalid tree changes nothing.
    f.setAsHost ("fx_reverb_dec", 0.7f);
    // An invalid tree is not the same as a valid one with no properties, which resets the decay.
    // The 0.7 is set first because a reset to 0.5 would otherwise go unseen.
    p.updateFxStateFromVt (juce::ValueTree());
    EXPECT_NEAR (f.hostValue ("fx_reverb_dec"), 0.7f, 1e-4f);
}
