// The macro and math editors inside a real editor: bindings both ways, the button modes, the
// stored names, the math menus and operation row, and the live bars.
#include "gui/EditorFixture.h"
#include "gui/modulation/Vantor_MacroPanel.h"
#include "gui/modulation/Vantor_MathPanel.h"
#include "gui/modulation/Vantor_MathPanel2.h"
#include "gui/shell/Vantor_ModSrcPanel.h"

namespace
{
Vantor_ModSrcPanel& strip (EditorFixture& f) { return f.editor->getMainPanel()->getModSrcPanel(); }

// Builds an event at the centre of the component for calling mouseDown and mouseUp directly,
// without going through the desktop's mouse handling. The press position equals the current
// position and the drag flag is false, so it stands for a single click without movement.
juce::MouseEvent pressOn (juce::Component& c, juce::ModifierKeys mods)
{
    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (source, c.getLocalBounds().getCentre().toFloat(), mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &c, &c, now, c.getLocalBounds().getCentre().toFloat(), now, 1, false);
}

// The unnamed namespace keeps this apart from the struct of the same name in the LFO tests.
struct WriteCounter : juce::AudioProcessorParameter::Listener
{
    explicit WriteCounter (juce::AudioProcessorParameter& p) : param (p) { param.addListener (this); }
    ~WriteCounter() override { param.removeListener (this); }
    void parameterValueChanged (int, float) override { ++writes; }
    void parameterGestureChanged (int, bool) override {}
    juce::AudioProcessorParameter& param;
    int writes = 0;
};
} // namespace

TEST (MacroPanel, KnobsAreBoundBothWaysAndShowSignedPercent)
{
    EditorFixture f;
    auto& macros = *strip (f).getMacroPanel();
    for (int k = 0; k < 2; ++k)
    {
        auto& knob = macros.getKnobUnit (k).knob;
        const juce::String id = "macro" + juce::String (k + 1);
        // Here 1.0 is the slider's own value, not a normalised one. The knob runs from -1 to 1, so
        // the host's 0 further down must bring it to -1.
        EditorFixture::moveControl (knob, 1.0);
        EXPECT_NEAR (f.hostValue (id), 1.0f, 1.0e-4f);
        f.setAsHost (id, 0.0f);
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return knob.getValue() <= -0.999; }));
    }
    // The percentage is rounded down and the sign comes from the value itself: 0.004 is 0.4
    // percent and shows "+0", while -0.004 shows "-1". Exactly 0 has no sign.
    for (auto [v, text] : { std::pair { 0.5, "+50" }, { -0.25, "-25" }, { 0.0, "0" }, { 1.0, "+100" }, { 0.004, "+0" }, { -0.004, "-1" } })
        EXPECT_EQ (MacroKnobUnitPanel::macroValueText (v), text) << v;
}

TEST (MacroPanel, MomentaryAndToggleButtonsAndTheRightClick)
{
    EditorFixture f;
    auto& macros = *strip (f).getMacroPanel();
    // The buttons follow the two knobs in the numbering, so button unit 0 drives "macro3" and unit
    // 1 drives "macro4".
    auto& button = macros.getButtonUnit (0).button;
    ASSERT_TRUE (button.momentary);

    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier), right (juce::ModifierKeys::rightButtonModifier);
    button.mouseDown (pressOn (button, left));
    EXPECT_EQ (f.hostValue ("macro3"), 1.0f) << "held";
    button.mouseUp (pressOn (button, {}));
    EXPECT_EQ (f.hostValue ("macro3"), 0.0f) << "released";

    // The value is 0 at this point, so a right click that was treated as a press would show up as
    // 1.
    button.mouseDown (pressOn (button, right));
    EXPECT_EQ (f.hostValue ("macro3"), 0.0f) << "a right click opens the learn window and does not toggle";

    button.momentary = false;
    button.mouseDown (pressOn (button, left));
    // The value is checked after the release, so a toggle that also reacted to mouseUp would
    // already be back at 0.
    button.mouseUp (pressOn (button, {}));
    EXPECT_EQ (f.hostValue ("macro3"), 1.0f) << "a toggle changes on press only";
    button.mouseDown (pressOn (button, left));
    button.mouseUp (pressOn (button, {}));
    EXPECT_EQ (f.hostValue ("macro3"), 0.0f);

    f.setAsHost ("macro4", 1.0f);
    EXPECT_TRUE (macros.getButtonUnit (1).button.getToggleState()) << "host -> button";
}

