// The LFO and sample-and-hold editors inside a real editor: every control bound both ways,
// the power and retrigger rules, the value texts, the curve, and the live displays fed by the
// engine through the processor.
#include "gui/EditorFixture.h"
#include "gui/shell/Vantor_BtmModPanel.h"
#include "gui/modulation/Vantor_LfoPanel.h"
#include "gui/modulation/Vantor_SahMainPanel.h"
#include "gui/modulation/ZuModulatableKnob.h"

#include <functional>

namespace
{
// The panels belong to the fixture's editor, so the references from these two helpers must not be
// kept longer than the fixture. sahPanel goes one step further than lfoPanel and returns the unit
// inside the page, not the page.
Vantor_LfoPanel& lfoPanel (EditorFixture& f) { return f.editor->getMainPanel()->getBtmModPanel().getLfoPanel(); }
Vantor_SahPanel& sahPanel (EditorFixture& f) { return f.editor->getMainPanel()->getBtmModPanel().getSahPanel().getUnit(); }

/** One control and its parameter: `set` moves the control as a user does and `read` gives the
    control's state as 0..1 of the parameter's range. */
struct Binding
{
    juce::String id;
    // Both functions hold the control by reference, so a binding is good only while the editor
    // that owns the control is alive.
    std::function<void (float)> set;     // normalised target
    std::function<float()> read;         // normalised shown value
};

Binding sliderBinding (const juce::String& id, juce::Slider& s)
{
    // The mapping is linear between the slider's ends and takes no account of a skew: on a range
    // of -1 to 1, a v of 0.25 moves the slider to -0.5. The binding checks use just 0 and 1, which
    // land on the ends whatever the skew.
    return { id, [&s] (float v) { EditorFixture::moveControl (s, s.getMinimum() + v * (s.getMaximum() - s.getMinimum())); },
             [&s] { return (float) ((s.getValue() - s.getMinimum()) / (s.getMaximum() - s.getMinimum())); } };
}

Binding buttonBinding (const juce::String& id, juce::Button& b)
{
    return { id, [&b] (float v) { EditorFixture::moveControl (b, v > 0.5f); }, [&b] { return b.getToggleState() ? 1.0f : 0.0f; } };
}

Binding comboBinding (const juce::String& id, juce::ComboBox& c)
{
    // The target is spread over the item indices: with 4 items, 1.0 selects index 3 and 0.5 rounds
    // 1.5 to a whole index. When reading, jmax keeps a menu with a single item from dividing by
    // zero. A menu with nothing selected has index -1 and reads below zero, which is why the
    // caller compares the absolute value.
    return { id, [&c] (float v) { EditorFixture::moveControl (c, juce::roundToInt (v * (float) (c.getNumItems() - 1))); },
             [&c] { return (float) c.getSelectedItemIndex() / (float) juce::jmax (1, c.getNumItems() - 1); } };
}

/** Writes 1 through the control and checks the host; then sets 0 as the host and checks the
    control. `usable` lists the switches set on as the host before each control, so that the
    power and retrigger rules leave it enabled. */
void checkBothWays (EditorFixture& f, const std::vector<Binding>& bindings, const juce::StringArray& usable)
{
    for (const auto& b : bindings)
    {
        // A switch in `usable` can itself be the control under test. It then starts at 0 while the
        // others go to 1, so testing the power button leaves retrigger on, and the other way
        // round. This is repeated for each binding because the switches are bound too and end
        // their own turn at 0.
        for (const auto& id : usable)
            f.setAsHost (id, id == b.id ? 0.0f : 1.0f);
        // Starting from 0 makes the move to 1 a real change. A control whose default is already at
        // the top, such as a level, would otherwise pass without having written anything.
        f.setAsHost (b.id, 0.0f);
        b.set (1.0f);
        EXPECT_NEAR (f.hostValue (b.id), 1.0f, 1.0e-4f) << b.id << " control -> host";
        // The control is still at 1 from the step above, so reading 0 afterwards proves that it
        // followed the host. The control gets time to follow through pumpUntil, while the host
        // value above is read as soon as the control has moved.
        f.setAsHost (b.id, 0.0f);
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return std::abs (b.read()) < 1.0e-4f; })) << b.id << " host -> control";
    }
}

