// The step-sequencer unit editor inside a real editor: bindings both ways, the mode, power,
// retrigger and sustain rules, the rate texts, the range window and the live step columns fed
// by the engine through the processor.
#include "gui/EditorFixture.h"
#include "gui/modulation/MenvBg.h"
#include "gui/shell/Vantor_BtmModPanel.h"
#include "gui/modulation/Vantor_FloatModSrcWndw.h"
#include "gui/shell/Vantor_ModSrcPanel.h"
#include "gui/modulation/Vantor_StepSeqUnitPanel.h"
#include "model/StepSeqData.h"

namespace
{
// Units count from zero here but from one in the parameter ids, so unit 1 goes with stepseqmenv2.
// The reference belongs to the fixture's editor and must not be used after that editor has closed.
Vantor_StepSeqUnitPanel& unitPanel (EditorFixture& f, int u = 0) { return f.editor->getMainPanel()->getBtmModPanel().getStepSeqPanel (u); }

// Counts the value changes the parameter reports, whoever made them, so a test compares against a
// count taken after its own writes. It listens from construction to destruction, and the parameter
// has to outlive it.
struct WriteCounter : juce::AudioProcessorParameter::Listener
{
    explicit WriteCounter (juce::AudioProcessorParameter& p) : param (p) { param.addListener (this); }
    ~WriteCounter() override { param.removeListener (this); }
    void parameterValueChanged (int, float) override { ++writes; }
    void parameterGestureChanged (int, bool) override {}
    juce::AudioProcessorParameter& param;
    int writes = 0;
};

// Where the slider stands in its range, from 0 to 1, taken linearly without any skew. The range
// must not be empty, as its length is the divisor.
float normalised (const juce::Slider& s) { return (float) ((s.getValue() - s.getMinimum()) / (s.getMaximum() - s.getMinimum())); }
} // namespace

// Each control is moved to its far end and the parameter read, then the host moves the parameter
// to zero and the control has to follow. Using both ends means a binding that works one way only
// cannot pass.
TEST (StepSeqUnitPanel, ControlsAreBoundBothWays)
{
    EditorFixture f;
    auto& ctrl = unitPanel (f, 1).getCtrlPanel();
    using C = Vantor_StepSeqCtrlPanel;
    // Power and retrigger are switched on first because controls such as the delay knob are
    // disabled without them.
    f.setAsHost ("stepseqmenv2_onoff", 1.0f);
    f.setAsHost ("stepseqmenv2_retrig", 1.0f);

    const std::pair<const char*, juce::Slider*> knobs[] {
        { "_rate", &ctrl.knobs[C::speedKnob] }, { "_shuffle", &ctrl.knobs[C::shuffleKnob] }, { "_delay", &ctrl.knobs[C::delayKnob] },
        { "_fade", &ctrl.knobs[C::fadeKnob] },  { "_smth", &ctrl.knobs[C::smoothKnob] },
    };
    for (auto [suffix, knob] : knobs)
    {
        const juce::String id = juce::String ("stepseqmenv2") + suffix;
        EditorFixture::moveControl (*knob, 1.0);
        EXPECT_NEAR (f.hostValue (id), 1.0f, 1.0e-4f) << id;
        f.setAsHost (id, 0.0f);
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return normalised (*knob) < 1.0e-4f; })) << id;
    }

    const std::pair<const char*, juce::Button*> toggles[] {
        { "_bipolar", &ctrl.bipolarButton }, { "_oneshot", &ctrl.oneShotButton }, { "_retrig", &ctrl.retrigButton },
    };
    for (auto [suffix, button] : toggles)
    {
        const juce::String id = juce::String ("stepseqmenv2") + suffix;
        // Starts from off, so that switching the button on is a real change that has to reach the
        // parameter.
        f.setAsHost (id, 0.0f);
        EditorFixture::moveControl (*button, true);
        EXPECT_EQ (f.hostValue (id), 1.0f) << id;
        f.setAsHost (id, 0.0f);
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return ! button->getToggleState(); })) << id;
        // The retrigger button's own round ends with the parameter off, so it is switched on
        // again.
        f.setAsHost ("stepseqmenv2_retrig", 1.0f);
    }

    const std::pair<const char*, juce::ComboBox*> boxes[] { { "_trig", &ctrl.trigSelector }, { "_sync", &ctrl.syncSelector } };
    for (auto [suffix, box] : boxes)
    {
        const juce::String id = juce::String ("stepseqmenv2") + suffix;
        // The last item stands at the top of the parameter's range, whatever the number of items,
        // so 1.0 fits both boxes.
        EditorFixture::moveControl (*box, box->getNumItems() - 1);
        EXPECT_NEAR (f.hostValue (id), 1.0f, 1.0e-4f) << id;
        f.setAsHost (id, 0.0f);
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return box->getSelectedItemIndex() == 0; })) << id;
    }
}

