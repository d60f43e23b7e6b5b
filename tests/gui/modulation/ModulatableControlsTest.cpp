/*
 * Checks the controls that take modulation, from plain calculation up to a running editor. Layouts
 * and value texts come from functions that need no component, so tables of sizes and values cover
 * them. Snapping and the depth rings need a control but no processor. Host binding and hover need
 * a whole editor: the control is first added to the fixture's editor, then bound to a parameter id
 * or sent a mouse event, and the result is read back as a normalised host value, a displayed text
 * or the editor's highlight value.
 */
#include "gui/EditorFixture.h"
#include "gui/GuiTestFixture.h"
#include "gui/modulation/DraggableItemBase2.h"
#include "gui/modulation/DraggableItemBase3.h"
#include "gui/modulation/ModSlotBoxLayout.h"
#include "gui/modulation/ModUnitValueTexts.h"
#include "gui/modulation/ZuModulatableKnob.h"
#include "gui/modulation/ZuModulatableNumbBox.h"
#include "gui/modulation/ZuModulatableNumbBox2.h"
#include "gui/modulation/ZuPairOfModKnobs.h"

using R = juce::Rectangle<int>;

TEST (ModulatableKnob, LayoutTable)
{
    using K = ZuModulatableKnob;
    // An empty rectangle means the part gets no place: an unused third slot, a missing caption, or
    // slots without room. At 100 x 100 in layout 0 the knob is 113 px high, so nothing is left for
    // the slots below it.
    struct Case { int type, layout, n, w, h; R main, s1, s2, s3, caption; };
    // Layout 0 puts the slots in a row under the main control, 1 to its right, 2 to its left and 3
    // in the two top corners. The row is centred: on the 150 px wave slider the slots cover 48 to
    // 63 and 87 to 102, equally far from 75.
    const Case cases[] {
        { K::rotary, 0, 2, 60, 100, { 0, 0, 60, 67 }, { 2, 71, 25, 25 }, { 33, 71, 25, 25 }, {}, {} },
        { K::rotary, 0, 2, 100, 100, { 0, 0, 100, 113 }, {}, {}, {}, {} },
        { K::rotary, 0, 3, 80, 120, { 0, 0, 80, 90 }, { 0, 92, 25, 25 }, { 27, 92, 25, 25 }, { 54, 92, 25, 25 }, {} },
        { K::rotary, 1, 2, 100, 100, { 0, 0, 67, 100 }, { 70, 21, 29, 29 }, { 70, 57, 29, 29 }, {}, {} },
        { K::rotary, 2, 2, 100, 100, { 32, 0, 68, 100 }, { 4, 23, 26, 26 }, { 4, 58, 26, 26 }, {}, {} },
        { K::rotary, 3, 3, 100, 100, { 19, 0, 62, 100 }, { 0, 0, 19, 19 }, { 81, 0, 19, 19 }, {}, {} },
        { K::waveSlider, 0, 2, 150, 40, { 0, 0, 150, 25 }, { 48, 25, 15, 15 }, { 87, 25, 15, 15 }, {}, {} },
        { K::pulseWidthSlider, 0, 2, 150, 40, { 7, 0, 136, 24 }, { 39, 24, 16, 16 }, { 95, 24, 16, 16 }, {}, { 56, 25, 38, 13 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.type) + "/" + juce::String (c.layout) + " " + juce::String (c.w) + "x" + juce::String (c.h));
        const auto l = K::computeLayout (c.type, c.layout, c.n, c.w, c.h);
        EXPECT_EQ (l.main, c.main);
        EXPECT_EQ (l.slots[0], c.s1);
        EXPECT_EQ (l.slots[1], c.s2);
        EXPECT_EQ (l.slots[2], c.s3);
        EXPECT_EQ (l.caption, c.caption);
    }

    // The components follow the table, the caption only on the pulse-width slider.
    K pw (2);
    // The flag selects the pulse-width type and comes before the bounds, so the layout made by
    // setBounds matches the last row of the table.
    pw.setHoriSlider2Flag();
    pw.setBounds (0, 0, 150, 40);
    EXPECT_EQ (pw.caption.getBounds(), R (56, 25, 38, 13));
    EXPECT_EQ (pw.caption.getText(), "PW");
    EXPECT_EQ (pw.modKnobs[1].getBounds(), R (95, 24, 16, 16));
}

