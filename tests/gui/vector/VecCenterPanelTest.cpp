/*
 * Exercises the centre panel of the vector oscillator page on a real processor: value texts, the
 * binding of controls to parameters, mouse drags on the two pads and the positions the engine
 * reports. Control values travel to the parameters and back, while the path points are kept in
 * synthGlobalData. The engine fills a list of positions and raises vecTraceReady; a polling pad
 * takes the list and lowers the flag. Button clicks and polls arrive through the message loop, so
 * many checks have to pump it until the result shows.
 */
#include "gui/EditorFixture.h"
#include "gui/vector/VecCenterValueTexts.h"
#include "gui/vector/VecOsc_CenterPanel.h"
#include "gui/vector/Vantor_VecOscPanel.h"
#include "gui/osc/Vantor_OscillatorMainPanel.h"
#include "gui/shell/Vantor_UpperPanel.h"
#include "gui/foundation/WidgetTestKit.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

namespace widgettest
{
namespace
{
/** The centre panel built on the fixture's processor, bound and laid out off screen. */
struct CentreRig
{
    explicit CentreRig (EditorFixture& f)
        : panel (f.processor->synthGlobalData, f.processor->oscData)
    {
        // The editor's own centre panel would take the engine's position list as well; hidden,
        // it leaves the list to the panel under test.
        f.editor->getMainPanel()->getUpperPanel().getOscillatorPanel().vecOscPage.centre.setVisible (false);
        host.setBounds (0, 0, 300, 240);
        host.setVisible (true);   // a page that is not visible counts as hidden and does not poll
        host.addAndMakeVisible (panel);
        panel.setBounds (host.getLocalBounds());
        panel.setAttachments (f.processor->parameters);
        panel.colorMapping();
    }
    // Members are destroyed in reverse order, so the panel leaves its host while the host still
    // exists. The rig itself has to be declared after the fixture, whose processor data the panel
    // was given.
    juce::Component host;
    VecOsc_CenterPanel panel;
};

// hostValue is on the host's 0 to 1 scale; this gives the parameter's own range, so a selector
// reads as its index.
float plain (EditorFixture& f, const juce::String& id)
{
    return f.parameter (id).convertFrom0to1 (f.hostValue (id));
}

void setPlain (EditorFixture& f, const juce::String& id, float v)
{
    f.setAsHost (id, f.parameter (id).convertTo0to1 (v));
}

// y grows upwards here, unlike pixels: (0, 1) is the upper left corner and (1, 0) the lower right.
juce::Point<float> pathPoint (EditorFixture& f, int i)
{
    const auto& p = f.processor->synthGlobalData.vecPathPoints[i];
    return { (float) p[0], (float) p[1] };
}

/** Presses a handle at its centre, drags it to `to` (pad pixels) and releases it there. */
void dragHandle (juce::Component& pad, juce::Component& handle, juce::Point<float> to)
{
    const auto centre = handle.getLocalBounds().getCentre().toFloat();
    // The press goes to the handle and decides which one the pad moves; the drag and the release
    // go to the pad, in its own coordinates. Calling the handlers directly needs no real mouse.
    handle.mouseDown (mouseEvent (handle, centre, leftButton));
    pad.mouseDrag (mouseEvent (pad, to, leftButton));
    pad.mouseUp (mouseEvent (pad, to, {}));
}

// Gives the first lit button, or -1 when none is lit, so a row gone dark does not pass as index 0.
int litButton (ZuSelectorRow& row)
{
    for (int i = 0; i < row.getNumChoices(); ++i)
        if (row.getButton (i).getToggleState())
            return i;
    return -1;
}
} // namespace

// Two edges matter: a phase of exactly 0 reads "Rnd", while 0.001 is 0.36 degrees and reads "0".
// NaN and infinity give the text of the lowest value, "-100" for a position and "1 ms" for a time,
// instead of reaching the screen.
TEST (VecCenterValueTexts, ValueTexts)
{
    using T = VecCenterValueTexts;
    // These two fix the second argument, which keeps or drops the blank in texts such as "183.7
    // ms" and "x 15.5", so that every formatter fits one table as a function of the value alone.
    const auto spaced = [] (auto fn) { return [fn] (double v) { return fn (v, true); }; };
    const auto tight = [] (auto fn) { return [fn] (double v) { return fn (v, false); }; };
    const std::function<juce::String (double)> time = spaced (T::pathTimeText), time2 = tight (T::pathTimeText);
    const std::function<juce::String (double)> mul = spaced (T::pathMulText), mul2 = tight (T::pathMulText);
    // Digits are cut, not rounded: a speed factor of 0.211 is 1 + 19 * 0.211 = 5.009 and reads "x
    // 5", while 0.2111 is 5.0109 and reads "x 5.01". The speed goes from 0.01 over 0.1 to 1 Hz at
    // 0, 0.5 and 1, and its number is padded to five characters, so that "0.1  Hz" and "0.039Hz"
    // have the same length.
    const std::tuple<std::function<juce::String (double)>, double, const char*> cases[] = {
        { time, 0.0, "1 ms" }, { time, 0.785, "501.1 ms" }, { time, 0.5, "183.7 ms" }, { time, 1.0, "1000 ms" },
        { time2, 0.5, "183.7ms" }, { time2, 0.785, "501.1ms" },
        { mul, 0.0, "x 1" }, { mul, 0.5, "x 15.5" }, { mul, 1.0, "x 30" }, { mul2, 0.5, "x15.5" }, { mul2, 1.0, "x30" },
        { T::rotSpeedMulText, 0.0, "x 1" }, { T::rotSpeedMulText, 1.0, "x 20" },
        { T::rotSpeedMulText, 0.211, "x 5" }, { T::rotSpeedMulText, 0.2111, "x 5.01" },
        { T::rotSpeedText, 0.0, "0.01 Hz" }, { T::rotSpeedText, 0.3, "0.039Hz" },
        { T::rotSpeedText, 0.5, "0.1  Hz" }, { T::rotSpeedText, 1.0, "1    Hz" },
        { T::rotWidthText, 0.3, "30" }, { T::rotWidthText, 1.0, "100" },
        { T::rotPhaseText, 0.0, "Rnd" }, { T::rotPhaseText, 0.25, "90" }, { T::rotPhaseText, 1.0, "360" },
        { T::rotPhaseText, 0.001, "0" },
        { T::xyText, 0.0, "-100" }, { T::xyText, 0.25, "-50" }, { T::xyText, 0.5, "0" },
        { T::xyText, 0.75, "+50" }, { T::xyText, 1.0, "+100" },
        { T::xyText, std::numeric_limits<double>::quiet_NaN(), "-100" },
        { time, std::numeric_limits<double>::infinity(), "1 ms" },
    };
    for (auto& [fn, v, text] : cases)
        EXPECT_EQ (fn (v), text) << v;
}

TEST (VecCenterPanel, EveryControlIsBoundBothWaysWithItsText)
{
    EditorFixture f;
    CentreRig rig (f);
    auto& p = rig.panel;

    // moveTo and hostTo differ in each row, so both directions have to make a real change;
    // textAtHost is the text for hostTo.
    struct Case { const char* id; juce::Slider& control; double moveTo, hostTo; const char* textAtHost; };
    // Ids count from 1 and the arrays from 0: itime3 is indivTimes[2]. A wrong pairing fails here,
    // as the control would move another parameter.
    const Case cases[] = {
        { "vec_xy_xpos", p.xBox.box, 0.2, 0.75, "+50" },
        { "vec_xy_ypos", p.yBox.box, 0.8, 0.25, "-50" },
        { "vec_path_gtime", p.pathTime.globalTime.time, 0.3, 0.5, "183.7 ms" },
        { "vec_path_gtimemul", p.pathTime.globalTime.mul, 0.7, 0.5, "x 15.5" },
        { "vec_path_itime3", p.pathTime.indivTimes[2].time, 0.2, 0.5, "183.7ms" },
        { "vec_path_itimemul5", p.pathTime.indivTimes[4].mul, 0.4, 1.0, "x30" },
        { "vec_rotm_ph", p.rotMotion.phase, 0.5, 0.25, "90" },
        { "vec_rotm_fspd", p.rotMotion.speed.knob, 0.9, 0.3, "0.039Hz" },
        { "vec_rotm_spdmul", p.rotMotion.speedMul, 0.1, 1.0, "x 20" },
        { "vec_rotm_wid", p.rotMotion.width.knob, 0.6, 0.3, "30" },
    };
    for (auto& c : cases)
    {
        EditorFixture::moveControl (c.control, c.moveTo);
        EXPECT_NEAR (plain (f, c.id), c.moveTo, 1e-4) << c.id;
        setPlain (f, c.id, (float) c.hostTo);
        EXPECT_NEAR (c.control.getValue(), c.hostTo, 1e-4) << c.id;
        EXPECT_EQ (c.control.getTextFromValue (c.control.getValue()), c.textAtHost) << c.id;
    }
    EXPECT_EQ (p.xBox.box.paramID, "vec_xy_xpos");
    EXPECT_EQ (p.pathTime.indivTimes[4].mul.paramID, "vec_path_itimemul5");
    // The fifth row is the segment that closes the loop, from point 4 back to point 0.
    EXPECT_EQ (p.pathTime.indivTimes[4].segmentLabel.getText(), "4-0");

    const std::pair<const char*, juce::Button*> toggles[] = {
        { "vec_path_tindiv", &p.pathTime.indivButton }, { "vec_rotm_onoff", &p.rotMotion.powerButton }, { "vec_osc4_solo", &p.soloButtons[3] },
    };
    for (auto [id, button] : toggles)
    {
        EditorFixture::moveControl (*button, true);
        EXPECT_EQ (plain (f, id), 1.0f) << id;
        setPlain (f, id, 0.0f);
        EXPECT_FALSE (button->getToggleState()) << id;
    }

    // Selector rows: a click writes the index, a host change lights its button without writing back.
    const std::pair<const char*, ZuSelectorRow*> rows[] = {
        { "vec_osc_ctrlmode", &p.modeButton }, { "vec_path_mode", &p.pathModeButton }, { "vec_rotm_dir", &p.rotMotion.dirButton },
    };
    for (auto [id, row] : rows)
    {
        const int last = row->getNumChoices() - 1;
        // triggerClick only posts a message, so the new value shows after the loop has run.
        row->getButton (last).triggerClick();
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return plain (f, id) == (float) last; })) << id;
        EXPECT_EQ (row->getButton (last).paramID, id);
        setPlain (f, id, 0.0f);
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return litButton (*row) == 0; })) << id;
        EXPECT_EQ (plain (f, id), 0.0f) << id;
    }
}

