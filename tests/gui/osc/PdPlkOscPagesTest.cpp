/*
 * Tests the PD and pluck oscillator pages on their own, outside the section that holds them in the
 * editor. PageRig builds a page on the fixture's processor and binds it to the parameters;
 * checkSliders and checkToggle then move a control and its host value in turn to see that both
 * directions of the binding work. The rig's host component is not put on the desktop, so parts
 * that poll while showing stay still, and tests call pollEngine or click the buttons instead. The
 * page uses the processor's data, so the fixture has to be declared before the rig.
 */
#include "gui/EditorFixture.h"
#include "gui/osc/PdPlkOscTexts.h"
#include "gui/osc/Vantor_PdOscPanel.h"
#include "gui/osc/Vantor_PlkOscPanel.h"

namespace
{
/** A page built on the fixture's processor, bound and laid out at the section's design size. */
template <typename Page>
struct PageRig
{
    explicit PageRig (EditorFixture& f)
        : page (f.processor->synthGlobalData, f.processor->oscData, f.processor->uiStateTree)
    {
        host.setBounds (0, 0, 431, 346);
        host.addAndMakeVisible (page);
        page.setBounds (host.getLocalBounds());
        page.setAttachments (f.processor->parameters);
        page.colorMapping();
    }
    juce::Component host;
    // Declared after host, so it is destroyed first and leaves its parent while that still exists.
    Page page;
};

float plain (EditorFixture& f, const juce::String& id)
{
    return f.parameter (id).convertFrom0to1 (f.hostValue (id));
}

void setPlain (EditorFixture& f, const juce::String& id, float v)
{
    f.setAsHost (id, f.parameter (id).convertTo0to1 (v));
}

struct SliderCase
{
    const char* id;
    std::function<juce::Slider& ()> control;
    double moveTo, hostTo;
};

/** Moving the control writes the parameter; the host's change moves the control. */
void checkSliders (EditorFixture& f, const std::vector<SliderCase>& cases)
{
    // moveTo and hostTo differ in each case, so the second half cannot pass by finding the control
    // already in place. The tolerance covers the trip through the host's 0 to 1 range in float.
    for (auto& c : cases)
    {
        EditorFixture::moveControl (c.control(), c.moveTo);
        EXPECT_NEAR (plain (f, c.id), c.moveTo, 1e-3) << c.id;
        setPlain (f, c.id, (float) c.hostTo);
        EXPECT_NEAR (c.control().getValue(), c.hostTo, 1e-3) << c.id;
    }
}

// Starts from whatever state the button is in, so it does not depend on the default. For a button
// that is off, the move turns it on and the parameter must read 1; then the host writes 0 and the
// button must go off.
void checkToggle (EditorFixture& f, const char* id, juce::Button& b)
{
    EditorFixture::moveControl (b, ! b.getToggleState());
    EXPECT_EQ (plain (f, id) > 0.5f, b.getToggleState()) << id;
    setPlain (f, id, b.getToggleState() ? 0.0f : 1.0f);
    EXPECT_EQ (plain (f, id) > 0.5f, b.getToggleState()) << id;
}
} // namespace

// Breakpoint values drop trailing zeros, so 0.5 stays "0.5" and 1.0 reads "1". The Y multiplier is
// cut to two decimals, not rounded: 4.999 reads "x4.99", not "x5". A percentage that is not a
// number reads "0".
TEST (PdPlkOscTexts, ValueTexts)
{
    using T = PdPlkOscTexts;
    const std::tuple<juce::String (*) (double), double, const char*> cases[] = {
        { T::fineText, 0.5, "+25 cent" }, { T::fineText, -0.01, "0 cent" }, { T::fineText, 0.01, "+0 cent" },
        { T::fineText, -1.0, "-50 cent" }, { T::fineText, 1.0, "+50 cent" },
        { T::tuneText, 7.0, "+7 st" }, { T::tuneText, 0.0, "0 st" }, { T::tuneText, -12.0, "-12 st" },
        { T::semitoneReadout, 12.0, "+12 st" }, { T::semitoneReadout, 0.0, "0 st" },
        { T::phaseText, 0.0, "Rnd" }, { T::phaseText, 1.0, "0" }, { T::phaseText, 51.0, "180" }, { T::phaseText, 101.0, "360" },
        { T::breakpointText, 0.12345, "0.123" }, { T::breakpointText, 0.5, "0.5" }, { T::breakpointText, 1.0, "1" },
        { T::yMulText, 1.0, "x1" }, { T::yMulText, 2.5, "x2.5" }, { T::yMulText, 4.999, "x4.99" },
        { T::percentText, 0.5, "50" }, { T::percentText, 1.0, "100" }, { T::percentText, 0.0, "0" },
        { T::percentText, std::numeric_limits<double>::quiet_NaN(), "0" },
    };
    for (auto [fn, v, text] : cases)
        EXPECT_EQ (fn (v), text) << v;
}

