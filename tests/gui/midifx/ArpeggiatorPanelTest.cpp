// The arpeggiator unit: lanes, selectors, live displays and layer copy, bound to the real
// processor and engine.
#include "gui/midifx/UnitPanelFixture.h"
#include "gui/midifx/ZuMidiFX_ArpSeq.h"
#include "gui/midifx/arp/ArpUnitPanel.h"

namespace guitest
{
namespace
{
// The base class supplies the processor, which therefore exists before the panel that is built on
// its data, tree and undo manager, and is destroyed after it. The constructor also binds and sizes
// the panel, because the tests take their mouse points from the laid-out step rectangles.
struct ArpPanel : UnitPanelFixture
{
    ArpPanel()
    {
        panel.setAttachments (state());
        panel.setBounds (0, 0, (int) (ZuMidiFX_ArpSeq::widthFactor * 223), 223);
    }
    ArpUnitPanel& page1() { return panel.page (0); }
    ZuMidiFX_ArpSeq panel { processor->midiFxArpData, processor->arpMasterTree, processor->undoManager };
};

// Every event gives its own position as the press position too and is marked as not dragged, so a
// drag event says nothing about where the press was. The click count is fixed at two, also for
// plain presses and drags.
juce::MouseEvent event (juce::Component& c, juce::Point<float> p, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), p, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &c, &c, now, p, now, 2, false };
}
} // namespace

TEST (ArpLanes, SelfLaidOutLaneSharesEqualColumns)
{
    ArpMSlider lane (0, true);
    lane.setStepSize (16);
    lane.setBounds (0, 0, 200, 60);
    const auto& r = lane.getStepRects();
    ASSERT_EQ (r.getNumRectangles(), 16);
    // Columns have whole-pixel widths: 16 x 12 px starting at 2 end at 194, which leaves 6 px of
    // the 200 unused on the right, against 2 on the left.
    EXPECT_EQ (r.getRectangle (0), juce::Rectangle<int> (2, 2, 12, 56));
    EXPECT_EQ (r.getRectangle (15).getRight(), 194);
}

TEST (ArpSelectors, SetValueClampsAndWritesTheParameter)
{
    ArpPanel f;
    auto& oct = f.page1().octSelector;
    struct Case { float in; int lit; float param; };
    // Choices run from 0 to 3, so 5.7 ends at 3 and -1 at 0. The parameter receives the clamped
    // value, not the one passed in.
    for (auto c : { Case { 5.7f, 3, 3.0f }, Case { -1.0f, 0, 0.0f }, Case { 2.0f, 2, 2.0f } })
    {
        oct.setValue (c.in);
        EXPECT_TRUE (oct.choice (c.lit).getToggleState()) << c.in;
        EXPECT_FLOAT_EQ (f.plain ("fx_arpunit1_oct"), c.param) << c.in;
    }
    // automation lights the button after a quiet moment and sends nothing back
    f.setPlainAsHost ("fx_arpunit1_oct", 1.0f);
    // The loop above left choice 2 lit, so choice 1 coming on shows that the host's value arrived.
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return oct.choice (1).getToggleState(); }));
    EXPECT_FLOAT_EQ (f.plain ("fx_arpunit1_oct"), 1.0f);
}

TEST (ArpPage, ModeTwoSwapsPatternAndPitchLaneForGridAndHeldNotes)
{
    ArpPanel f;
    auto& p = f.page1();
    EXPECT_TRUE (p.patternMenu.isVisible());
    EXPECT_FALSE (p.grid.isVisible());
    p.modeSelector.setValue (1.0f);
    EXPECT_FLOAT_EQ (f.plain ("fx_arpunit1_arpmode"), 1.0f);
    EXPECT_FALSE (p.patternMenu.isVisible());
    EXPECT_FALSE (p.pitchLane.isVisible());
    EXPECT_TRUE (p.grid.isVisible());
    EXPECT_TRUE (p.heldNotes.isVisible());
}

TEST (ArpPage, StepTurnedOffDisablesThatStepInEveryLaneAfterThePatternDelay)
{
    ArpPanel f;
    auto& p = f.page1();
    EditorFixture::moveControl (p.onOffLane.button (4), false);
    EXPECT_FLOAT_EQ (f.plain ("fx_arpunit1_steponoff5"), 0.0f);
    // The parameter changes at once, the lanes only later. Just the first lane is waited for, so
    // the others have to change in the same update. Index 4 here is step 5 in the parameter's
    // name.
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return ! p.valueLanes[0]->step (4).isEnabled(); }));
    EXPECT_FALSE (p.slideLane.button (4).isEnabled());
    EXPECT_FALSE (p.pitchLane.step (4).isEnabled());
    EXPECT_FALSE (p.grid.column (4).isEnabled());
    EXPECT_TRUE (p.valueLanes[3]->step (3).isEnabled());
}