TEST (VecCenterPanel, TheControlModeSwapsTheXyAndPathEditors)
{
    EditorFixture f;
    CentreRig rig (f);
    auto& p = rig.panel;
    // Compares with v rather than just asking for visible, so one call can also demand that all
    // are hidden. isVisible tells a component's own flag, whatever its parents show.
    const auto visible = [] (std::initializer_list<juce::Component*> cs, bool v)
    {
        for (auto* c : cs)
            if (c->isVisible() != v)
                return false;
        return true;
    };
    EXPECT_TRUE (visible ({ &p.xyPad, &p.xBox, &p.yBox, &p.rotMotion }, true));
    EXPECT_TRUE (visible ({ &p.pathEditor, &p.pathTime, &p.pathModeButton }, false));

    setPlain (f, "vec_osc_ctrlmode", 1.0f);
    EXPECT_TRUE (visible ({ &p.pathEditor, &p.pathTime, &p.pathModeButton, &p.rotMotion }, true));
    EXPECT_TRUE (visible ({ &p.xyPad, &p.xBox, &p.yBox }, false));
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return litButton (p.modeButton) == 1; }));

    p.modeButton.getButton (0).triggerClick();
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return p.xyPad.isVisible() && ! p.pathEditor.isVisible(); }));
    EXPECT_EQ (plain (f, "vec_osc_ctrlmode"), 0.0f);
}

