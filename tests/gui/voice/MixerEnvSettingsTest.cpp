/*
 * Follows values both ways between controls, parameters and the stored user settings, and checks
 * layout, reset and the envelope graph along the way. Panels are mostly taken from a fixture's
 * editor and end with it, so tests fetch them again after openEditor(). Work that runs on timers
 * is awaited with pumpUntil(), and a counter on the parameter shows whether a control answered a
 * host change with one of its own. The last test renders notes on a second thread while the editor
 * opens and closes.
 */
#include "gui/EditorFixture.h"
#include "gui/GuiTestFixture.h"
#include "gui/shell/Vantor_BottomPanel.h"
#include "gui/voice/Vantor_EnvPanel.h"
#include "gui/voice/Vantor_MixerPanel.h"
#include "gui/shell/Vantor_ModSrcPanel.h"
#include "gui/voice/Vantor_SettingPanel.h"
#include "gui/shell/Vantor_UpperPanel.h"

#include <thread>

// The mixer, envelope and settings panels against the real processor and editor.
namespace guitest
{
namespace
{
// Counts the value changes of one parameter while it lives. It registers itself by address and
// unregisters on destruction, so it has to go before the parameter does.
struct HostCounter : juce::AudioProcessorParameter::Listener
{
    explicit HostCounter (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~HostCounter() override { parameter.removeListener (this); }
    void parameterValueChanged (int, float) override { ++values; }
    void parameterGestureChanged (int, bool) override {}
    juce::AudioProcessorParameter& parameter;
    int values = 0;
};

Vantor_UpperPanel& upper (EditorFixture& f) { return f.editor->getMainPanel()->getUpperPanel(); }
Vantor_SettingPanel& settings (EditorFixture& f) { return *f.editor->getMainPanel()->getBottomPanel().settingPanel; }

/** The settings page in its tab, where it reaches the editor (a hidden tab is taken out). */
Vantor_SettingPanel& showSettings (EditorFixture& f)
{
    // Value 1 selects the settings tab. The page may join the editor later than this call, so the
    // wait runs until the editor is among its parents.
    f.setAsHost ("bottomwndw_sel", 1.0f);
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return settings (f).findParentComponentOfClass<VantorAudioProcessorEditor>() != nullptr; }));
    return settings (f);
}

juce::PropertiesFile storedSettings (EditorFixture& f)
{
    // Opens the same file afresh, so the result is what has reached the disk and not what the
    // processor holds in memory.
    return juce::PropertiesFile (f.processor->appProperties.getUserSettings()->getFile(), juce::PropertiesFile::Options());
}

/** Moves the slider and checks the host sees it; then sets the host and checks the slider
    follows with exactly the host's one change reaching listeners (no write-back). */
void checkBothWays (EditorFixture& f, juce::Slider& slider, const juce::String& id, double controlValue, float hostValue)
{
    // controlValue is in the parameter's own range, while hostValue is the normalised 0..1 form.
    EditorFixture::moveControl (slider, controlValue);
    EXPECT_NEAR (f.parameter (id).convertFrom0to1 (f.hostValue (id)), controlValue, 1e-4) << id;

    // Registered after the control's own move, so the count starts at 0 and the host's change
    // makes it 1. A second change would come from the slider.
    HostCounter counter (f.parameter (id));
    f.setAsHost (id, hostValue);
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return std::abs (slider.getValue() - f.parameter (id).convertFrom0to1 (hostValue)) < 1e-4; })) << id;
    EXPECT_EQ (counter.values, 1) << id << ": the control wrote back";
}
} // namespace

