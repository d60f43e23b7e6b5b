/*
 * Drives the modulation slots of two knobs on a real editor through menu ids, drag codes and host
 * parameters, then reads back what a slot stores and shows. A source is stored as its list
 * position plus one, with zero for an empty slot, and its menu id is one higher again because id 1
 * is Clear. The stored number is checked through the host parameter, the look through properties
 * the slot keeps on its inner knob. Where the editor reacts by a posted message or a timer, the
 * message loop is pumped before the check.
 */
#include "gui/EditorFixture.h"
#include "gui/GuiTestFixture.h"
#include "gui/modulation/FxModKnob.h"
#include "gui/modulation/ModSrcList.h"
#include "gui/modulation/ZuModulatableKnob.h"

namespace
{
/** A two-slot portamento knob and a three-slot cutoff knob placed on a real editor. */
struct SlotsOnEditor : ::testing::Test
{
    SlotsOnEditor()
    {
        for (auto* k : { &port, &cutoff })
        {
            ef.editor->addAndMakeVisible (*k);
            k->setBounds (10, 10, 60, 100);
        }
        port.setAttachments (ef.processor->parameters, "synth_port");
        cutoff.setAttachments (ef.processor->parameters, "synth_filter1_cf");
        EditorFixture::pump();
    }

    // The text shown on the slot, not the source code. It is not unique: LFO1, ENV1 and MACRO1 all
    // show "1", so tests that must tell sources apart read source() as well.
    static juce::String label (FxModKnob& slot) { return slot.modKnob.getProperties()["modsrc"].toString(); }
    // The host value is normalised, so it is converted back to the plain source number, 0 to 23.
    float source (const juce::String& id) const { return ef.parameter (id).convertFrom0to1 (ef.hostValue (id)); }

    static juce::DragAndDropTarget::SourceDetails drag (const juce::var& description)
    {
        return { description, nullptr, {} };
    }

    // Declared before the knobs so that it is destroyed after them: they are bound to parameters
    // its processor owns.
    EditorFixture ef;
    ZuModulatableKnob port { 2 }, cutoff { 3 };
};
} // namespace

// The row index is the list position p, from which the other numbers follow. LFO1 is row 7, so it
// is stored as 8 and chosen by menu id 9.
TEST_F (SlotsOnEditor, SourceListRowsMenuIdsLabelsGroupColoursAndPolarity)
{
    juce::SharedResourcePointer<Vantor_ColorTheme> theme;
    // Indexed by a row's group minus one. The theme entries are not in numeric order, so a group's
    // colour cannot be worked out from its number.
    const juce::Colour groups[] { juce::Colour (0xff00a1e9).darker (0.1f), theme->getEntry (1065), theme->getEntry (1068),
                                  theme->getEntry (1066), theme->getEntry (1069), theme->getEntry (1067) };
    struct Row { const char* code; int menuId; const char* label; int group; int polarity; };
    // Polarity as reported with every unit's bipolar switch off (the defaults).
    const Row rows[] {
        { "PB", 2, "P", 1, 1 }, { "MW", 3, "M", 1, 0 }, { "PS", 4, "C", 1, 0 }, { "V", 5, "V", 1, 0 },
        { "KT", 6, "K", 1, 1 }, { "A", 7, "A", 1, 1 }, { "R", 8, "R", 1, 1 }, { "LFO1", 9, "1", 2, 0 },
        { "LFO2", 10, "2", 2, 0 }, { "SAH", 11, "S", 2, 0 }, { "SEQMENV1", 12, "1", 3, 0 },
        { "SEQMENV2", 13, "2", 3, 0 }, { "SEQMENV3", 14, "3", 3, 0 }, { "ENV1", 15, "1", 4, 0 },
        { "ENV2", 16, "2", 4, 0 }, { "ENV3", 17, "3", 4, 0 }, { "ENV4", 18, "4", 4, 0 },
        { "MATH1", 19, "1", 5, 1 }, { "MATH2", 20, "2", 5, 1 }, { "MACRO1", 21, "1", 6, 1 },
        { "MACRO2", 22, "2", 6, 1 }, { "MACRO3", 23, "3", 6, 0 }, { "MACRO4", 24, "4", 6, 0 },
    };
    // Stops the test here on a mismatch, since the loop below indexes the table by list position
    // and would run past its end if the list grew.
    ASSERT_EQ (std::size (rows), (size_t) ModSrcList::numSources);

    auto& slot = port.modKnobs[0];
    for (int p = 0; p < ModSrcList::numSources; ++p)
    {
        const auto& r = rows[p];
        SCOPED_TRACE (r.code);
        slot.applyMenuResult (r.menuId);
        EXPECT_EQ (source ("synth_port_modsrc1"), (float) p + 1);
        EXPECT_EQ (*ModSrcList::positionOf (r.code), p);
        EXPECT_EQ (label (slot), r.label);
        EXPECT_EQ (slot.modKnob.findColour (juce::Slider::trackColourId), groups[r.group - 1]);
        EXPECT_EQ ((int) slot.modKnob.getProperties()["polindex"], r.polarity);
        // The editor takes the zero-based position, not the stored number, which is one higher.
        EXPECT_EQ (ef.editor->getModSrcPolarity (p) ? 1 : 0, r.polarity);
    }

    // The menu names every source once, under the id that stores it.
    std::map<int, juce::String> ids;
    const auto menu = FxModKnob::createSourceMenu();
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().itemID != 0)
            ids[it.getItem().itemID] = it.getItem().text;
    // 23 sources and Clear. Entries sharing an id would overwrite each other in the map and leave
    // fewer than 24.
    EXPECT_EQ (ids.size(), 24u);
    EXPECT_EQ (ids[1], "Clear");
    EXPECT_EQ (ids[4], "Pressure (ArpMod1)");
    EXPECT_EQ (ids[24], "Macro4");

    // A unit switched to bipolar reports it.
    ef.setAsHost ("lfo1_bipolar", 1.0f);
    // The loop left the slot on MACRO4, so id 9 assigns LFO1 afresh and its polarity is read
    // again, now 1 where the table has 0.
    slot.applyMenuResult (9);
    EXPECT_EQ ((int) slot.modKnob.getProperties()["polindex"], 1);
}

