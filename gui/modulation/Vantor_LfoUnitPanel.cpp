/*
 * Builds, binds and lays out the controls of one LFO. The constructor styles them and sets their
 * callbacks, and setAttachment() then ties them to the parameters of this unit. Changes to
 * controls that shape the drawn wave go through startRedrawTimer(), so the display is redrawn
 * shortly after the last of them. Two rules decide what is enabled: the power button governs
 * nearly the whole panel, and the retrigger button governs the controls that depend on it. The
 * power rule comes last or calls the retrigger rule itself, so that the two agree.
 */
#include "gui/modulation/Vantor_LfoUnitPanel.h"

#include "gui/modulation/ModUnitControlStyle.h"
#include "gui/modulation/ModUnitLayout.h"
#include "gui/modulation/ModUnitValueTexts.h"

namespace
{
constexpr int redrawTimer = 0;
// Long enough to gather a burst of changes, such as a preset load, into one redraw.
constexpr int redrawDelayMs = 8;

struct KnobSpec { const char* name; const char* tooltip; const char* suffix; bool bipolar; };
// The constructor reads these rows by knob index, so their order has to follow the knob indices
// and there must be a row for each knob.
const KnobSpec knobSpecs[] {
    { "Rate",    "Controls the rate of the LFO",           "_rate",   false },
    { "Phase",   "Sets the start phase of the LFO",        "_ph",     false },
    { "Offset",  "Controls the offset level of the LFO",   "_offset", true  },
    { "Delay",   "Sets the delay time of the retrigger",   "_delay",  false },
    { "Fade In", "Sets the fade-in time of the retrigger", "_fade",   false },
};

// In the toggles' index order; "OnOff" takes the power look.
struct ToggleSpec { const char* text; const char* tooltip; const char* suffix; };
// setAttachment() appends the suffix to the unit's prefix, so the first row binds "lfo1_onoff" for
// unit 0 and "lfo2_onoff" for unit 1.
const ToggleSpec toggleSpecs[] {
    { "OnOff",    "",                                              "_onoff"   },
    { "Bipolar",  "With on, LFO outputs range becomes -1~+1",      "_bipolar" },
    { "One Shot", "With on. the LFO stops after cingle cycle",     "_oneshot" },
    { "Retrig",   "With on, note input re-trigs the waveform",     "_retrig"  },
    { "Phi",      "Inverts the signal of the LFO outputs",         "_inv"     },
    { "Exp",      "Squares the signal of the LFO outputs",         "_squ"     },
    { "Sat",      "Saturates the signal of the LFO outputs",       "_sat"     },
};

// Layout proportions of the unit panel.
constexpr float marginFactor = 0.018f, lowerFactor = 0.439f, columnFactor = 0.31f;
constexpr float selectorRowFactor = 0.195f, levelStripFactor = 0.14f;
// topRow is a share of the upper area's height, row and gap are shares of the height left below
// that row, and columnInset is a share of the column's width.
constexpr float topRowFactor = 0.18f, rowFactor = 0.21f, gapFactor = 0.05f, columnInsetFactor = 0.06f;
// lowerColumn is a share of the width; the other three are shares of the lower area's height.
constexpr float lowerInsetFactor = 0.06f, lowerColumnFactor = 0.12f, lowerRowFactor = 0.23f, lowerGapFactor = 0.03f;
constexpr float knobWidthFactor = 0.17f;
} // namespace

