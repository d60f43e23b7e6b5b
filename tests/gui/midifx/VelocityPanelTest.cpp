// The velocity unit: layout, boxes bound both ways, the curve table's hand-off into the data
// model and on to the engine, value texts, power, initialise and the unit state with its curve.
#include "gui/midifx/UnitPanelFixture.h"
#include "gui/midifx/ZuMidiFX_Velo.h"

namespace guitest
{
namespace
{
// These tests follow velocity settings from the panel to the notes that leave the processor.
// Random amount and range limits are plain parameters, but the curve takes a longer way: the
// points in the curve tree become a table in the editor, the panel holds that table until a timer
// fires, and then copies it into the data model under the model's lock. Checks on the model's
// table must therefore pump messages first. The curve tree also works with the processor's undo
// manager, so a restored curve can be undone.
struct VelocityPanel : UnitPanelFixture
{
    VelocityPanel()
    {
        panel.setAttachments (state());
        panel.setBounds (0, 0, 300, 200);
    }
    ZuMidiFX_Velo panel { processor->veloCurveTree, processor->undoManager, processor->midiFxVeloData };
    // Refers to the processor's own model and not to a copy, so the tests see just what the panel
    // hands over.
    MidiFxVeloData& data = processor->midiFxVeloData;

    /** A unit tree whose curve is flat at the given height (0 bottom, 1 top). */
    static juce::ValueTree flatCurveUnit (float level)
    {
        // Heights in the tree are measured downwards from the top, hence the 1 - level: a level of
        // 0.25 is stored as a yfactor of 0.75. Two points of equal height at both ends make the
        // curve flat, so a table made from it holds about the same value at every index.
        juce::ValueTree curve ("velocurve");
        for (auto x : { 0.0f, 1.0f })
            curve.appendChild (juce::ValueTree ("point").setProperty ("xfactor", x, nullptr)
                                                        .setProperty ("yfactor", 1.0f - level, nullptr)
                                                        .setProperty ("breakflag", 1, nullptr), nullptr);
        juce::ValueTree unit ("MidiFX_Velocity");
        unit.appendChild (curve, nullptr);
        return unit;
    }

    // Returns a copy of one entry and holds the model's lock only for that read, so it can be
    // polled while the hand-over is still to come.
    float storedAt (int i)
    {
        const juce::ScopedLock sl (data.modelLock);
        return data.curveStored[i];
    }
};
} // namespace

TEST (VelocityPanelLayout, CurveSquareAndBoxColumn)
{
    VelocityPanel f;
    auto& p = f.panel;
    struct Case { juce::Component& c; juce::Rectangle<int> r; const char* what; };
    // Bounds are relative to the parent. The editor's 7, 6 lies inside the curve square at 25, 7,
    // which puts it at 32, 13 in the panel. The first range box is the high limit and the second,
    // below it, the low one.
    for (auto& c : { Case { p.shapePanel, { 25, 7, 186, 186 }, "curve" }, Case { p.rndLabel, { 215, 34, 19, 21 }, "Rnd" },
                     Case { p.rndBox, { 240, 32, 51, 25 }, "rnd box" }, Case { p.rangeLabel, { 215, 79, 80, 17 }, "range" },
                     Case { p.rangeBoxes[0], { 240, 111, 51, 25 }, "hi" }, Case { p.rangeBoxes[1], { 240, 146, 51, 25 }, "lo" },
                     Case { p.shapePanel.curveEditor, { 7, 6, 173, 175 }, "editor" } })
        EXPECT_EQ (c.c.getBounds(), c.r) << c.what;

    p.minimizeButton.setToggleState (true, juce::dontSendNotification);
    p.resized();
    EXPECT_FALSE (p.shapePanel.isVisible());
    EXPECT_TRUE (p.ctrlAreaPath.isEmpty());
}

TEST (VelocityPanelBinding, BoxesFollowTheirParametersBothWays)
{
    VelocityPanel f;
    struct Case { juce::Slider& s; const char* id; };
    for (auto& c : { Case { f.panel.rndBox.knob, "fx_vel_rnd" }, Case { f.panel.rangeBoxes[0].knob, "fx_vel_rnghi" },
                     Case { f.panel.rangeBoxes[1].knob, "fx_vel_rnglo" } })
    {
        // The two directions use different values, 0.3 and 0.6, so the second check cannot pass on
        // what the first one left behind.
        EditorFixture::moveControl (c.s, 0.3);
        EXPECT_NEAR (f.plain (c.id), 0.3f, 0.01f) << c.id;
        f.setPlainAsHost (c.id, 0.6f);
        EXPECT_NEAR (c.s.getValue(), 0.6, 0.01) << c.id;
    }

    EditorFixture::moveControl (f.panel.powerButton, false);
    EXPECT_FLOAT_EQ (f.plain ("fx_vel_onoff"), 0.0f);
    // With the power off the curve editor is hidden altogether, while the random box stays in
    // place and is only disabled.
    EXPECT_FALSE (f.panel.shapePanel.curveEditor.isVisible());
    EXPECT_FALSE (f.panel.rndBox.isEnabled());
    EditorFixture::moveControl (f.panel.powerButton, true);
    EXPECT_TRUE (f.panel.shapePanel.curveEditor.isVisible());
}

TEST (VelocityPanelCurve, ARestoredCurveReachesTheEngineEvenWhileHidden)
{
    VelocityPanel f;
    // A full range and no randomness leave the curve as the only thing that can change a velocity.
    f.setPlainAsHost ("fx_vel_rnghi", 1.0f);
    f.setPlainAsHost ("fx_vel_rnglo", 0.0f);
    f.setPlainAsHost ("fx_vel_rnd", 0.0f);
    EXPECT_EQ (f.noteOnsThrough ("MIDIFX:50", { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) }),
               (std::vector<std::pair<int, int>> { { 60, 100 } })) << "the identity leaves velocities alone";