TEST (VoicePanelTexts, MixerAndEnvelopeValues)
{
    // The sides are not mirror images: 0.25 reads 33 on the left but 0.75 reads 32 on the right,
    // and beside the centre 0.49 gives 3 where 0.51 gives 2.
    const std::pair<double, const char*> pan[] = { { 0.0, "L: 64" }, { 0.25, "L: 33" }, { 0.49, "L: 3" }, { 0.5, "C" },
                                                   { 0.51, "R: 2" }, { 0.75, "R: 32" }, { 1.0, "R: 64" } };
    for (auto [v, text] : pan)
        EXPECT_EQ (Vantor_MixerPanel::panText (v), text) << v;
    for (auto [v, text] : { std::pair { 0.5, "50" }, { 1.0, "100" }, { 0.999, "99" }, { 0.0, "0" } })
        EXPECT_EQ (Vantor_MixerPanel::levelText (v), text) << v;

    // The knob's time scale is not linear: its middle gives 1.04 s of a 20 s range. Texts are cut
    // to two decimals, not rounded (19.999 gives 19.99), lose trailing zeros, and change from ms
    // to sec somewhere above 0.5 s and by 1 s. A NaN has to read as 0 ms.
    EXPECT_EQ (EnvUnitPanel::timeText (EnvUnitPanel::knobSeconds (0.0f)), "2 ms");
    EXPECT_EQ (EnvUnitPanel::timeText (EnvUnitPanel::knobSeconds (1.0f)), "20 sec");
    EXPECT_EQ (EnvUnitPanel::timeText (EnvUnitPanel::knobSeconds (0.5f)), "1.04 sec");
    for (auto [t, text] : { std::pair { 1.0f, "1 sec" }, { 0.5f, "500 ms" }, { 0.0123456f, "12.34 ms" }, { 19.999f, "19.99 sec" } })
        EXPECT_EQ (EnvUnitPanel::timeText (t), text) << t;
    EXPECT_EQ (EnvUnitPanel::percentText ((double) 0.35f), "34") << "the single-precision 0.35 lies just below";
    EXPECT_EQ (EnvUnitPanel::timeText (std::numeric_limits<float>::quiet_NaN()), "0 ms");
}

TEST (VoicePanelLayout, SpotChecksAtTheDesignSize)
{
    Vantor_MixerPanel mixer;
    mixer.headerHeight = 10;
    mixer.setBounds (0, 0, 128, 200);
    const auto first = mixer.getLevelKnobs()[0].getBounds(), second = mixer.getLevelKnobs()[1].getBounds();
    EXPECT_EQ (first.getHeight(), 41);
    EXPECT_EQ (second.getY() - first.getBottom(), 2);
    EXPECT_EQ (first.getY(), 20);
    // Rows repeat every 43 px, 41 for the knob and 2 for the gap, so row 3 starts at 20 + 129 =
    // 149.
    EXPECT_EQ (mixer.getPanKnobs()[3].getY(), first.getY() + 3 * 43);

    EditorFixture f;
    auto& env = upper (f).getEnvPanel();
    const auto old = env.getBounds();
    // A height of 22 leaves no room for the units, and each has to shrink to 0.
    env.setSize (300, 22);
    for (int k = 0; k < Vantor_EnvPanel::numUnits; ++k)
        EXPECT_EQ (env.getUnit (k).getHeight(), 0);
    // The placement checks below read this same panel, so it gets its old bounds back first.
    env.setBounds (old);

    // The upper panel at the design size places the panels of this file; the settings page fills the tab.
    f.editor->setSize (1200, 650);   // design width; the editor scales by one transform
    EditorFixture::pump();
    // Bounds are relative to the parent and do not include the editor's transform. The envelope
    // panel ends at 876 + 323 = 1199, 1 px short of the design width.
    EXPECT_EQ (upper (f).getMixerPanel().getBounds(), juce::Rectangle<int> (435, 1, 128, 395));
    EXPECT_EQ (upper (f).getEnvPanel().getBounds(), juce::Rectangle<int> (876, 1, 323, 395));
    EXPECT_EQ (settings (f).getBounds().getWidth(), 1091);
    EXPECT_EQ (settings (f).getBounds().getHeight(), 216);
}