// The row polls its parameter on a timer as well as taking clicks. A row that treated a polled
// change like a click would send the host's own automation back to it, which the write counter
// would reveal.
TEST (StepSeqUnitPanel, SelectorRowsFollowTheHostWithoutWritingBackAndWriteOnClick)
{
    EditorFixture f;
    auto& ctrl = unitPanel (f).getCtrlPanel();
    auto& dirParam = f.parameter ("stepseqmenv1_dir");

    {
        // Kept in a block of its own so that the listener is gone before the click further down,
        // which is meant to write.
        WriteCounter counter (dirParam);
        f.setAsHost ("stepseqmenv1_dir", dirParam.convertTo0to1 (4.0f));
        // Taken after the host's change, which the counter has seen too; only writes beyond this
        // number come from the row.
        const int writesAfterHost = counter.writes;
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return ctrl.dirSelector.getButton (4).getToggleState(); }));
        // The row's next look at the parameter (a 100 ms tick) has come too.
        ASSERT_TRUE (EditorFixture::pumpPastTimers (150));
        EXPECT_EQ (counter.writes, writesAfterHost) << "the row must not write the host's value back";

        ctrl.dirSelector.getButton (4).triggerClick();   // the lit button
        ASSERT_TRUE (EditorFixture::pumpPosted());   // the click is handled
        ASSERT_TRUE (EditorFixture::pumpPastTimers (150));
        EXPECT_EQ (counter.writes, writesAfterHost);
    }

    // Button 4 is lit, so button 1 is a new choice and is written. The value is rounded because
    // converting to the normalised range and back need not give an exact whole number.
    ctrl.dirSelector.getButton (1).triggerClick();
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return juce::roundToInt (dirParam.convertFrom0to1 (dirParam.getValue())) == 1; }));

    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (ctrl.dirSelector.getButton (i).getTooltip(), "Selects the running direction");
    EXPECT_TRUE (ctrl.modeSelector.getButton (0).getTooltip().isEmpty());
}

