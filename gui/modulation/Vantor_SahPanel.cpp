/*
 * Builds, binds and lays out the controls of the sample-and-hold unit. The constructor styles them
 * from the tables below and installs the handlers; setAttachment then ties them to the parameters,
 * whose values arrive through those handlers. Two rules decide what can be used: the power state
 * governs nearly the whole panel, and the Retrig state narrows that further. The power rule
 * therefore has to run after, or itself call, the Retrig rule.
 */
#include "gui/modulation/Vantor_SahPanel.h"

#include "gui/modulation/ModUnitControlStyle.h"
#include "gui/modulation/ModUnitLayout.h"
#include "gui/modulation/ModUnitValueTexts.h"

namespace
{
struct KnobSpec { const char* name; const char* tooltip; const char* id; bool bipolar; };
// The row position is the knob index: the constructor styles knobs[k] from row k, while
// setAttachment binds by named index. Moving a row without its enumerator would put one knob's
// caption on another's parameter.
const KnobSpec knobSpecs[] {
    { "Rate",    "Controls the rate of the S&H",               "sah_rate",   false },
    { "Offset",  "Sets the start phase of the S&H",            "sah_offset", true  },
    { "Smooth",  "Controls the smoothess of the S&H outputs",  "sah_smth",   false },
    { "Delay",   "Sets the delay time of the retrigger",       "sah_delay",  false },
    { "Fade In", "Sets the fade-in time of the retrigger",     "sah_fade",   false },
};

struct ToggleSpec { const char* text; const char* tooltip; const char* id; };
// Indexed by the button enumerators, for the style as well as the parameter id. Mode has to stay
// last, because setAttachment binds the rows before it in a loop and Mode on its own.
const ToggleSpec toggleSpecs[] {
    { "OnOff",    "",                                                  "sah_onoff"   },
    { "Bipolar",  "With on, outputs range of the S&H becomes -1~+1",   "sah_bipolar" },
    { "One Shot", "With on, the S&H stops after cingle cycle",         "sah_oneshot" },
    { "Retrig",   "With on, note inputs re-trig the waveform",         "sah_retrig"  },
    { "Mode",     "Mode1: no iterpolation between sampled signals, Mode2: linear interpolation between sampled signals", "sah_mode" },
};

// A ComboBoxAttachment picks the item by its position, scaled by the item count, so order and
// number of names must agree with the choices of "sah_source".
const juce::StringArray sourceNames { "Noise", "LFO1", "LFO2", "StepSeq/Mpenv1", "StepSeq/Mpenv2", "StepSeq/Mpenv3",
                                      "Env1", "Env2", "Env3", "Env4" };

// Each factor is a share of a different length: the margin of the full width, the strip of the
// right column, rows and gaps of the height left under the title row. Four rows of 0.21 and three
// gaps of 0.05 make 0.99, so the stack just fits; a larger row needs a smaller gap.
constexpr float marginFactor = 0.018f, lowerFactor = 0.439f, rightColumnFactor = 0.35f, stripFactor = 0.2f;
constexpr float topRowFactor = 0.18f, rowFactor = 0.21f, gapFactor = 0.05f;
constexpr float lowerColumnFactor = 0.13f, lowerRowFactor = 0.23f, knobWidthFactor = 0.185f, knobTopFactor = 0.06f;
} // namespace

