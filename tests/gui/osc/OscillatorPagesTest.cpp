/*
 * Tests the oscillator section of the plugin editor against the processor behind it, both ways: a
 * moved control must reach its parameter, and a value set by the host must reach the control. A
 * Binding pairs a parameter id with closures that move and read one control, and checkBindings
 * runs a list of them in order, leaving each parameter at its automated value. Other tests cover
 * which controls are enabled or shown per state, and the wave graph, first as pure point maths and
 * then fed by audio blocks the test processes itself. Updates can arrive through timers and posted
 * messages, so many checks wait in pumpUntil, and showSection brings a page to the front before
 * its controls are used.
 */
#include "gui/EditorFixture.h"
#include "gui/GuiTestFixture.h"
#include "gui/shell/Vantor_MainPanel.h"
#include "gui/shell/Vantor_UpperPanel.h"
#include "gui/osc/WaveGraphComp.h"
#include "model/OscData.h"
#include "plugin/PluginProcessor.h"

namespace
{
    Vantor_OscillatorMainPanel& sectionOf (EditorFixture& f) { return f.editor->getMainPanel()->getUpperPanel().getOscillatorPanel(); }

    // Host values run from 0 to 1, so this and setPlain convert through the parameter's own range;
    // the tests can then use plain units such as semitones or a list index.
    float plainValue (EditorFixture& f, const juce::String& id) { return f.parameter (id).convertFrom0to1 (f.hostValue (id)); }
    void setPlain (EditorFixture& f, const juce::String& id, float plain) { f.setAsHost (id, f.parameter (id).convertTo0to1 (plain)); }

    // Switches pages the way a host would, through the parameter, then pumps messages until the
    // section's update timer has stopped. Checks that depend on the new page must come after this
    // wait.
    void showSection (EditorFixture& f, int section)
    {
        setPlain (f, "oscmode", (float) section);
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return ! sectionOf (f).isTimerRunning (Vantor_OscillatorMainPanel::updateTimer); }));
    }

    /** A control bound to a parameter: moving it writes `moved`; the host then sets `automated`
        and the control must show it without writing anything back. */
    struct Binding
    {
        juce::String id;
        std::function<void()> move;                   // moves the control to `moved`
        float moved;
        // Must differ from `moved`: otherwise the control would already show the value and the
        // "follows" check would prove nothing.
        float automated;
        std::function<double()> shown;                // the control's value in plain units
    };

    // Takes each binding through two halves: control to parameter, then parameter to control. The
    // order of the list matters, because a parameter keeps its automated value while the later
    // bindings run.
    void checkBindings (EditorFixture& f, const std::vector<Binding>& bindings)
    {
        for (const auto& b : bindings)
        {
            b.move();
            // Needed before the parameter is read: triggerClick, used by row, only posts a
            // message, so the click has not happened yet when move returns.
            EditorFixture::pump();
            EXPECT_NEAR (plainValue (f, b.id), b.moved, 1e-4) << b.id << " written";

            struct Counter : juce::AudioProcessorParameter::Listener
            {
                int writes = 0;
                // Counts value changes whoever makes them, so it can only tell a write-back from
                // the host's own write by when it is registered.
                void parameterValueChanged (int, float) override { ++writes; }
                void parameterGestureChanged (int, bool) override {}
            } counter;
            // The host writes before the counter is added, so this change is not counted and the
            // expected total is 0.
            setPlain (f, b.id, b.automated);
            f.parameter (b.id).addListener (&counter);
            EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return std::abs (b.shown() - b.automated) < 1e-4; })) << b.id << " follows";
            // Selector strips follow on their 100 ms tick: the next tick has come by then too.
            ASSERT_TRUE (EditorFixture::pumpPastTimers (150));
            f.parameter (b.id).removeListener (&counter);
            // The extra pumping above gives a late write-back time to show up; counting right
            // after the control first matched could miss it.
            EXPECT_EQ (counter.writes, 0) << b.id << " wrote back";
        }
    }

    // The slider's own value is compared with the plain parameter value, so both must use the same
    // scale. The lambdas here and in the other builders keep a reference to the control, so a
    // Binding must not outlive the editor.
    Binding slider (const juce::String& id, juce::Slider& s, float moved, float automated)
    {
        return { id, [&s, moved] { EditorFixture::moveControl (s, moved); }, moved, automated, [&s] { return s.getValue(); } };
    }

    // Needs only one value, as the automated state is the opposite of the moved one: moved false
    // expects 0 in the parameter, then the host sets 1.
    Binding toggle (const juce::String& id, juce::Button& b, bool moved)
    {
        return { id, [&b, moved] { EditorFixture::moveControl (b, moved); }, moved ? 1.0f : 0.0f, moved ? 0.0f : 1.0f,
                 [&b] { return b.getToggleState() ? 1.0 : 0.0; } };
    }

    // Works with zero-based item indices, not with JUCE's item ids, so index 2 must match a plain
    // parameter value of 2.
    Binding combo (const juce::String& id, juce::ComboBox& c, int moved, int automated)
    {
        return { id, [&c, moved] { EditorFixture::moveControl (c, moved); }, (float) moved, (float) automated,
                 [&c] { return (double) c.getSelectedItemIndex(); } };
    }

    // A template, so it takes any strip type that offers getButton and getNumButtons. The value
    // shown is the index of the first lit button, or -1 when none is lit, which equals no
    // automated value and so fails the check.
    template <typename Row>
    Binding row (const juce::String& id, Row& r, int moved, int automated)
    {
        return { id, [&r, moved] { r.getButton (moved).triggerClick(); }, (float) moved, (float) automated,
                 [&r] { for (int i = 0; i < r.getNumButtons(); ++i) if (r.getButton (i).getToggleState()) return (double) i; return -1.0; } };
    }
}

