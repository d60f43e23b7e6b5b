/*
 * Each selector strip is bound to a parameter of a live processor, driven either by a button click
 * or by a value set as the host would, and then checked on both sides: the lit button and the
 * stored value. Clicks and polled host changes take effect on the message loop, so those checks
 * pump it first and compare afterwards. A listener on the parameter counts notifications, which is
 * how a write-back or a double write is noticed. Later cases check the panels that own the strips,
 * and the layout and colour cases build strips with no processor at all.
 */
#include "gui/foundation/ReadableText.h"
#include "gui/EditorFixture.h"
#include "gui/GuiTestFixture.h"
#include "gui/voice/EnvDispButton.h"
#include "gui/voice/FiltEnvSrcButton.h"
#include "gui/voice/FiltInputButton.h"
#include "gui/voice/FiltTypeButton.h"
#include "gui/voice/MasterMathMacroButton.h"
#include "gui/osc/ModOscWaveButton.h"
#include "gui/voice/MonoPolyButton.h"
#include "gui/osc/OscTuneRngButton.h"
#include "gui/osc/OscTypeButton.h"
#include "gui/voice/Vantor_AmpPanel.h"
#include "gui/voice/Vantor_FilterPanel.h"
#include "gui/shell/Vantor_UpperPanel.h"

// The selector strips against the real processor's parameters: a click writes once, a host
// change lights the right button without writing back, and the owners hear every change.
namespace
{
/** Counts what reaches the host from a parameter. */
struct HostCounter : juce::AudioProcessorParameter::Listener
{
    // Registration lasts exactly as long as the counter, so the parameter must outlive it. A
    // counter made after binding sees none of the notifications that binding may cause.
    explicit HostCounter (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~HostCounter() override { parameter.removeListener (this); }
    void parameterValueChanged (int, float) override { ++values; }
    // Gesture begin and end are left out of the count, so a click that wraps its write in a
    // gesture still counts as one.
    void parameterGestureChanged (int, bool) override {}

    juce::AudioProcessorParameter& parameter;
    int values = 0;
};

/** A filter panel that records the calls of its type selectors. */
struct RecordingFilterPanel : Vantor_FilterPanel
{
    using Vantor_FilterPanel::Vantor_FilterPanel;
    // The index goes into the recorded text, so a test sees which filter was redrawn as well as
    // the order of the calls.
    void updateFiltGraph (int index) override { calls.add ("graph" + juce::String (index)); }
    void filtTypeChanged() override { calls.add ("type"); }
    juce::StringArray calls;
};

struct SelectorCase
{
    const char* name;
    // A factory rather than an instance, because components cannot be copied and each use needs a
    // fresh, unbound strip.
    std::function<std::unique_ptr<SelectorButtonStrip>()> make;
    const char* paramId;
    // Expected captions in button order; their number is also the expected number of buttons.
    juce::StringArray texts;
};

struct Selectors : ::testing::Test
{
    // Declared before host, so it is destroyed after it. Strips are locals of the test bodies and
    // go before both, while the parameters still exist.
    EditorFixture f;
    juce::Component host;   // a visible parent, as a panel is

    Selectors() { host.setBounds (0, 0, 300, 100); host.setVisible (true); }

    // The strip gets its visible parent and its size before the attachment, so it is already in
    // its final place when the stored value is lit.
    void bind (SelectorButtonStrip& s, const char* id)
    {
        host.addAndMakeVisible (s);
        s.setBounds (0, 0, 200, 40);
        s.setAttachment (f.processor->parameters, id);
    }