TEST (ArpPage, ShiftRightRotatesOnlyTheActiveSteps)
{
    ArpPanel f;
    auto& p = f.page1();
    auto& vel = *p.valueLanes[0];
    // Every step gets its own value, j / 100, so it can be traced after the shift. With 16 active
    // steps the last one's 0.15 wraps round to step 0, step 0's 0.00 moves to step 1, and step 16
    // keeps 0.16.
    for (int j = 0; j < 32; ++j)
        EditorFixture::moveControl (vel.step (j), j / 100.0);
    // triggerClick only posts the click, so the shift happens once the message loop runs.
    p.shiftRight.triggerClick();
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return std::abs (vel.step (0).getValue() - 0.15) < 1e-3; }));
    EXPECT_NEAR (vel.step (1).getValue(), 0.0, 1e-3);
    EXPECT_NEAR (vel.step (15).getValue(), 0.14, 1e-3);
    EXPECT_NEAR (vel.step (16).getValue(), 0.16, 1e-3) << "inactive steps keep their values";
    EXPECT_NEAR (f.plain ("fx_arpunit1_stepvel1"), 0.15, 1e-3);
}

TEST (ArpLanes, DoubleClickResetsAndADragSetsEveryCrossedStep)
{
    ArpPanel f;
    auto& vel = *f.page1().valueLanes[0];
    EditorFixture::moveControl (vel.step (2), 0.2);
    const auto c2 = vel.getStepRects().getRectangle (2).getCentre().toFloat();
    vel.mouseDoubleClick (event (vel, c2));
    EXPECT_NEAR (vel.step (2).getValue(), 0.9, 1e-3);

    // a press on step 3 and a sweep right, far above the lane, sets steps 4 and 5 to the top
    const auto top = (float) vel.getStepRects().getRectangle (0).getY();
    vel.mouseDown (event (vel, { c2.x, top }));
    for (int j : { 3, 4 })
        vel.mouseDrag (event (vel, { (float) vel.getStepRects().getRectangle (j).getCentreX(), -200.0f }));
    vel.mouseUp (event (vel, { 0, 0 }));
    EXPECT_NEAR (vel.step (3).getValue(), 1.0, 1e-3);
    EXPECT_NEAR (vel.step (4).getValue(), 1.0, 1e-3);
    EXPECT_NEAR (vel.step (5).getValue(), 0.9, 1e-3);

    // a right-button press leaves nothing to drag
    vel.mouseDown (event (vel, c2, juce::ModifierKeys::rightButtonModifier));
    // The drag event itself reports the left button, so the lane has to go by the press before it;
    // otherwise step 6 would rise to 1.0.
    vel.mouseDrag (event (vel, { (float) vel.getStepRects().getRectangle (6).getCentreX(), top }));
    EXPECT_NEAR (vel.step (6).getValue(), 0.9, 1e-3);
}

// Lanes that store a signed amount around a middle value: the top of a step gives the most,
// a double click gives none, and the engine reads both that way.
TEST (ArpLanes, OffsetLanesGiveTheirMostAtTheTopAndNoneOnADoubleClick)
{
    using Layer = MidiFxArpData::ArpLayerSettings;
    // Each case runs on a new panel, so it holds functions that find the lane and the engine
    // value; references would not outlive one round.
    struct Case
    {
        const char* id;
        ArpStepSliderRow& (*lane) (ArpUnitPanel&);
        float top, none;                        // parameter values in their own range
        float (*engine) (const Layer&);
        float engineTop;
    };
    // The parameter stores the amount shifted by its middle value and the engine holds it signed:
    // pitch 24 - 12 = 12, octave 4 - 2 = 2, and the middle itself gives 0.
    const Case cases[] = {
        { "fx_arpunit1_pitch3", [] (ArpUnitPanel& p) -> ArpStepSliderRow& { return p.pitchLane; },
          24.0f, 12.0f, [] (const Layer& l) { return (float) l.pitch[2]; }, 12.0f },
        { "fx_arpunit1_stepoct3", [] (ArpUnitPanel& p) -> ArpStepSliderRow& { return *p.valueLanes[2]; },
          4.0f, 2.0f, [] (const Layer& l) { return (float) l.stepoct[2]; }, 2.0f },
    };
    for (const auto& c : cases)
    {
        ArpPanel f;
        auto& lane = c.lane (f.page1());
        const auto& layer = f.processor->midiFxArpData.layers[0];
        // Starts one below the middle, so the value is neither the top nor none before the mouse
        // acts.
        EditorFixture::moveControl (lane.step (2), c.none - 1.0);
        const auto cell = lane.getStepRects().getRectangle (2);

        lane.mouseDown (event (lane, { (float) cell.getCentreX(), (float) cell.getY() }));
        lane.mouseUp (event (lane, { (float) cell.getCentreX(), (float) cell.getY() }));
        EXPECT_FLOAT_EQ (f.plain (c.id), c.top) << c.id;
        EXPECT_FLOAT_EQ (c.engine (layer), c.engineTop) << c.id;

        lane.mouseDoubleClick (event (lane, cell.getCentre().toFloat()));
        EXPECT_FLOAT_EQ (f.plain (c.id), c.none) << c.id;
        EXPECT_FLOAT_EQ (c.engine (layer), 0.0f) << c.id;
    }
}