Vantor_SahPanel::Vantor_SahPanel (SahData& data) : display (data)
{
    namespace S = ModUnitControlStyle;
    const auto a = theme->getEntry (S::accentEntry);
    const auto b = theme->getEntry (S::backgroundEntry);

    addAndMakeVisible (display);

    for (auto [label, text, just, size] : { std::tuple { &title, "S&H", juce::Justification::centredLeft, 0.85 },
                                            std::tuple { &sourceLabel, "Source", juce::Justification::centred, 0.7 } })
    {
        addAndMakeVisible (*label);
        S::styleLabel (*label, labelLook.getObject(), text, just, size, a, b);
    }

    for (int k = 0; k < numKnobs; ++k)
    {
        addAndMakeVisible (knobs[(size_t) k]);
        S::styleKnob (knobs[(size_t) k], *knobLook, knobSpecs[k].name, knobSpecs[k].tooltip, a, b, knobSpecs[k].bipolar, knobVelocityOffset);
    }
    addAndMakeVisible (levelSlider);
    S::styleLevelSlider (levelSlider, *sliderLook, "Controls the level of the S&H", a, b, knobVelocityOffset);

    for (int t = 0; t < numToggles; ++t)
    {
        auto& button = toggles[(size_t) t];
        addAndMakeVisible (button);
        if (t == powerButton)
            S::stylePowerButton (button, *buttonLook, *onOffLook, a, b, theme->getEntry (S::powerEntry));
        else if (t == modeButton)
        {
            button.setButtonText ("Mode");
            button.setLookAndFeel (&modeLook.getObject());
            // JUCE buttons do not flip their state on a click by default, and the attachment sends
            // the toggle state to the parameter, so Mode would not react without this.
            button.setClickingTogglesState (true);
            auto& props = button.getProperties();
            props.set ("name1", "Mode1");
            props.set ("name2", "Mode2");
            props.set ("bgcolor", b.toString());
            props.set ("fontsize", 0.55);
            button.setColour (juce::TextButton::buttonOnColourId, a.brighter (0.2f));
            button.setColour (juce::TextButton::buttonColourId, a.darker (1.9f));
            button.setColour (juce::TextButton::textColourOffId, a.darker (1.0f));
            button.setColour (juce::TextButton::textColourOnId, a.brighter (0.3f));
            button.setTooltip (toggleSpecs[t].tooltip);
        }
        else
            S::styleToggle (button, *buttonLook, toggleSpecs[t].text, toggleSpecs[t].tooltip, a, b);
    }
    // Attachments notify synchronously, so the rules follow automation and preset loads too.
    toggles[powerButton].onClick = [this] { onoffStateChanged(); };
    toggles[retrigButton].onClick = [this] { retrigButtonClicked(); };

    for (auto* box : { &trigSelector, &syncSelector, &sourceSelector })
        addAndMakeVisible (*box);
    S::styleSelector (trigSelector, *menuLook, { "Poly", "Mono" },
                      "Sets the trigger mode, Poly: Each voice uses own S&H, Mono: All voice share one S&H", a);
    syncSelector.getProperties().set ("fontsize", 0.52);
    syncSelector.getProperties().set ("arrowsize", 0.33);
    S::styleSelector (syncSelector, *menuLook, { "Free", "Note", "Trip", "Dot" }, "Selects the sync mode", a);
    // The rate text depends on the sync mode, but changing the mode leaves the knob's value alone,
    // so the knob has to be told to redraw.
    syncSelector.onChange = [this] { knobs[rateKnob].repaint(); };
    sourceSelector.getProperties().set ("arrowsize", 0.25);
    S::styleSelector (sourceSelector, *menuLook, sourceNames, {}, a);
}

Vantor_SahPanel::~Vantor_SahPanel()
{
    // Attachments go first: they refer to the controls and listen to them, so none may be left
    // while the controls are taken down.
    sliderAttachments.clear();
    buttonAttachments.clear();
    comboAttachments.clear();
    // Every control given a look is released from it here, so none still points to a look when
    // that is destroyed.
    for (auto* label : { &title, &sourceLabel })
        label->setLookAndFeel (nullptr);
    for (auto& knob : knobs)
        knob.setLookAndFeel (nullptr);
    levelSlider.setLookAndFeel (nullptr);
    for (auto& button : toggles)
        button.setLookAndFeel (nullptr);
    for (auto* box : { &trigSelector, &syncSelector, &sourceSelector })
        box->setLookAndFeel (nullptr);
}