    // Turns the normalised 0 to 1 value back into the parameter's own range, which for these
    // selectors is the button index: 1.0 on a three-way selector gives 2.
    float plain (const char* id) const
    {
        auto& p = f.parameter (id);
        return p.convertFrom0to1 (p.getValue());
    }
};

const std::vector<SelectorCase>& selectorCases()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const std::vector<SelectorCase> cases {
        { "FiltType", [] { return std::make_unique<FiltTypeButton>(); }, "synth_filter2_type", { "--", "LP", "BP", "HP" } },
        { "FiltEnvSrc", [] { return std::make_unique<FiltEnvSrcButton>(); }, "synth_filter1_envsrc", { "Env1", "Env2", "Env3", "Env4" } },
        { "OscType", [] { return std::make_unique<OscTypeButton>(); }, "synth_osc1_wave", { "Saw", "Pulse", "Tri", "Sin" } },
        { "ModOscWave", [] { return std::make_unique<ModOscWaveButton>(); }, "synth_osc2_wave2", { "Saw", "Pulse", "Tri" } },
        { "EnvDisp", [] { return std::make_unique<EnvDispButton>(); }, "envdispmode", { "1", "2", "All" } },
        { "MasterMathMacro", [] { return std::make_unique<MasterMathMacroButton>(); }, "synth_master_mastermathmacro", { "MASTER", "MATH", "MACRO" } },
        { "OscTuneRng", [] { return std::make_unique<OscTuneRngButton>(); }, "synth_osc3_tunerng", { "+/- 12", "+/- 24", "+/- 36", "+/- 48" } },
    };
    return cases;
}
} // namespace

TEST_F (Selectors, EachStripFollowsItsParameterBothWays)
{
    for (const auto& c : selectorCases())
    {
        SCOPED_TRACE (c.name);
        auto strip = c.make();
        bind (*strip, c.paramId);

        // Stops the test on a mismatch, since the loop below indexes the buttons by the expected
        // count.
        ASSERT_EQ (strip->getNumButtons(), c.texts.size());
        for (int k = 0; k < c.texts.size(); ++k)
            EXPECT_EQ (strip->getButton (k).getButtonText(), c.texts[k]);

        // Binding lights the stored value before any timer runs.
        EXPECT_EQ (strip->getLitIndex(), (int) plain (c.paramId));

        // A click on another button writes its index once.
        const auto target = ((int) plain (c.paramId) + 1) % strip->getNumButtons();
        // The target is the next button, wrapping at the end: with 3 stored on a strip of four, (3
        // + 1) % 4 gives 0. It therefore always differs from the lit one on strips of two or more.
        HostCounter counter (f.parameter (c.paramId));
        // triggerClick only posts the click, so the parameter is unchanged until the loop is
        // pumped.
        strip->getButton (target).triggerClick();
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return (int) plain (c.paramId) == target; }));
        EXPECT_EQ (counter.values, 1);

        // A click on the lit button writes nothing.
        strip->getButton (target).triggerClick();
        // No value changes here that pumpUntil could wait for, and reading the count at once would
        // pass even if the click did write.
        ASSERT_TRUE (EditorFixture::pumpPosted());   // the click is handled
        EXPECT_EQ (counter.values, 1);
        EXPECT_EQ (strip->getLitIndex(), target);

        // The host moves it without a write-back.
        const auto last = strip->getNumButtons() - 1;
        // Picks an index that differs from the lit one: on a strip of four, target 1 gives 3 and
        // target 3 gives 0. Without a real change the wait below would prove nothing.
        const auto other = target == last ? 0 : last;
        f.setAsHost (c.paramId, f.parameter (c.paramId).convertTo0to1 ((float) other));
        // Taken after the host's change, so that change's own notification is not mistaken for a
        // write-back.
        const auto writesBefore = counter.values;
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return strip->getLitIndex() == other; }));
        EXPECT_EQ (strip->getCurrentIndex(), other);
        EXPECT_EQ (counter.values, writesBefore);
    }
}

TEST_F (Selectors, BindingAgainReplacesTheOldBindingAndLightsTheNewValue)
{
    FiltTypeButton strip;
    bind (strip, "synth_filter1_type");
    // Set while the strip is still bound to the first filter, so the 2 can only be lit by the new
    // binding.
    f.setAsHost ("synth_filter2_type", f.parameter ("synth_filter2_type").convertTo0to1 (2.0f));
    strip.setAttachment (f.processor->parameters, "synth_filter2_type", 1);
    EXPECT_EQ (strip.getLitIndex(), 2);

    const auto before = f.hostValue ("synth_filter1_type");
    strip.getButton (3).triggerClick();
    // The result is not needed: if the wait times out, the last check of the test fails.
    EditorFixture::pumpUntil ([&] { return plain ("synth_filter2_type") == 3.0f; });
    EXPECT_FLOAT_EQ (f.hostValue ("synth_filter1_type"), before);
    EXPECT_FLOAT_EQ (plain ("synth_filter2_type"), 3.0f);
}