TEST (VecCenterPanel, OneSoloAtATimeAndTheSoloedMarkBlinks)
{
    EditorFixture f;
    CentreRig rig (f);
    auto& p = rig.panel;
    // A mark blinks by its background's opacity: 255 is shown and 0 hidden.
    const auto markAlpha = [&] (int k) { return p.unitMarks[(size_t) k].findColour (juce::Label::backgroundColourId).getAlpha(); };

    // Turning on the second solo has to switch the first off in the parameters too, not just on
    // screen.
    EditorFixture::moveControl (p.soloButtons[0], true);
    EditorFixture::moveControl (p.soloButtons[1], true);
    EXPECT_EQ (plain (f, "vec_osc1_solo"), 0.0f);
    EXPECT_EQ (plain (f, "vec_osc2_solo"), 1.0f);
    EXPECT_EQ (markAlpha (0), 255) << "the mark that lost its solo is steady at once";
    EXPECT_EQ (markAlpha (1), 255);
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return markAlpha (1) == 0; })) << "hidden first";
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return markAlpha (1) == 255; })) << "then shown again";

    // The host switching another solo on while the editor is open takes the solo over too.
    setPlain (f, "vec_osc3_solo", 1.0f);
    EXPECT_EQ (plain (f, "vec_osc2_solo"), 0.0f);
    EXPECT_TRUE (p.soloButtons[2].getToggleState());

    // Switching the lit solo off: its mark is steady at once and the blinking stops.
    EditorFixture::moveControl (p.soloButtons[2], false);
    EXPECT_EQ (plain (f, "vec_osc3_solo"), 0.0f);
    EXPECT_EQ (markAlpha (2), 255);
    // The blink timer may run on to a later tick, so its end is awaited; soloedUnit is then -1 for
    // none.
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return ! p.isTimerRunning (VecOsc_CenterPanel::blinkTimer); }));
    EXPECT_EQ (p.soloedUnit, -1);
}