TEST (OscillatorPages, TwoOscPageBindsBothWays)
{
    EditorFixture f;
    auto& p = sectionOf (f).twoOscPage;
    checkBindings (f, {
        slider ("synth_osc1_tune", p.osc1.tuneKnob.slider, 5.0f, -3.0f),
        slider ("synth_osc2_fine", p.osc2.fineKnob.slider, 0.5f, -0.25f),
        slider ("synth_osc1_pw", p.osc1.pwKnob.slider, 0.3f, 0.7f),
        slider ("synth_osc2_phpos", p.osc2.phaseKnob, 51.0f, 11.0f),
        slider ("synth_osc1_wmorph", p.osc1.wavePanel.knob.slider, 0.4f, 0.8f),
        toggle ("synth_osc2_onoff", p.osc2.powerButton, false),
        toggle ("synth_oscsync", p.syncButton, true),
        toggle ("synth_sub_wave", p.subPanel.waveButton, true),
        row ("synth_osc1_oct", p.osc1.octaveRow, 4, 1),
        row ("synth_sub_oct", p.subPanel.octaveRow, 0, 2),
        row ("synth_sub_master", p.subPanel.masterRow, 2, 1),
    });
    // The readouts reflect what the bindings left behind: tune was last automated to -3, and fine
    // to -0.25, which reads as -12 cents.
    EXPECT_EQ (p.osc1.tuneReadout.getText(), "-3 st");
    EXPECT_EQ (p.osc2.fineReadout.getText(), "-12 cent");
}

TEST (OscillatorPages, ThreeOscAndModOscPagesBindBothWays)
{
    EditorFixture f;
    auto& s = sectionOf (f);
    auto& u = s.threeOscPage.strips[2];
    auto& m = s.modOscPage;
    showSection (f, 1);   // a page behind another is disabled and takes no clicks
    // A strip that is off disables its controls, so it is switched on before they are moved.
    setPlain (f, "synth_osc3_onoff", 1.0f);
    checkBindings (f, {
        slider ("synth_osc3_detune", u.detuneKnob.slider, 0.2f, 0.9f),
        slider ("synth_osc3_wid", u.widthKnob.slider, 0.3f, 0.6f),
        slider ("synth_osc3_pw", u.pwKnob.slider, 0.25f, 0.75f),
        slider ("synth_osc3_phpos", u.phaseBox, 2.0f, 101.0f),
        combo ("synth_osc3_unison", u.voiceBox, 2, 3),
        row ("synth_osc3_wave", u.waveSelector, 3, 1),
        row ("synth_osc3_oct", u.octaveRow, 0, 3),
        toggle ("synth_osc3_onoff", u.powerButton, true),   // last: automation switches the strip off
    });
    showSection (f, 2);
    // The mode binding ends with the host setting 2, so the entries after it run in that mode.
    checkBindings (f, {
        slider ("synth_osc2_edge", m.strip2.edgeKnob.slider, 0.3f, 0.6f),
        slider ("synth_modosc_ctrl", m.ctrlKnob.slider, 0.4f, 0.7f),
        slider ("synth_modosc_ctrl2", m.ctrl2Knob.slider, 0.1f, 0.2f),
        combo ("synth_modosc_mode", m.modeSelector, 3, 2),
        toggle ("synth_modosc_syncmode", m.syncSourceButton, true),
        toggle ("synth_modosc_fmopt", m.fmOptionButton, true),
        toggle ("synth_modosc_fmpunch", m.interpButton, true),
        row ("synth_osc1_wave2", m.strip1.waveSelector, 2, 1),
    });
}