TEST_F (Selectors, HostFilterTypeChangeLightsHpAndCallsThePanelOnce)
{
    RecordingFilterPanel panel (f.processor->synthGlobalData, f.processor->filterData);
    host.addAndMakeVisible (panel);
    panel.setBounds (0, 0, 300, 100);
    FiltTypeButton strip;
    // Being a child of the panel is the only link between the two that this test sets up.
    panel.addAndMakeVisible (strip);
    strip.setBounds (0, 0, 200, 30);

    // Starts from 1, so that the later move to 3 is a real change.
    f.setAsHost ("synth_filter1_type", f.parameter ("synth_filter1_type").convertTo0to1 (1.0f));
    strip.setAttachment (f.processor->parameters, "synth_filter1_type", 0);
    // Drops whatever the attachment itself reported, leaving only the calls caused by the host's
    // change.
    panel.calls.clear();

    HostCounter counter (f.parameter ("synth_filter1_type"));
    f.setAsHost ("synth_filter1_type", f.parameter ("synth_filter1_type").convertTo0to1 (3.0f));
    const auto writes = counter.values;
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return strip.getLitIndex() == 3; }));
    EXPECT_EQ (strip.getButton (3).getButtonText(), "HP");
    // Compares the whole list, so a repeated call or a swapped order fails as well as a missing
    // one.
    EXPECT_EQ (panel.calls, juce::StringArray ({ "graph0", "type" }));
    EXPECT_EQ (counter.values, writes);
}

TEST_F (Selectors, OutOfRangeValuesNeverLightAButtonBeyondTheStrip)
{
    EnvDispButton strip;
    bind (strip, "envdispmode");
    for (auto v : { -3.0f, 7.5f, std::numeric_limits<float>::quiet_NaN() })
    {
        strip.setValue (v);
        // Only the range 0 to 2 is required, not a particular button, for values below, above and
        // not a number.
        EXPECT_GE (strip.getLitIndex(), 0);
        EXPECT_LT (strip.getLitIndex(), 3);
    }
    // A fraction is cut off, not rounded: 1.9 lights button 1, and the parameter ends at 1 too.
    strip.setValue (1.9f);
    EXPECT_EQ (strip.getLitIndex(), 1);
    EXPECT_FLOAT_EQ (plain ("envdispmode"), 1.0f);
}

TEST_F (Selectors, HiddenStripRunsNoTimerAndCatchesUpWhenShown)
{
    // The editor window is the top level; a hidden panel inside it hides the strip.
    juce::Component panel;
    host.addAndMakeVisible (panel);
    panel.setBounds (host.getLocalBounds());
    EnvDispButton strip;
    bind (strip, "envdispmode");
    panel.addAndMakeVisible (strip);
    panel.setVisible (false);
    f.setAsHost ("envdispmode", f.parameter ("envdispmode").convertTo0to1 (2.0f));
    // Even with a change waiting to be shown, a hidden strip must not poll.
    EXPECT_FALSE (strip.isTimerRunning (SelectorButtonStrip::pollTimer));
    panel.setVisible (true);
    // Read without pumping, so the catch-up has to happen inside setVisible itself.
    EXPECT_EQ (strip.getLitIndex(), 2);

    // After the catch-up the poll stops again: nothing runs between changes.
    f.setAsHost ("envdispmode", f.parameter ("envdispmode").convertTo0to1 (0.0f));
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return strip.getLitIndex() == 0; }));
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return ! strip.isTimerRunning (SelectorButtonStrip::pollTimer); }));
}