TEST (MixerPanel, BindsBothWaysAndInitializesTheDefaultMix)
{
    EditorFixture f;
    auto& mixer = upper (f).getMixerPanel();
    // Both lists follow the panel's row order, because k picks the knob and its id together.
    const char* levels[] = { "synth_mixer_osc1", "synth_mixer_osc2", "synth_mixer_osc3", "synth_mixer_noise" };
    const char* pans[] = { "synth_mixer_osc1pan", "synth_mixer_osc2pan", "synth_mixer_osc3pan", "synth_mixer_noisepan" };
    for (int k = 0; k < Vantor_MixerPanel::numRows; ++k)
    {
        checkBothWays (f, mixer.getLevelKnobs()[(size_t) k].slider, levels[k], 0.3, 0.8f);
        checkBothWays (f, mixer.getPanKnobs()[(size_t) k].slider, pans[k], 0.7, 0.1f);
        for (auto& knob : { &mixer.getLevelKnobs()[(size_t) k], &mixer.getPanKnobs()[(size_t) k] })
            for (int j = 0; j < 2; ++j)
                knob->setKnobVal (1 + 2 * j, 0.6f);
    }
    EXPECT_EQ (mixer.getPanKnobs()[0].slider.getTextFromValue (0.49), "L: 3");
    EXPECT_DOUBLE_EQ (mixer.getPanKnobs()[0].slider.snapValue (0.015, juce::Slider::absoluteDrag), 0.0) << "hard left snaps";
    EXPECT_DOUBLE_EQ (mixer.getPanKnobs()[0].slider.snapValue (0.03, juce::Slider::absoluteDrag), 0.03);
    // Shows that a depth really moved. Were it still 0, the check for 0 after the reset would
    // prove nothing.
    ASSERT_GT (f.hostValue ("synth_mixer_noisepan_moddep2"), 0.0f);

    mixer.panelMenuItemChosen (ZuGuiBase::panelInitMenuId);   // the menu's "Initialize"
    EditorFixture::pump();
    for (int k = 0; k < Vantor_MixerPanel::numRows; ++k)
    {
        // The default mix has oscillator 1 at full level and the other rows at 0, with the pans
        // centred and the modulation depths and sources cleared.
        EXPECT_FLOAT_EQ (f.hostValue (levels[k]), k == 0 ? 1.0f : 0.0f) << levels[k];
        EXPECT_FLOAT_EQ (f.hostValue (pans[k]), 0.5f) << pans[k];
        for (auto id : { juce::String (levels[k]), juce::String (pans[k]) })
            for (int j = 1; j <= 2; ++j)
            {
                EXPECT_FLOAT_EQ (f.parameter (id + "_moddep" + juce::String (j)).convertFrom0to1 (f.hostValue (id + "_moddep" + juce::String (j))), 0.0f) << id;
                EXPECT_FLOAT_EQ (f.parameter (id + "_modsrc" + juce::String (j)).convertFrom0to1 (f.hostValue (id + "_modsrc" + juce::String (j))), 0.0f) << id;
            }
    }
}