TEST (OscillatorPages, EnableRulesFollowPowerWaveUnisonAndMode)
{
    EditorFixture f;
    auto& s = sectionOf (f);
    auto& two = s.twoOscPage.osc1;

    setPlain (f, "synth_osc1_onoff", 0.0f);
    // Read straight after the host's write, with no pumpUntil in between, unlike the strips on the
    // other two pages.
    EXPECT_NEAR (two.title.getAlpha(), 0.5f, 0.01f);
    EXPECT_FALSE (two.tuneKnob.isEnabled());
    EXPECT_FALSE (two.wavePanel.isEnabled());
    EXPECT_FALSE (two.phaseKnob.isVisible());
    EXPECT_FALSE (two.tuneReadout.isVisible());
    EXPECT_TRUE (two.powerButton.isEnabled());
    setPlain (f, "synth_osc1_onoff", 1.0f);
    EXPECT_NEAR (two.title.getAlpha(), 1.0f, 0.01f);
    EXPECT_TRUE (two.phaseKnob.isVisible());

    showSection (f, 1);   // the rules are checked on the page in front: the others are disabled
    auto& three = s.threeOscPage.strips[0];
    struct Case { float unison, wave; bool on, pw, unisonKnobs; };
    // PW needs wave 1, and detune and width need a unison above 0. Case 1 (unison 0, wave 1)
    // enables PW alone, case 2 (unison 1, wave 0) the other two alone, and case 3 meets both
    // conditions but is off, so power overrides them.
    for (const Case c : { Case { 0, 1, true, true, false }, Case { 1, 0, true, false, true }, Case { 3, 1, false, false, false } })
    {
        setPlain (f, "synth_osc1_unison", c.unison);
        setPlain (f, "synth_osc1_wave", c.wave);
        setPlain (f, "synth_osc1_onoff", c.on ? 1.0f : 0.0f);
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return three.pwKnob.isEnabled() == c.pw; })) << c.unison << c.wave << c.on;
        EXPECT_EQ (three.detuneKnob.isEnabled(), c.unisonKnobs);
        EXPECT_EQ (three.widthKnob.isEnabled(), c.unisonKnobs);
    }

    // Mod OSC: power-on brings PW back whatever the wave, the next wave change decides again.
    showSection (f, 2);
    auto& mod = s.modOscPage.strip1;
    setPlain (f, "synth_osc1_wave2", 0.0f);
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return ! mod.pwKnob.isEnabled(); }));
    // The last case above left oscillator 1 off, so this is a real change; JUCE sends nothing when
    // a button is set to the state it already has. The synchronous notification lets the next line
    // check without pumping.
    mod.powerButton.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (mod.pwKnob.isEnabled());
    setPlain (f, "synth_osc1_wave2", 2.0f);
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return ! mod.pwKnob.isEnabled(); }));
    setPlain (f, "synth_osc1_wave2", 1.0f);
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return mod.pwKnob.isEnabled(); }));

    auto& page = s.modOscPage;
    struct ModeCase { float mode, source; bool ctrlShown; const char* caption; bool ctrl2Shown, fmOption; };
    // The source matters in modes 1 and 2: it shows the control knob in mode 1 and turns "RingMod
    // Dep" into "Ring Pitch" in mode 2. The FM option belongs to mode 3 alone and the second knob
    // to mode 4 alone. Captions are compared only where the knob is shown, so those of the first
    // two rows are not checked.
    for (const ModeCase c : { ModeCase { 0, 0, false, "Ctrl", false, false }, ModeCase { 1, 0, false, "Sync Pitch", false, false },
                              ModeCase { 1, 1, true, "Sync Pitch", false, false }, ModeCase { 2, 0, true, "RingMod Dep", false, false },
                              ModeCase { 2, 1, true, "Ring Pitch", false, false }, ModeCase { 3, 0, true, "FM Dep", false, true },
                              ModeCase { 4, 0, true, "FM Dep", true, false } })
    {
        setPlain (f, "synth_modosc_mode", c.mode);
        setPlain (f, "synth_modosc_syncmode", c.source);
        EXPECT_EQ (page.ctrlKnob.isVisible(), c.ctrlShown) << c.mode << c.source;
        EXPECT_EQ (page.ctrl2Knob.isVisible(), c.ctrl2Shown) << c.mode;
        EXPECT_EQ (page.fmOptionButton.isVisible(), c.fmOption) << c.mode;
        if (c.ctrlShown)
        {
            EXPECT_EQ (page.ctrlKnob.slider.getName(), c.caption) << c.mode << c.source;
        }
    }
    EXPECT_FALSE (page.syncSourceButton.isVisible());   // feedback FM hides it
    setPlain (f, "synth_modosc_mode", 0.0f);
    EXPECT_FALSE (page.syncSourceButton.isEnabled());
}