TEST_F (Selectors, FilterInputsAreIndependentTogglesAndTheFourthFollowsTheSection)
{
    FiltInputButton inputs;
    host.addAndMakeVisible (inputs);
    inputs.setBounds (0, 0, 200, 30);
    // The index counts from 0, so 1 binds the inputs of the second filter.
    inputs.setAttachment (f.processor->parameters, 1);

    const char* ids[] = { "synth_filter2_osc1in", "synth_filter2_osc2in", "synth_filter2_osc3in", "synth_filter2_noizin" };
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ (inputs.getButton (k).getToggleState(), f.hostValue (ids[k]) > 0.5f) << ids[k];

    // Switching one off leaves the others as they were: any combination is allowed.
    EditorFixture::moveControl (inputs.getButton (1), false);
    EditorFixture::moveControl (inputs.getButton (3), false);
    EXPECT_EQ (f.hostValue (ids[1]), 0.0f);
    EXPECT_EQ (f.hostValue (ids[3]), 0.0f);
    // Relies on the first input being on in the fixture's starting state.
    EXPECT_EQ (f.hostValue (ids[0]), 1.0f);

    f.setAsHost (ids[1], 1.0f);
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return inputs.getButton (1).getToggleState(); }));

    inputs.setOscMode (4);
    EXPECT_EQ (inputs.getButton (3).getButtonText(), "OSC4");
    // The fourth input was switched off above, and its new caption must not light it.
    EXPECT_FALSE (inputs.getButton (3).getToggleState());
    inputs.setOscMode (0);
    EXPECT_EQ (inputs.getButton (3).getButtonText(), "NOIZ");

    // The fourth input is still off at this point, so init has something to restore.
    inputs.init();
    EditorFixture::pump();
    for (auto* id : ids)
        EXPECT_EQ (f.hostValue (id), 1.0f) << id;
}

TEST_F (Selectors, MonoPolySwitchShowsItsCaptionAndWritesItsState)
{
    MonoPolyButton button;
    host.addAndMakeVisible (button);
    button.setBounds (0, 0, 60, 40);
    button.setAttachment (f.processor->parameters, "settings_modsrcmpstate1", "Velocity");
    EXPECT_EQ (button.getLabel().getText(), "Velocity");

    // The test moves to the opposite of the stored state, so it holds whichever state the
    // parameter starts in.
    const auto was = f.hostValue ("settings_modsrcmpstate1") > 0.5f;
    EXPECT_EQ (button.getSwitch().getToggleState(), was);
    EditorFixture::moveControl (button.getSwitch(), ! was);
    EXPECT_EQ (f.hostValue ("settings_modsrcmpstate1") > 0.5f, ! was);

    // The caption takes 45 % of the inner height, the switch sits on the bottom edge.
    EXPECT_EQ (button.getLabel().getBounds(), juce::Rectangle<int> (1, 1, 58, 17));
    // A 60 x 40 button less 1 on each side leaves 58 x 38. 45 % of 38 is 17.1, cut to 17, and the
    // switch, 18 high, ends at 39 and so starts at 21.
    EXPECT_EQ (button.getSwitch().getBounds(), juce::Rectangle<int> (1, 39 - 18, 58, 18));
}