// `n` is the one-based number in the parameter ids and must match the unit passed in: unit 0 goes
// with 1 and so with "lfo1_rate". A wrong pair would move one unit's controls and look at the
// other unit's parameters.
std::vector<Binding> lfoBindings (Vantor_LfoUnitPanel& u, int n)
{
    using P = Vantor_LfoUnitPanel;
    const juce::String p = "lfo" + juce::String (n);
    return {
        sliderBinding (p + "_rate", u.knobs[P::rateKnob]),     sliderBinding (p + "_ph", u.knobs[P::phaseKnob]),
        sliderBinding (p + "_offset", u.knobs[P::offsetKnob]), sliderBinding (p + "_delay", u.knobs[P::delayKnob]),
        sliderBinding (p + "_fade", u.knobs[P::fadeKnob]),     sliderBinding (p + "_lev", u.levelSlider),
        buttonBinding (p + "_bipolar", u.toggles[P::bipolarButton]), buttonBinding (p + "_oneshot", u.toggles[P::oneShotButton]),
        buttonBinding (p + "_inv", u.toggles[P::phiButton]),   buttonBinding (p + "_squ", u.toggles[P::expButton]),
        buttonBinding (p + "_sat", u.toggles[P::satButton]),   comboBinding (p + "_trig", u.trigSelector),
        comboBinding (p + "_sync", u.syncSelector),
        { p + "_wave", [&u] (float v) { EditorFixture::moveControl (u.waveSelector.getWaveButton (juce::roundToInt (v * 7)), true); },
                       [&u] { return (float) u.waveSelector.getWaveIndex() / 7.0f; } },
        buttonBinding (p + "_retrig", u.toggles[P::retrigButton]), buttonBinding (p + "_onoff", u.toggles[P::powerButton]),
    };
}

/** Counts the host writes of one parameter. */
struct WriteCounter : juce::AudioProcessorParameter::Listener
{
    // Registers for as long as it lives, so it has to be destroyed before the parameter. In the
    // tests it is declared after the fixture, which gives that order.
    explicit WriteCounter (juce::AudioProcessorParameter& p) : param (p) { param.addListener (this); }
    ~WriteCounter() override { param.removeListener (this); }
    // The new value is ignored, so a notification that repeats the current value counts as well.
    // That is what lets a test detect a needless write.
    void parameterValueChanged (int, float) override { ++writes; }
    void parameterGestureChanged (int, bool) override {}
    juce::AudioProcessorParameter& param;
    int writes = 0;
};

// Runs the processor by hand on the calling thread, with no audio device. The block length of 256
// has to agree with what the caller gave to prepareToPlay. `firstMidi` goes into the first block
// alone, so a note-on is sent once however many blocks follow.
void renderBlocks (VantorAudioProcessor& p, int blocks, juce::MidiBuffer firstMidi = {})
{
    juce::AudioBuffer<float> buffer (2, 256);
    for (int i = 0; i < blocks; ++i)
    {
        // processBlock works in place, so without the clear the output of one block would be the
        // input of the next. The MIDI buffer is made anew for the same reason.
        buffer.clear();
        juce::MidiBuffer midi;
        if (i == 0)
            midi = firstMidi;
        p.processBlock (buffer, midi);
    }
}

// Lists what the power switch turns off. The toggle loop starts at bipolarButton, so it depends on
// the order of the enum: the power button has to come before that entry, because the power test
// expects nothing in this list to be enabled while the power button still is. The one-shot button
// has to come at or after it, being one of the three that retrigger controls.
std::vector<juce::Component*> lfoDependents (Vantor_LfoUnitPanel& u)
{
    using P = Vantor_LfoUnitPanel;
    std::vector<juce::Component*> all { &u.display, &u.waveSelector, &u.levelSlider, &u.trigSelector, &u.syncSelector };
    for (auto& k : u.knobs) all.push_back (&k);
    for (int t = P::bipolarButton; t < P::numToggles; ++t) all.push_back (&u.toggles[(size_t) t]);
    return all;
}
} // namespace