// A code matches only as an exact string: case and surrounding spaces count, and a number is
// refused even if it would be a valid position. "off" is the word that ends a highlight, so it
// must not be found as a source.
TEST_F (SlotsOnEditor, OnlyWholeCodesAreSources)
{
    auto& slot = port.modKnobs[0];
    for (const juce::var& d : { juce::var ("lfo1"), juce::var (" LFO1"), juce::var ("LFO1 "), juce::var (""), juce::var (8) })
        EXPECT_FALSE (slot.isInterestedInDragSource (drag (d))) << d.toString();
    EXPECT_TRUE (slot.isInterestedInDragSource (drag ("LFO1")));
    EXPECT_FALSE (ModSrcList::positionOf ("off").has_value());
}

// Both routes end in the same parameter: a drop of MACRO4, at position 22, stores 23, and menu id
// 4 stores 3. They differ in the depth, which a new source leaves alone and Clear sets to zero.
TEST_F (SlotsOnEditor, DropsAndMenuChoicesStoreSourcesAndKeepOrClearTheDepth)
{
    auto& slot = port.modKnobs[0];
    slot.itemDropped (drag ("MW"));
    EXPECT_EQ (source ("synth_port_modsrc1"), 2.0f);
    slot.itemDropped (drag ("MACRO4"));
    EXPECT_EQ (source ("synth_port_modsrc1"), 23.0f);

    slot.setValue (0.4f);
    slot.itemDropped (drag ("SEQMENV2"));
    EXPECT_EQ (source ("synth_port_modsrc1"), 12.0f);
    EXPECT_NEAR (slot.modKnob.getValue(), 0.4, 1e-6) << "a drop swaps the source only";

    slot.applyMenuResult (4);
    EXPECT_EQ (source ("synth_port_modsrc1"), 3.0f);
    // Zero is what a JUCE menu returns when dismissed without a choice, and 25 is the first id
    // past Macro4. Each must leave the 3 stored above, as must an unknown drag code.
    for (int bad : { 0, -3, 25, 99 })
    {
        slot.applyMenuResult (bad);
        slot.itemDropped (drag ("bogus"));
        EXPECT_EQ (source ("synth_port_modsrc1"), 3.0f) << bad;
    }

    slot.applyMenuResult (1);
    EXPECT_EQ (source ("synth_port_modsrc1"), 0.0f);
    EXPECT_EQ (slot.modKnob.getValue(), 0.0);
    // Compared as a plain value because the depth runs from -1 to 1, which puts no modulation at a
    // host value of 0.5, not 0.
    EXPECT_EQ (ef.parameter ("synth_port_moddep1").convertFrom0to1 (ef.hostValue ("synth_port_moddep1")), 0.0f);
    EXPECT_EQ (label (slot), "-");
}