TEST (SelectorLayout, StripsCentreTheirCellsAndSurviveZeroSize)
{
    // Checking the first and last cell fixes the whole run. In the first case half the slack of 2
    // is added to the inset, so the row starts at 3 + 1 = 4 and its fourth cell at 4 + 3 * 23 =
    // 73. In the 4 x 4 case the insets use up more than the strip has, and the cells shrink to
    // zero instead of going negative.
    struct Case { std::function<std::unique_ptr<SelectorButtonStrip>()> make; int w, h; juce::Rectangle<int> first, last; };
    const Case cases[] = {
        // row of 4, inset 3: w' = 94, c = 23, slack 2 split
        { [] { return std::make_unique<FiltTypeButton>(); }, 100, 20, { 4, 3, 23, 14 }, { 73, 3, 23, 14 } },
        // row of 3, inset 1: w' = 98, c = 32, slack 2
        { [] { return std::make_unique<EnvDispButton>(); }, 100, 20, { 2, 1, 32, 18 }, { 66, 1, 32, 18 } },
        // margins 20: w' = 60, c = 19, h' = 16 less 2
        { [] { return std::make_unique<MasterMathMacroButton>(); }, 100, 20, { 21, 2, 19, 14 }, { 59, 2, 19, 14 } },
        // column of 4, inset 2, 0.23: h' = 96, c = 22, slack 8
        { [] { return std::make_unique<OscTuneRngButton>(); }, 50, 100, { 2, 6, 46, 22 }, { 2, 72, 46, 22 } },
        { [] { return std::make_unique<FiltEnvSrcButton>(); }, 50, 100, { 2, 2, 46, 24 }, { 2, 74, 46, 24 } },
        { [] { return std::make_unique<FiltTypeButton>(); }, 4, 4, { 3, 3, 0, 0 }, { 3, 3, 0, 0 } },
    };

    for (const auto& c : cases)
    {
        auto strip = c.make();
        strip->setBounds (0, 0, c.w, c.h);
        EXPECT_EQ (strip->getButton (0).getBounds(), c.first);
        EXPECT_EQ (strip->getButton (strip->getNumButtons() - 1).getBounds(), c.last);
        // Painting is exercised at each size too. The lower limit of 1 keeps the snapshot area
        // from being empty, which would give an invalid image whatever the strip did.
        EXPECT_TRUE (strip->createComponentSnapshot (strip->getLocalBounds().withSize (juce::jmax (1, c.w), juce::jmax (1, c.h))).isValid());
    }
}

TEST (SelectorColours, EnvelopeSourceOnSkinElevenUsesItsOwnOffColours)
{
    FiltEnvSrcButton strip;
    strip.skinMode = 11;
    // Applies the skin just set; the colours are read directly from the button afterwards.
    strip.colorMapping();
    const auto section = strip.themeColour (Vantor_ColorTheme::sectionBg);
    EXPECT_EQ (strip.getButton (0).findColour (juce::TextButton::buttonColourId), section.darker (0.05f));
    // Its dark off caption is moved only as far as it takes to read on that cell.
    const auto textOff = strip.getButton (0).findColour (juce::TextButton::textColourOffId);
    // Tests a minimum contrast rather than an exact colour, so the caption may shift with the
    // theme as long as it stays readable.
    EXPECT_GE (ReadableText::contrast (textOff, section.darker (0.05f)), 3.0);
}

TEST_F (Selectors, AmpSectionShowsTheStoredPageWhenBoundAndFollowsTheHost)
{
    // Stored before the panel exists, so the Math page can only appear if binding reads the
    // current value.
    f.setAsHost ("synth_master_mastermathmacro", f.parameter ("synth_master_mastermathmacro").convertTo0to1 (1.0f));
    Vantor_AmpPanel amp { juce::ValueTree ("ui") };
    host.addAndMakeVisible (amp);
    amp.setBounds (0, 0, 200, 100);
    auto& pages = amp.getMasterMathMacroPanel();
    amp.setAttachments (f.processor->parameters);

    // isVisible reads each page's own flag and ignores its parents, so no window is needed.
    const auto shown = [&] { return std::array<bool, 3> { pages.getMasterPage().isVisible(), pages.getMathPage().isVisible(), pages.getMacroPage().isVisible() }; };
    EXPECT_EQ (shown(), (std::array<bool, 3> { false, true, false }));
    EXPECT_FALSE (pages.getMasterPage().isEnabled());

    // This value is normalised, so 1.0 is the top of the range, index 2, the Macro page. The pages
    // are checked with no pump in between.
    f.setAsHost ("synth_master_mastermathmacro", 1.0f);
    EXPECT_EQ (shown(), (std::array<bool, 3> { false, false, true }));

    // An index past the three pages hides them all instead of keeping the last one shown.
    pages.panelButtonIsChanged (5);
    EXPECT_EQ (shown(), (std::array<bool, 3> { false, false, false }));

    // Header 10: the menu icon is 8 x 7 at (3, 1).
    EXPECT_EQ (amp.getMenuButton().getBounds(), juce::Rectangle<int> (3, 1, 8, 7));
}