TEST (LfoPanel, EveryControlOfBothUnitsIsBoundBothWays)
{
    EditorFixture f;
    // Each unit is checked with its own pair of switches, so unit 0 uses "lfo1_onoff" and
    // "lfo1_retrig". Ids that belonged to the other unit would leave the delay, fade and one-shot
    // controls disabled.
    for (int n = 0; n < 2; ++n)
        checkBothWays (f, lfoBindings (lfoPanel (f).getUnit (n), n + 1),
                       { "lfo" + juce::String (n + 1) + "_onoff", "lfo" + juce::String (n + 1) + "_retrig" });
}

TEST (LfoPanel, AutomatedWaveLightsItsButtonAndClickingTheLitButtonWritesNothing)
{
    EditorFixture f;
    auto& u = lfoPanel (f).getUnit (1);
    // The parameter spans eight waves, so index 5 is 5/7 in normalised form.
    f.setAsHost ("lfo2_wave", 5.0f / 7.0f);
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return u.waveSelector.getWaveButton (5).getToggleState(); }));
    EXPECT_FALSE (u.waveSelector.getWaveButton (0).getToggleState());
    EXPECT_EQ (u.waveSelector.getWaveIndex(), 5);

    // Created after the host's own write, so that the count covers the click and nothing before
    // it.
    WriteCounter counter (f.parameter ("lfo2_wave"));
    u.waveSelector.getWaveButton (5).triggerClick();
    // triggerClick posts a message instead of clicking at once. Without this pump the count would
    // be 0 because the click had not happened yet.
    ASSERT_TRUE (EditorFixture::pumpPosted());   // the click is handled
    EXPECT_EQ (counter.writes, 0);
    EXPECT_NEAR (f.hostValue ("lfo2_wave"), 5.0f / 7.0f, 1.0e-4f);
}

TEST (LfoPanel, PowerAndRetriggerRules)
{
    EditorFixture f;
    auto& u = lfoPanel (f).getUnit (0);
    using P = Vantor_LfoUnitPanel;
    // These three are also part of lfoDependents, which is where the 3 in the default count below
    // comes from.
    const std::vector<juce::Component*> retrigDependents { &u.knobs[P::delayKnob], &u.knobs[P::fadeKnob], &u.toggles[P::oneShotButton] };
    auto enabledCount = [] (const std::vector<juce::Component*>& cs) { return (int) std::count_if (cs.begin(), cs.end(), [] (auto* c) { return c->isEnabled(); }); };

    // Defaults: on, retrigger off.
    EXPECT_EQ (enabledCount (lfoDependents (u)), (int) lfoDependents (u).size() - 3);
    EXPECT_EQ (enabledCount (retrigDependents), 0);

    f.setAsHost ("lfo1_onoff", 0.0f);
    // Nothing is pumped here, so the rule must have been applied by the time setAsHost returns.
    EXPECT_EQ (enabledCount (lfoDependents (u)), 0);
    EXPECT_TRUE (u.toggles[P::powerButton].isEnabled());
    EXPECT_TRUE (u.title.isEnabled());

    f.setAsHost ("lfo1_onoff", 1.0f);
    // Retrigger is still off. Power on must therefore not simply enable the whole list, but leave
    // these three disabled.
    EXPECT_EQ (enabledCount (retrigDependents), 0) << "power on re-applies the retrigger rule";
    // Moved as a user would, where power was switched by the host, so that the rules are exercised
    // from both sides.
    EditorFixture::moveControl (u.toggles[P::retrigButton], true);
    EXPECT_EQ (enabledCount (retrigDependents), 3);
    EXPECT_EQ (enabledCount (lfoDependents (u)), (int) lfoDependents (u).size());
}