Vantor_LfoUnitPanel::Vantor_LfoUnitPanel (int unitIndex, LfoData& data)
    : unit (unitIndex),
      display (*this, data, unitIndex, theme->getEntry (ModUnitControlStyle::accentEntry).brighter (0.2f))
{
    namespace S = ModUnitControlStyle;
    const auto a = theme->getEntry (S::accentEntry);
    const auto b = theme->getEntry (S::backgroundEntry);

    addAndMakeVisible (waveSelector);
    addAndMakeVisible (display);

    addAndMakeVisible (title);
    S::styleLabel (title, labelLook.getObject(), "LFO" + juce::String (unit + 1), juce::Justification::centredLeft, 0.85, a, b);

    for (int k = 0; k < numKnobs; ++k)
    {
        auto& knob = knobs[(size_t) k];
        addAndMakeVisible (knob);
        S::styleKnob (knob, *knobLook, knobSpecs[k].name, knobSpecs[k].tooltip, a, b, knobSpecs[k].bipolar, knobVelocityOffset);
    }
    // Rate, delay and fade aren't among the values that getPramStatesForDrawPath() collects, so
    // just phase and offset ask for a redraw here.
    knobs[phaseKnob].onValueChange = [this] { startRedrawTimer(); };
    knobs[offsetKnob].onValueChange = [this] { startRedrawTimer(); };

    addAndMakeVisible (levelSlider);
    S::styleLevelSlider (levelSlider, *sliderLook, "Controls the level of the LFO", a, b, knobVelocityOffset);
    levelSlider.onValueChange = [this] { startRedrawTimer(); };

    for (int t = 0; t < numToggles; ++t)
    {
        auto& button = toggles[(size_t) t];
        addAndMakeVisible (button);
        // The styling goes by index: the power button, then phiButton and whatever follows it,
        // then the toggles in between. A new toggle therefore takes its look from its place in the
        // index order.
        if (t == powerButton)
            S::stylePowerButton (button, *buttonLook, *onOffLook, a, b, theme->getEntry (S::powerEntry));
        else if (t >= phiButton)
        {
            button.setButtonText (toggleSpecs[t].text);
            button.setLookAndFeel (&lfoButtonLook.getObject());
            button.setClickingTogglesState (true);
            button.setColour (juce::TextButton::buttonOnColourId, a);
            button.setColour (juce::TextButton::buttonColourId, b);
            button.setColour (juce::TextButton::textColourOffId, a);
            button.setColour (juce::TextButton::textColourOnId, b);
            button.setTooltip (toggleSpecs[t].tooltip);
        }
        else
            S::styleToggle (button, *buttonLook, toggleSpecs[t].text, toggleSpecs[t].tooltip, a, b);
    }
    // Attachments set the toggle state with a synchronous notification, so these rules also
    // follow automation, preset loads and undo.
    toggles[powerButton].onClick = [this] { onoffStateChanged(); };
    toggles[retrigButton].onClick = [this] { retrigButtonClicked(); };
    // These four switches enter the drawn wave. One Shot and Retrig don't, so they start no
    // redraw.
    for (int t : { (int) bipolarButton, (int) phiButton, (int) expButton, (int) satButton })
        toggles[(size_t) t].onClick = [this] { startRedrawTimer(); };

    for (auto* box : { &trigSelector, &syncSelector })
    {
        addAndMakeVisible (*box);
        box->setName ("LFO type");
    }
    S::styleSelector (trigSelector, *menuLook, { "Poly", "Mono" },
                      "Sets the trigger mode, Poly: Each voice uses own LFO, Mono: All voice share one LFO", a);
    syncSelector.getProperties().set ("fontsize", 0.52);
    syncSelector.getProperties().set ("arrowsize", 0.2);
    S::styleSelector (syncSelector, *menuLook, { "Free", "Note", "Trip", "Dot" }, "Selects the sync mode", a);
    // The rate text is made with the selected sync mode, so the knob has to be painted again
    // although its value hasn't changed.
    syncSelector.onChange = [this] { knobs[rateKnob].repaint(); };
}

Vantor_LfoUnitPanel::~Vantor_LfoUnitPanel()
{
    // The timer goes first so that no redraw can fall into the teardown, then the attachments,
    // which refer to the controls.
    stopTimer (redrawTimer);
    sliderAttachments.clear();
    buttonAttachments.clear();
    comboAttachments.clear();
    // The controls let go of their looks while both still exist; a look must not be destroyed
    // while a component uses it.
    title.setLookAndFeel (nullptr);
    for (auto& knob : knobs)
        knob.setLookAndFeel (nullptr);
    levelSlider.setLookAndFeel (nullptr);
    for (auto& button : toggles)
        button.setLookAndFeel (nullptr);
    trigSelector.setLookAndFeel (nullptr);
    syncSelector.setLookAndFeel (nullptr);
}