TEST (PdOscPage, EveryControlIsBoundBothWays)
{
    EditorFixture f;
    PageRig<Vantor_PdOscPanel> rig (f);
    auto& u1 = rig.page.unit1;
    auto& u2 = rig.page.unit2;

    checkSliders (f, {
        { "synth_osc1_tune", [&]() -> juce::Slider& { return u1.tuneKnob.slider; }, 5.0, -3.0 },
        { "synth_osc1_fine", [&]() -> juce::Slider& { return u1.fineKnob.slider; }, 0.5, -0.25 },
        { "synth_osc1_phpos", [&]() -> juce::Slider& { return u1.phaseKnob; }, 51.0, 11.0 },
        { "synth_osc2_tune", [&]() -> juce::Slider& { return u2.tuneKnob.slider; }, -7.0, 2.0 },
        { "synth_pdosc_x1", [&]() -> juce::Slider& { return u1.breakpointEditor.knobX.slider; }, 0.3, 0.7 },
        { "synth_pdosc_y2", [&]() -> juce::Slider& { return u2.breakpointEditor.knobY.slider; }, 0.2, 0.9 },
        { "synth_pdosc1_yrange", [&]() -> juce::Slider& { return u1.breakpointEditor.yMul; }, 2.5, 4.0 },
        { "synth_osc1_oct", [&]() -> juce::Slider& { return u1.octave.getValueSlider(); }, 3.0, 1.0 },
        { "synth_sub_oct", [&]() -> juce::Slider& { return rig.page.subPanel.octave.getValueSlider(); }, 2.0, 0.0 },
        { "synth_sub_master", [&]() -> juce::Slider& { return rig.page.subPanel.master.getValueSlider(); }, 2.0, 1.0 },
    });
    checkToggle (f, "synth_osc2_onoff", u2.powerButton);
    checkToggle (f, "synth_sub_wave", rig.page.subPanel.waveButton);

    // The read-outs follow automation; the phase box shows degrees once bound.
    setPlain (f, "synth_osc1_tune", 7.0f);
    // Fine covers 50 cents either way for -1 to 1, so -0.5 has to read -25 cent. The phase counts
    // from 1, which makes 51 read (51 - 1) * 3.6 = 180.
    setPlain (f, "synth_osc1_fine", -0.5f);
    EXPECT_EQ (u1.semitoneReadout.getText(), "+7 st");
    EXPECT_EQ (u1.centReadout.getText(), "-25 cent");
    EXPECT_EQ (u1.phaseKnob.getTextFromValue (51.0), "180");
}

TEST (PdOscPage, PowerOffDimsTheTitleDisablesPitchAndHidesReadoutsAndPhase)
{
    EditorFixture f;
    PageRig<Vantor_PdOscPanel> rig (f);
    auto& u = rig.page.unit1;

    setPlain (f, "synth_osc1_onoff", 0.0f);
    // JUCE keeps a component's alpha in eight bits, so 0.5 comes back slightly off. Full opacity
    // is exact and is compared without this tolerance further down.
    EXPECT_NEAR (u.title.getAlpha(), 0.5f, 0.01f);
    EXPECT_FALSE (u.tuneKnob.isEnabled());
    EXPECT_FALSE (u.fineKnob.isEnabled());
    EXPECT_FALSE (u.octave.isEnabled());
    for (auto* c : std::initializer_list<juce::Component*> { &u.semitoneReadout, &u.centReadout, &u.phaseLabel, &u.phaseKnob })
        EXPECT_FALSE (c->isVisible());
    // The breakpoint editor stays usable while the unit is off, unlike the pitch controls;
    // disabling the whole unit at once would break this.
    EXPECT_TRUE (u.breakpointEditor.isEnabled());

    setPlain (f, "synth_osc1_onoff", 1.0f);
    EXPECT_FLOAT_EQ (u.title.getAlpha(), 1.0f);
    EXPECT_TRUE (u.tuneKnob.isEnabled() && u.phaseKnob.isVisible());
}