// Three rules meet in this panel: the mode decides what is visible, retrigger and sustain govern a
// few controls, and power enables or disables the whole. The steps depend on their order, as each
// one starts from the mode and retrigger state the previous one left.
TEST (StepSeqUnitPanel, ModePowerRetrigAndSustainRules)
{
    EditorFixture f;
    auto& panel = unitPanel (f);
    auto& ctrl = panel.getCtrlPanel();
    using C = Vantor_StepSeqCtrlPanel;
    auto& modeParam = f.parameter ("stepseqmenv1_mode");
    // Sets the plain mode number and waits until the panel has taken it over. The second pump is
    // needed because the mode change may itself post work, and visibility is checked straight
    // afterwards.
    auto setMode = [&] (int m)
    {
        f.setAsHost ("stepseqmenv1_mode", modeParam.convertTo0to1 ((float) m));
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return ctrl.currentMode() == m; })) << m;
        EXPECT_TRUE (EditorFixture::pumpPosted());   // and what the change posted is handled
    };
    f.setAsHost ("stepseqmenv1_onoff", 1.0f);

    // One row per mode, listing what it shows: mode 0 the step bars with their range, direction
    // and shift controls, mode 1 the envelope editor with its grid, help and menu, mode 2 none of
    // these.
    struct Row { int mode; bool bars, env, dir, shifts, help, menu, shuffleEnabled; };
    const Row rows[] {
        { 0, true,  false, true,  true,  false, false, true  },
        { 1, false, true,  false, false, true,  true,  false },
        { 2, false, false, false, false, false, false, false },
    };
    for (const auto& r : rows)
    {
        setMode (r.mode);
        EXPECT_EQ (panel.getStepBars().isVisible(), r.bars) << r.mode;
        EXPECT_EQ (panel.getRangeSlider().isVisible(), r.bars) << r.mode;
        EXPECT_EQ (panel.getEnvDrawPanel().isVisible(), r.env) << r.mode;
        EXPECT_EQ (panel.getGrid().isVisible(), r.env) << r.mode;
        EXPECT_EQ (ctrl.dirSelector.isVisible(), r.dir) << r.mode;
        EXPECT_EQ (ctrl.shiftButtons[0].isVisible(), r.shifts) << r.mode;
        EXPECT_EQ (ctrl.helpLabel.isVisible(), r.help) << r.mode;
        EXPECT_EQ (ctrl.menuButton.isVisible(), r.menu) << r.mode;
        // The shuffle knob stays visible in all three modes and is merely disabled outside mode 0.
        EXPECT_TRUE (ctrl.knobs[C::shuffleKnob].isVisible()) << r.mode;
        EXPECT_EQ (ctrl.knobs[C::shuffleKnob].isEnabled(), r.shuffleEnabled) << r.mode;
    }

    // Envelope mode: "Sustain" needs "Retrig"; turning "Retrig" off also turns "Sustain" off.
    setMode (1);
    f.setAsHost ("stepseqmenv1_retrig", 0.0f);
    EXPECT_FALSE (ctrl.sustainButton.isVisible());
    EXPECT_FALSE (ctrl.knobs[C::delayKnob].isEnabled());
    EXPECT_FALSE (ctrl.oneShotButton.isEnabled());
    EXPECT_TRUE (ctrl.oneShotButton.isVisible());
    f.setAsHost ("stepseqmenv1_retrig", 1.0f);
    EXPECT_TRUE (ctrl.sustainButton.isVisible());
    f.setAsHost ("stepseqmenv1_sustainonoff", 1.0f);
    EXPECT_FALSE (ctrl.oneShotButton.isVisible()) << "Sustain on hides One Shot";
    f.setAsHost ("stepseqmenv1_retrig", 0.0f);
    // Hiding the sustain button is not enough: the parameter itself has to be cleared, or it would
    // stay on with no visible control to turn it off.
    EXPECT_EQ (f.hostValue ("stepseqmenv1_sustainonoff"), 0.0f);
    EXPECT_FALSE (ctrl.sustainButton.isVisible());
    EXPECT_TRUE (ctrl.oneShotButton.isVisible());

    // Power off disables everything but the power button, whatever the mode; on re-applies the retrigger rule.
    setMode (0);
    // Retrigger is still off from the check above, which the last part of this test relies on.
    f.setAsHost ("stepseqmenv1_onoff", 0.0f);
    std::vector<juce::Component*> dependents { &ctrl.modeSelector, &ctrl.dirSelector, &ctrl.trigSelector, &ctrl.syncSelector,
                                               &ctrl.bipolarButton, &ctrl.oneShotButton, &ctrl.retrigButton, &ctrl.rndButton,
                                               &ctrl.menuButton, &panel.getStepBars(), &panel.getRangeSlider() };
    for (auto& k : ctrl.knobs) dependents.push_back (&k);
    for (auto& b : ctrl.shiftButtons) dependents.push_back (&b);
    for (auto* c : dependents)
        EXPECT_FALSE (c->isEnabled()) << c->getName() << " " << c->getComponentID();
    EXPECT_TRUE (ctrl.powerButton.isEnabled());
    // Power changes what is enabled, not what is visible, so the bars of mode 0 stay in view.
    EXPECT_TRUE (panel.getStepBars().isVisible());

    // Power on must not simply enable everything: the delay knob has to stay disabled until
    // retrigger is on as well.
    f.setAsHost ("stepseqmenv1_onoff", 1.0f);
    EXPECT_TRUE (ctrl.knobs[C::speedKnob].isEnabled());
    EXPECT_TRUE (ctrl.knobs[C::shuffleKnob].isEnabled());
    EXPECT_FALSE (ctrl.knobs[C::delayKnob].isEnabled()) << "Retrig is still off";
    EXPECT_TRUE (panel.getStepBars().isEnabled());
}