TEST (VecCenterPanel, ThePadDragsWithinItsAreaWritesClampedValuesAndIgnoresTheHostMeanwhile)
{
    EditorFixture f;
    CentreRig rig (f);
    auto& p = rig.panel;
    auto& pad = p.xyPad;

    // Values past the range are held at its ends, 1.3 at 1 and -0.2 at 0; with y pointing up that
    // is the lower right corner.
    p.setXyKnobValues ({ 1.3f, -0.2f });
    EXPECT_EQ (plain (f, "vec_xy_xpos"), 1.0f);
    EXPECT_EQ (plain (f, "vec_xy_ypos"), 0.0f);
    // The handle's centre keeps this distance from each edge, so the values 0 and 1 lie r pixels
    // inside the pad and the handle is not cut off.
    const int r = pad.geometry.radius;
    EXPECT_EQ (pad.point.getBounds().getCentre(), juce::Point<int> (pad.getWidth() - r, pad.getHeight() - r))
        << "the boxes' change moved the handle into the lower right corner";

    // Dragged far past the upper left corner, the centre stops r pixels inside it.
    dragHandle (pad, pad.point, { -40.0f, -40.0f });
    EXPECT_EQ (pad.point.getBounds().getCentre(), juce::Point<int> (r, r));
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return plain (f, "vec_xy_xpos") == 0.0f && plain (f, "vec_xy_ypos") == 1.0f; }));
    EXPECT_EQ (p.xBox.box.getTextFromValue (p.xBox.box.getValue()), "-100");
    EXPECT_EQ (p.yBox.box.getTextFromValue (p.yBox.box.getValue()), "+100");

    // While the handle is held, automation does not pull it from under the pointer.
    const auto centre = pad.point.getLocalBounds().getCentre().toFloat();
    pad.point.mouseDown (mouseEvent (pad.point, centre, leftButton));
    setPlain (f, "vec_xy_xpos", 0.5f);
    EXPECT_EQ (pad.point.getBounds().getCentre(), juce::Point<int> (r, r));
    pad.mouseUp (mouseEvent (pad, { (float) r, (float) r }, {}));
    // Two different values in a row make the second one a change, whatever the release left in the
    // parameter. 0.25 then lands at r plus a quarter of the area's width, cut to whole pixels.
    setPlain (f, "vec_xy_xpos", 0.5f);
    setPlain (f, "vec_xy_xpos", 0.25f);
    EXPECT_EQ (pad.point.getBounds().getCentre().x, r + (int) (0.25f * pad.geometry.area.getWidth()));

    // A right press neither selects nor moves it.
    pad.point.mouseDown (mouseEvent (pad.point, centre, rightButton));
    EXPECT_EQ (pad.selectedPoint, nullptr);
}