void Vantor_LfoUnitPanel::setAttachment (juce::AudioProcessorValueTreeState& state)
{
    using APVTS = juce::AudioProcessorValueTreeState;
    const juce::String prefix = "lfo" + juce::String (unit + 1);
    // Dropping the old attachments first lets this be called again without binding a control
    // twice.
    sliderAttachments.clear();
    buttonAttachments.clear();
    comboAttachments.clear();

    waveSelector.setAttachment (state, prefix + "_wave");

    // A parameter the state doesn't know leaves its box unbound and its paramID untouched; the
    // toggles below follow the same rule.
    for (auto [box, suffix] : { std::pair { &trigSelector, "_trig" }, std::pair { &syncSelector, "_sync" } })
        if (state.getParameter (prefix + suffix) != nullptr)
        {
            comboAttachments.add (new APVTS::ComboBoxAttachment (state, prefix + suffix, *box));
            box->paramID = prefix + suffix;
        }

    for (int t = 0; t < numToggles; ++t)
    {
        const auto id = prefix + toggleSpecs[t].suffix;
        if (state.getParameter (id) == nullptr)
            continue;
        buttonAttachments.add (new APVTS::ButtonAttachment (state, id, toggles[(size_t) t]));
        toggles[(size_t) t].paramID = id;
    }

    auto bind = [&] (FxKnob& knob, const juce::String& id, std::function<juce::String (double)> text)
    {
        ModUnitLayout::bindKnob (state, knob, id, std::move (text), sliderAttachments);
    };
    // The function looks up the sync mode when it is called, not when it is bound, so the text
    // follows a later change of the selector.
    bind (knobs[rateKnob], prefix + "_rate", [this] (double v)
          { return ModUnitValueTexts::rateValueText (v, syncSelector.getSelectedItemIndex(), knobs[rateKnob].getValue()); });
    bind (knobs[phaseKnob], prefix + "_ph", ModUnitValueTexts::percentText);
    bind (knobs[offsetKnob], prefix + "_offset", ModUnitValueTexts::signedOffsetText);
    bind (knobs[delayKnob], prefix + "_delay", ModUnitValueTexts::modTimeText);
    bind (knobs[fadeKnob], prefix + "_fade", ModUnitValueTexts::modTimeText);
    bind (levelSlider, prefix + "_lev", ModUnitValueTexts::levelText);

    // A button that already has its parameter's state sends no click when it is attached, so both
    // rules are applied once by hand. The order counts: with the LFO off and Retrig on, the first
    // call enables Delay, Fade In and One Shot, and the second disables them again.
    retrigButtonClicked();
    onoffStateChanged();
}

void Vantor_LfoUnitPanel::retrigButtonClicked()
{
    // Delay, Fade In and One Shot can be used just while the retrigger is on; their values are
    // kept when they are disabled.
    const bool on = toggles[retrigButton].getToggleState();
    knobs[delayKnob].setEnabled (on);
    knobs[fadeKnob].setEnabled (on);
    toggles[oneShotButton].setEnabled (on);
}

void Vantor_LfoUnitPanel::onoffStateChanged()
{
    const bool on = toggles[powerButton].getToggleState();
    for (juce::Component* c : { (juce::Component*) &display, (juce::Component*) &waveSelector, (juce::Component*) &levelSlider,
                                (juce::Component*) &trigSelector, (juce::Component*) &syncSelector })
        c->setEnabled (on);
    for (auto& knob : knobs)
        knob.setEnabled (on);
    // Starting at bipolarButton leaves out the power button, which must stay clickable to switch
    // the LFO on again.
    for (int t = bipolarButton; t < numToggles; ++t)
        toggles[(size_t) t].setEnabled (on);
    if (on)
    {
        // The loops above enabled everything, so the retrigger rule has to run once more: with
        // Retrig off it disables Delay, Fade In and One Shot again.
        retrigButtonClicked();
        startRedrawTimer();
    }
}

LfoDrawPramStates Vantor_LfoUnitPanel::getPramStatesForDrawPath() const
{
    // The values come from the controls rather than from the parameters, so the drawing matches
    // what the panel shows at this moment.
    LfoDrawPramStates s;
    s.bipolar = toggles[bipolarButton].getToggleState();
    s.sat = toggles[satButton].getToggleState();
    s.squ = toggles[expButton].getToggleState();
    s.inv = toggles[phiButton].getToggleState();
    s.level = (float) levelSlider.getValue();
    s.phase = (float) knobs[phaseKnob].getValue();
    s.offset = (float) knobs[offsetKnob].getValue();
    s.wave = waveSelector.getWaveIndex();
    return s;
}

void Vantor_LfoUnitPanel::startRedrawTimer()
{
    // Starting a running timer begins its 8 ms again. Changes at 0, 3 and 6 ms thus lead to a
    // single redraw at about 14 ms.
    startTimer (redrawTimer, redrawDelayMs);
}

void Vantor_LfoUnitPanel::timerCallback (int timerID)
{
    if (timerID != redrawTimer)
        return;
    // Stopping here makes the timer a one-shot; otherwise it would redraw every 8 ms.
    stopTimer (redrawTimer);
    display.drawWavePath();
    display.updateDrawable();
}

