// Where the macro panel, the math panel and the step-sequencer control strip put their controls.
// Every expected rectangle below is worked out by hand from the panels' proportions for one size,
// so a changed factor, a lost margin or a rounding that drifts shows up as a wrong rectangle.
#include "gui/GuiTestFixture.h"
#include "gui/modulation/MathUnitPanel.h"
#include "gui/modulation/Vantor_MacroPanel.h"
#include "gui/modulation/Vantor_MathPanel.h"
#include "gui/modulation/Vantor_StepSeqCtrlPanel.h"

namespace
{
struct Expected
{
    const char* name;
    juce::Component* component;
    juce::Rectangle<int> bounds;
};

void expectBounds (std::initializer_list<Expected> table)
{
    for (const auto& row : table)
        EXPECT_EQ (row.component->getBounds(), row.bounds) << row.name;
}

/** The child label of `parent` that shows `text`. */
juce::Label* labelWithText (juce::Component& parent, const juce::String& text)
{
    for (auto* child : parent.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child); label != nullptr && label->getText() == text)
            return label;
    return nullptr;
}
} // namespace

TEST (ModSrcLayout, MacroPanelColumnsAndUnitParts)
{
    // 300 x 100: W 298, H 98; column 65, gap 7, label 23, unit 74; x0 = int(0.5 * 17) + 1 = 9.
    Vantor_MacroPanel panel { juce::ValueTree ("uistate") };
    panel.setBounds (0, 0, 300, 100);

    // Inside a 65 x 74 unit: inner (4.55, 3.7, 55.9, 66.6); control part 61 % less 8 % on each
    // side; handle part 39 % less its left 23 % and 10 % of the inner height at top and bottom.
    auto& knobUnit = panel.getKnobUnit (0);
    auto& buttonUnit = panel.getButtonUnit (1);
    expectBounds ({
        { "knob unit 1", &panel.getKnobUnit (0), { 9, 1, 65, 74 } },
        { "knob unit 2", &panel.getKnobUnit (1), { 81, 1, 65, 74 } },
        { "button unit 3", &panel.getButtonUnit (0), { 153, 1, 65, 74 } },
        { "button unit 4", &panel.getButtonUnit (1), { 225, 1, 65, 74 } },
        { "name 1", &panel.getNameLabel (0), { 9, 76, 65, 23 } },
        { "name 2", &panel.getNameLabel (1), { 81, 76, 65, 23 } },
        { "name 3", &panel.getNameLabel (2), { 153, 76, 65, 23 } },
        { "name 4", &panel.getNameLabel (3), { 225, 76, 65, 23 } },
        { "knob", &knobUnit.knob, { 7, 4, 29, 67 } },
        { "knob handle", &knobUnit.handle, { 44, 10, 17, 53 } },
        { "button", &buttonUnit.button, { 7, 4, 29, 67 } },
        { "button handle", &buttonUnit.handle, { 44, 10, 17, 53 } },
    });

    panel.setBounds (0, 0, 1, 1);   // a collapsed panel gives empty units, never negative sizes
    EXPECT_EQ (panel.getKnobUnit (0).getHeight(), 0);
    EXPECT_GE (panel.getNameLabel (3).getWidth(), 0);
}

TEST (ModSrcLayout, MathPanelRowsUnitsMenusAndOperators)
{
    // 250 x 80: label column 38; height less 2 % = 79; rows 48 % (37) less the 5 % margin (3);
    // the rest less 2 % is 207 wide, units 47 % (97) less 4 px, inset 10 % (7) at top and bottom.
    Vantor_MathPanel panel;
    panel.setBounds (0, 0, 250, 80);
    auto* row1 = labelWithText (panel, "1");
    auto* row2 = labelWithText (panel, "2");
    ASSERT_NE (row1, nullptr);
    ASSERT_NE (row2, nullptr);

    // A 93 x 65 unit: margin 1, H1 63; handle the right 19 % (17) less 2 px, 5 % (3) in from
    // H1's ends; menus 74 wide, 35 % of H1 less 2 (20) at the top and the bottom of H1; the
    // operation row between them with gaps of 15 % of the 21 px between, inset 3 % of 74.
    auto& unit = panel.getUnit (0);
    auto& ops = unit.opButton;
    // 70 x 15 operation row: cells of int(0.333 x 69) = 22, centred, each less 1 px a side.
    expectBounds ({
        { "row label 1", row1, { 2, 5, 34, 30 } },
        { "row label 2", row2, { 2, 44, 34, 30 } },
        { "unit 1", &panel.getUnit (0), { 40, 7, 93, 65 } },
        { "unit 2", &panel.getUnit (1), { 150, 7, 93, 65 } },
        { "handle", &unit.handle, { 78, 4, 15, 57 } },
        { "source 1", &unit.source1, { 1, 2, 74, 20 } },
        { "source 2", &unit.source2, { 1, 43, 74, 20 } },
        { "operation", &ops, { 3, 25, 70, 15 } },
        { "x", ops.getChildComponent (0), { 3, 0, 20, 14 } },
        { "+", ops.getChildComponent (1), { 25, 0, 20, 14 } },
        { "-", ops.getChildComponent (2), { 47, 0, 20, 14 } },
    });
}