// Can be called again: the old attachments are dropped first, so a control is not driven by two at
// once. A parameter id the state lacks is skipped for buttons and selectors, which leaves that
// control unbound and its paramID untouched.
void Vantor_SahPanel::setAttachment (juce::AudioProcessorValueTreeState& state)
{
    using APVTS = juce::AudioProcessorValueTreeState;
    sliderAttachments.clear();
    buttonAttachments.clear();
    comboAttachments.clear();

    auto has = [&] (const juce::String& id) { return state.getParameter (id) != nullptr; };

    if (has (toggleSpecs[modeButton].id))
    {
        buttonAttachments.add (new APVTS::ButtonAttachment (state, toggleSpecs[modeButton].id, toggles[modeButton]));
        toggles[modeButton].paramID = toggleSpecs[modeButton].id;
    }

    // The flag decides whether the box also gets a paramID; the source selector is attached
    // without one.
    for (auto [box, id, learnable] : { std::tuple { &trigSelector, "sah_trig", true }, std::tuple { &syncSelector, "sah_sync", true },
                                       std::tuple { &sourceSelector, "sah_source", false } })
        if (has (id))
        {
            comboAttachments.add (new APVTS::ComboBoxAttachment (state, id, *box));
            if (learnable)
                box->paramID = id;
        }

    // Stops short of Mode, which is already attached above and would otherwise be bound twice.
    for (int t = 0; t < modeButton; ++t)
        if (has (toggleSpecs[t].id))
        {
            buttonAttachments.add (new APVTS::ButtonAttachment (state, toggleSpecs[t].id, toggles[(size_t) t]));
            toggles[(size_t) t].paramID = toggleSpecs[t].id;
        }

    auto bind = [&] (FxKnob& knob, const juce::String& id, std::function<juce::String (double)> text)
    {
        ModUnitLayout::bindKnob (state, knob, id, std::move (text), sliderAttachments);
    };
    // The selector is read at each call, not when binding, so the text follows the current sync
    // mode.
    bind (knobs[rateKnob], "sah_rate", [this] (double v)
          { return ModUnitValueTexts::rateValueText (v, syncSelector.getSelectedItemIndex(), knobs[rateKnob].getValue()); });
    bind (knobs[offsetKnob], "sah_offset", ModUnitValueTexts::signedOffsetText);
    bind (knobs[smoothKnob], "sah_smth", ModUnitValueTexts::percentText);
    bind (knobs[delayKnob], "sah_delay", ModUnitValueTexts::modTimeText);
    bind (knobs[fadeKnob], "sah_fade", ModUnitValueTexts::modTimeText);
    bind (levelSlider, "sah_lev", ModUnitValueTexts::levelText);

    // Attaching a toggle that already has its parameter's value triggers no click, so both rules
    // are run once by hand. Power comes last: with Retrig on and power off, the first call enables
    // Delay and Fade In and the second disables them again.
    retrigButtonClicked();
    onoffStateChanged();
}

// Delay, Fade In and One Shot are usable only with Retrig on. The power state is not looked at
// here.
void Vantor_SahPanel::retrigButtonClicked()
{
    const bool on = toggles[retrigButton].getToggleState();
    knobs[delayKnob].setEnabled (on);
    knobs[fadeKnob].setEnabled (on);
    toggles[oneShotButton].setEnabled (on);
}

// Enables or disables the controls as a group, then lets the Retrig rule take some back: with
// power on and Retrig off, Delay is enabled by the loop and disabled again at the end. The power
// button is left out so that the unit can be switched on again, and Mode is hidden instead of
// disabled.
void Vantor_SahPanel::onoffStateChanged()
{
    const bool on = toggles[powerButton].getToggleState();
    for (juce::Component* c : { (juce::Component*) &display, (juce::Component*) &levelSlider,
                                (juce::Component*) &trigSelector, (juce::Component*) &syncSelector })
        c->setEnabled (on);
    for (auto& knob : knobs)
        knob.setEnabled (on);
    for (int t : { (int) bipolarButton, (int) oneShotButton, (int) retrigButton })
        toggles[(size_t) t].setEnabled (on);
    toggles[modeButton].setVisible (on);
    // Skipped when off, since a Retrig left on would enable its three controls again.
    if (on)
        retrigButtonClicked();
}