TEST (EnvelopePanel, BindsEveryUnitBothWaysAndInitializes)
{
    EditorFixture f;
    auto& env = upper (f).getEnvPanel();
    const char* labels[] = { "ENV1(AMP)", "ENV2", "ENV3", "ENV4" };
    // The order has to match the knob indices of EnvUnitPanel, because k selects both the knob and
    // the suffix.
    const char* modSuffixes[] = { "atk", "dec", "sus", "rel" };
    const char* smallSuffixes[] = { "vel", "ashape", "drshape" };
    for (int u = 0; u < Vantor_EnvPanel::numUnits; ++u)
    {
        auto& unit = env.getUnit (u);
        EXPECT_EQ (unit.getNameLabel().getText(), labels[u]);
        for (int k = 0; k < EnvUnitPanel::numModKnobs; ++k)
            checkBothWays (f, unit.getModKnob (k).slider, EnvUnitPanel::paramId (u, modSuffixes[k]), 0.3, 0.6f);
        for (int k = 0; k < EnvUnitPanel::numSmallKnobs; ++k)
            checkBothWays (f, unit.getSmallKnob (k), EnvUnitPanel::paramId (u, smallSuffixes[k]), 0.3, 0.6f);
    }
    // Label and id count differently: unit 2 is labelled ENV3 while its ids start with
    // synth_modenv2. Unit 0 has ids of its own that start with synth_ampenv.
    EXPECT_EQ (EnvUnitPanel::paramId (2, "atk"), "synth_modenv2_atk");
    EXPECT_EQ (env.getUnit (0).getModKnob (EnvUnitPanel::attack).slider.getTextFromValue (1.0), "20 sec");

    // Gives rel_moddep1 of the last unit a value to lose in the reset; the other units' depths
    // were not moved here.
    env.getUnit (3).getModKnob (EnvUnitPanel::release).setKnobVal (1, 0.4f);
    env.panelMenuItemChosen (ZuGuiBase::panelInitMenuId);
    EditorFixture::pump();
    for (int u = 0; u < Vantor_EnvPanel::numUnits; ++u)
    {
        const std::pair<const char*, float> defaults[] = { { "atk", 0.0f }, { "dec", 0.35f }, { "sus", 0.35f }, { "rel", 0.2f },
                                                            { "vel", 0.0f }, { "ashape", 0.5f }, { "drshape", 0.5f }, { "rel_moddep1", 0.0f } };
        for (auto [suffix, value] : defaults)
        {
            const auto id = EnvUnitPanel::paramId (u, suffix);
            EXPECT_NEAR (f.parameter (id).convertFrom0to1 (f.hostValue (id)), value, 1e-6) << id;
        }
    }

    // Every display mode keeps all four units in their places; out-of-range values clamp.
    const auto placed = env.getUnit (2).getBounds();
    for (float mode : { 0.0f, 1.0f, 2.0f })
    {
        f.setAsHost ("envdispmode", f.parameter ("envdispmode").convertTo0to1 (mode));
        // Calls the handler directly, so the layout for the new mode has been applied by the time
        // the bounds are read.
        env.pageButtonIsClicked();
        EXPECT_EQ (env.getUnit (2).getBounds(), placed);
        EXPECT_TRUE (env.getUnit (2).isVisible());
    }
}

TEST (EnvelopeGraph, DrawsTheKnobPositionsAndRebuildsOnlyOnChange)
{
    // In this box x runs from 10 to 310, and y from 20 at the peak down to 120 at zero level.
    const juce::Rectangle<float> box (10.0f, 20.0f, 300.0f, 100.0f);
    struct Case { EnvGraphComp::EnvInfo info; juce::Point<float> mustContain; const char* what; };
    // An attack of 0 rises straight up at x0; A = D = 1 ends the decay where the release starts.
    const auto vertical = EnvGraphComp::buildPath ({ 0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f }, box);
    juce::Path::Iterator it (vertical);
    it.next();                                   // start
    ASSERT_TRUE (it.next());
    EXPECT_EQ (it.elementType, juce::Path::Iterator::cubicTo);
    // Both control points and the end point share x = 10, which makes the curve a vertical line,
    // and y3 = 20 puts its end at the top of the box.
    EXPECT_FLOAT_EQ (it.x1, 10.0f);
    EXPECT_FLOAT_EQ (it.x2, 10.0f);
    EXPECT_FLOAT_EQ (it.x3, 10.0f);
    EXPECT_FLOAT_EQ (it.y3, 20.0f);

    const auto full = EnvGraphComp::buildPath ({ 1.0f, 1.0f, 0.4f, 1.0f, 0.5f, 0.5f }, box);
    // With all three times at 1 the release ends at 10 + 299.9997, just inside the right edge at
    // 310.
    EXPECT_NEAR (full.getBounds().getRight(), 10.0f + 0.999999f * 300.0f, 0.01f);
    EXPECT_NEAR (full.getBounds().getBottom(), 120.0f, 0.01f);

    EnvGraphComp graph;
    graph.setBounds (0, 0, 200, 80);
    // setBounds() may already have built a path, so the count is compared with this base. Of the
    // two equal setEnvInfo() calls, the second must add nothing.
    const auto before = graph.getPathBuildCount();
    const EnvGraphComp::EnvInfo info { 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f };
    graph.setEnvInfo (info);
    graph.setEnvInfo (info);
    EXPECT_EQ (graph.getPathBuildCount(), before + 1);
    // NaN compares unequal to every number, itself included, so a plain inequality test would take
    // this for a change and rebuild.
    graph.setEnvInfo ({ std::numeric_limits<float>::quiet_NaN(), 0.3f, 0.4f, 0.5f, 0.6f, 0.7f });
    EXPECT_EQ (graph.getPathBuildCount(), before + 1) << "a NaN is never a change";
}