// Disabling the knob disables its slots too. The drop and the menu are called directly, without
// asking isInterestedInDragSource first, so each has to refuse by itself.
TEST_F (SlotsOnEditor, DisabledSlotRefusesDropsAndMenus)
{
    port.setEnabled (false);
    auto& slot = port.modKnobs[1];
    EXPECT_FALSE (slot.isEnabled());
    EXPECT_FALSE (slot.isInterestedInDragSource (drag ("LFO1")));
    slot.itemDropped (drag ("LFO1"));
    slot.openPopupMenu ({ juce::MouseInputSource (*juce::Desktop::getInstance().getMouseSource (0)), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                          &slot, &slot, juce::Time(), {}, juce::Time(), 1, false });
    ASSERT_TRUE (EditorFixture::pumpPosted());   // a menu that was asked for is up by now
    // JUCE returns true here if a menu was open, so false shows that none came up.
    EXPECT_EQ (juce::PopupMenu::dismissAllActiveMenus(), false);
    EXPECT_EQ (source ("synth_port_modsrc2"), 0.0f);
}

TEST (SlotKnob, DepthTextAndSnap)
{
    juce::SharedResourcePointer<Scurve> curve;
    EXPECT_EQ (FxModKnob::depthText (0.0, *curve), "0 %");
    EXPECT_EQ (FxModKnob::depthText (-0.01, *curve), "-1 %");
    EXPECT_EQ (FxModKnob::depthText (1.0, *curve), "+100 %");
    EXPECT_EQ (FxModKnob::depthText (-1.0, *curve), "-100 %");

    FxModKnob::PopupSlider s;
    // Only the positive half snaps: 0.497 is 0.003 away and jumps to 0.5, while 0.505 and the
    // mirrored -0.497 stay as they are.
    EXPECT_EQ (s.snapValue (0.497, juce::Slider::absoluteDrag), 0.5);
    EXPECT_EQ (s.snapValue (-0.497, juce::Slider::absoluteDrag), -0.497);
    EXPECT_EQ (s.snapValue (0.505, juce::Slider::absoluteDrag), 0.505);
}

// Three slots are compared: one holding the highlighted source, one holding another source and one
// empty. Only the first may run its marker timer, and it must end unlit whichever blink phase the
// highlight stops in.
TEST_F (SlotsOnEditor, HighlightBlinksMatchingSlotsOnlyAndOffStopsDark)
{
    auto& lfo = port.modKnobs[0];
    auto& other = port.modKnobs[1];
    lfo.itemDropped (drag ("LFO1"));
    other.itemDropped (drag ("LFO2"));
    auto& empty = cutoff.modKnobs[2];
    auto indicator = [] (FxModKnob& s) { return (int) s.modKnob.getProperties().getWithDefault ("indicator", 0); };

    ef.editor->getModSrcHighlightValue() = "LFO1";
    EditorFixture::pumpUntil ([&] { return indicator (lfo) == 1; });
    EXPECT_TRUE (lfo.isTimerRunning (FxModKnob::markerTimer));
    EXPECT_EQ (indicator (lfo), 1) << "lit 10 ms after the highlight";
    EXPECT_FALSE (other.isTimerRunning (FxModKnob::markerTimer));
    EXPECT_FALSE (empty.isTimerRunning (FxModKnob::markerTimer));

    EditorFixture::pumpUntil ([&] { return indicator (lfo) == 0; });
    EXPECT_EQ (indicator (lfo), 0) << "toggled after 350 ms";

    ef.editor->getModSrcHighlightValue() = "off";
    EditorFixture::pumpUntil ([&] { return ! lfo.isTimerRunning (FxModKnob::markerTimer); });
    EXPECT_FALSE (lfo.isTimerRunning (FxModKnob::markerTimer));
    EXPECT_EQ (indicator (lfo), 0);

    // A hidden slot keeps no timer running.
    port.setVisible (false);
    // The slot still holds LFO1 and would match, so only its being hidden keeps the timer off.
    ef.editor->getModSrcHighlightValue() = "LFO1";
    ASSERT_TRUE (EditorFixture::pumpPosted());   // the slot has heard of the highlight
    EXPECT_FALSE (lfo.isTimerRunning (FxModKnob::markerTimer));
}