void Vantor_SahPanel::resized()
{
    // Traced for 400 x 200: margin 7, usable width 393, lower part 87 high and upper part 200 - 87
    // - 4 = 109. Casts round down, and the jmax calls keep sizes from going negative in a tiny or
    // still empty panel.
    const int W = getWidth(), H = getHeight();
    const int margin = (int) (marginFactor * (float) W);
    const int t = juce::jmax (0, W - margin);
    const int lowerH = (int) (lowerFactor * (float) H);
    const int upperH = juce::jmax (0, H - lowerH - 4);
    const int upperTop = 2;

    const int u = (int) (rightColumnFactor * (float) t);
    // The 4 pixels taken off here return as the 2 before and 2 after the display, so the upper
    // part ends exactly at the right edge. At width 400 the display is 252 wide, the strip starts
    // at 263 and the column spans 290 to 400.
    const int dispW = juce::jmax (0, t - u - 4);
    const int dispTop = upperTop + (int) (0.05f * (float) upperH) + 2;
    const int dispH = juce::jmax (0, upperTop + upperH - dispTop);
    display.setBounds (margin + 2, dispTop, dispW, dispH);

    const int stripX = margin + 2 + dispW + 2;
    const int stripW = (int) (stripFactor * (float) u);
    const int inset = (int) (0.15f * (float) stripW);
    levelSlider.setBounds (stripX + inset, dispTop, juce::jmax (0, stripW - inset), dispH);

    const int colX = stripX + stripW;
    const int colW = juce::jmax (0, u - stripW);
    const int topRowH = (int) (topRowFactor * (float) upperH);
    ModUnitLayout::placePowerAndTitle (toggles[powerButton], title, colX, upperTop, colW, topRowH);

    const int restH = juce::jmax (0, upperH - topRowH);
    const int rowH = (int) (rowFactor * (float) restH);
    const int gap = (int) (gapFactor * (float) restH);
    ModUnitLayout::stackCentred ({ &trigSelector, &toggles[bipolarButton], &toggles[retrigButton], &toggles[oneShotButton] },
                                 colX, colW, upperTop + topRowH, restH, rowH, gap);

    const int lowerTop = H - lowerH;
    const int lowerW = juce::jmax (0, t - 4);
    const int lColW = (int) (lowerColumnFactor * (float) lowerW);
    const int selH = (int) (lowerRowFactor * (float) lowerH);
    // The block is centred as if it had four selector-high rows; the selector takes the first, and
    // Mode fills the rest from 0.65 of a row below it down to 95% of the panel height.
    const int selTop = ModUnitLayout::centredBlockTop (lowerTop, lowerH, 4, selH, 0);
    syncSelector.setBounds (margin, selTop, lColW, selH);
    const int modeTop = selTop + selH + (int) (0.65f * (float) selH);
    toggles[modeButton].setBounds (margin, modeTop, lColW, juce::jmax (0, (int) (0.95f * (float) H) - modeTop));

    const int knobTop = lowerTop + (int) (knobTopFactor * (float) lowerH);
    const int knobH = juce::jmax (0, H - knobTop);
    // The knobs share the width right of the selector column: at 400 x 200 they start at x 57 with
    // 339 pixels, from y 118 to the bottom.
    ModUnitLayout::placeKnobRow (knobs, margin + lColW, juce::jmax (0, lowerW - lColW), knobTop, knobH, knobWidthFactor);
    // The source label and selector keep an empty size: the source is chosen elsewhere.
}