// The speed text depends on mode and sync as well as on the value. Without sync it is a rate in
// Hz, and the same 0.5 reads 0.88 in mode 0, 0.74 in mode 1 and blank in mode 2. With sync it is a
// note length, with T or D added for settings 2 and 3.
TEST (StepSeqUnitPanel, ValueTexts)
{
    EditorFixture f;
    auto& ctrl = unitPanel (f).getCtrlPanel();
    auto& speed = ctrl.knobs[Vantor_StepSeqCtrlPanel::speedKnob];
    auto& mode = f.parameter ("stepseqmenv1_mode");
    auto& sync = f.parameter ("stepseqmenv1_sync");

    struct Row { int mode, sync; double value; const char* text; };
    // The number is padded to four characters before the unit, so the spaces in these strings
    // count.
    const Row rows[] {
        { 0, 0, 0.0, "0    Hz" }, { 0, 0, 0.25, "0.21 Hz" }, { 0, 0, 0.5, "0.88 Hz" }, { 0, 0, 0.75, "3.04 Hz" }, { 0, 0, 1.0, "10   Hz" },
        { 1, 0, 0.0, "0.01 Hz" }, { 1, 0, 0.25, "0.17 Hz" }, { 1, 0, 0.5, "0.74 Hz" }, { 1, 0, 0.75, "2.63 Hz" },
        { 2, 0, 0.5, "     Hz" },
        { 0, 1, 0.5, "1/2" },     { 0, 2, 0.5, "1/2T" },    { 0, 3, 0.5, "1/2D" },
    };
    for (const auto& r : rows)
    {
        f.setAsHost ("stepseqmenv1_mode", mode.convertTo0to1 ((float) r.mode));
        f.setAsHost ("stepseqmenv1_sync", sync.convertTo0to1 ((float) r.sync));
        f.setAsHost ("stepseqmenv1_rate", (float) r.value);
        // The text is asked for only once the panel has caught up with mode and sync, otherwise it
        // could still be the previous row's.
        EditorFixture::pumpUntil ([&] { return ctrl.currentMode() == r.mode && ctrl.syncSelector.getSelectedItemIndex() == r.sync; });
        EXPECT_EQ (speed.getTextFromValue (r.value), r.text) << r.mode << " " << r.sync << " " << r.value;
    }

    // The middle of the shuffle knob reads as zero, whereas the smooth knob has its zero at the
    // lower end.
    EXPECT_EQ (ctrl.knobs[Vantor_StepSeqCtrlPanel::shuffleKnob].getTextFromValue (0.5), "0");
    EXPECT_EQ (ctrl.knobs[Vantor_StepSeqCtrlPanel::smoothKnob].getTextFromValue (0.0), "0%");
}

TEST (StepSeqUnitPanel, RangeWindowEnablesItsBarsAndFollowsTheHost)
{
    EditorFixture f;
    auto& panel = unitPanel (f);
    // The bars are disabled while the unit is off, so the window could not be seen in them.
    f.setAsHost ("stepseqmenv1_onoff", 1.0f);
    auto& strt = f.parameter ("stepseqmenv1_strt");
    auto& end = f.parameter ("stepseqmenv1_end");
    f.setAsHost ("stepseqmenv1_strt", strt.convertTo0to1 (4.0f));
    f.setAsHost ("stepseqmenv1_end", end.convertTo0to1 (11.0f));
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return (int) panel.getRangeSlider().getMinValue() == 4
                                                        && (int) panel.getRangeSlider().getMaxValue() == 11; }));
    // The end parameter is inclusive: 4 and 11 enable eight bars, 4 to 11.
    // StepSeqMSlider::setStrtEndPos takes an end one past the last bar, so the same window is { 4,
    // 12 } there.
    for (int i = 0; i < StepSeqMSlider::numBars; ++i)
        EXPECT_EQ (panel.getStepBars().getBar (i).isEnabled(), i >= 4 && i <= 11) << i;

    // The slider spans the bars exactly.
    auto& bars = panel.getStepBars();
    // A bar's position is relative to the bars component, so that component's own offset is added
    // before comparing with the slider.
    const int left = bars.getX() + bars.getBar (0).getX();
    const int right = bars.getX() + bars.getBar (StepSeqMSlider::numBars - 1).getRight();
    EXPECT_EQ (panel.getRangeSlider().getX(), left);
    EXPECT_EQ (panel.getRangeSlider().getRight(), right);
}