TEST (VecCenterPanel, DraggedPathPointsReachTheModelAndRoundTripThroughTheState)
{
    EditorFixture f;
    CentreRig rig (f);
    setPlain (f, "vec_osc_ctrlmode", 1.0f);
    auto& path = rig.panel.pathEditor;
    const int r = path.geometry.radius;

    // Thirty pixels past the lower left corner, so point 3 stops at the corner and is stored as
    // (0, 0).
    dragHandle (path, path.points[3], { -30.0f, (float) path.getHeight() + 30.0f });
    EXPECT_EQ (path.points[3].getBounds().getCentre(), juce::Point<int> (r, path.getHeight() - r));
    dragHandle (path, path.points[0], { (float) r + 0.25f * path.geometry.area.getWidth(), (float) r });
    // Point 0 is dragged last, from a y of 0.5, so once its 1 has arrived the earlier drag of
    // point 3 has too. Its x is compared loosely, as the handle sits on whole pixels.
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return pathPoint (f, 0).y == 1.0f; }));
    EXPECT_EQ (pathPoint (f, 3), juce::Point<float> (0.0f, 0.0f));
    EXPECT_NEAR (pathPoint (f, 0).x, 0.25f, 0.02f);
    EXPECT_EQ (pathPoint (f, 1), juce::Point<float> (0.0f, 1.0f)) << "all five are written, the others unchanged";

    // Through the state: the saved points come back after something else was loaded.
    juce::MemoryBlock state;
    f.processor->getStateInformation (state);
    // initialize puts the default path in the model, so the points found after the load can come
    // only from the saved state.
    rig.panel.initialize();
    EXPECT_EQ (pathPoint (f, 0), juce::Point<float> (0.5f, 0.5f));
    f.processor->setStateInformation (state.getData(), (int) state.getSize());
    // Brings the handles to the loaded points; the model and the handles are then checked
    // separately.
    rig.panel.presetChanged();
    EXPECT_NEAR (pathPoint (f, 0).x, 0.25f, 0.02f);
    EXPECT_NEAR (path.points[0].getPosFactor().x, 0.25f, 0.02f);
    EXPECT_EQ (path.points[3].getPosFactor(), juce::Point<float> (0.0f, 0.0f));
}