    // minimised and switched off: the editor is hidden, the table must still be handed over
    f.panel.minimizeButton.setToggleState (true, juce::sendNotification);
    EditorFixture::moveControl (f.panel.powerButton, false);
    f.panel.updateFxStateFromVt (VelocityPanel::flatCurveUnit (0.5f));
    // The table arrives by timer, so the test waits until the stored entry is within 0.02 of the
    // flat height.
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return std::abs (f.storedAt (1000) - 0.5f) < 0.02f; }));
    // The power comes back only after the table has arrived, so the hand-over cannot be owed to
    // the editor being shown again.
    EditorFixture::moveControl (f.panel.powerButton, true);

    const auto out = f.noteOnsThrough ("MIDIFX:50", { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) });
    ASSERT_EQ (out.size(), 1u);
    // A flat height of 0.5 gives 0.5 * 127 = 63.5, so 62 to 66 is accepted. A curve that was
    // ignored would let the 100 through.
    EXPECT_NEAR (out[0].second, 64, 2);
}

TEST (VelocityPanelCurve, ABurstOfTablesIsHandedOverOnceUnderTheModelsLock)
{
    VelocityPanel f;
    // Building the panel may itself have started a hand-over. It has to finish before the flag is
    // cleared, or it would set the flag again and be taken for the burst.
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return ! f.panel.isTimerRunning (ZuMidiFX_Velo::handOverTimer); }));
    f.data.curveChanged = false;

    // The flat tables rise from 0.1 to 0.5. No messages are pumped inside the loop, so the timer
    // cannot fire between two of them.
    for (int k = 1; k <= 5; ++k)
    {
        juce::Array<float> table;
        table.insertMultiple (0, 0.1f * (float) k, MidiFxVeloData::tableSize);
        f.panel.setWsTable (table);
    }
    EXPECT_FALSE (f.data.curveChanged.load()) << "nothing before the pause";
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return f.data.curveChanged.load(); }));
    // The lock is held to the end of the test. JUCE's critical section is re-entrant, so the
    // setWsTable call below could take it again on this same thread.
    const juce::ScopedLock sl (f.data.modelLock);
    // The table is flat, so any index would do: 0.1 * 5 = 0.5 marks the fifth and last table.
    EXPECT_FLOAT_EQ (f.data.curveHandover[7], 0.5f) << "the last table";
    EXPECT_EQ (f.data.curveStored, f.data.curveHandover);
    // The pending table is still there in full after the hand-over; it is not emptied.
    EXPECT_EQ (f.panel.pendingTable.size(), MidiFxVeloData::tableSize);

    // a table of another size is no curve
    juce::Array<float> shortTable { 1.0f, 1.0f };
    f.panel.setWsTable (shortTable);
    // Two entries are not tableSize, so the call must end without starting another hand-over.
    EXPECT_FALSE (f.panel.isTimerRunning (ZuMidiFX_Velo::handOverTimer));
}