TEST (ModUnitPanels, ValueTexts)
{
    EditorFixture f;
    auto& l = lfoPanel (f).getUnit (0);
    auto& s = sahPanel (f);
    using L = Vantor_LfoUnitPanel;
    using S = Vantor_SahPanel;
    // An empty `setUp` means the row reads the state as it stands. The rows share one fixture and
    // run in order: the default rate has to be read before any row sets it, and the triplet row
    // relies on the rate of 0.5 left by the row above it.
    struct Case { const char* what; juce::Slider* slider; std::function<void()> setUp; const char* text; };
    const Case cases[] {
        { "LFO default rate",      &l.knobs[L::rateKnob],   {},                                            "0.22 Hz" },
        { "LFO rate 1/2 note",     &l.knobs[L::rateKnob],   [&] { f.setAsHost ("lfo1_sync", 1.0f / 3.0f); f.setAsHost ("lfo1_rate", 0.5f); }, "1/2" },
        { "LFO rate 1/2 triplet",  &l.knobs[L::rateKnob],   [&] { f.setAsHost ("lfo1_sync", 2.0f / 3.0f); }, "1/2T" },
        { "LFO offset default",    &l.knobs[L::offsetKnob], {},                                            "0" },
        { "LFO level default",     &l.levelSlider,          {},                                            "100" },
        { "LFO phase default",     &l.knobs[L::phaseKnob],  {},                                            "0%" },
        { "S&H offset default",    &s.knobs[S::offsetKnob], {},                                            "0" },
        { "S&H level default",     &s.levelSlider,          {},                                            "100" },
        { "S&H smooth default",    &s.knobs[S::smoothKnob], {},                                            "0%" },
        { "S&H rate 1/2 note",     &s.knobs[S::rateKnob],   [&] { f.setAsHost ("sah_sync", 1.0f / 3.0f); f.setAsHost ("sah_rate", 0.5f); }, "1/2" },
    };
    for (const auto& c : cases)
    {
        if (c.setUp)
            c.setUp();
        // The result is ignored on purpose. If the wait runs out, the comparison below fails and
        // prints the text that was really shown.
        EditorFixture::pumpUntil ([&] { return c.slider->getTextFromValue (c.slider->getValue()) == c.text; });
        EXPECT_EQ (c.slider->getTextFromValue (c.slider->getValue()), juce::String (c.text)) << c.what;
    }
}

TEST (LfoWaveDisp, CurveFollowsTheSettings)
{
    EditorFixture f;
    auto& disp = lfoPanel (f).getUnit (0).display;
    LfoDrawPramStates tri;
    tri.wave = 1;
    // Changes a copy of the triangle state, so a row differs from the plain triangle just in what
    // it names and no setting leaks into the next row.
    auto with = [&] (auto change) { auto s = tri; change (s); return s; };
    struct Case { const char* what; LfoDrawPramStates s; float u, expected; };
    // `u` is the place in the cycle and `expected` the height, both from 0 to 1. The triangle
    // rises from 0 at 0 to 1 at 0.5. A bipolar level of 0.5 shrinks it about the middle, so 0
    // becomes 0.25 and 1 becomes 0.75, while a unipolar one shrinks it towards 0. The row for
    // invert and square fixes their order: at 0.25 the triangle is 0.5, inverted 0.5, squared
    // 0.25, whereas squaring first would give 0.75.
    const Case cases[] {
        { "tri start",            tri,                                                    0.0f,  0.0f },
        { "tri middle",           tri,                                                    0.5f,  1.0f },
        { "ramp rises",           with ([] (auto& s) { s.wave = 2; }),                    0.25f, 0.25f },
        { "phase 0.25 half up",   with ([] (auto& s) { s.phase = 0.25f; }),               0.0f,  0.5f },
        { "level half unipolar",  with ([] (auto& s) { s.level = 0.5f; }),                0.5f,  0.5f },
        { "level half bipolar lo",with ([] (auto& s) { s.level = 0.5f; s.bipolar = true; }), 0.0f, 0.25f },
        { "level half bipolar hi",with ([] (auto& s) { s.level = 0.5f; s.bipolar = true; }), 0.5f, 0.75f },
        { "offset 1 clamps top",  with ([] (auto& s) { s.offset = 1.0f; }),               0.0f,  1.0f },
        { "offset 0 clamps bottom", with ([] (auto& s) { s.offset = 0.0f; }),             0.5f,  0.0f },
        { "invert then square",   with ([] (auto& s) { s.inv = true; s.squ = true; }),    0.25f, 0.25f },
        { "saturate keeps 1",     with ([] (auto& s) { s.sat = true; }),                  0.5f,  1.0f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (disp.curveValue (c.s, c.u), c.expected, 0.02f) << c.what;
}

TEST (LfoWaveDisp, AutomationRedrawsTheCurveAndANarrowDisplayKeepsIt)
{
    EditorFixture f;
    auto& u = lfoPanel (f).getUnit (0);
    // The size is set before the first reading, because a later resize would change the path's
    // bounds too and hide whether the level did.
    u.display.setBounds (0, 0, 200, 100);
    const auto before = u.display.getWavePath().getBounds();
    f.setAsHost ("lfo1_lev", 0.5f);
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return u.display.getWavePath().getBounds() != before; }));

    const auto kept = u.display.getWavePath().getBounds();
    // One pixel leaves no room to draw a curve. The path from the last usable size has to survive
    // instead of collapsing or being emptied.
    u.display.setBounds (0, 0, 1, 100);
    EXPECT_EQ (u.display.getWavePath().getBounds(), kept);
}