TEST (ModSrcLayout, StepSeqControlStripInBothModes)
{
    // 520 x 60: inner 518 x 58; band 48 from y 6, upper row 19, lower 29; left column 155;
    // selector column 72 from x 156 with rows of 13 (2 px apart, centred); knob area 248 from
    // x 228, knobs 39 wide 7 apart, centred; right column 43 from x 476 to the right edge.
    Vantor_StepSeqCtrlPanel strip (0);
    strip.setBounds (0, 0, 520, 60);
    using C = Vantor_StepSeqCtrlPanel;
    ASSERT_EQ (strip.currentMode(), 0);

    expectBounds ({
        { "power", &strip.powerButton, { 2, 7, 17, 17 } },
        { "mode", &strip.modeSelector, { 21, 7, 85, 17 } },
        { "Sustain", &strip.sustainButton, { 121, 7, 33, 17 } },
        { "direction", &strip.dirSelector, { 2, 26, 153, 27 } },
        { "help", &strip.helpLabel, { 2, 26, 153, 31 } },
        { "trigger", &strip.trigSelector, { 157, 1, 38, 13 } },
        { "Bipolar", &strip.bipolarButton, { 196, 1, 31, 13 } },
        { "sync", &strip.syncSelector, { 157, 16, 70, 13 } },
        { "Retrig", &strip.retrigButton, { 157, 31, 70, 13 } },
        { "One Shot", &strip.oneShotButton, { 157, 46, 70, 13 } },
        { "Speed", &strip.knobs[C::speedKnob], { 240, 1, 39, 58 } },
        { "Shuffle", &strip.knobs[C::shuffleKnob], { 286, 1, 39, 58 } },
        { "Delay", &strip.knobs[C::delayKnob], { 332, 1, 39, 58 } },
        { "Fade In", &strip.knobs[C::fadeKnob], { 378, 1, 39, 58 } },
        { "Smooth", &strip.knobs[C::smoothKnob], { 424, 1, 39, 58 } },
        // Step mode: "R" 10 % into the column, 45 % of the rest wide, 30 % of the band high; the
        // shift cross below it ends at 0.95 x h, its bars 29 % of its height, "<" ">" 49 % wide.
        { "R (step)", &strip.rndButton, { 480, 6, 17, 14 } },
        { "up", &strip.shiftButtons[C::shiftUp], { 480, 22, 17, 10 } },
        { "<", &strip.shiftButtons[C::shiftLeft], { 480, 32, 8, 15 } },
        { ">", &strip.shiftButtons[C::shiftRight], { 489, 32, 8, 15 } },
        { "down", &strip.shiftButtons[C::shiftDown], { 480, 47, 17, 10 } },
    });

    // Envelope mode: "Menu" inset 23.5 % of the column on each side, top at 2 % of h, the inner
    // height less twice 28.5 % of it; "R" below it, 5 % of that height further down.
    strip.modeSelector.getValueSlider().setValue (1.0, juce::dontSendNotification);
    strip.modeIsChanged (1);
    expectBounds ({
        { "Menu (envelope)", &strip.menuButton, { 486, 1, 23, 26 } },
        { "R (envelope)", &strip.rndButton, { 486, 28, 23, 26 } },
        { "Speed (envelope)", &strip.knobs[C::speedKnob], { 240, 1, 39, 58 } },
    });
}