TEST (StepSeqStepPosLed, LightsTheColumnsOfTheRunningStepsAndNothingWithoutThem)
{
    StepSeqData data;
    const juce::Colour colour (0xfffff352);
    StepSeqStepPosLed led (data, 0, colour, StepSeqStepPosLed::stepColumns);
    led.setBounds (0, 0, 320, 8);
    juce::Array<juce::Rectangle<int>> columns;
    for (int i = 0; i < 32; ++i)
        columns.add ({ i * 10, 0, 8, 8 });
    led.setColumns (columns);

    // Renders the component and samples the middle of each column: column 3 spans x = 30 to 37 and
    // is read at 34. An unlit column leaves the pixel fully transparent.
    auto litColumns = [&]
    {
        const auto image = led.createComponentSnapshot (led.getLocalBounds(), true, 1.0f);
        std::vector<int> lit;
        for (int i = 0; i < 32; ++i)
            if (image.getPixelAt (i * 10 + 4, 4).getAlpha() > 0)
                lit.push_back (i);
        return lit;
    };
    EXPECT_TRUE (litColumns().empty());

    // The trace is filled before the flag is raised, since the flag tells the display that a block
    // is ready to take.
    data.seqUnits[0].stepTrace = { 3, 7 };
    data.traceReady = true;
    // The callbacks are called by hand, copy before draw, so that the test waits for no timer: the
    // first fetches the trace and the second brings it to the screen.
    led.timerCallback (StepSeqStepPosLed::copyTimer);
    led.timerCallback (StepSeqStepPosLed::drawTimer);
    EXPECT_FALSE (data.traceReady.load()) << "the display takes the block and clears the flag";
    EXPECT_EQ (litColumns(), (std::vector<int> { 3, 7 }));

    // An empty trace with the flag raised is news too: it says that no voice is running, so the
    // columns lit before have to go dark.
    data.seqUnits[0].stepTrace.clear();
    data.traceReady = true;
    led.timerCallback (StepSeqStepPosLed::copyTimer);
    led.timerCallback (StepSeqStepPosLed::drawTimer);
    EXPECT_TRUE (litColumns().empty()) << "no voice, dark display";
}

// Position 0.5 of 200 pixels is x = 100. Pixel 102 is lit while 98 and 107 are dark, so the mark
// lies to the right of its position and is not centred on it.
TEST (StepSeqStepPosLed, EnvelopePositionSquareSitsAtItsFraction)
{
    StepSeqData data;
    StepSeqStepPosLed led (data, 2, juce::Colour (0xfffff352), StepSeqStepPosLed::envelopePositions);
    led.setBounds (0, 0, 200, 6);
    data.seqUnits[2].envTrace = { 0.5f };
    data.traceReady = true;
    led.timerCallback (StepSeqStepPosLed::copyTimer);
    led.timerCallback (StepSeqStepPosLed::drawTimer);
    const auto image = led.createComponentSnapshot (led.getLocalBounds(), true, 1.0f);
    EXPECT_GT (image.getPixelAt (102, 3).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (98, 3).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (107, 3).getAlpha(), 0);
}

// Left, right and bottom keep a margin of 10 pixels, giving 10, 390 and 190. The top margin is
// deeper at 24.4, which leaves a grid of 380 by 165.6.
TEST (MenvBg, GridOfA400By200Component)
{
    const auto area = MenvBg::gridArea ({ 0.0f, 0.0f, 400.0f, 200.0f });
    EXPECT_FLOAT_EQ (area.getY(), 24.4f);
    EXPECT_FLOAT_EQ (area.getBottom(), 190.0f);
    EXPECT_FLOAT_EQ (area.getX(), 10.0f);
    EXPECT_FLOAT_EQ (area.getRight(), 390.0f);
}

