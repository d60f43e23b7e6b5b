// The note chance unit and its key selector: layout, bindings both ways with the engine
// behind them, value texts, the restore rules and the unit state.
#include "gui/midifx/UnitPanelFixture.h"
#include "gui/midifx/ZuMidiFX_TrigChance.h"

namespace guitest
{
namespace
{
// Each test builds its own fixture, so parameter changes in one don't reach the next. The base
// class is constructed first and destroyed last, which keeps processor alive for as long as panel
// refers to its data.
struct NoteChancePanel : UnitPanelFixture
{
    NoteChancePanel() { panel.setAttachments (state()); panel.setBounds (0, 0, 147, 200); }
    ZuMidiFX_TrigChance panel { processor->midiFxNoteChanceData };
    // Refers into panel, so it has to stay declared after it.
    myMidiKeyComp& keys = panel.keySelector;
};
} // namespace

TEST (NoteChancePanelLayout, ColumnsRowsAndKeySelector)
{
    NoteChancePanel f;
    // The cast truncates, so at height 200 the product has to land in the range from 147 up to,
    // but not including, 148.
    EXPECT_EQ ((int) (ZuMidiFX_TrigChance::widthFactor * 200), 147);
    auto& p = f.panel;
    struct Case { juce::Component& c; juce::Rectangle<int> r; const char* what; };
    for (auto& c : { Case { p.chanceBox, { 71, 9, 66, 24 }, "chance" }, Case { p.chanceLabel, { 28, 11, 39, 20 }, "Chance" },
                     Case { p.rangeLabel, { 29, 51, 111, 18 }, "range" }, Case { p.highBox, { 71, 78, 66, 24 }, "hi" },
                     Case { p.lowBox, { 71, 108, 66, 24 }, "lo" }, Case { p.lowLabel, { 28, 110, 39, 20 }, "Lo" },
                     Case { p.keysLabel, { 31, 140, 107, 16 }, "keys caption" }, Case { p.keySelector, { 31, 161, 107, 32 }, "keys" },
                     // inside the selector: C, B and C# (a black key straddling the C|D gap, 39 % shorter)
                     Case { f.keys.keyForPitchClass (0), { 1, 1, 14, 30 }, "C" }, Case { f.keys.keyForPitchClass (11), { 91, 1, 14, 30 }, "B" },
                     Case { f.keys.keyForPitchClass (1), { 10, 1, 10, 19 }, "C#" } })
        EXPECT_EQ (c.c.getBounds(), c.r) << c.what;

    p.minimizeButton.setToggleState (true, juce::dontSendNotification);
    // The toggle is set without a notification, so no click callback runs and the layout has to be
    // redone by hand before the body shape is read.
    p.resized();
    EXPECT_TRUE (p.bodyShape.isEmpty());
}

TEST (NoteChancePanelBinding, BoxesKeysParametersAndEngine)
{
    NoteChancePanel f;
    struct Case { juce::Slider& s; const char* id; };
    for (auto& c : { Case { f.panel.chanceBox.knob, "fx_chance_ch" }, Case { f.panel.highBox.knob, "fx_chance_tarhi" },
                     Case { f.panel.lowBox.knob, "fx_chance_tarlo" } })
    {
        // Each pass checks both directions with different values: the control writes 0.25 to the
        // parameter, then a host write of 0.75 has to move the control. The second value differs
        // from the first so that a slider that ignored the host would fail.
        EditorFixture::moveControl (c.s, 0.25);
        EXPECT_NEAR (f.plain (c.id), 0.25f, 0.01f) << c.id;
        f.setPlainAsHost (c.id, 0.75f);
        EXPECT_NEAR (c.s.getValue(), 0.75, 0.01) << c.id;
    }

    // where C# overlaps C and D the black key takes the click, and only its parameter flips
    auto* hit = dynamic_cast<juce::Button*> (f.keys.getComponentAt (12, 5));
    // C covers x 1 to 14 and C# covers x 10 to 19, so x 12 lies in both. The assertion also stops
    // the test before hit is used if the cast gave null.
    ASSERT_EQ (hit, &f.keys.keyForPitchClass (1));
    // JUCE delivers triggerClick through the message queue, so the parameter changes later and the
    // test has to pump messages until it does.
    hit->triggerClick();
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return f.plain ("fx_chance_tarkey2") == 0.0f; }));
    // Parameter numbers start at 1 and pitch classes at 0, so 1 and 3 are C and D, the neighbours
    // under the black key, and 12 is B.
    for (int n : { 1, 3, 12 })
        EXPECT_FLOAT_EQ (f.plain ("fx_chance_tarkey" + juce::String (n)), 1.0f) << n;
    f.setPlainAsHost ("fx_chance_tarkey12", 0.0f);
    EXPECT_FALSE (f.keys.keyForPitchClass (11).getToggleState());

    // chance 0 drops every note of a target key inside the range
    f.setPlainAsHost ("fx_chance_tarhi", 1.0f);
    // The loop above left both bounds at 0.75, about note 95, which would put notes 60 and 64
    // outside the range. Opening it to 0 and 1 covers 0 to 127.
    f.setPlainAsHost ("fx_chance_tarlo", 0.0f);
    EditorFixture::moveControl (f.panel.chanceBox.knob, 1.0);
    EXPECT_EQ (f.noteOnsThrough ("MIDIFX:60", { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) }).size(), 1u);
    EditorFixture::moveControl (f.panel.chanceBox.knob, 0.0);
    // Note 60 is pitch class 0 (tarkey1) and 64 is pitch class 4 (tarkey5). Both keys are still on
    // here, unlike C# and B, which were switched off above.
    EXPECT_TRUE (f.noteOnsThrough ("MIDIFX:60", { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100),
                                                  juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100) }).empty());

    EditorFixture::moveControl (f.panel.powerButton, false);
    EXPECT_FALSE (f.keys.isEnabled());
    // JUCE stores component alpha in 8 bits, so 0.35 reads back as 89/255, about 0.349, and needs
    // the tolerance.
    EXPECT_NEAR (f.keys.getAlpha(), 0.35f, 0.005f);
    EXPECT_FALSE (f.panel.chanceBox.isEnabled());
}