TEST (PdOscPage, InitializeResetsUnitsSubAndDisplayChoice)
{
    EditorFixture f;
    PageRig<Vantor_PdOscPanel> rig (f);
    for (auto [id, v] : { std::pair { "synth_osc1_tune", 5.0f }, { "synth_pdosc_x2", 0.1f }, { "synth_pdosc1_yrange", 3.0f },
                          { "synth_osc2_onoff", 0.0f }, { "synth_osc1_phpos", 40.0f } })
        setPlain (f, id, v);
    // Through the row's own button: an off-screen row does not poll its parameter.
    rig.page.subPanel.master.getButton (2).triggerClick();
    // triggerClick() delivers the click through the message loop, so the parameter changes once
    // the loop is pumped. The wait also keeps the click from arriving after the reset and undoing
    // it.
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return plain (f, "synth_sub_master") == 2.0f; }));
    rig.page.displayPanel.selector.setValue (1.0f);

    rig.page.initialize();
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return plain (f, "synth_sub_master") == 0.0f; }));
    for (auto [id, v] : { std::pair { "synth_osc1_tune", 0.0f }, { "synth_pdosc_x2", 0.5f }, { "synth_pdosc1_yrange", 1.0f },
                          { "synth_osc2_onoff", 1.0f }, { "synth_osc1_phpos", 0.0f }, { "synth_osc1_oct", 2.0f }, { "synth_sub_oct", 1.0f } })
        EXPECT_NEAR (plain (f, id), v, 1e-4) << id;
    EXPECT_EQ (rig.page.displayPanel.display.getDispOscIndex(), 0);
    // The choice has to go back in the ui state as well as on screen, or a panel built later on
    // the same tree would start with the old one.
    EXPECT_EQ ((int) f.processor->uiStateTree.getProperty ("pddisposcindex"), 0);
}

// The octave rows light a host change on their next poll; a reset arriving before that poll
// still has to reach the parameter, not stop at the button that is still lit.
TEST (PdOscPage, InitializeResetsAnOctaveTheHostChangedJustBefore)
{
    EditorFixture f;
    PageRig<Vantor_PdOscPanel> rig (f);
    // There is no pumping between these writes and the reset, so the rows still show the old
    // octaves while the parameters are at 0. The checks follow without pumping too: the reset has
    // to write the parameters within the call.
    setPlain (f, "synth_osc1_oct", 0.0f);
    setPlain (f, "synth_sub_oct", 0.0f);
    rig.page.initialize();
    EXPECT_EQ (plain (f, "synth_osc1_oct"), 2.0f);
    EXPECT_EQ (plain (f, "synth_sub_oct"), 1.0f);
}