// Covers the whole path from a played note to the display: the engine reports the running step of
// its voice, the processor hands it on, and the display's copy callback picks it up.
TEST (StepSeqUnitPanel, PlayedNotesLightTheirColumnsThroughTheEngine)
{
    EditorFixture f;
    auto& panel = unitPanel (f);
    f.setAsHost ("stepseqmenv1_onoff", 1.0f);
    f.setAsHost ("stepseqmenv1_mode", 0.0f);
    auto& led = panel.getStepPosLed();
    f.processor->setPlayConfigDetails (0, 2, 48000.0, 256);
    f.processor->prepareToPlay (48000.0, 256);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);
    buffer.clear();
    f.processor->processBlock (buffer, midi);
    bool sawSteps = false;
    // The note is never released, so its voice can go on sounding. The limit of 200 blocks is
    // about 1.07 seconds at 48 kHz, and the loop ends at the first step seen.
    for (int i = 0; i < 200 && ! sawSteps; ++i)
    {
        buffer.clear();
        juce::MidiBuffer none;
        f.processor->processBlock (buffer, none);
        // Called after every block, in place of the display's timer, to take whatever that block
        // reported.
        led.timerCallback (StepSeqStepPosLed::copyTimer);
        sawSteps = ! led.getHeldSteps().empty();
    }
    ASSERT_TRUE (sawSteps) << "a sounding voice reports its step";
    for (int s : led.getHeldSteps())
        EXPECT_TRUE (s >= 0 && s < 32);
}

TEST (FloatModSrcWndw, TabBarDepthFollowsTheHeight)
{
    // The window as the strip opens it: its tab bar takes the depth for the height it is given.
    EditorFixture f;
    // The content is sized directly, without opening the window, as the depth depends on the
    // height alone.
    auto& floating = f.editor->getMainPanel()->getModSrcPanel().floatContent;
    // The depth is not a fixed share of the height: 100 gives a tenth, 600 only a fifteenth.
    for (auto [height, depth] : { std::pair { 100, 10 }, std::pair { 300, 24 }, std::pair { 600, 40 } })
    {
        floating.setSize (500, height);
        EXPECT_EQ (floating.getTabs().getTabBarDepth(), depth) << height;
        // The bar's real height is checked as well as the stored depth, so a depth that is set but
        // not laid out is noticed.
        EXPECT_EQ (floating.getTabs().getTabbedButtonBar().getHeight(), depth) << height;
    }
}

TEST (FloatModSrcWndw, EnvelopeEditorsFollowAStateLoadAndInitialiseAll)
{
    // The floating window keeps envelope editors of its own; one left with the shape from before
    // a load would hand that old shape to the engine, and write it over the loaded one, as soon
    // as it shows.
    EditorFixture f;
    auto& floating = f.editor->getMainPanel()->getModSrcPanel().floatContent;
    auto unit = f.processor->mpenvMasterTree.getChildWithName ("mpenv_unit2");
    ASSERT_TRUE (unit.isValid());
    const MpenvPointState middle { 0.5f, 0.2f, true, MpenvPointState::middlePoint };
    // Replaces the content and keeps the tree node itself, so whatever refers to this unit's tree
    // goes on seeing it.
    unit.copyPropertiesAndChildrenFrom (MpenvPointState::writeUnit ("mpenv_unit2", { MpenvPointState::defaultStart(), middle,
                                                                                    MpenvPointState::defaultEnd() }), nullptr);
    juce::MemoryBlock state;
    f.processor->getStateInformation (state);
    // The saved state has three points, so the live tree goes back to two. Without this the load
    // would change nothing and the checks could pass by themselves.
    unit.copyPropertiesAndChildrenFrom (MpenvPointState::writeUnit ("mpenv_unit2", { MpenvPointState::defaultStart(),
                                                                                    MpenvPointState::defaultEnd() }), nullptr);

    f.processor->setStateInformation (state.getData(), (int) state.getSize());
    auto& bottomEnv = unitPanel (f, 1).getEnvDrawPanel();
    auto& floatEnv = floating.getStepSeqPanel (1).getEnvDrawPanel();
    // Only the bottom editor is waited for; by the time it shows the loaded shape, the floating
    // one must have it too.
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return bottomEnv.getNumPoints() == 3; })) << "the load reaches the editor";
    EXPECT_EQ (floatEnv.getNumPoints(), 3) << "and the floating window's editor of the unit";

    // Gives the floating editor a random shape to lose. Initialising must bring it back to the two
    // default points, start and end.
    floatEnv.trigRndRst (0);
    f.editor->getMainPanel()->initAllTriggered();
    EXPECT_EQ (floatEnv.getNumPoints(), 2) << "initialising restores the floating editor's shape too";
}