TEST (MacroPanel, NamesAndModesLiveInTheUiState)
{
    juce::ValueTree ui ("uistate");
    // The keys are numbered from one, so this is the mode of button unit 1. A value of 1 makes a
    // toggle, and a missing property leaves the button momentary.
    ui.setProperty ("macrobutton_mode2", 1, nullptr);
    Vantor_MacroPanel panel (ui);
    EXPECT_TRUE (panel.getButtonUnit (0).button.momentary);
    EXPECT_FALSE (panel.getButtonUnit (1).button.momentary);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ (panel.getNameLabel (k).getText(), "-----");

    // The synchronous notification makes the label's listeners run before setText returns, so the
    // state can be read on the next line.
    panel.getNameLabel (1).setText ("Wobble", juce::sendNotificationSync);
    EXPECT_EQ (ui.getProperty ("macroname2").toString(), "Wobble");

    // A removed name and an empty one are different cases: the first brings the placeholder back,
    // the second shows as empty. The panel picks up these edits through presetChanged.
    ui.removeProperty ("macroname2", nullptr);
    ui.setProperty ("macroname4", "", nullptr);
    ui.setProperty ("macrobutton_mode1", 1, nullptr);
    panel.presetChanged();
    EXPECT_EQ (panel.getNameLabel (1).getText(), "-----");
    EXPECT_EQ (panel.getNameLabel (3).getText(), "") << "an empty name stays empty";
    EXPECT_FALSE (panel.getButtonUnit (0).button.momentary);
}

TEST (MacroPanel, ANameTypedOverThePlaceholderIsTheTypedNameOnly)
{
    juce::ValueTree ui ("uistate");
    ui.setProperty ("macroname2", "Wobble", nullptr);
    Vantor_MacroPanel panel (ui);
    panel.setBounds (0, 0, 400, 100);

    struct Case { int label; const char* typed; const char* shown; };
    for (const auto& c : { Case { 0, "Bright", "Bright" }, Case { 1, "s", "Wobbles" } })   // a real name is edited, not replaced
    {
        auto& label = panel.getNameLabel (c.label);
        label.showEditor();
        auto* editor = label.getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        // Opening a label's editor selects all of its text, so typing straight away would replace
        // "Wobble" with "s". Moving the caret drops the selection, which also means that the
        // placeholder must already be gone from the editor, or the result would be "-----Bright".
        editor->moveCaretToEnd();
        editor->insertTextAtCaret (c.typed);
        // Passing false keeps the typed text; true would discard it.
        label.hideEditor (false);
        EXPECT_EQ (label.getText(), c.shown);
        EXPECT_EQ (ui.getProperty (c.label == 0 ? "macroname1" : "macroname2").toString(), c.shown);
    }
}

TEST (MathPanel, MenusAndOperationAreBoundBothWaysInBothVariants)
{
    EditorFixture f;
    auto& live = strip (f).mathPanel;
    // Declared after the fixture, so its attachments go before the processor that owns the
    // parameters.
    Vantor_MathPanel page;   // the amp section's variant, on the same parameters
    page.setAttachment (f.processor->parameters);
    auto& src = f.parameter ("math1_src2");

    auto& menu = live.getUnit (0).source2;
    EXPECT_EQ (menu.getText(), "----");
    EditorFixture::moveControl (menu, 18);
    EXPECT_EQ (juce::roundToInt (src.convertFrom0to1 (src.getValue())), 18);
    EXPECT_EQ (menu.getText(), "Macro1");
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return page.getUnit (0).source2.getText() == "Macro1"; })) << "the other variant follows";

    auto& op = f.parameter ("math2_op");
    auto& row = live.getUnit (1).opButton;
    {
        WriteCounter counter (op);
        f.setAsHost ("math2_op", op.convertTo0to1 (1.0f));
        // The count is taken after the host's write, so what is compared later is just what the
        // row and the click add.
        const int after = counter.writes;
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return row.getButton (1).getToggleState(); })) << "\"+\" lights";
        row.getButton (1).triggerClick();
        ASSERT_TRUE (EditorFixture::pumpPosted());   // the click is handled
        // The row looks at the parameter on a timer, so a write-back could come as late as its
        // next tick. Checking sooner could miss it.
        ASSERT_TRUE (EditorFixture::pumpPastTimers (150));   // and the row's next 100 ms look has come
        EXPECT_EQ (counter.writes, after) << "no write-back, and the lit button writes nothing";
    }
    // The counterpart of the check above: clicking a button that is not lit does write its index.
    row.getButton (2).triggerClick();
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return juce::roundToInt (op.convertFrom0to1 (op.getValue())) == 2; }));
}

TEST (MathPanel, BarsGrowFromTheCentre)
{
    const juce::Rectangle<float> area (30.0f, 0.0f, 100.0f, 4.0f);
    struct Row { float v, left, right; };
    // The area runs from 30 to 130, so its centre is 80 and a full bar is 50 wide. A value of -0.5
    // gives 25 to the left, from 55 to 80, and 0 gives a bar of no width at the centre.
    for (const auto& r : { Row { -0.5f, 55.0f, 80.0f }, Row { 1.0f, 80.0f, 130.0f }, Row { 0.0f, 80.0f, 80.0f }, Row { -1.0f, 30.0f, 80.0f } })
    {
        const auto bar = Vantor_MathPanel2::barFor (area, r.v);
        EXPECT_FLOAT_EQ (bar.getX(), r.left) << r.v;
        EXPECT_FLOAT_EQ (bar.getRight(), r.right) << r.v;
    }
    // A value that is not a number must give an empty bar, not a rectangle with undefined edges.
    EXPECT_TRUE (Vantor_MathPanel2::barFor (area, std::nanf ("")).isEmpty());
}