TEST (SahPanel, EveryControlIsBoundBothWays)
{
    EditorFixture f;
    auto& s = sahPanel (f);
    using S = Vantor_SahPanel;
    // The source menu has no size on the page and the mode button is hidden while the unit is off,
    // yet both stay bound to their parameters and are checked like the rest.
    checkBothWays (f, {
        sliderBinding ("sah_rate", s.knobs[S::rateKnob]),     sliderBinding ("sah_offset", s.knobs[S::offsetKnob]),
        sliderBinding ("sah_smth", s.knobs[S::smoothKnob]),   sliderBinding ("sah_delay", s.knobs[S::delayKnob]),
        sliderBinding ("sah_fade", s.knobs[S::fadeKnob]),     sliderBinding ("sah_lev", s.levelSlider),
        comboBinding ("sah_trig", s.trigSelector),            comboBinding ("sah_sync", s.syncSelector),
        comboBinding ("sah_source", s.sourceSelector),        buttonBinding ("sah_mode", s.toggles[S::modeButton]),
        buttonBinding ("sah_bipolar", s.toggles[S::bipolarButton]), buttonBinding ("sah_oneshot", s.toggles[S::oneShotButton]),
        buttonBinding ("sah_retrig", s.toggles[S::retrigButton]),   buttonBinding ("sah_onoff", s.toggles[S::powerButton]),
    }, { "sah_onoff", "sah_retrig" });
}

TEST (SahPanel, PowerAndRetriggerRulesAndTheHiddenSource)
{
    EditorFixture f;
    auto& s = sahPanel (f);
    using S = Vantor_SahPanel;
    std::vector<juce::Component*> dependents { &s.display, &s.levelSlider, &s.trigSelector, &s.syncSelector,
                                               &s.toggles[S::bipolarButton], &s.toggles[S::oneShotButton], &s.toggles[S::retrigButton] };
    for (auto& k : s.knobs) dependents.push_back (&k);

    // Off by default: only the power button, labels and the hidden source stay usable; "Mode" is hidden.
    for (auto* c : dependents)
        EXPECT_FALSE (c->isEnabled()) << c->getName();
    EXPECT_FALSE (s.toggles[S::modeButton].isVisible());
    EXPECT_TRUE (s.toggles[S::powerButton].isEnabled());

    f.setAsHost ("sah_onoff", 1.0f);
    EXPECT_TRUE (s.toggles[S::modeButton].isVisible());
    // Retrigger is still off, so power alone must enable the rate knob but not the delay knob or
    // the one-shot button. The fade knob joins them once retrigger is on.
    EXPECT_FALSE (s.knobs[S::delayKnob].isEnabled());
    EXPECT_FALSE (s.toggles[S::oneShotButton].isEnabled());
    EXPECT_TRUE (s.knobs[S::rateKnob].isEnabled());
    f.setAsHost ("sah_retrig", 1.0f);
    EXPECT_TRUE (s.knobs[S::fadeKnob].isEnabled());
    EXPECT_TRUE (s.toggles[S::oneShotButton].isEnabled());

    // The source menu is hidden by having empty bounds, not by being disabled, so a layout change
    // that gives it a size would bring it back.
    EXPECT_TRUE (s.sourceSelector.getBounds().isEmpty());
    EXPECT_TRUE (s.sourceLabel.getBounds().isEmpty());
}