TEST (VecCenterPanel, LoopClosesThePathAndTheClosingSegmentRowShowsOnlyInLoop)
{
    EditorFixture f;
    CentreRig rig (f);
    auto& p = rig.panel;
    setPlain (f, "vec_osc_ctrlmode", 1.0f);
    // Halfway from point 4 (lower right) back to point 0 (centre); no open segment passes there.
    const auto& a = p.pathEditor.geometry.area;
    const juce::Point<float> closing (a.getX() + 0.75f * a.getWidth(), a.getY() + 0.75f * a.getHeight());
    const auto drawsClosing = [&] { return p.pathEditor.pathShape.getPath().contains (closing); };

    auto& closingRow = p.pathTime.indivTimes[4];
    setPlain (f, "vec_path_tindiv", 1.0f);
    EXPECT_FALSE (p.pathTime.globalTime.isVisible());
    EXPECT_TRUE (p.pathTime.indivTimes[0].isVisible());
    EXPECT_FALSE (closingRow.isVisible()) << "Once: the path ends at point 4";
    EXPECT_FALSE (drawsClosing());

    // Mode 1 is the loop and mode 2 is open again. Going back to 1 checks that the row and the
    // drawn line return, not only vanish.
    for (auto [mode, closed] : { std::pair { 1.0f, true }, { 2.0f, false }, { 1.0f, true } })
    {
        setPlain (f, "vec_path_mode", mode);
        EXPECT_EQ (closingRow.isVisible(), closed) << mode;
        EXPECT_EQ (drawsClosing(), closed) << mode;
    }

    setPlain (f, "vec_path_tindiv", 0.0f);
    EXPECT_TRUE (p.pathTime.globalTime.isVisible());
    EXPECT_FALSE (p.pathTime.indivTimes[0].isVisible());
}

TEST (VecCenterPanel, InitializeResetsTheControlsAndWritesTheDefaultPath)
{
    EditorFixture f;
    CentreRig rig (f);
    auto& p = rig.panel;
    // None of these is the value expected after the reset, so a reset that skips one leaves a
    // difference below.
    for (auto [id, v] : { std::pair { "vec_osc_ctrlmode", 1.0f }, { "vec_path_mode", 2.0f }, { "vec_osc2_solo", 1.0f },
                          { "vec_xy_xpos", 0.1f }, { "vec_xy_xpos_moddep1", 0.7f }, { "vec_xy_ypos_modsrc2", 3.0f },
                          { "vec_rotm_onoff", 1.0f }, { "vec_rotm_dir", 1.0f }, { "vec_rotm_ph", 0.4f },
                          { "vec_rotm_fspd_moddep2", -0.5f }, { "vec_rotm_spdmul", 0.9f }, { "vec_path_tindiv", 1.0f },
                          { "vec_path_gtime", 0.1f }, { "vec_path_itimemul2", 0.6f } })
        setPlain (f, id, v);
    // Changed in the model directly; presetChanged then moves the handles, so both the model and
    // the screen start away from point 2's default of (1, 1).
    auto& stored = f.processor->synthGlobalData.vecPathPoints;
    stored[2][0] = 0.3f;
    stored[2][1] = 0.6f;
    p.presetChanged();

    p.initialize();
    // A selector's value arrives through the message loop, so these three are awaited before the
    // rest is read.
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return plain (f, "vec_osc_ctrlmode") == 0.0f && plain (f, "vec_path_mode") == 0.0f
                                                         && plain (f, "vec_rotm_dir") == 0.0f; }));
    for (auto [id, v] : { std::pair { "vec_osc2_solo", 0.0f }, { "vec_xy_xpos", 0.5f }, { "vec_xy_xpos_moddep1", 0.0f },
                          { "vec_xy_ypos_modsrc2", 0.0f }, { "vec_rotm_onoff", 0.0f }, { "vec_rotm_ph", 0.0f },
                          { "vec_rotm_fspd", 0.3f }, { "vec_rotm_fspd_moddep2", 0.0f }, { "vec_rotm_spdmul", 0.2111f },
                          { "vec_rotm_wid", 0.3f }, { "vec_path_tindiv", 0.0f }, { "vec_path_gtime", 0.785f },
                          { "vec_path_itimemul2", 0.0f } })
        EXPECT_NEAR (plain (f, id), v, 1e-4) << id;
    EXPECT_EQ (p.rotMotion.phase.getTextFromValue (p.rotMotion.phase.getValue()), "Rnd");
    EXPECT_FALSE (p.rotMotion.speed.isVisible()) << "the motion is off";
    EXPECT_TRUE (p.pathTime.globalTime.isVisible());

    // The screen and the engine (and so the next save) agree on the default path at once.
    EXPECT_EQ (pathPoint (f, 2), juce::Point<float> (1.0f, 1.0f));
    EXPECT_EQ (p.pathEditor.points[2].getPosFactor(), juce::Point<float> (1.0f, 1.0f));
}