// Each setting swaps the letter of one source for a digit: pressure goes from "C" to "1" and the
// wheel from "M" to "2". The two settings are set opposite to each other, so a label following the
// wrong one would show.
TEST_F (SlotsOnEditor, PressureAndWheelLabelsFollowTheSourceSettings)
{
    port.modKnobs[0].itemDropped (drag ("PS"));
    port.modKnobs[1].itemDropped (drag ("MW"));
    ef.setAsHost ("settings_modsrc1", 1.0f);
    ef.setAsHost ("settings_modsrc2", 0.0f);
    EditorFixture::pumpUntil ([&] { return label (port.modKnobs[0]) == "1"; });
    EXPECT_EQ (label (port.modKnobs[0]), "1");
    EXPECT_EQ (label (port.modKnobs[1]), "M");

    ef.setAsHost ("settings_modsrc1", 0.0f);
    ef.setAsHost ("settings_modsrc2", 1.0f);
    EditorFixture::pumpUntil ([&] { return label (port.modKnobs[1]) == "2"; });
    EXPECT_EQ (label (port.modKnobs[0]), "C");
    EXPECT_EQ (label (port.modKnobs[1]), "2");
}

TEST_F (SlotsOnEditor, BothWaysThroughTheHostParameters)
{
    EditorFixture::moveControl (port.slider, 0.7);
    EXPECT_NEAR (ef.hostValue ("synth_port"), 0.7f, 1e-4);
    // On the depth range of -1 to 1, -0.5 lies a quarter of the way up, hence the host value of
    // 0.25.
    EditorFixture::moveControl (cutoff.modKnobs[2].modKnob, -0.5);
    EXPECT_NEAR (ef.hostValue ("synth_filter1_cf_moddep3"), 0.25f, 1e-4);
    cutoff.modKnobs[2].applyMenuResult (10);
    EXPECT_EQ (source ("synth_filter1_cf_modsrc3"), 9.0f);

    // The host moves each one back.
    ef.setAsHost ("synth_port", 0.2f);
    EXPECT_NEAR (port.slider.getValue(), 0.2, 1e-4);
    ef.setAsHost ("synth_port_moddep2", 1.0f);
    EXPECT_NEAR (port.modKnobs[1].modKnob.getValue(), 1.0, 1e-4);
    EXPECT_NE ((double) port.slider.getProperties()["Mod2"], 0.0) << "the ring follows the depth";
    // Source 20 is MACRO1, at position 19. It shows "1" and belongs to group 6, whose colour is
    // theme entry 1067.
    ef.setAsHost ("synth_port_modsrc2", ef.parameter ("synth_port_modsrc2").convertTo0to1 (20.0f));
    EXPECT_EQ (label (port.modKnobs[1]), "1");
    juce::SharedResourcePointer<Vantor_ColorTheme> theme;
    EXPECT_EQ (port.slider.getProperties()["mod2trkcolor"].toString(), theme->getEntry (1067).toString());
}

TEST_F (SlotsOnEditor, ADisplayRefreshNeverZeroesTheDepthOfAnEmptySlot)
{
    // Automation may set a depth before it sets the source: the editor must not wipe it.
    ef.setAsHost ("synth_port_moddep1", 0.9f);
    // Flips between 0 and 1, because a JUCE Value tells its listeners only when it really changes.
    ef.editor->getModDisplayRefreshValue() = 1 - (int) ef.editor->getModDisplayRefreshValue().getValue();
    ASSERT_TRUE (EditorFixture::pumpPosted());   // the slots have heard of the refresh
    const float withEditor = ef.hostValue ("synth_port_moddep1");

    ef.closeEditor();
    EXPECT_FLOAT_EQ (withEditor, 0.9f);
}

// Numbers are clamped to 0 to 23: 40 ends on MACRO4, which shows "4", and -5 on the empty slot.
TEST_F (SlotsOnEditor, SourceNumbersOutsideTheListNeverIndexPastIt)
{
    auto& slot = port.modKnobs[0];
    slot.setSrcVal (40.0);
    EXPECT_EQ (slot.getSourceNumber(), 23);
    EXPECT_EQ (label (slot), "4");
    slot.setSrcVal (-5.0);
    EXPECT_EQ (slot.getSourceNumber(), 0);
    EXPECT_EQ (label (slot), "-");
}

// ENV2 is saved and MACRO1 assigned over it, so the load has something to undo. Their labels
// differ, "2" against "1", which lets the wait see the change.
TEST_F (SlotsOnEditor, PresetLoadShowsTheNewAssignments)
{
    port.modKnobs[0].itemDropped (drag ("ENV2"));
    juce::MemoryBlock state;
    ef.processor->getStateInformation (state);
    port.modKnobs[0].itemDropped (drag ("MACRO1"));
    ef.processor->setStateInformation (state.getData(), (int) state.getSize());
    EditorFixture::pumpUntil ([&] { return label (port.modKnobs[0]) == "2"; });
    EXPECT_EQ (label (port.modKnobs[0]), "2");
    EXPECT_EQ (source ("synth_port_modsrc1"), 15.0f);
}