// The displays poll only while on screen; here the poll is run by hand so the engine's output
// is checked without a window (the watchdogs run in the display suite).
TEST (ModUnitDisplays, LfoMarkersAndSahTraceFollowTheEngine)
{
    EditorFixture f;
    auto& p = *f.processor;
    // The rate and block size must match the 256-sample buffers of renderBlocks, and prepareToPlay
    // has to come before the first block.
    p.setPlayConfigDetails (0, 2, 48000.0, 256);
    p.prepareToPlay (48000.0, 256);
    f.setAsHost ("sah_onoff", 1.0f);
    // The two marker readings below are 20 blocks apart, which is 20 * 256 / 48000 or about 0.107
    // s. At the default rate of 0.22 Hz that is only about 0.02 of a cycle.
    f.setAsHost ("lfo1_rate", 0.8f);

    auto& overlay = lfoPanel (f).getUnit (0).display.getOverlay();
    // The lambda returns a copy of the positions, so `first` keeps its values when a later poll
    // updates the overlay. A negative position stands for no marker.
    auto poll = [&] { overlay.timerCallback (LfoWavePhasePosOverlay::pollTimer); return overlay.getPositions(); };

    renderBlocks (p, 4);
    EXPECT_TRUE (poll().empty() || std::all_of (overlay.getPositions().begin(), overlay.getPositions().end(), [] (float x) { return x < 0; }))
        << "no voice: no marker";

    juce::MidiBuffer noteOn;
    noteOn.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    renderBlocks (p, 2, noteOn);
    const auto first = poll();
    ASSERT_FALSE (first.empty());
    renderBlocks (p, 20);
    const auto later = poll();
    ASSERT_FALSE (later.empty());
    EXPECT_NE (first.front(), later.front()) << "the marker moves";

    auto& sah = sahPanel (f).display;
    // The trace needs a width to move across, and the start position is read after the resize
    // because resizing takes a step of its own.
    sah.setBounds (0, 0, 200, 80);
    const float x0 = sah.getSweepPosition();
    for (int i = 0; i < 3; ++i)
    {
        renderBlocks (p, 2);
        // The poll comes before the redraw so that the redraw has fresh engine output to work
        // with. A few passes are enough, and they stay far from the 127 steps after which the
        // sweep jumps back and the comparison would fail.
        sah.timerCallback (ZuSah_WaveDispPanel::pollTimer);
        sah.timerCallback (ZuSah_WaveDispPanel::redrawTimer);
    }
    EXPECT_GT (sah.getSweepPosition(), x0) << "a running unit advances the trace";
    p.releaseResources();
}

TEST (SahWaveDisp, TraceRestartsEvery127Steps)
{
    // Declared before the panel that is built on it, so it is destroyed after it.
    SahData data;
    ZuSah_WaveDispPanel disp (data);
    disp.setBounds (0, 0, 256, 100);   // one step from resized()
    int restarts = 0;
    // With the step from setBounds, the 253 passes make 254 steps, exactly 2 * 127. The restarts
    // fall on passes 126 and 253, so the second one comes on the very last pass and an interval
    // even one step longer would give a count of 1.
    for (int i = 1; i < 127 * 2; ++i)
    {
        const float before = disp.getSweepPosition();
        disp.updateDrawable();
        // The position grows from left to right, so a smaller value than before can only be a
        // restart.
        if (disp.getSweepPosition() < before)
            ++restarts;
    }
    EXPECT_EQ (restarts, 2);
    // There is nothing to compare here: updating a disabled display just has to return normally.
    disp.setEnabled (false);
    disp.updateDrawable();
}