TEST (EnvelopeGraph, FollowsItsUnitsKnobsButNotVelocityAndRenders)
{
    EditorFixture f;
    auto& unit = upper (f).getEnvPanel().getUnit (0);
    auto& graph = unit.getGraph();

    EditorFixture::moveControl (unit.getModKnob (EnvUnitPanel::sustain).slider, 0.9);
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return std::get<2> (graph.getEnvInfo()) == 0.9f; }));
    // Taken after the graph has caught up with the sustain knob; any earlier, that change could
    // still add a rebuild and spoil the comparison.
    const auto builds = graph.getPathBuildCount();
    const auto path = graph.getPath();

    EditorFixture::moveControl (unit.getSmallKnob (EnvUnitPanel::velocity), 0.77);
    // A second unit's graph follows its knob after the same delay: once it has, a rebuild the
    // velocity knob had caused would have come as well.
    auto& other = upper (f).getEnvPanel().getUnit (1);
    // If this unit already stood at 0.37, the wait below would end at once and say nothing about
    // the delay.
    ASSERT_NE (std::get<2> (other.getGraph().getEnvInfo()), 0.37f);
    EditorFixture::moveControl (other.getModKnob (EnvUnitPanel::sustain).slider, 0.37);
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return std::get<2> (other.getGraph().getEnvInfo()) == 0.37f; }));
    EXPECT_EQ (graph.getPathBuildCount(), builds);
    EXPECT_EQ (graph.getPath().toString(), path.toString());

    // A host change (preset, automation) reaches the graph too.
    f.setAsHost ("synth_ampenv_atk", 1.0f);
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return std::get<0> (graph.getEnvInfo()) == 1.0f; }));

    // The curve is drawn in its colour over the plate: the sustain line at 0.9 lies near the top.
    const auto image = snapshot (unit);
    // The box is in the graph's coordinates and the image in the unit's, hence the added getX()
    // and getY(). A level of 0.9 lies 0.1 of the height below the top. The rows above and below
    // are searched too, as rounding and antialiasing can shift the line.
    const auto box = EnvGraphComp::drawingBox (graph.getLocalBounds().toFloat());
    const auto y = (int) (box.getY() + 0.1f * box.getHeight()) + graph.getY();
    int curvePixels = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int x = graph.getX() + (int) (box.getX() + 0.9f * box.getWidth() * 0.666f); x > graph.getX() + (int) box.getX(); --x)
            if (sameColour (image.getPixelAt (x, y + dy), graph.getCurveColour(), 40))
                ++curvePixels;
    EXPECT_GT (curvePixels, 5) << "the sustain line is drawn";
}