TEST (XyBreakpointEditor, DragWritesAfterAPauseAndAutomationMovesTheHandle)
{
    EditorFixture f;
    PageRig<Vantor_PdOscPanel> rig (f);
    auto& editor = rig.page.unit1.breakpointEditor;
    auto& pad = editor.pad;
    ASSERT_GT (pad.getWidth(), 20);

    // Automation moves unit 1's handle at once; unit 2's stays.
    setPlain (f, "synth_pdosc_x1", 0.25f);
    setPlain (f, "synth_pdosc_y1", 0.75f);
    // Y points up while pixel rows count down, so a value of 0.75 puts the handle a quarter of the
    // height from the top. The centre is cut to whole pixels.
    EXPECT_EQ (pad.point.getBounds().getCentre(), juce::Point<int> ((int) (pad.getWidth() * 0.25f), (int) (pad.getHeight() * 0.25f)));
    EXPECT_EQ (rig.page.unit2.breakpointEditor.pad.point.getPosFactor(), juce::Point<float> (0.5f, 0.5f));

    // A drag past the pad's corner stops the centre on the edge; the factors read 1 and 0.
    pad.selectedPoint = &pad.point;
    // Plays a mouse drag by hand: the handle is placed 40 px outside, then its constrainer
    // corrects the bounds as it would during a drag. The limit applies to the centre, so part of
    // the handle may hang over the edge.
    pad.point.setBounds (pad.point.getBounds().withPosition (pad.getWidth() + 40, pad.getHeight() + 40));
    auto bounds = pad.point.getBounds();
    pad.point.constrainer.checkBounds (bounds, {}, {}, false, false, false, false);
    pad.point.setBounds (bounds);
    EXPECT_EQ (bounds.getCentre(), juce::Point<int> (pad.getWidth(), pad.getHeight()));
    // Takes over the new position but leaves the parameter write for later, which is why x1 still
    // reads 0.25 below. The selected point is cleared before pumping, as at the end of a drag.
    pad.updateControlPointAtLocation();
    EXPECT_EQ (pad.point.getPosFactor(), juce::Point<float> (1.0f, 0.0f));
    EXPECT_NEAR (plain (f, "synth_pdosc_x1"), 0.25f, 1e-6) << "nothing is written before the pause";
    pad.selectedPoint = nullptr;

    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return plain (f, "synth_pdosc_x1") == 1.0f && plain (f, "synth_pdosc_y1") == 0.0f; }));
    EXPECT_EQ (pad.point.getPosFactor(), juce::Point<float> (1.0f, 0.0f)) << "no write-back moves the handle";
}

TEST (PdDisplay, CurveShapeAndMargins)
{
    // X is held to 0.02..0.98: the curve's start and end do not depend on X beyond that.
    const juce::Rectangle<float> area { 0.0f, 0.0f, 100.0f, 100.0f };
    // The braces fill Breakpoint in the order Y multiplier, Y, X. X at 0 and at -3 are both held
    // to 0.02, so the two paths must match. A NaN cannot be brought into the range and gives an
    // empty path.
    EXPECT_EQ (PdOscDisp::curvePath ({ 1.0f, 0.5f, 0.0f }, area).getBounds(), PdOscDisp::curvePath ({ 1.0f, 0.5f, -3.0f }, area).getBounds());
    EXPECT_TRUE (PdOscDisp::curvePath ({ 1.0f, 0.5f, std::nanf ("") }, area).isEmpty());

    // Y multiplier 5 at Y 1 runs through several cosine periods: many more turns than at 1.
    auto turns = [&] (PdOscDisp::Breakpoint bp)
    {
        int count = 0; float lastDy = 0.0f;
        const auto curve = PdOscDisp::curvePath (bp, area);   // the iterator keeps a reference to it
        for (juce::PathFlatteningIterator it (curve); it.next();)
        {
            const float dy = it.y2 - it.y1;
            // A turn is a change of sign between successive slopes. Level segments leave lastDy
            // alone, so a flat piece at a peak does not hide the turn.
            if (dy * lastDy < 0.0f) ++count;
            if (dy != 0.0f) lastDy = dy;
        }
        return count;
    };
    EXPECT_GT (turns ({ 5.0f, 1.0f, 0.5f }), turns ({ 1.0f, 1.0f, 0.5f }) + 2);

    // The margin grows with the display: 2 px at 50 by 30 and 8 px at 200 by 200. It is taken from
    // both sides, so 200 leaves 200 - 2 * 8 = 184.
    EXPECT_EQ (PdOscDisp::drawingArea ({ 0, 0, 50, 30 }), juce::Rectangle<float> (2.0f, 2.0f, 46.0f, 26.0f));
    EXPECT_EQ (PdOscDisp::drawingArea ({ 0, 0, 200, 200 }), juce::Rectangle<float> (8.0f, 8.0f, 184.0f, 184.0f));
}