TEST (VelocityPanelTexts, RandomAndRange)
{
    // The text functions need no panel, so each case names one through a plain function pointer.
    struct Case { juce::String (*text) (double); double v; const char* expected; };
    // Percentages are cut and not rounded: 0.999 gives 99%. For a limit of 0.5 the high text is
    // 64, because 64 / 127 = 0.504 is below 0.508 while 65 / 127 = 0.512 is not. The low text is
    // also 64, because 63 / 127 = 0.496 is still under 0.5. At 0.999 the low text is 127, as 126 /
    // 127 = 0.992 falls short.
    for (auto c : { Case { ZuMidiFX_Velo::randomText, 0, "0%" }, Case { ZuMidiFX_Velo::randomText, 0.5, "50%" },
                    Case { ZuMidiFX_Velo::randomText, 0.999, "99%" }, Case { ZuMidiFX_Velo::randomText, 1, "100%" },
                    // The bounds the engine applies to MIDI velocities n / 127: from lo up to
                    // below hi + 0.008, so a high bound of 0 still lets velocity 1 in.
                    Case { ZuMidiFX_Velo::highRangeText, 0, "1" }, Case { ZuMidiFX_Velo::highRangeText, 0.25, "32" },
                    Case { ZuMidiFX_Velo::highRangeText, 0.5, "64" }, Case { ZuMidiFX_Velo::highRangeText, 0.999, "127" },
                    Case { ZuMidiFX_Velo::highRangeText, 1, "127" },
                    Case { ZuMidiFX_Velo::lowRangeText, 0, "0" }, Case { ZuMidiFX_Velo::lowRangeText, 0.25, "32" },
                    Case { ZuMidiFX_Velo::lowRangeText, 0.5, "64" }, Case { ZuMidiFX_Velo::lowRangeText, 0.999, "127" },
                    Case { ZuMidiFX_Velo::lowRangeText, 1, "127" } })
        EXPECT_EQ (c.text (c.v), c.expected) << c.v;
}

TEST (VelocityPanelState, PresetRoundTripsCurveAndValuesAndInitializeResets)
{
    VelocityPanel f;
    f.panel.updateFxStateFromVt (VelocityPanel::flatCurveUnit (0.25f));
    EditorFixture::moveControl (f.panel.rndBox.knob, 0.4);

    const auto xml = f.panel.getXmlStateForSaveingPreset ("Soft");
    EXPECT_EQ (xml.getTagName(), "MidiFX_Velocity");
    EXPECT_EQ (xml.getStringAttribute ("presetname"), "Soft");
    // The curve travels as a child element, whereas the preset's name is an attribute.
    ASSERT_NE (xml.getChildByName ("velocurve"), nullptr);

    f.panel.initialize();
    EXPECT_EQ (f.panel.shapePanel.curveEditor.getNumPoints(), 2);
    EXPECT_EQ (f.processor->veloCurveTree.getNumChildren(), 2);
    // The reset curve has two points again, and a yfactor of 1 puts the first one at the bottom.
    EXPECT_FLOAT_EQ ((float) f.processor->veloCurveTree.getChild (0)["yfactor"], 1.0f);
    EXPECT_NEAR (f.plain ("fx_vel_rnd"), 0.0f, 0.001f);
    EXPECT_NEAR (f.plain ("fx_vel_rnghi"), 1.0f, 0.001f);

    f.panel.updateFxStateFromVt (juce::ValueTree::fromXml (xml));
    EXPECT_NEAR (f.plain ("fx_vel_rnd"), 0.4f, 0.01f);
    // The tree gives 0.75 from the top and the editor's table 0.25 from the bottom: the same
    // height seen from opposite ends.
    EXPECT_FLOAT_EQ ((float) f.processor->veloCurveTree.getChild (0)["yfactor"], 0.75f);
    EXPECT_NEAR (f.panel.shapePanel.curveEditor.getTable()[512], 0.25f, 0.02f);

    // one undo takes the restored curve back, and the editor follows the tree
    f.processor->undoManager.undo();
    // Undo changes the tree directly; this call then brings the editor into line with it.
    f.panel.shapePanel.undoRedo (false);
    EXPECT_FLOAT_EQ ((float) f.processor->veloCurveTree.getChild (0)["yfactor"], 1.0f);
}

TEST (TwoLinesLabelLook, ALineBreakGivesTwoLines)
{
    juce::SharedResourcePointer<ZuCLAF_TwoLinesLabel> look;
    juce::Label label;
    label.setLookAndFeel (&look.get());
    label.setColour (juce::Label::backgroundColourId, juce::Colours::black);
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setJustificationType (juce::Justification::centred);
    label.setSize (80, 40);
    label.setText ("Target\nRange", juce::dontSendNotification);
    const auto image = snapshot (label);
    const auto black = juce::Colours::black;
    // The two bands cover rows 0 to 18 and 21 to 39 and leave out the middle, so each must hold
    // ink of its own. The corner pixel checked afterwards shows that the ink is text and not a
    // filled background.
    EXPECT_TRUE (hasInk (image, { 0, 0, 80, 19 }, black));
    EXPECT_TRUE (hasInk (image, { 0, 21, 80, 19 }, black));
    EXPECT_TRUE (pixelIs (image, 1, 1, black));
    // The label lets go of the look before either of them is destroyed.
    label.setLookAndFeel (nullptr);
}
} // namespace guitest