TEST (ArpLiveDisplays, StepLightFollowsTheEngineAndHeldNotesShowTheLowestFour)
{
    ArpPanel f;
    auto window = std::make_unique<juce::Component>();
    window->setSize (f.panel.getWidth(), f.panel.getHeight());
    window->addAndMakeVisible (f.panel);
    // JUCE counts a component as showing only inside a native window. This one does not own the
    // panel and, declared after it, is destroyed first.
    window->addToDesktop (0);
    window->setVisible (true);
    auto& p = f.page1();
    p.modeSelector.setValue (1.0f);

    auto& layer = f.processor->midiFxArpData.layers[0];
    // The test writes the step itself: index 3 must put the light at the left edge of the fourth
    // column, and -1 must hide it.
    layer.curStep = 3;
    const auto cell3 = (float) p.valueLanes[0]->getStepRects().getRectangle (3).getX();
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return p.ledRow.isMarkerShown() && p.ledRow.getMarkerBounds().getX() == cell3; }));
    layer.curStep = -1;
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return ! p.ledRow.isMarkerShown(); }));

    const int held[] = { 60, 64, 67, 72 };
    ASSERT_TRUE (f.processor->midiFxArpData.publishHeldDisplay (0, held, 4));
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return p.heldNotes.getNotes().size() == 4; }));
    EXPECT_EQ (p.heldNotes.getNotes(), (std::vector<int> { 60, 64, 67, 72 }));
    EXPECT_EQ (p.heldNotes.getNoteName (60), "C3");
    EXPECT_LT (p.heldNotes.getCell (0).getY(), 1000.0f);
    EXPECT_GT (p.heldNotes.getCell (0).getY(), p.heldNotes.getCell (3).getY()) << "lowest note at the bottom";
    window->removeFromDesktop();
}

TEST (ArpNoteNames, HostTables)
{
    struct Case { const char* host; int note; const char* name; };
    // The host shifts only the octave number, so note 60 is C3, C4 or C5. Note 0 lies 60 / 12 = 5
    // octaves lower: where 60 is C4 it has octave -1, written with the sign in front as -C1. Note
    // 127 is 10 octaves and 7 semitones above note 0, so from octave -2 it becomes G8.
    for (auto c : { Case { "Reaper", 0, "-C1" }, Case { "Reaper", 60, "C4" }, Case { "Other", 0, "-C2" }, Case { "Other", 60, "C3" },
                    Case { "Other", 127, "G8" }, Case { "FruityLoops", 60, "C5" }, Case { "Other", 1, "-C#2" } })
        EXPECT_EQ (MidiNoteTable::noteName (c.note, MidiNoteTable::octaveOffsetForHost (c.host)), c.name) << c.host << c.note;
}

TEST (ArpLayerCopy, CopiesEverythingButTheLanePage)
{
    ArpPanel f;
    auto& p1 = f.page1();
    EditorFixture::moveControl (p1.stepsKnob, 7.0);
    EditorFixture::moveControl (p1.valueLanes[4]->step (2), 0.5);
    EditorFixture::moveControl (p1.inLowMenu, 12);
    // The two units get different pages, so the checks can tell a kept page from a copied one.
    // Unit 2 is switched off so that finding it on afterwards has to come from the copy.
    f.setPlainAsHost ("fx_arpunit1_tab", 3.0f);
    f.setPlainAsHost ("fx_arpunit2_tab", 1.0f);
    f.setPlainAsHost ("fx_arpunit2_onoff", 0.0f);
    f.panel.copyUnitDataToUnit (true);
    EXPECT_FLOAT_EQ (f.plain ("fx_arpunit2_size"), 7.0f);
    EXPECT_NEAR (f.plain ("fx_arpunit2_stepmod3"), 0.5f, 1e-3);
    EXPECT_FLOAT_EQ (f.plain ("fx_arpunit2_inlow"), 12.0f);
    EXPECT_FLOAT_EQ (f.plain ("fx_arpunit2_onoff"), 1.0f);
    EXPECT_FLOAT_EQ (f.plain ("fx_arpunit2_tab"), 1.0f);
    EXPECT_FLOAT_EQ (f.plain ("fx_arpunit1_size"), 7.0f);
}
} // namespace guitest