TEST (PdDisplay, StoredChoiceReadsNumbersAndText)
{
    // Stored numbers outside the two choices go to the nearer one (5 to 1, -1 to 0); text is read
    // as a number, and "abc" gives 0. A void entry stands for a tree without the property. In all
    // cases the resulting index is written back to the tree.
    const std::pair<juce::var, int> cases[] = { { 5, 1 }, { -1, 0 }, { "abc", 0 }, { 1.0, 1 }, { "1", 1 }, { juce::var(), 0 } };
    for (auto [stored, index] : cases)
    {
        juce::ValueTree ui ("uistate");
        if (! stored.isVoid())
            ui.setProperty ("pddisposcindex", stored, nullptr);
        OscData osc;
        Vantor_PdDispPanel panel (osc, ui);
        EXPECT_EQ (panel.display.getDispOscIndex(), index) << stored.toString();
        EXPECT_TRUE (panel.selector.buttons[(size_t) index].getToggleState());
        EXPECT_EQ ((int) ui.getProperty ("pddisposcindex"), index);
    }
}

TEST (PdDisplay, FollowsTheParametersWhileNoVoiceSoundsAndDrawsTheCurve)
{
    EditorFixture f;
    PageRig<Vantor_PdOscPanel> rig (f);
    auto& display = rig.page.displayPanel.display;
    EXPECT_FALSE (display.isPolling()) << "an off-screen display polls nothing";

    setPlain (f, "synth_pdosc_x1", 0.2f);
    setPlain (f, "synth_pdosc_y1", 0.8f);
    setPlain (f, "synth_pdosc1_yrange", 3.0f);

    auto& p = *f.processor;
    p.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    // A block without notes is enough to pass the parameters on to the display's data.
    // pollEngine() is then called by hand because the display is not on screen, and pdDispChanged
    // must be clear afterwards.
    p.processBlock (buffer, midi);
    display.pollEngine();

    const auto& bp = display.getBreakpoint (0);
    EXPECT_FLOAT_EQ (bp.x, 0.2f);
    EXPECT_FLOAT_EQ (bp.y, 0.8f);
    EXPECT_FLOAT_EQ (bp.yMul, 3.0f);
    EXPECT_FALSE (p.oscData.pdDispChanged.load());

    // The curve lands in the display in the accent colour.
    const auto snapshot = display.createComponentSnapshot (display.getLocalBounds());
    const auto accent = display.themeColour (Vantor_ColorTheme::accent);
    int hits = 0;
    for (int y = 0; y < snapshot.getHeight(); ++y)
        for (int x = 0; x < snapshot.getWidth(); ++x)
            if (snapshot.getPixelAt (x, y).getPixelARGB().getInARGBMaskOrder() == accent.getARGB())
                ++hits;
    // Antialiased edge pixels mix in the background and do not match the accent exactly, so the
    // count asks for half the display's width rather than a full line.
    EXPECT_GT (hits, display.getWidth() / 2);
    p.releaseResources();
}

TEST (PlkOscPage, EveryControlIsBoundBothWays)
{
    EditorFixture f;
    PageRig<Vantor_PlkOscPanel> rig (f);
    auto& u1 = rig.page.unit1;
    auto& u2 = rig.page.unit2;

    checkSliders (f, {
        { "plk_osc1_vel", [&]() -> juce::Slider& { return u1.velocityBox; }, 0.5, 0.25 },
        { "plk_osc1_treble", [&]() -> juce::Slider& { return u1.toneKnobs[0].slider; }, 0.3, 0.6 },
        { "plk_osc2_pos", [&]() -> juce::Slider& { return u2.toneKnobs[1].slider; }, 0.4, 0.1 },
        { "plk_osc2_body", [&]() -> juce::Slider& { return u2.toneKnobs[2].slider; }, 0.9, 0.2 },
        { "plk_osc1_dec", [&]() -> juce::Slider& { return u1.decaySlider; }, 0.7, 0.35 },
        { "synth_osc2_tune", [&]() -> juce::Slider& { return u2.tuneKnob.slider; }, 3.0, -4.0 },
        { "synth_osc2_fine", [&]() -> juce::Slider& { return u2.fineKnob.slider; }, -0.5, 0.25 },
        { "synth_osc1_oct", [&]() -> juce::Slider& { return u1.octave.getValueSlider(); }, 4.0, 0.0 },
        { "synth_sub_oct", [&]() -> juce::Slider& { return rig.page.subPanel.octave.getValueSlider(); }, 0.0, 2.0 },
        { "plk_osc2_dec_moddep1", [&]() -> juce::Slider& { return u2.decayMod.modKnob1.modKnob; }, 0.5, -0.5 },
    });
    checkToggle (f, "plk_osc2_aenv", u2.ampEnvButton);
    checkToggle (f, "synth_osc1_onoff", u1.powerButton);
    checkToggle (f, "synth_sub_wave", rig.page.subPanel.waveButton);

    setPlain (f, "synth_osc2_tune", 3.0f);
    setPlain (f, "synth_osc2_fine", -0.5f);
    EXPECT_EQ (u2.semitoneReadout.getText(), "+3 st");
    EXPECT_EQ (u2.centReadout.getText(), "-25 cent");
    EXPECT_EQ (u1.velocityBox.getTextFromValue (0.5), "50");
}