TEST (SettingPanel, BindsItsParametersAndHidesTheGlobalSources)
{
    EditorFixture f;
    auto& s = settings (f);
    // monoPoly counts from 0 and the ids from 1, so entry 4 belongs to settings_modsrcmpstate5.
    const std::pair<juce::Button*, const char*> toggles[] = { { &s.sourceChoice2, "settings_modsrc2" },
                                                              { &s.monoModeChoice, "settings_monomode" },
                                                              { &s.midiOutToggle, "midioutonoff" },
                                                              { &s.monoPoly[4].getSwitch(), "settings_modsrcmpstate5" } };
    for (auto [button, id] : toggles)
    {
        // Works from whichever state the button starts in: the control flips it, then the host
        // puts it back.
        const auto initial = button->getToggleState();
        EditorFixture::moveControl (*button, ! initial);
        EXPECT_EQ (f.hostValue (id), initial ? 0.0f : 1.0f) << id;
        HostCounter counter (f.parameter (id));
        f.setAsHost (id, initial ? 1.0f : 0.0f);
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return button->getToggleState() == initial; })) << id;
        EXPECT_EQ (counter.values, 1) << id;
    }
    f.setAsHost ("synth_osc2_tunerng", f.parameter ("synth_osc2_tunerng").convertTo0to1 (3.0f));
    s.tuneRange[1].setVisible (true);
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return s.tuneRange[1].getLitIndex() == 3; }));

    for (int j = 0; j < Vantor_SettingPanel::numMonoPoly; ++j)
        EXPECT_EQ (s.monoPoly[(size_t) j].isVisible(), j >= Vantor_SettingPanel::firstShownMonoPoly) << j;
    EXPECT_EQ (s.monoPoly[3].getLabel().getText(), "Velocity");
    EXPECT_EQ (s.monoPoly[6].getLabel().getText(), "Random");

    // A click on a source choice writes it and refreshes the source strip; a host change only moves it.
    auto& strip = f.editor->getMainPanel()->getModSrcPanel();
    showSettings (f);
    f.setAsHost ("settings_modsrc1", 1.0f);
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return s.sourceChoice1.getToggleState(); }));
    f.setAsHost ("settings_modsrc1", 0.0f);
    EditorFixture::pumpUntil ([&] { return ! s.sourceChoice1.getToggleState(); });
    // Stopping the timer first means that, if it runs after the direct call to buttonClicked(),
    // that handler started it. The host changes above were pumped through before this, so they
    // cannot be mistaken for it.
    strip.stopTimer (Vantor_ModSrcPanel::selectorTimer);
    s.buttonClicked (&s.sourceChoice2);
    EXPECT_TRUE (strip.isTimerRunning (Vantor_ModSrcPanel::selectorTimer)) << "the handler refreshes the strip";
    // This click is posted, so its effect has to be awaited. The wait's result is dropped because
    // the next line checks the value itself.
    s.sourceChoice1.triggerClick();
    EditorFixture::pumpUntil ([&] { return f.hostValue ("settings_modsrc1") == 1.0f; });
    EXPECT_EQ (f.hostValue ("settings_modsrc1"), 1.0f);
}