TEST (VecCenterPanel, DiscsShowTheVoicesMixingPositionsFromTheEngineWhileShown)
{
    EditorFixture f;
    CentreRig rig (f);
    auto& pad = rig.panel.xyPad;
    auto& processor = *f.processor;
    setPlain (f, "oscmode", 4.0f);
    setPlain (f, "vec_xy_xpos", 0.25f);
    processor.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;

    // Renders one block and waits until the pad has taken the list, which lowers vecTraceReady;
    // false means it did not in time. The events are cleared so that the next block does not start
    // the same notes again.
    const auto renderAndTake = [&]
    {
        processor.processBlock (buffer, midi);
        midi.clear();
        return EditorFixture::pumpUntil ([&] { return ! processor.oscData.vecTraceReady; });
    };

    // An invented position, so that an empty list afterwards proves the pad took the engine's.
    pad.positions = { { 0.5f, 0.5f } };
    ASSERT_TRUE (renderAndTake());
    EXPECT_TRUE (pad.positions.empty()) << "no note: no disc";
    EXPECT_TRUE (pad.markShape.getPath().isEmpty());

    for (int note : { 60, 64, 67 })
        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
    ASSERT_TRUE (renderAndTake());
    ASSERT_EQ (pad.positions.size(), 3u) << "one position per sounding voice";
    for (auto [x, y] : pad.positions)
    {
        EXPECT_NEAR (x, 0.25f, 1e-3);
        EXPECT_NEAR (y, 0.5f, 1e-3);
    }
    const auto discs = pad.markShape.getPath().getBounds();
    // All three discs lie on one spot, so the middle of their joint bounds is the middle of each:
    // r plus 0.25 of the area's width.
    EXPECT_NEAR (discs.getCentreX(), (float) pad.geometry.radius + 0.25f * pad.geometry.area.getWidth(), 1.0f);

    // Hidden, the pad stops polling and leaves the list to the engine.
    pad.setVisible (false);
    EXPECT_FALSE (pad.isTimerRunning (VecOsc_XyPanel::pollTimer));
    processor.processBlock (buffer, midi);
    // A poll of the pad, had it kept polling, falls due before a timer of twice its rate.
    ASSERT_TRUE (EditorFixture::pumpPastTimers (2 * VecOsc_XyPanel::pollMs));
    EXPECT_TRUE (processor.oscData.vecTraceReady);
    pad.setVisible (true);
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return ! processor.oscData.vecTraceReady; }));
    processor.releaseResources();
}

TEST (VecCenterPanel, RendersOffScreen)
{
    EditorFixture f;
    CentreRig rig (f);
    auto& p = rig.panel;
    p.xyPad.positions = { { 0.9f, 0.1f } };
    p.xyPad.updateXyModPos();

    const auto image = p.createComponentSnapshot (p.getLocalBounds());
    const auto frame = image.getPixelAt (p.getWidth() / 2, 3);
    EXPECT_EQ (frame.getARGB(), 0xff262626u) << "the frame's fill";
    const auto& pad = p.xyPad;
    // centreFor gives pad pixels; adding the pad's position turns them into the panel's, which the
    // image uses.
    const auto disc = pad.getPosition() + pad.geometry.centreFor ({ 0.9f, 0.1f });
    EXPECT_NE (image.getPixelAt (disc.x, disc.y).getARGB(), 0xff262626u) << "a disc at the voice's position";
    const auto handle = pad.getPosition() + pad.point.getBounds().getCentre();
    EXPECT_NE (image.getPixelAt (handle.x, handle.y).getARGB(), 0xff262626u);
}