TEST (PlkOscPage, PowerAndAmpEnvEnableRules)
{
    EditorFixture f;
    PageRig<Vantor_PlkOscPanel> rig (f);
    auto& u = rig.page.unit1;
    const auto dim = u.themeColour (Vantor_ColorTheme::accent).darker (1.0f);
    const auto lit = u.themeColour (Vantor_ColorTheme::accent);

    setPlain (f, "synth_osc1_onoff", 1.0f);
    setPlain (f, "plk_osc1_aenv", 1.0f);
    // With the amp envelope on, velocity, decay with its modulation and tone knob 1 are disabled,
    // while the other two tone knobs and the pitch controls stay live. The labels show it by
    // colour: darkened accent when disabled, full accent otherwise.
    for (auto* c : std::initializer_list<juce::Component*> { &u.velocityBox, &u.decaySlider, &u.decayLabel, &u.decayMod, &u.toneKnobs[1] })
        EXPECT_FALSE (c->isEnabled());
    for (auto* c : std::initializer_list<juce::Component*> { &u.toneKnobs[0], &u.toneKnobs[2], &u.tuneKnob, &u.fineKnob, &u.octave })
        EXPECT_TRUE (c->isEnabled());
    EXPECT_EQ (u.velocityLabel.findColour (juce::Label::textColourId), dim);

    setPlain (f, "plk_osc1_aenv", 0.0f);
    EXPECT_TRUE (u.velocityBox.isEnabled() && u.toneKnobs[1].isEnabled() && u.decaySlider.isEnabled());
    EXPECT_EQ (u.velocityLabel.findColour (juce::Label::textColourId), lit);

    // Power off outranks the envelope setting: plk_osc1_aenv is still 0 here, which by itself
    // would leave velocity and decay enabled.
    setPlain (f, "synth_osc1_onoff", 0.0f);
    EXPECT_FALSE (u.ampEnvButton.isVisible());
    for (auto* c : std::initializer_list<juce::Component*> { &u.tuneKnob, &u.fineKnob, &u.octave, &u.velocityBox, &u.toneKnobs[0],
                                                              &u.toneKnobs[2], &u.decayMod, &u.semitoneReadout, &u.centReadout })
        EXPECT_FALSE (c->isEnabled());
    EXPECT_TRUE (u.title.isEnabled());
    EXPECT_EQ (u.decayLabel.findColour (juce::Label::textColourId), dim);
}

// The display's choice is part of the plug-in state: a state load that brings another choice
// moves the selector and the curve at once, with the editor open.
TEST (PdDisplay, ChoiceFollowsAStateLoad)
{
    EditorFixture f;
    PageRig<Vantor_PdOscPanel> rig (f);
    auto& panel = rig.page.displayPanel;
    panel.selector.setValue (1.0f);
    ASSERT_EQ (panel.display.getDispOscIndex(), 1);
    juce::MemoryBlock showingOsc2;
    f.processor->getStateInformation (showingOsc2);

    // Moved away from the saved choice, so that the load has something to change; the state block
    // was taken while choice 1 was stored.
    panel.selector.setValue (0.0f);
    ASSERT_EQ (panel.display.getDispOscIndex(), 0);
    f.processor->setStateInformation (showingOsc2.getData(), (int) showingOsc2.getSize());
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return panel.display.getDispOscIndex() == 1; }));
    EXPECT_TRUE (panel.selector.buttons[1].getToggleState());
    EXPECT_FALSE (panel.selector.buttons[0].getToggleState());
    EXPECT_EQ ((int) f.processor->uiStateTree.getProperty ("pddisposcindex"), 1);
}