TEST (SettingPanel, WritesTheUserSettingsFile)
{
    EditorFixture f;
    auto& s = showSettings (f);

    // The author name is saved once typing has rested 300 ms, not per key.
    s.authorEditor.setText ({}, false);
    const auto typed = juce::Time::getMillisecondCounter();
    for (auto c : { "a", "b", "c" })
        s.authorEditor.insertTextAtCaret (c);
    ASSERT_TRUE (EditorFixture::pumpPosted());   // the editor has heard of every key
    // A machine that stalled past the rest may have saved by now, rightly: no check then.
    if (juce::Time::getMillisecondCounter() - typed < 250)
    {
        EXPECT_NE (storedSettings (f).getValue ("defpresetauthor"), "abc") << "saved before typing rested";
    }
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return storedSettings (f).getValue ("defpresetauthor") == "abc"; }));
    EXPECT_EQ (f.processor->defaultAuthorValue.toString(), "abc");

    // A name typed just before the editor closes is saved all the same.
    s.authorEditor.insertTextAtCaret ("d");
    ASSERT_TRUE (EditorFixture::pumpPosted());   // heard, the save waits for the rest
    f.closeEditor();
    // Read straight after the close with no further wait, so the pending save has to be carried
    // out as part of closing.
    EXPECT_EQ (storedSettings (f).getValue ("defpresetauthor"), "abcd");
    f.openEditor();
    // s referred to a page of the closed editor, so the new editor's page is fetched under another
    // name.
    auto& s2 = showSettings (f);

    // "Popup" off: stored, and the editor passes it to every panel 100 ms later.
    EditorFixture::moveControl (s2.popupToggle, true);
    // The fallback is the opposite of the expected value here and in the next checks, so a missing
    // entry fails. Going to on first makes the later off a real change, whatever the default was.
    EXPECT_TRUE (storedSettings (f).getBoolValue ("popupvaldisp", false));
    EditorFixture::moveControl (s2.popupToggle, false);
    EXPECT_FALSE (storedSettings (f).getBoolValue ("popupvaldisp", true));
    EXPECT_FALSE (f.processor->popupValueDisplay);

    EditorFixture::moveControl (s2.topBarToggle, true);
    EXPECT_TRUE (storedSettings (f).getBoolValue ("topbarvaldisp", false));
    EXPECT_TRUE (f.processor->topBarValueDisplay);

    // "Float Window" is stored and shown again by a new editor after its start-up delay.
    EditorFixture::moveControl (s2.panelPosChoice, true);
    // The fallback of -1 tells a missing entry from a stored position.
    EXPECT_EQ (storedSettings (f).getIntValue ("modpanelpos", -1), 1);
    EXPECT_EQ (f.processor->modPanelPosition, 1);
    f.openEditor();
    auto& s3 = showSettings (f);
    EXPECT_FALSE (s3.panelPosChoice.getToggleState());
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return s3.panelPosChoice.getToggleState(); }));
    // The two display switches have to come back as the last editor stored them, off and on.
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return s3.popupToggle.getToggleState() == false && s3.topBarToggle.getToggleState(); }));
}

// A stress test: the audio thread renders without pause while this thread opens the editor, leaves
// a save pending, turns a knob and closes again. Beyond the few checks on the way, it passes if
// nothing crashes, hangs or fires late.
TEST (VoicePanels, EditorOpenedAndClosedTwentyTimesWhileNotesPlay)
{
    EditorFixture f;
    f.closeEditor();
    auto& processor = *f.processor;
    // Done before the thread starts, since preparing the processor during a block would race with
    // it.
    processor.setPlayConfigDetails (0, 2, 48000.0, 256);
    processor.prepareToPlay (48000.0, 256);

    std::atomic<bool> stop { false };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        // Notes run from 48 to 71. Every third block also releases the note 12 steps further
        // round: at n = 3, note 51 starts and 63 ends. Notes whose offset from 48 is no multiple
        // of 3 get no note-off, so some stay held throughout.
        for (int n = 0; ! stop.load(); ++n)
        {
            midi.clear();
            midi.addEvent (juce::MidiMessage::noteOn (1, 48 + n % 24, (juce::uint8) 100), 0);
            if (n % 3 == 0)
                midi.addEvent (juce::MidiMessage::noteOff (1, 48 + (n + 12) % 24), 8);
            buffer.clear();
            processor.processBlock (buffer, midi);
        }
    });

    for (int i = 0; i < 20; ++i)
    {
        f.openEditor();
        auto& s = showSettings (f);
        s.authorEditor.insertTextAtCaret ("x");          // a save pending at close
        auto& env = upper (f).getEnvPanel();
        EditorFixture::moveControl (env.getUnit (i % 4).getModKnob (EnvUnitPanel::decay).slider, 0.05 * i);
        // Every fifth round pumps for longer, so the close falls at different points relative to
        // the panels' timers.
        EditorFixture::pump (i % 5 == 0 ? 120 : 5);
        f.closeEditor();
    }
    stop = true;
    // The join has to come before the assert below, which can leave the test early: destroying a
    // thread that is still joinable ends the whole program.
    audio.join();
    // Nothing left behind may fire into a closed editor: the 300 ms save and the 500 ms start-up
    // call both belong to the panel and die with it. Any of them would have fired before a timer
    // of 700 ms started now.
    ASSERT_TRUE (EditorFixture::pumpPastTimers (700));
    EXPECT_EQ (processor.getActiveEditor(), nullptr);
}
} // namespace guitest