TEST (VecCenterPanel, DraggedPathPointsSteerTheEnginesPathMotion)
{
    EditorFixture f;
    CentreRig rig (f);
    auto& processor = *f.processor;
    auto& path = rig.panel.pathEditor;
    setPlain (f, "oscmode", 4.0f);
    setPlain (f, "vec_osc_ctrlmode", 1.0f);
    processor.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);

    // The positions of the block in which a fresh note starts, where the path begins (point 0).
    const auto startOfNote = [&] (int note)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
        processor.processBlock (buffer, midi);
        // The pad has to take this block before the next is rendered. The second block only ends
        // the note, and no message runs between it and the return, so positions still holds the
        // first block.
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return ! processor.oscData.vecTraceReady; }));
        midi.clear();
        midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);
        processor.processBlock (buffer, midi);
        return path.positions;
    };
    const auto anyNear = [] (const std::vector<std::pair<float, float>>& list, float x, float y)
    {
        return std::any_of (list.begin(), list.end(), [=] (auto p)
                            { return std::abs (p.first - x) < 0.05f && std::abs (p.second - y) < 0.05f; });
    };

    const auto before = startOfNote (60);
    EXPECT_TRUE (anyNear (before, 0.5f, 0.5f));
    EXPECT_FALSE (anyNear (before, 0.1f, 0.9f));

    const auto& a = path.geometry.area;
    // A tenth from the left and from the top, which is (0.1, 0.9) with y pointing up.
    dragHandle (path, path.points[0], { a.getX() + 0.1f * a.getWidth(), a.getY() + 0.1f * a.getHeight() });
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return pathPoint (f, 0).x < 0.2f; }));
    // Once the first note has died away, a new one starts at the moved point 0.
    juce::MidiBuffer none;
    // Each try renders one block and waits for the pad to take it; an empty list means no voice
    // sounds any more. Without this wait a position of the old note could still be in the list.
    EXPECT_TRUE (EditorFixture::pumpUntil ([&]
    {
        processor.processBlock (buffer, none);
        return EditorFixture::pumpUntil ([&] { return ! processor.oscData.vecTraceReady; }) && path.positions.empty();
    }, 10000));
    EXPECT_TRUE (anyNear (startOfNote (64), 0.1f, 0.9f));
    processor.releaseResources();
}

TEST (VecCenterPanel, TheAudioThreadAndThePadsShareThePositionListSafely)
{
    // Run under the thread sanitizer build too: the engine fills the list on its own thread
    // while both pads take it on the message thread.
    EditorFixture f;
    CentreRig rig (f);
    auto& processor = *f.processor;
    setPlain (f, "oscmode", 4.0f);
    setPlain (f, "vec_rotm_onoff", 1.0f);
    processor.prepareToPlay (48000.0, 128);

    std::atomic<bool> stop { false };
    // Buffer and events belong to this thread; stop is atomic, as both threads use it. The notes
    // go out with the first block only.
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 128);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        midi.addEvent (juce::MidiMessage::noteOn (1, 67, (juce::uint8) 100), 0);
        while (! stop.load())
        {
            processor.processBlock (buffer, midi);
            midi.clear();
            std::this_thread::sleep_for (std::chrono::milliseconds (1));   // a device's pace
        }
    });

    // Changed only on the message thread, so a plain int will do. It counts checks that found both
    // voices, not separate lists, since one list can be seen twice.
    int taken = 0;
    const auto seenTwo = EditorFixture::pumpUntil ([&]
    {
        if (rig.panel.xyPad.positions.size() == 2)
            ++taken;
        return taken >= 5;
    }, 10000);
    // Joined before anything else: destroying a running std::thread would end the program, and
    // releaseResources must not run while processBlock does.
    stop = true;
    audio.join();
    EXPECT_TRUE (seenTwo);
    processor.releaseResources();
}
} // namespace widgettest
