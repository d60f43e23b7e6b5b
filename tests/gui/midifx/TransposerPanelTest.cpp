// The transposer unit: knob and keyboard bound both ways, texts, power and the unit state.
#include "gui/midifx/UnitPanelFixture.h"
#include "gui/midifx/ZuMidiFX_Transp.h"

namespace guitest
{
namespace
{
// These tests tie together three views of one transposition: the knob, the 25-key keyboard and the
// parameter, with the engine behind them. Keyboard steps run from 0 to 24 and stand for -12 to +12
// semitones, so step = transposition + 12. Key clicks are posted and the lit key may follow later,
// so checks on the keyboard pump messages until the expected key is lit. Knob moves and host
// changes can be checked against the parameter at once.
struct TransposerPanel : UnitPanelFixture
{
    TransposerPanel() { panel.setAttachments (state()); panel.setBounds (0, 0, 171, 200); }
    ZuMidiFX_Transp panel { processor->midiFxTranspData };

    bool lit (int step) { return panel.keyDisplay.keyForStep (step).getToggleState(); }
};
} // namespace

TEST (TransposerPanelLayout, KeyboardUnderTheKnobBox)
{
    TransposerPanel f;
    const auto body = f.panel.unitArea;
    const auto keys = f.panel.keyDisplay.getBounds(), knob = f.panel.tpKnob.getBounds();
    EXPECT_TRUE (body.contains (keys));
    // 150 is three quarters of the 200 pixel height, so the keys may start no higher than that.
    EXPECT_GE (keys.getY(), body.getY() + 150) << "the bottom quarter";
    EXPECT_LE (knob.getBottom(), keys.getY());
    // The frame's path has float coordinates; one pixel of slack on each side keeps rounding from
    // failing the check.
    EXPECT_TRUE (f.panel.ctrlAreaPath.getBounds().contains (knob.toFloat().reduced (1.0f)));

    f.panel.minimizeButton.setToggleState (true, juce::dontSendNotification);
    f.panel.resized();
    EXPECT_FALSE (f.panel.keyDisplay.isVisible());
    EXPECT_TRUE (f.panel.ctrlAreaPath.isEmpty());
}

TEST (TransposerPanelBinding, KeyKnobParameterAndEngineFollowEachOther)
{
    TransposerPanel f;
    // The rest of the test starts from this state, so it stops here if the key for 0 never lights.
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return f.lit (12); })) << "middle C shows 0";

    // the black key with step 13 sets +1; the note leaves one semitone up
    f.panel.keyDisplay.keyForStep (13).triggerClick();
    // The click is only posted, so the parameter changes once messages have been pumped.
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return f.plain ("fx_tp") == 1.0f; }));
    EXPECT_TRUE (f.lit (13));
    EXPECT_FALSE (f.lit (12));
    EXPECT_EQ (f.noteOnsThrough ("MIDIFX:20", { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90) }),
               (std::vector<std::pair<int, int>> { { 61, 90 } }));

    // automation lights the matching key and writes nothing back
    f.setPlainAsHost ("fx_tp", -11.0f);
    // -11 + 12 = 1, the first step above the lowest key.
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return f.lit (1); })) << "the leftmost black key";
    // Read after the pumping, so a late write from the keyboard back to the parameter would be
    // caught here.
    EXPECT_FLOAT_EQ (f.plain ("fx_tp"), -11.0f);
    f.setPlainAsHost ("fx_tp", 12.0f);
    // 12 + 12 = 24 is the top key, the upper end of the range.
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return f.lit (24); }));

    // switched off: keyboard disabled and dimmed, the value kept
    EditorFixture::moveControl (f.panel.powerButton, false);
    EXPECT_FALSE (f.panel.keyDisplay.isEnabled());
    EXPECT_NEAR (f.panel.keyDisplay.getAlpha(), 0.35f, 0.005f);
    EXPECT_FLOAT_EQ (f.plain ("fx_tp_onoff"), 0.0f);
    // Switching off changes only the power parameter, so the transposition is still there when the
    // unit comes back on.
    EXPECT_FLOAT_EQ (f.plain ("fx_tp"), 12.0f);
}

TEST (TransposerPanelTexts, SignedSemitones)
{
    TransposerPanel f;
    struct Case { double v; const char* text; };
    // Positive values carry a plus sign, but zero has no sign at all.
    for (auto c : { Case { 12, "+12 st" }, Case { 1, "+1 st" }, Case { 0, "0 st" }, Case { -1, "-1 st" }, Case { -12, "-12 st" } })
        EXPECT_EQ (f.panel.tpKnob.knob.getTextFromValue (c.v), c.text) << c.v;
}

TEST (TransposerPanelState, TreeAndPresetRoundTrip)
{
    TransposerPanel f;
    EditorFixture::moveControl (f.panel.tpKnob.knob, -5.0);
    EditorFixture::moveControl (f.panel.powerButton, false);

    const auto xml = f.panel.getXmlStateForSaveingPreset ("Down a fourth");
    EXPECT_EQ (xml.getTagName(), "MidiFX_Transpose");
    EXPECT_EQ (xml.getStringAttribute ("presetname"), "Down a fourth");

    f.panel.initialize();
    EXPECT_FLOAT_EQ (f.plain ("fx_tp"), 0.0f);
    EXPECT_FLOAT_EQ (f.plain ("fx_tp_onoff"), 1.0f);
    // Waiting until the keyboard is back on the middle key makes sure that step 7 below is lit by
    // the restore.
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return f.lit (12); }));

    f.panel.updateFxStateFromVt (juce::ValueTree::fromXml (xml));
    EXPECT_FLOAT_EQ (f.plain ("fx_tp"), -5.0f);
    EXPECT_FLOAT_EQ (f.plain ("fx_tp_onoff"), 0.0f);
    // -5 + 12 = 7.
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return f.lit (7); }));
}
} // namespace guitest
