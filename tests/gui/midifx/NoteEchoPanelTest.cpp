// The note echo unit and its step lanes: layout, bindings both ways, the repeat and sync
// rules, sweeps across the lanes, value texts and the unit state.
#include "gui/midifx/UnitPanelFixture.h"
#include "gui/midifx/ZuMidiFX_NoteEcho.h"

namespace guitest
{
namespace
{
// Gives short names to the lanes and wraps the mouse events and step parameters the tests use. The
// references point into panel, so they must follow it in the declaration order.
struct NoteEchoPanel : UnitPanelFixture
{
    NoteEchoPanel() { panel.setAttachments (state()); panel.setBounds (0, 0, 342, 200); }
    ZuMidiFX_NoteEcho panel { processor->midiFxNoteEchoData };
    NoteEcho_MsliderPanel& velocity = panel.stepLanes.velocityLane;
    NoteEcho_Buttonx16& onOff = panel.stepLanes.onOffLane;

    // Builds a left-button event in the coordinates of c, for passing straight to its handlers
    // without hit testing, so points outside the component are allowed. The mouse-down position
    // equals the current one, so an event reports no drag distance; a sweep is described by
    // successive positions alone.
    static juce::MouseEvent at (juce::Component& c, int x, int y, int clicks = 1)
    {
        const juce::Point<float> p ((float) x, (float) y);
        return { juce::Desktop::getInstance().getMainMouseSource(), p, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f,
                 0.0f, 0.0f, &c, &c, juce::Time::getCurrentTime(), p, juce::Time::getCurrentTime(), clicks, true };
    }
    // n counts steps from 1 as the parameter names do, while the bars, buttons and boxes arrays
    // count from 0: vel (3) belongs to bars[2].
    float vel (int n) const { return plain ("fx_necho_stepvel" + juce::String (n)); }
    float on (int n) const { return plain ("fx_necho_steponoff" + juce::String (n)); }
};
} // namespace

TEST (NoteEchoPanelLayout, LanesKnobRowAndStepColumns)
{
    NoteEchoPanel f;
    EXPECT_EQ ((int) (ZuMidiFX_NoteEcho::widthFactor * 200), 342);
    auto& p = f.panel;
    struct Case { juce::Component& c; juce::Rectangle<int> r; };
    // The two time knobs share one rectangle because sync shows one at a time. Columns are 37 wide
    // and repeat every 38 pixels from x 3, so index 2 starts at 3 + 2 * 38 = 79 and index 7 at
    // 269. The mouse positions in the sweep test rely on this grid.
    for (auto& c : { Case { p.stepLanes, { 28, 6, 309, 122 } }, Case { p.delayLabel, { 59, 141, 57, 17 } },
                     Case { p.syncedTimeKnob, { 59, 164, 57, 22 } }, Case { p.freeTimeKnob, { 59, 164, 57, 22 } },
                     Case { p.offsetKnob, { 129, 164, 57, 22 } }, Case { p.repeatKnob, { 199, 164, 57, 22 } },
                     Case { p.pitchKnob, { 269, 164, 57, 22 } }, Case { p.syncButton, { 33, 164, 22, 22 } },
                     Case { f.velocity, { 2, 6, 305, 67 } }, Case { f.onOff, { 2, 78, 305, 13 } },
                     Case { p.stepLanes.shiftLane, { 2, 96, 305, 20 } },
                     // one column grid: step n sits at the same x in every lane
                     Case { f.velocity.bars[2], { 79, 0, 37, 67 } }, Case { f.onOff.buttons[2], { 79, 0, 37, 13 } },
                     Case { p.stepLanes.shiftLane.boxes[7], { 269, 0, 37, 20 } } })
        EXPECT_EQ (c.c.getBounds(), c.r) << c.c.getName();
}

TEST (NoteEchoPanelBinding, KnobsLanesAndParametersFollowEachOther)
{
    NoteEchoPanel f;
    struct Case { juce::Slider& s; const char* id; double mine, host; };
    for (auto& c : { Case { f.panel.syncedTimeKnob, "fx_necho_delay_stime", 5, 9 }, Case { f.panel.freeTimeKnob, "fx_necho_delay_ftime", 0.25, 0.75 },
                     Case { f.panel.offsetKnob, "fx_necho_offset", -0.5, 0.5 }, Case { f.panel.repeatKnob, "fx_necho_repeat", 7, 2 },
                     Case { f.panel.pitchKnob, "fx_necho_pitch", -7, 12 }, Case { f.velocity.bars[4], "fx_necho_stepvel5", 0.25, 0.5 },
                     Case { f.panel.stepLanes.shiftLane.boxes[7], "fx_necho_stepshift8", -1, 0.5 } })
    {
        // The repeat case ends with the host value 2, which enables three columns, so bar 5 and
        // shift box 8 are disabled when their turn comes. Their values must still travel both
        // ways.
        EditorFixture::moveControl (c.s, c.mine);
        EXPECT_NEAR (f.plain (c.id), c.mine, 0.01) << c.id;
        f.setPlainAsHost (c.id, (float) c.host);
        EXPECT_NEAR (c.s.getValue(), c.host, 0.01) << c.id;
    }
    f.setPlainAsHost ("fx_necho_steponoff3", 0.0f);
    EXPECT_FALSE (f.onOff.buttons[2].getToggleState());

    // sync: the parameter picks which time knob shows
    f.setPlainAsHost ("fx_necho_delay_sync", 0.0f);
    EXPECT_FALSE (f.panel.syncedTimeKnob.isVisible());
    EXPECT_TRUE (f.panel.freeTimeKnob.isVisible());
    EditorFixture::moveControl (f.panel.syncButton, true);
    EXPECT_FLOAT_EQ (f.plain ("fx_necho_delay_sync"), 1.0f);
    EXPECT_TRUE (f.panel.syncedTimeKnob.isVisible());

    // repeat decides how many columns take input, in every lane
    for (auto [repeat, enabled] : { std::pair { 0, 1 }, std::pair { 3, 4 }, std::pair { 7, 8 } })
    {
        // The parameter counts from 0, so the enabled columns number repeat + 1: a value of 3
        // enables indices 0 to 3.
        f.setPlainAsHost ("fx_necho_repeat", (float) repeat);
        for (int j = 0; j < 8; ++j)
        {
            EXPECT_EQ (f.velocity.bars[(size_t) j].isEnabled(), j < enabled) << repeat << " " << j;
            EXPECT_EQ (f.onOff.buttons[(size_t) j].isEnabled(), j < enabled) << repeat << " " << j;
            EXPECT_EQ (f.panel.stepLanes.shiftLane.boxes[(size_t) j].isEnabled(), j < enabled) << repeat << " " << j;
        }
    }

    // power off leaves the free time and the sync button working
    EditorFixture::moveControl (f.panel.powerButton, false);
    EXPECT_FLOAT_EQ (f.plain ("fx_necho_onoff"), 0.0f);
    // Repeat is still 7 from the loop above, so it is the power switch that disables the lanes
    // here. The free time knob is hidden by sync at this point, but being hidden doesn't affect
    // isEnabled().
    EXPECT_FALSE (f.panel.stepLanes.isEnabled());
    EXPECT_FALSE (f.panel.repeatKnob.isEnabled());
    EXPECT_TRUE (f.panel.freeTimeKnob.isEnabled());
    EXPECT_TRUE (f.panel.syncButton.isEnabled());
}

TEST (NoteEchoLanes, SweepsPaintAndDoubleClickResets)
{
    NoteEchoPanel f;
    // Enables all eight columns, so the sweep can reach the last bar.
    f.setPlainAsHost ("fx_necho_repeat", 7.0f);
    auto& lane = f.velocity;

    // press bar 3 a quarter down, sweep to bar 6 at mid height, then past the right end
    lane.mouseDown (f.at (lane, 97, 17));
    EXPECT_NEAR (f.vel (3), 0.75f, 0.05f);
    for (int x : { 135, 173, 211 })
        lane.mouseDrag (f.at (lane, x, 50));
    for (int n : { 4, 5, 6 })
        EXPECT_NEAR (f.vel (n), 0.25f, 0.05f) << n;
    lane.mouseDrag (f.at (lane, 400, 60));
    EXPECT_NEAR (f.vel (8), 0.1f, 0.05f) << "beyond the end the last bar keeps drawing";
    lane.mouseUp (f.at (lane, 400, 60));
    // The sweep must leave the bar it started on at its pressed value once the pointer has moved
    // on.
    EXPECT_NEAR (f.vel (3), 0.75f, 0.05f);

    // A plain press at y 60 would mean about 0.1, so reading 1 shows that the double click resets
    // and ignores the height.
    lane.mouseDoubleClick (f.at (lane, 97, 60, 2));
    EXPECT_FLOAT_EQ (f.vel (3), 1.0f);
    auto& box = f.panel.stepLanes.shiftLane.boxes[1];
    // Moves the shift off its centre first, otherwise the reset to 0 would prove nothing.
    EditorFixture::moveControl (box, 0.4);
    box.mouseDoubleClick (f.at (box, 5, 5, 2));
    EXPECT_FLOAT_EQ (f.plain ("fx_necho_stepshift2"), 0.0f);

    // on/off: a press on an on step then a sweep switches off every enabled step passed
    f.setPlainAsHost ("fx_necho_repeat", 3.0f);
    auto& buttons = f.onOff;
    // The pressed step decides the value for the whole gesture: step 1 is on, so the press turns
    // it off and the drag spreads off, without toggling each step anew.
    buttons.mouseDown (f.at (buttons, 5, 5));
    // Steps of 19 are half a column, so every column is visited twice, which would restore it if
    // the drag toggled. y 40 is below the 13 pixel lane, so a sweep may wander off it vertically.
    // Repeat 3 leaves steps 5 to 8 disabled, hence still on.
    for (int x = 5; x < 305; x += 19)
        buttons.mouseDrag (f.at (buttons, x, 40));
    buttons.mouseUp (f.at (buttons, 300, 5));
    for (int n = 1; n <= 8; ++n)
        EXPECT_FLOAT_EQ (f.on (n), n <= 4 ? 0.0f : 1.0f) << n;
    // The reverse case: step 2 is now off, so pressing it makes this an on gesture, and dragging
    // left carries that to step 1. The values are checked before any release, as they apply during
    // the drag.
    buttons.mouseDown (f.at (buttons, 60, 5));
    buttons.mouseDrag (f.at (buttons, 5, 5));
    EXPECT_FLOAT_EQ (f.on (1), 1.0f);
    EXPECT_FLOAT_EQ (f.on (2), 1.0f);
}

TEST (NoteEchoPanelTexts, TimesOffsetsRepeatsPitchAndShifts)
{
    struct Case { juce::String (*text) (double); double v; const char* expected; };
    // Synced time and repeat show the value plus one. Percentages are a third of the value, taken
    // down to the next tenth, so signs differ: 0.5 is 16.67 and shows +16.6%, while -0.5 shows
    // -16.7%. Free time is not linear, as 0.5 gives 207.4ms where the midpoint of 30 and 1000
    // would be 515.
    for (auto c : { Case { ZuMidiFX_NoteEcho::syncedTimeText, 0, "1/16" }, Case { ZuMidiFX_NoteEcho::syncedTimeText, 15, "16/16" },
                    Case { ZuMidiFX_NoteEcho::freeTimeText, 0, "30ms" }, Case { ZuMidiFX_NoteEcho::freeTimeText, 0.5, "207.4ms" },
                    Case { ZuMidiFX_NoteEcho::freeTimeText, 1, "1000ms" }, Case { ZuMidiFX_NoteEcho::offsetText, -0.5, "-16.7%" },
                    Case { ZuMidiFX_NoteEcho::offsetText, 0.5, "+16.6%" }, Case { ZuMidiFX_NoteEcho::offsetText, 0, "0%" },
                    Case { ZuMidiFX_NoteEcho::offsetText, 1, "+33.3%" }, Case { ZuMidiFX_NoteEcho::repeatText, 0, "1" },
                    Case { ZuMidiFX_NoteEcho::repeatText, 7, "8" }, Case { ZuMidiFX_NoteEcho::pitchText, 12, "+12st" },
                    Case { ZuMidiFX_NoteEcho::pitchText, -12, "-12st" }, Case { NoteEcho_StepShiftPanel::shiftText, 0.25, "+8.3%" },
                    Case { NoteEcho_StepShiftPanel::shiftText, -0.25, "-8.4%" } })
        EXPECT_EQ (c.text (c.v), c.expected) << c.v;

    NoteEchoPanel f;
    // The table calls the static functions directly; this confirms that the knob uses one of them.
    EXPECT_EQ (f.panel.freeTimeKnob.getTextFromValue (0.0), "30ms") << "installed on the knob";
}

TEST (NoteEchoPanelState, TreeRoundTripsAndInitialize)
{
    NoteEchoPanel f;
    // All four values differ from what initialize() sets, so the reset and the restore are both
    // visible. Repeat 5 enables six columns, so bar 7 is disabled, yet its velocity must still be
    // saved.
    EditorFixture::moveControl (f.panel.repeatKnob, 5.0);
    EditorFixture::moveControl (f.panel.syncButton, false);
    EditorFixture::moveControl (f.velocity.bars[6], 0.3);
    EditorFixture::moveControl (f.onOff.buttons[1], false);

    juce::ValueTree rack ("MidiFxRack");
    f.panel.addLocalVtToParentVt (rack);
    const auto saved = juce::ValueTree::fromXml (*rack.getChild (0).createXml());
    EXPECT_EQ (saved.getType().toString(), "MidiFX_NoteEcho");
    // Pins the size of the saved set, so adding or removing a stored property means changing this
    // number too.
    EXPECT_EQ (saved.getNumProperties(), 32);

    f.panel.initialize();
    EXPECT_FLOAT_EQ (f.plain ("fx_necho_delay_ftime"), 0.0f) << "the shortest time, 30ms";
    EXPECT_FLOAT_EQ (f.plain ("fx_necho_repeat"), 3.0f);
    EXPECT_FLOAT_EQ (f.plain ("fx_necho_delay_sync"), 1.0f);
    EXPECT_FLOAT_EQ (f.vel (7), 1.0f);
    EXPECT_FLOAT_EQ (f.on (2), 1.0f);

    f.panel.updateFxStateFromVt (saved);
    EXPECT_FLOAT_EQ (f.plain ("fx_necho_repeat"), 5.0f);
    EXPECT_FLOAT_EQ (f.plain ("fx_necho_delay_sync"), 0.0f);
    EXPECT_NEAR (f.vel (7), 0.3f, 0.01f);
    EXPECT_FLOAT_EQ (f.on (2), 0.0f);
    // Restoring sync must also swap the visible time knob, not just set the parameter.
    EXPECT_TRUE (f.panel.freeTimeKnob.isVisible());
}
} // namespace guitest