void Vantor_LfoUnitPanel::resized()
{
    // Fractions are cut to whole pixels, and differences that may fall below zero are clamped so
    // that a very small panel gets empty bounds. Example: at 400 by 300, margin is 7, t is 393,
    // lowerH is 131 and upperH is 165.
    const int W = getWidth(), H = getHeight();
    const int margin = (int) (marginFactor * (float) W);
    const int t = juce::jmax (0, W - margin);
    const int lowerH = (int) (lowerFactor * (float) H);
    const int upperH = juce::jmax (0, H - lowerH - 4);
    const int upperTop = 2;

    // Upper area: control column on the left, selector and display on the right beside the level strip.
    const int columnW = (int) (columnFactor * (float) t);
    // In the 400 by 300 example columnW is 121, so this is 130; rightW is 272, and with a strip of
    // 38 the selector and display get 230 pixels.
    const int rightX = margin + columnW + 2;
    const int rightW = juce::jmax (0, t - columnW);
    const int stripW = (int) (levelStripFactor * (float) rightW);
    const int contentW = juce::jmax (0, rightW - stripW - 4);
    const int selRow = (int) (selectorRowFactor * (float) upperH);
    // The free space below the selector grows with the display: with upperH 165 and selRow 32 the
    // height is 32 - 2 - 13 = 17.
    const int selH = juce::jmax (0, selRow - 2 - (upperH - selRow) / 10);
    waveSelector.setBounds (rightX, upperTop + 3, contentW, selH);
    const int dispTop = upperTop + selRow;
    const int dispH = juce::jmax (0, upperTop + upperH - dispTop);
    display.setBounds (rightX, dispTop, contentW, dispH);
    // A quarter of the strip stays empty on its left, to set the slider apart from the display: of
    // 38 pixels, 9 are left free and 29 remain.
    const int narrowed = stripW - stripW / 4;
    const int stripX = rightX + contentW + 4 + stripW / 4;
    const int inset = (int) (0.15f * (float) narrowed);
    levelSlider.setBounds (stripX + inset, dispTop, juce::jmax (0, narrowed - inset), dispH);

    const int topRowH = (int) (topRowFactor * (float) upperH);
    ModUnitLayout::placePowerAndTitle (toggles[powerButton], title, margin, upperTop, columnW, topRowH);

    const int restH = juce::jmax (0, upperH - topRowH);
    // rowFactor counts the gap in, so it is taken off again: a restH of 136 gives rows of 21
    // pixels and gaps of 6.
    const int rowH = (int) (rowFactor * (float) restH - gapFactor * (float) restH);
    const int gap = (int) (gapFactor * (float) restH);
    const int colInset = (int) (columnInsetFactor * (float) columnW);
    ModUnitLayout::stackCentred ({ &trigSelector, &toggles[bipolarButton], &toggles[retrigButton], &toggles[oneShotButton] },
                                 margin + colInset, columnW - 2 * colInset, upperTop + topRowH, restH, rowH, gap);

    // Lower area: the sync selector and the three output switches, then the row of knobs.
    const int lowerTop = H - lowerH + (int) (lowerInsetFactor * (float) lowerH);
    // Measured to the panel's bottom edge, so the inset at the top shortens the area: with H 300
    // and lowerH 131, lowerTop is 176 and 124 pixels remain.
    const int lowerInnerH = juce::jmax (0, H - lowerTop);
    const int lowerW = juce::jmax (0, t - 4);
    const int lColW = (int) (lowerColumnFactor * (float) lowerW);
    const int lRowH = (int) (lowerRowFactor * (float) lowerH);
    // At least one pixel, so that the rows don't touch in a low panel.
    const int lGap = juce::jmax (1, (int) (lowerGapFactor * (float) lowerH));
    ModUnitLayout::stackCentred ({ &syncSelector, &toggles[phiButton], &toggles[expButton], &toggles[satButton] },
                                 margin, lColW, lowerTop, lowerInnerH, lRowH, lGap);

    // The knobs take the width that the selector column leaves: in the example lColW is 46, so the
    // row starts at x 53 and is 343 pixels wide.
    ModUnitLayout::placeKnobRow (knobs, margin + lColW, juce::jmax (0, lowerW - lColW), lowerTop, lowerInnerH,
                                 knobWidthFactor);
}