TEST (NoteChancePanelTexts, ChanceAndTheBoundTheEngineApplies)
{
    NoteChancePanel f;
    struct Case { juce::Slider& s; double v; const char* text; };
    // Bounds are cut down to a whole note, not rounded: 0.5 * 127 = 63.5 shows 63, and 0.999 * 127
    // = 126.87 shows 126. Only a full 1 reaches 127.
    for (auto& c : { Case { f.panel.chanceBox.knob, 1, "100%" }, Case { f.panel.chanceBox.knob, 0, "0%" },
                     Case { f.panel.highBox.knob, 1, "127" }, Case { f.panel.lowBox.knob, 0, "0" },
                     Case { f.panel.highBox.knob, 0.5, "63" }, Case { f.panel.highBox.knob, 0.999, "126" } })
        EXPECT_EQ (c.s.getTextFromValue (c.v), c.text) << c.v;
}

TEST (NoteChancePanelState, RoundTripRestoreRulesAndInitialize)
{
    NoteChancePanel f;
    EditorFixture::moveControl (f.panel.chanceBox.knob, 0.4);
    f.keys.keyForPitchClass (4).triggerClick();
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return f.plain ("fx_chance_tarkey5") == 0.0f; }));

    juce::ValueTree rack ("MidiFxRack");
    f.panel.addLocalVtToParentVt (rack);
    // Going through XML gives a tree detached from the live one, with its values read back from
    // text, so initialize() below cannot alter what is restored later.
    const auto saved = juce::ValueTree::fromXml (*rack.getChild (0).createXml());
    EXPECT_EQ (saved.getType().toString(), "MidiFX_Chance");

    // Resetting in between moves chance and key 5 away from the saved values, so the checks after
    // the restore can't pass on leftovers.
    f.panel.initialize();
    for (int n = 1; n <= 12; ++n)
        EXPECT_FLOAT_EQ (f.plain ("fx_chance_tarkey" + juce::String (n)), 1.0f) << n;
    EXPECT_NEAR (f.plain ("fx_chance_ch"), 1.0f, 0.001f);

    f.panel.updateFxStateFromVt (saved);
    EXPECT_NEAR (f.plain ("fx_chance_ch"), 0.4f, 0.01f);
    EXPECT_FLOAT_EQ (f.plain ("fx_chance_tarkey5"), 0.0f);
    EXPECT_FLOAT_EQ (f.plain ("fx_chance_tarkey1"), 1.0f);

    // a stored 0.5 is off, 0.51 on; absent keys stay
    f.panel.updateFxStateFromVt (juce::ValueTree ("MidiFX_Chance").setProperty ("fx_chance_tarkey1", 0.5, nullptr)
                                                                  .setProperty ("fx_chance_tarkey5", 0.51, nullptr));
    // Key 1 was on and key 5 off before this restore, so both had to flip. Chance is missing from
    // the tree and keeps its 0.4.
    EXPECT_FLOAT_EQ (f.plain ("fx_chance_tarkey1"), 0.0f);
    EXPECT_FLOAT_EQ (f.plain ("fx_chance_tarkey5"), 1.0f);
    EXPECT_NEAR (f.plain ("fx_chance_ch"), 0.4f, 0.01f);
}

TEST (NoteChanceKeySelector, LitKeysTakeTheSchemeAccent)
{
    NoteChancePanel f;
    auto& c = f.keys.keyForPitchClass (0);
    ASSERT_TRUE (c.getToggleState());
    // Takes a fresh snapshot on each call, so it can be reused after the scheme changes. In the
    // key's own coordinates the point is halfway across its 14 pixels and below the area C#
    // overlaps.
    const auto probe = [&] { return snapshot (c).getPixelAt (7, 20); };
    EXPECT_TRUE (sameColour (probe(), juce::Colour (0xffe4dd43)));
    f.panel.skinMode = 3;
    f.panel.colorMapping();
    EXPECT_TRUE (sameColour (probe(), f.panel.themeColour (24)));
}
} // namespace guitest