TEST (WaveGraph, PointsMorphFromSineToTheEdgeWave)
{
    const float w = 68.0f, h = 44.0f, A = h - 4.0f;
    // Undoes the graph's scaling, which leaves a margin of 2 pixels. With h = 44, A is 40, so
    // value 1 lies at y = 2, 0.5 at y = 22 and 0 at y = 42.
    const auto valueAt = [&] (const std::array<juce::Point<float>, 64>& pts, int j) { return (2.0f + A - pts[(size_t) j].y) / A; };

    for (int wave : { 0, 1, 2 })
    {
        // At edge 0 the wave argument must make no difference. The two functions number shapes
        // differently: wavePoints takes 0 saw, 1 pulse, 2 triangle, while shapeAt takes 0 sine, 1
        // saw, 2 triangle.
        const auto sine = WaveGraphComp::wavePoints (w, h, 0.5f, 0.0f, wave);
        for (int j = 0; j < 64; ++j)
            EXPECT_NEAR (valueAt (sine, j), WaveGraphComp::shapeAt (0, j), 1e-5) << wave << " " << j;
    }

    const auto saw = WaveGraphComp::wavePoints (w, h, 0.5f, 1.0f, 0);
    const auto tri = WaveGraphComp::wavePoints (w, h, 0.5f, 1.0f, 2);
    for (int j = 0; j < 64; ++j)
    {
        EXPECT_NEAR (valueAt (saw, j), WaveGraphComp::shapeAt (1, j), 1e-5);
        EXPECT_NEAR (valueAt (tri, j), WaveGraphComp::shapeAt (2, j), 1e-5);
    }
    // The saw starts at the middle and has dropped back to it by the cycle's end.
    EXPECT_NEAR (WaveGraphComp::shapeAt (1, 0), 0.5f + 1.0f / 64.0f, 1e-3);
    EXPECT_LT (WaveGraphComp::shapeAt (1, 40), WaveGraphComp::shapeAt (1, 20));

    // The pulse is high for j/64 below the width, which is held to 0.1 .. 0.9.
    for (auto [pw, highPoints] : { std::pair { 0.5f, 32 }, { 0.02f, 7 }, { 0.97f, 58 } })
    {
        // Width 0.5 gives j = 0 to 31, so 32 points. 0.02 is raised to 0.1, and 6.4 / 64 lets j =
        // 0 to 6 through, so 7; 0.97 is lowered to 0.9, and 57.6 / 64 gives j = 0 to 57, so 58.
        const auto pulse = WaveGraphComp::wavePoints (w, h, pw, 1.0f, 1);
        int high = 0;
        for (int j = 0; j < 64; ++j)
            high += valueAt (pulse, j) > 0.5f ? 1 : 0;
        EXPECT_EQ (high, highPoints) << pw;
    }
    // Points are spaced for 64 steps, so the last one ends a step short of the right margin: 2 +
    // 63 / 64 * 64 = 65, not 66.
    EXPECT_FLOAT_EQ (saw[63].x, 2.0f + 63.0f / 64.0f * (w - 4.0f));
}

TEST (WaveGraph, FollowsTheEngineWhileANotePlaysAndPollsOnlyWhileShown)
{
    EditorFixture f;
    auto& s = sectionOf (f);
    showSection (f, 2);
    auto& graph = s.modOscPage.strip1.waveGraph;
    auto& processor = *f.processor;
    processor.prepareToPlay (48000.0, 256);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    processor.processBlock (buffer, midi);

    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return graph.isPolling(); }));
    setPlain (f, "synth_osc1_edge", 0.0f);
    processor.processBlock (buffer, midi);
    // Both conditions are awaited before the path is read: the edge value shows that the engine's
    // update arrived, and the cleared newData flag that the graph has dealt with it.
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return graph.edge == 0.0f && ! graph.newData; }));
    const auto sineBounds = graph.wavePath.getBounds();

    setPlain (f, "synth_osc1_edge", 1.0f);
    midi.clear();
    processor.processBlock (buffer, midi);
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return graph.edge == 1.0f && ! graph.newData; }));
    EXPECT_NE (graph.wavePath.getBounds(), sineBounds);   // the saw reaches further than the sine

    // The section switch hides the page: the graph stops polling within a second.
    showSection (f, 0);
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return ! graph.isPolling(); }));
    processor.releaseResources();
}