// Off-screen render of both pages at the docked size; set VANTOR_PNG_DIR to keep the pictures.
TEST (ModUnitPanels, RenderOffScreenWithTheCurveDrawn)
{
    EditorFixture f;
    auto& lfo = lfoPanel (f);
    // The whole page is needed for the picture, so sahPanel, which returns the unit inside it, is
    // not used.
    auto& sah = f.editor->getMainPanel()->getBtmModPanel().getSahPanel();
    f.setAsHost ("sah_onoff", 1.0f);
    for (auto* page : { (juce::Component*) &lfo, (juce::Component*) &sah })
        page->setBounds (0, 0, 530, 200);
    auto& unit = lfo.getUnit (0);
    // The snapshot must wait for the path, or it would show an empty display.
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return ! unit.display.getWavePath().isEmpty(); }));

    const auto image = lfo.createComponentSnapshot (lfo.getLocalBounds());
    // The default "Sin" curve peaks in the middle of the drawing area, near its top line.
    const auto area = unit.display.getDrawingArea().translated ((float) unit.display.getX() + (float) unit.getX(),
                                                                (float) unit.display.getY() + (float) unit.getY());
    const auto peak = image.getPixelAt (juce::roundToInt (area.getCentreX()), juce::roundToInt (area.getY()));
    EXPECT_GT (peak.getBrightness(), 0.4f);

    if (const auto dir = juce::SystemStats::getEnvironmentVariable ("VANTOR_PNG_DIR", {}); dir.isNotEmpty())
        for (auto [page, name] : { std::pair { (juce::Component*) &lfo, "lfo.png" }, std::pair { (juce::Component*) &sah, "sah.png" } })
        {
            juce::File file (juce::File (dir).getChildFile (name));
            // FileOutputStream appends to a file that exists, so a picture from an earlier run
            // would stay in front of the new one.
            file.deleteFile();
            juce::FileOutputStream out (file);
            juce::PNGImageFormat().writeImageToStream (page->createComponentSnapshot (page->getLocalBounds(), true, 2.0f), out);
        }
}

// A "Bipolar" switch redraws at once every slot fed by its source: the slot knob's polarity
// mark and the ring of the knob it modulates, whichever unit the switch belongs to.
TEST (ModUnitPanels, BipolarSwitchRedrawsTheRingsAndSlotsOfItsSource)
{
    EditorFixture f;
    ZuModulatableKnob* cutoff = nullptr;
    // A std::function, because the lambda has to call itself by name while it walks the component
    // tree.
    std::function<void (juce::Component&)> find = [&] (juce::Component& c)
    {
        if (auto* k = dynamic_cast<ZuModulatableKnob*> (&c); k != nullptr && k->slider.paramID == "synth_filter1_cf")
            cutoff = k;
        for (auto* child : c.getChildren())
            find (*child);
    };
    find (*f.editor);
    ASSERT_NE (cutoff, nullptr);

    struct Case { const char* source; int number; const char* bipolarId; };
    for (const auto& c : { Case { "LFO1", 8, "lfo1_bipolar" }, Case { "LFO2", 9, "lfo2_bipolar" }, Case { "S&H", 10, "sah_bipolar" } })
    {
        SCOPED_TRACE (c.source);
        auto& source = f.parameter ("synth_filter1_cf_modsrc1");
        // `number` is the source's value in the slot's own range, while setAsHost takes 0 to 1, so
        // the parameter converts it.
        f.setAsHost ("synth_filter1_cf_modsrc1", source.convertTo0to1 ((float) c.number));
        // On comes first for a reason: a property that was never set reads as 0, so starting with
        // off could pass without any redraw.
        for (bool bipolar : { true, false })
        {
            f.setAsHost (c.bipolarId, bipolar ? 1.0f : 0.0f);
            const int want = bipolar ? 1 : 0;
            EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return (int) cutoff->slider.getProperties()["polindex1"] == want; }))
                << "the ring, bipolar " << bipolar;
            // Read without a wait of its own, so the slot has to be up to date no later than the
            // ring awaited above.
            EXPECT_EQ ((int) cutoff->modKnobs[0].modKnob.getProperties()["polindex"], want) << "the slot, bipolar " << bipolar;
        }
    }
}