TEST (ModulatableKnob, CentreSnapAndSlotDepthRings)
{
    ZuModulatableKnob k (2);
    // Values closer to the centre than the width snap to it: 0.495 is 0.005 away and becomes 0.5,
    // while 0.51 is a full width away and stays. The iscenter property is 1 with a width and goes
    // back to 0 when the width is zero.
    k.setCenter (0.5, 0.01);
    EXPECT_EQ (k.slider.snapValue (0.495, juce::Slider::absoluteDrag), 0.5);
    EXPECT_EQ (k.slider.snapValue (0.51, juce::Slider::absoluteDrag), 0.51);
    EXPECT_EQ ((int) k.slider.getProperties()["iscenter"], 1);
    k.setCenter (0.5, 0.0);
    EXPECT_EQ (k.slider.snapValue (0.5, juce::Slider::absoluteDrag), 0.5);
    EXPECT_EQ (k.slider.snapValue (0.499, juce::Slider::absoluteDrag), 0.499);
    EXPECT_EQ ((int) k.slider.getProperties()["iscenter"], 0);

    // Property names count from 1, so slot index 1 sets "Mod2". The notification must be
    // synchronous because the property is read on the next line, before any message loop could
    // deliver it.
    k.modKnobs[1].modKnob.setValue (-1.0, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ ((double) k.slider.getProperties()["Mod2"], -1.0);

    k.setEnabled (false);
    EXPECT_FALSE (k.modKnobs[0].isEnabled());
    EXPECT_FALSE (k.modKnobs[1].isEnabled());
}

TEST (ModulatableNumberBoxes, LayoutTable)
{
    struct Case { const char* what; ModSlotBoxLayout l; R caption, value, toggle, s1, s2; };
    // The toggle takes its width from the caption, 23 + 37 = 60, and leaves the rest of the stack
    // unmoved. In the side layout 0.28 is the share given to the slot column: of 100 px, 72 remain
    // for caption and value.
    const Case cases[] {
        { "stacked", ModSlotBoxLayout::stacked (60, 100, false), { 0, 0, 60, 25 }, { 0, 27, 60, 41 }, {}, { 1, 70, 29, 29 }, { 30, 70, 29, 29 } },
        { "stacked+toggle", ModSlotBoxLayout::stacked (60, 100, true), { 0, 0, 23, 25 }, { 0, 27, 60, 41 }, { 23, 0, 37, 26 }, { 1, 70, 29, 29 }, { 30, 70, 29, 29 } },
        { "side", ModSlotBoxLayout::side (100, 60, 0.28f), { 0, 0, 72, 20 }, { 0, 22, 72, 35 }, {}, { 76, 4, 24, 24 }, { 76, 32, 24, 24 } },
        { "pair", ModSlotBoxLayout::pair (100, 40), {}, {}, {}, { 2, 2, 46, 36 }, { 52, 2, 46, 36 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (c.l.caption, c.caption);
        EXPECT_EQ (c.l.valueBox, c.value);
        EXPECT_EQ (c.l.curveToggle, c.toggle);
        EXPECT_EQ (c.l.slot1, c.s1);
        EXPECT_EQ (c.l.slot2, c.s2);
    }
}

TEST (ModulatableNumberBoxes, DryWetTextsFollowTheCurveToggle)
{
    juce::SharedResourcePointer<VantorTables> tables;
    struct Case { double v; const char* linear; const char* exponential; };
    // With the curve on, the two numbers need not add up to 100: halfway reads 70 / 35. Both ways
    // agree at the ends of the range.
    const Case cases[] { { 0.0, "100 / 0", "100 / 0" }, { 1.0, "0 / 100", "0 / 100" }, { 0.5, "50 / 50", "70 / 35" },
                         { 0.01, "99 / 1", "99 / 1" }, { 0.25, "75 / 25", "86 / 12" } };
    for (const auto& c : cases)
    {
        EXPECT_EQ (ZuModulatableNumbBox2::dryWetText (c.v, false, *tables), c.linear) << c.v;
        EXPECT_EQ (ZuModulatableNumbBox2::dryWetText (c.v, true, *tables), c.exponential) << c.v;
    }
}

TEST (ModulatableNumberBoxes, BindingOnTheEditorToggleWritesOnlyItsSwitchAndHiddenSlotsStillBind)
{
    // Declared first and so destroyed last: the controls and their bindings go away while the
    // editor and the processor still exist.
    EditorFixture ef;
    ZuModulatableNumbBox2 mix ("Mix", true, 0.25f);
    ZuModulatableNumbBox rate ("Rate", false, 0.28f, false);
    ZuPairOfModKnobs pair (true);
    for (juce::Component* c : { (juce::Component*) &mix, (juce::Component*) &rate, (juce::Component*) &pair })
        ef.editor->addAndMakeVisible (*c);
    mix.setCurveButtonFlag();
    mix.setAttachments (ef.processor->parameters, "fx_delay_mix");
    rate.setAttachments (ef.processor->parameters, "synth_port");
    pair.setAttachments (ef.processor->parameters, "synth_filter1_cf");

    EditorFixture::moveControl (mix.valueBox, 0.5);
    EXPECT_EQ (mix.valueBox.getTextFromValue (0.5), "50 / 50");
    // Taken before the toggle moves, so the check below can show that switching the curve leaves
    // the mix value alone.
    const float mixBefore = ef.hostValue ("fx_delay_mix");
    EditorFixture::moveControl (*mix.curveButton, true);
    EXPECT_EQ (ef.hostValue ("fx_delay_mix_exp"), 1.0f);
    EXPECT_EQ (ef.hostValue ("fx_delay_mix"), mixBefore);
    EXPECT_EQ (mix.valueBox.getTextFromValue (0.5), "70 / 35");
    ef.setAsHost ("fx_delay_mix_exp", 0.0f);
    EXPECT_EQ (mix.valueBox.getTextFromValue (0.5), "50 / 50") << "the host switches the text back";

    EXPECT_FALSE (rate.modKnob1.isVisible());
    // JUCE menus return 0 when dismissed, so results count from 1 and result 3 selects source 2.
    // The host value is normalised and has to be converted back before comparing. The slots of
    // this box are hidden, yet the choice still reaches the host.
    rate.modKnob2.applyMenuResult (3);
    EXPECT_EQ (ef.parameter ("synth_port_modsrc2").convertFrom0to1 (ef.hostValue ("synth_port_modsrc2")), 2.0f);
    // A depth of -1 is the bottom of its range, which the host sees as 0.
    pair.modKnob1.setValue (-1.0f);
    EXPECT_EQ (ef.hostValue ("synth_filter1_cf_moddep1"), 0.0f);
}

TEST (ModUnitValueTexts, Table)
{
    using namespace ModUnitValueTexts;
    struct Case { juce::String actual; const char* expected; };
    // Free rates pad the number to five characters before "Hz". A higher synced value means a
    // shorter note, from 16/1 at 0 to 1/64 at 1; mode 2 adds T, 3 adds D, and -1 selects the free
    // rate. Percentages are cut, not rounded: 0.999 gives 99%. Signed offsets are (v - 0.5) * 200
    // with the sign taken before the cut, so 0.502 is 0.4 and reads "+0", while 0.5 reads "0".
    const Case cases[] {
        { freeRateText (0.0), "0.01 Hz" }, { freeRateText (0.25), "0.22 Hz" }, { freeRateText (0.5), "1.1  Hz" },
        { freeRateText (0.9), "11.28Hz" }, { freeRateText (1.0), "20   Hz" },
        { syncedRateText (1.0, 1), "1/64" }, { syncedRateText (0.0, 1), "16/1" }, { syncedRateText (0.5, 2), "1/2T" },
        { syncedRateText (0.5, 3), "1/2D" }, { rateValueText (0.25, -1, 0.25), "0.22 Hz" }, { rateValueText (0.5, 1, 0.5), "1/2" },
        { percentText (0.0), "0%" }, { percentText (0.999), "99%" }, { percentText (1.0), "100%" },
        { signedOffsetText (0.0), "-100" }, { signedOffsetText (0.25), "-50" }, { signedOffsetText (0.5), "0" },
        { signedOffsetText (0.502), "+0" }, { signedOffsetText (1.0), "+100" },
        { modTimeText (0.0), "0 ms" }, { modTimeText (0.2), "0.54 ms" }, { modTimeText (0.5), "145.8 ms" },
        { modTimeText (0.75), "1.72 sec" }, { modTimeText (1.0), "10 sec" },
        { levelText (1.0), "100" }, { levelText (0.004), "0" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.actual, c.expected);
}

TEST (DragItems, DescriptionsTooltipsFontsAndHover)
{
    // The three texts share their first sentence. LFO1 with 1 adds the double-click and editing
    // hints, PS with 0 adds the right-click hint, and V with 0 adds nothing and ends without a
    // full stop.
    EXPECT_EQ (DraggableItemBase3::tooltipFor ("LFO1", 1),
               "Drag and drop this modulator to a crossed circle next to a parameter for assignment. Double-click for On/Off. TV screen for editing.");
    EXPECT_EQ (DraggableItemBase3::tooltipFor ("PS", 0),
               "Drag and drop this modulator to a crossed circle next to a parameter for assignment. Right-click to change the active mod source.");
    EXPECT_EQ (DraggableItemBase3::tooltipFor ("V", 0),
               "Drag and drop this modulator to a crossed circle next to a parameter for assignment");
    struct Font { const char* name; float factor; };
    // Length alone does not set the factor: "C-Pressure" and "LongerName" both have ten characters
    // but differ, and the nine of "SEQ/MEnv2" get the smallest one.
    for (const auto& f : { Font { "C-Pressure", 0.555f }, Font { "KeyTrk", 0.65f }, Font { "Env1", 0.72f },
                           Font { "SEQ/MEnv2", 0.46f }, Font { "ArpMod1x", 0.64f }, Font { "LongerName", 0.53f } })
        EXPECT_FLOAT_EQ (DraggableItemBase3::fontFactorFor (f.name), f.factor) << f.name;

    EditorFixture ef;
    DraggableItemBase3 tile ("LFO1", "LFO1", juce::Colours::green, 1);
    DraggableItemBase2 handle ("MACRO3", juce::Colours::orange);
    ef.editor->addAndMakeVisible (tile);
    ef.editor->addAndMakeVisible (handle);
    EXPECT_EQ (tile.sourceId, "LFO1");
    EXPECT_EQ (handle.getTooltip(), "Drag and drop this modulator to a crossed circle next to a parameter for assignment");

    // Built by hand with the tile as its component, so no real mouse is needed. For the handle it
    // is converted with getEventRelativeTo, which makes the handle the event's component.
    const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0, 0, 0, 0, 0,
                              &tile, &tile, juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 1, false);
    // Entering puts the tile's source id into the editor's highlight value, and leaving replaces
    // it with the text "off", not an empty one.
    tile.mouseEnter (e);
    EXPECT_EQ (ef.editor->getModSrcHighlightValue().toString(), "LFO1");
    tile.mouseExit (e);
    EXPECT_EQ (ef.editor->getModSrcHighlightValue().toString(), "off");
    handle.mouseEnter (e.getEventRelativeTo (&handle));
    EXPECT_EQ (ef.editor->getModSrcHighlightValue().toString(), "MACRO3");
}