TEST (WaveGraph, RedrawsWhenModulationAloneChangesTheShape)
{
    EditorFixture f;
    auto& s = sectionOf (f);
    showSection (f, 2);
    auto& graph = s.modOscPage.strip1.waveGraph;
    auto& processor = *f.processor;
    processor.prepareToPlay (48000.0, 256);

    // The edge knob stays at 0 (a sine); velocity, through slot 1, opens it towards the saw.
    setPlain (f, "synth_osc1_edge", 0.0f);
    setPlain (f, "synth_osc1_edge_modsrc1", 4.0f);
    setPlain (f, "synth_osc1_edge_moddep1", 1.0f);
    // Settles on the unmodulated sine before any note is played, so the bounds kept below are a
    // true starting point.
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return graph.isPolling() && graph.edge == 0.0f && ! graph.newData; }));
    const auto sineBounds = graph.wavePath.getBounds();

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 127), 0);
    for (int block = 0; block < 8; ++block)   // the engine publishes every few blocks
    {
        processor.processBlock (buffer, midi);
        // Clears the note-on after the first block, so one note is started and then held through
        // the rest: 8 * 256 samples, about 43 ms at 48 kHz.
        midi.clear();
    }

    // The edge parameter itself is not touched after the sine was drawn, so a graph that redrew
    // only on knob changes would time out here.
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return graph.edge > 0.5f && ! graph.newData; }))
        << "the graph shows the modulated edge, " << graph.edge;
    EXPECT_NE (graph.wavePath.getBounds(), sineBounds);
    processor.releaseResources();
}

TEST (OscillatorPages, RenderTheDisabledStripAndTheGraphOffScreen)
{
    EditorFixture f;
    auto& s = sectionOf (f);
    showSection (f, 2);
    auto& strip = s.modOscPage.strip1;
    // The line spans the graph as soon as the page is laid out, without waiting for an engine update.
    EXPECT_GT (strip.waveGraph.wavePath.getBounds().getWidth(), 0.9f * (float) strip.waveGraph.getWidth());

    // The graph draws its line: some pixel in its area differs from the header box behind it.
    const auto snapshot = s.modOscPage.createComponentSnapshot (s.modOscPage.getLocalBounds(), true, 1.0f);
    // The graph's bounds are relative to its strip, but the snapshot covers the page, so the
    // strip's position is added.
    const auto area = strip.waveGraph.getBoundsInParent() + strip.getPosition();
    // The line's points keep 2 pixels away from the border, so a pixel 1 in from the corner shows
    // the background.
    const auto boxColour = snapshot.getPixelAt (area.getX() + 1, area.getY() + 1);
    int differing = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            differing += snapshot.getPixelAt (x, y) != boxColour ? 1 : 0;
    // More differing pixels than the area is wide means over one per column on average, as a line
    // across the whole graph gives; a few stray pixels would not pass.
    EXPECT_GT (differing, area.getWidth());

    // Switched off, the phase box is not drawn: its area shows the header box only.
    const auto phaseArea = strip.phaseBox.getBoundsInParent() + strip.getPosition();
    setPlain (f, "synth_osc1_onoff", 0.0f);
    const auto off = s.modOscPage.createComponentSnapshot (s.modOscPage.getLocalBounds(), true, 1.0f);
    const auto centre = phaseArea.getCentre();
    EXPECT_EQ (off.getPixelAt (centre.x, centre.y), off.getPixelAt (phaseArea.getRight() - 2, phaseArea.getBottom() - 2));
    EXPECT_FALSE (strip.waveGraph.isEnabled());

    // A switched-off graph runs no redraw timer, yet a new size still refits its line.
    strip.waveGraph.setSize (60, 20);
    // Read with no pumping, so the refit must happen inside setSize. At 60 by 20 the points run
    // from x = 2 to 2 + 63 / 64 * 56, about 57.1, and no lower than y = 18, which is 55.1 wide and
    // within the limits below. A path kept from a larger size would overshoot them.
    const auto fitted = strip.waveGraph.wavePath.getBounds();
    EXPECT_LT (fitted.getRight(), 60.0f);
    EXPECT_LT (fitted.getBottom(), 20.0f);
    EXPECT_GT (fitted.getWidth(), 50.0f);
}
