/*
 * Builds a control strip, binds it to one unit's host parameters and keeps visibility, enablement
 * and layout in step with the unit's switches. The constructor styles and wires the controls;
 * setAttachment then loads the parameter values and applies the mode, sustain and retrigger rules,
 * so it has to follow construction. Clicks that change the step or envelope data go up the
 * component tree to the enclosing unit panel, and do nothing while there is none. Presets run from
 * openMenu through getMyMenu to menuHandler, which loads a listed file or hands saving to
 * saveFlow. That path shares presetFolder, currentPresetFile and listedFiles, and the menu ids are
 * valid for the latest listing.
 */
#include "gui/modulation/Vantor_StepSeqCtrlPanel.h"
#include "plugin/PresetFileIO.h"
#include "model/ZuXmlGuard.h"

#include "gui/modulation/ModUnitControlStyle.h"
#include "gui/modulation/ModUnitValueTexts.h"
#include "gui/modulation/Vantor_FloatModSrcWndw.h"
#include "gui/modulation/Vantor_StepSeqUnitPanel.h"
#include "gui/foundation/ZuMeessageWndw.h"
#include "gui/foundation/ZuEditorHost.h"
#include "plugin/PluginSettingState.h"

namespace
{
namespace S = ModUnitControlStyle;

// One row per knob, read by KnobIndex, so the rows must keep the order of that enum. The suffix
// completes the parameter id: for unit 0 the first row gives "stepseqmenv1_rate".
struct KnobSpec { const char* name; const char* tooltip; const char* suffix; };
const KnobSpec knobSpecs[] {
    { "Speed",   "Controls the rate of the StepSEQ/MPEnv",                 "_rate"    },
    { "Shuffle", "Sets the shuffle amout level of the StepSEQ",            "_shuffle" },
    { "Delay",   "Sets the delay time of the retrigger",                   "_delay"   },
    { "Fade In", "Sets the fade-in time of the retrigger",                 "_fade"    },
    { "Smooth",  "Controls the smoothness of the StepSEQ/MPEnv outputs",   "_smth"    },
};

// Rows follow ShiftIndex. The same index is passed to stepShift as the direction, so swapping two
// rows would put the wrong caption on a working button.
struct ShiftSpec { const char* text; const char* tooltip; };
const ShiftSpec shiftSpecs[] {
    { "<",    "Shifts the step values left" },  { ">",    "Shifts the step values right" },
    { "up",   "Increments the step values" },   { "down", "Decrements the step values" },
};

// Serves as both the first delay and the repeat interval of a held shift button.
constexpr int repeatMs = 300;
constexpr auto folderNotFound = "Preset folder not found";
constexpr int messageBg = 1074, messageText = 1075;

// Layout proportions of the strip.
constexpr float bandMarginFactor = 0.1f, upperRowFactor = 0.4f, leftColumnFactor = 0.3f;
constexpr float modeWidthFactor = 0.55f, sustainWidthFactor = 0.23f, helpBottomFactor = 0.965f;
constexpr float selectorColumnFactor = 0.2f, rightColumnFactor = 0.15f, selectorRowFactor = 0.24f, bipolarFactor = 0.45f;
constexpr float knobWidthFactor = 0.16f, knobGapFactor = 0.145f;
constexpr float envInsetFactor = 0.235f, envTopFactor = 0.02f, envHeightCut = 0.285f, envGapFactor = 0.05f;
constexpr float stepInsetFactor = 0.1f, stepWidthFactor = 0.45f, stepRndHeightFactor = 0.3f;
constexpr float crossEdgeFactor = 0.29f, crossHalfFactor = 0.49f, crossBottomFactor = 0.95f;
} // namespace

// The index is clamped, so an out-of-range unit still addresses an existing suffix: 5 becomes 2
// and later the prefix "stepseqmenv3". No parent exists yet at this point, which is why the click
// handlers look up the unit panel when they run and not here.
Vantor_StepSeqCtrlPanel::Vantor_StepSeqCtrlPanel (int unit)
    : unitIndex (juce::jlimit (0, 2, unit))
{
    const auto a = theme->getEntry (S::stepSeqAccentEntry);
    const auto b = theme->getEntry (S::backgroundEntry);
    const auto t = juce::Colour (0);

    addAndMakeVisible (dirSelector);
    addAndMakeVisible (modeSelector);

    addAndMakeVisible (powerButton);
    S::stylePowerButton (powerButton, *flatLook, *onOffLook, a, b, theme->getEntry (S::powerEntry));
    powerButton.setButtonText ("Power");
    powerButton.setTooltip ("Toggles the oscillator unit on/off");
    // The click is reported to the unit panel; this strip's own controls change when
    // onoffButtonClicked is called on it.
    powerButton.onClick = [this] { if (auto* p = unitPanel()) p->onoffButtonClicked(); };

    for (int k = 0; k < numKnobs; ++k)
    {
        auto& knob = knobs[(size_t) k];
        addAndMakeVisible (knob);
        S::styleKnob (knob, *knobLook, knobSpecs[k].name, knobSpecs[k].tooltip, a, b, k == shuffleKnob, knobVelocityOffset);
        knob.getProperties().set ("fontsize", 0.75);
        knob.getProperties().set ("fontsize2", 0.65);
        knob.getProperties().set ("textyfactor", 0.91);
    }

    const std::pair<MappableButton*, std::pair<const char*, const char*>> toggles[] {
        { &bipolarButton, { "Bipolar",  "With on, LFO outputs range becomes -1~+1" } },
        { &oneShotButton, { "One Shot", "With on. the LFO stops after cingle cycle" } },
        { &sustainButton, { "Sustain",  "Enables sustain point" } },
        { &retrigButton,  { "Retrig",   "With on, note input re-trigs the waveform" } },
    };
    // The "fontsize" property is removed after styleToggle so that a size set by the shared
    // styling does not stay on these four buttons. Doing it before the styling would have no
    // lasting effect.
    for (auto& [button, spec] : toggles)
    {
        addAndMakeVisible (*button);
        S::styleToggle (*button, *flatLook, spec.first, spec.second, a, b);
        button->getProperties().remove ("fontsize");
    }
    bipolarButton.onClick = [this] { if (auto* p = unitPanel()) p->sliderPolarityIsChanged (bipolarButton.getToggleState()); };
    sustainButton.onClick = [this] { susButtonClicked(); };
    retrigButton.onClick = [this] { retrigButtonClicked(); };

    for (auto* box : { &trigSelector, &syncSelector })
    {
        addAndMakeVisible (*box);
        box->setName ("LFO type");
        box->getProperties().set ("arrowsize", 0.3);
    }
    // The items must be in place before setAttachment runs, because a ComboBoxAttachment maps the
    // parameter's normalised range over the item count. With the four sync items, "Note" at index
    // 1 stands for 1/3 and "Dot" at index 3 for 1.0, so adding, removing or reordering items
    // changes what stored values select.
    S::styleSelector (trigSelector, *menuLook, { "Poly", "Mono" },
                      "Sets the trigger mode, Poly: Each voice uses own LFO, Mono: All voice share one LFO", a);
    S::styleSelector (syncSelector, *menuLook, { "Free", "Note", "Trip", "Dot" }, "Selects the sync mode", a);
    for (auto* box : { &trigSelector, &syncSelector })
        box->setJustificationType (juce::Justification::centred);
    // The speed knob's text is worked out from the sync choice, so it goes stale when the sync
    // changes although the knob's value does not.
    syncSelector.onChange = [this] { knobs[speedKnob].repaint(); };

    // The theme colours are captured by value; the off-state fill is the one colour that differs
    // between the callers.
    auto colourButton = [a, b] (juce::Button& button, juce::Colour off)
    {
        button.setColour (juce::TextButton::buttonOnColourId, a);
        button.setColour (juce::TextButton::buttonColourId, off);
        button.setColour (juce::TextButton::textColourOffId, a.darker (0.15f));
        button.setColour (juce::TextButton::textColourOnId, b);
    };

    addAndMakeVisible (rndButton);
    rndButton.setButtonText ("R");
    rndButton.setLookAndFeel (&rcLook.getObject());
    rndButton.setTooltip ("Left click = Randomize the step values, Right click = initialize the step values");
    colourButton (rndButton, b);
    rndButton.onClick = [this] { rndButtonClicked(); };

    // A range the random values could be limited to; it has no place in the layout yet.
    addChildComponent (rndRange);
    rndRange.setName ("RndRange");
    rndRange.setLookAndFeel (&numbLook.getObject());
    rndRange.getProperties().set ("barflag", 1);
    rndRange.getProperties().set ("fontsize", 0.55);
    rndRange.setRange (0.0, 1.0, 0.01);
    // Rounding matters here: 0.29 times 100 is slightly below 29 in floating point, and a plain
    // cast would show "28".
    rndRange.textFromValueFunction = [] (double v) { return juce::String (juce::roundToInt (100.0 * v)); };
    rndRange.setTooltip ("Sets the randomize range");
    rndRange.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);

    for (int i = 0; i < numShifts; ++i)
    {
        auto& button = shiftButtons[(size_t) i];
        addAndMakeVisible (button);
        button.setButtonText (shiftSpecs[i].text);
        button.setTooltip (shiftSpecs[i].tooltip);
        button.setLookAndFeel (&arrowLook.getObject());
        // The minimum delay of -1 keeps the repeat interval constant, so a held button does not
        // speed up. Every repeat runs onClick again and shifts by one more call.
        button.setRepeatSpeed (repeatMs, repeatMs, -1);
        colourButton (button, b);
        // The index is captured by value because the loop variable is gone when the click arrives.
        button.onClick = [this, i] { if (auto* p = unitPanel()) p->stepShift (i); };
    }

    addAndMakeVisible (helpLabel);
    helpLabel.setLookAndFeel (&helpLook.getObject());
    helpLabel.setJustificationType (juce::Justification::centredLeft);
    helpLabel.setColour (juce::Label::backgroundColourId, juce::Colour (0x00bbbbbb));
    helpLabel.setColour (juce::Label::textColourId, juce::Colour (0xffbbbbbb));

    addAndMakeVisible (menuButton);
    menuButton.setButtonText ("Menu");
    menuButton.setLookAndFeel (&svgLook.getObject());
    colourButton (menuButton, t);
    menuButton.getProperties().set ("svgname", "menu");
    menuButton.getProperties().set ("scale", 0.8);
    menuButton.onClick = [this] { openMenu (&menuButton); };
}

// The attachments go first, as they listen to the controls and the parameters. The look-and-feel
// pointers are declared after the controls and are therefore destroyed before them; if this strip
// holds the last share of a look, a control still pointing to it would outlive it. A control given
// a look in the constructor must therefore be reset here too. The mode and direction selectors are
// absent because they get no look from this class.
Vantor_StepSeqCtrlPanel::~Vantor_StepSeqCtrlPanel()
{
    sliderAttachments.clear();
    buttonAttachments.clear();
    comboAttachments.clear();
    for (juce::Component* c : { (juce::Component*) &powerButton, (juce::Component*) &trigSelector, (juce::Component*) &syncSelector,
                                (juce::Component*) &bipolarButton, (juce::Component*) &oneShotButton, (juce::Component*) &retrigButton,
                                (juce::Component*) &sustainButton, (juce::Component*) &rndButton, (juce::Component*) &rndRange,
                                (juce::Component*) &helpLabel, (juce::Component*) &menuButton })
        c->setLookAndFeel (nullptr);
    for (auto& button : shiftButtons)
        button.setLookAndFeel (nullptr);
    for (auto& knob : knobs)
        knob.setLookAndFeel (nullptr);
}

// Searches the parents on every call, so the result follows the strip when it is moved to another
// parent. It is null while the strip is not inside a unit panel, and callers have to check for
// that.
Vantor_StepSeqUnitPanel* Vantor_StepSeqCtrlPanel::unitPanel() const
{
    return findParentComponentOfClass<Vantor_StepSeqUnitPanel>();
}

ZuEditorHost* Vantor_StepSeqCtrlPanel::editor() const
{
    return findParentComponentOfClass<ZuEditorHost>();
}

// May be called again: the old attachments are dropped before new ones are made, so a control is
// not bound twice. Creating an attachment pushes the parameter's value into its control, which can
// already run the click handlers while later controls are still unbound. The rules are therefore
// applied once more at the end, when all values are in.
void Vantor_StepSeqCtrlPanel::setAttachment (juce::AudioProcessorValueTreeState& state)
{
    using APVTS = juce::AudioProcessorValueTreeState;
    sliderAttachments.clear();
    buttonAttachments.clear();
    comboAttachments.clear();

    // Parameter ids count units from 1 while unitIndex counts from 0: unit 0 with "_onoff" gives
    // "stepseqmenv1_onoff".
    const juce::String prefix = "stepseqmenv" + juce::String (unitIndex + 1);
    dirSelector.setAttachment (state, prefix + "_dir");
    modeSelector.setAttachment (state, prefix + "_mode");

    const std::pair<MappableButton*, const char*> buttons[] {
        { &powerButton, "_onoff" }, { &bipolarButton, "_bipolar" }, { &oneShotButton, "_oneshot" },
        { &sustainButton, "_sustainonoff" }, { &retrigButton, "_retrig" },
    };
    // A parameter the state does not have is skipped, leaving that button unbound and its paramID
    // unchanged, since an attachment needs an existing parameter.
    for (auto [button, suffix] : buttons)
        if (state.getParameter (prefix + suffix) != nullptr)
        {
            buttonAttachments.add (new APVTS::ButtonAttachment (state, prefix + suffix, *button));
            button->paramID = prefix + suffix;
        }

    for (auto [box, suffix] : { std::pair { &syncSelector, "_sync" }, std::pair { &trigSelector, "_trig" } })
        if (state.getParameter (prefix + suffix) != nullptr)
        {
            comboAttachments.add (new APVTS::ComboBoxAttachment (state, prefix + suffix, *box));
            box->paramID = prefix + suffix;
        }

    // One text function per knob, in KnobIndex order. The rate text reads the sync and mode
    // selectors each time it is called, so it needs no rebuilding when they change, just a
    // repaint.
    const std::function<juce::String (double)> texts[] {
        [this] (double v) { return ModUnitValueTexts::stepRateText (v, syncSelector.getSelectedItemIndex(),
                                                                    knobs[speedKnob].getValue(), currentMode()); },
        ModUnitValueTexts::signedOffsetText, ModUnitValueTexts::modTimeText, ModUnitValueTexts::modTimeText,
        ModUnitValueTexts::percentText,
    };
    for (int k = 0; k < numKnobs; ++k)
    {
        const auto id = prefix + knobSpecs[k].suffix;
        if (state.getParameter (id) == nullptr)
            continue;
        knobs[(size_t) k].paramID = id;
        sliderAttachments.add (new APVTS::SliderAttachment (state, id, knobs[(size_t) k]));
        // This must come after the attachment is created, because the SliderAttachment constructor
        // installs its own text function and would overwrite this one.
        knobs[(size_t) k].textFromValueFunction = texts[k];
    }

    // A toggle that already has the parameter's value sends no click when attached, so the
    // handlers cannot be relied on to have run. The retrigger rule comes last because it may
    // switch "Sustain" off, which then updates "One Shot" through susButtonClicked.
    modeIsChanged (currentMode());
    if (auto* p = unitPanel())
        p->susOnOffIsChanged();
    oneShotButton.setVisible (! sustainButton.getToggleState());
    retrigButtonClicked();
}

// Mode 0 shows the direction selector and shift buttons; mode 1 shows the help text, the menu and,
// with "Retrig" on, "Sustain". Mode 2 shows none of these. The random button's visibility is not
// touched in any mode.
void Vantor_StepSeqCtrlPanel::modeIsChanged (int mode)
{
    dirSelector.setVisible (mode == 0);
    // Shuffle needs both conditions, so a mode change on an unpowered unit does not bring the knob
    // back to life.
    knobs[shuffleKnob].setEnabled (mode == 0 && powerButton.getToggleState());
    for (auto& button : shiftButtons)
        button.setVisible (mode == 0);
    helpLabel.setVisible (mode == 1);
    sustainButton.setVisible (mode == 1 && retrigButton.getToggleState());
    menuButton.setVisible (mode == 1);
    knobs[speedKnob].repaint();   // the rate text depends on the mode
    // Called directly because the strip's size has not changed and JUCE would not call it. It
    // reads currentMode() and not the argument, so the mode selector must already hold the new
    // mode, or the right column is laid out for the old one.
    resized();
}

// Enables or disables everything first, then lets the narrower rules take controls away again, so
// the order matters. Example: power on, "Retrig" off, mode 1. All five knobs are enabled, the
// retrigger rule disables Delay and Fade In, the mode rule disables Shuffle, and Speed and Smooth
// remain usable. Those rules read the power button's toggle state, which must therefore already
// agree with the argument.
void Vantor_StepSeqCtrlPanel::onoffButtonClicked (bool on)
{
    for (juce::Component* c : { (juce::Component*) &modeSelector, (juce::Component*) &dirSelector, (juce::Component*) &trigSelector,
                                (juce::Component*) &syncSelector, (juce::Component*) &bipolarButton, (juce::Component*) &oneShotButton,
                                (juce::Component*) &retrigButton, (juce::Component*) &sustainButton, (juce::Component*) &menuButton,
                                (juce::Component*) &rndButton })
        c->setEnabled (on);
    for (auto& button : shiftButtons)
        button.setEnabled (on);
    for (auto& knob : knobs)
        knob.setEnabled (on);

    // Skipped on power off: the controls are already disabled, and running the rule could switch
    // "Sustain" off and so change a parameter.
    if (on)
        retrigButtonClicked();
    modeIsChanged (currentMode());
}

void Vantor_StepSeqCtrlPanel::retrigButtonClicked()
{
    const bool retrig = retrigButton.getToggleState();
    const bool on = powerButton.getToggleState();
    // The power rule holds over the retrigger rule: an unpowered unit's controls stay disabled.
    for (juce::Component* c : { (juce::Component*) &knobs[delayKnob], (juce::Component*) &knobs[fadeKnob], (juce::Component*) &oneShotButton })
        c->setEnabled (retrig && on);

    // The synchronous notification is what makes this complete: the attachment writes the
    // parameter, and onClick runs susButtonClicked, which informs the unit panel and shows "One
    // Shot" again. With a silent change the parameter would still say on.
    if (! retrig && sustainButton.getToggleState())
        sustainButton.setToggleState (false, juce::sendNotificationSync);

    sustainButton.setVisible (currentMode() == 1 && retrig);
}

// Runs for a user's click and also when retrigButtonClicked or an attachment changes the toggle
// with notification. The unit panel reads the new state itself, as no argument is passed.
void Vantor_StepSeqCtrlPanel::susButtonClicked()
{
    if (auto* p = unitPanel())
        p->susOnOffIsChanged();
    oneShotButton.setVisible (! sustainButton.getToggleState());
}

// Sends the click to the editor of the current mode: step values in mode 0, the envelope in mode
// 1, nothing in mode 2. The button's right-click flag is passed on unchanged as the kind of
// action.
void Vantor_StepSeqCtrlPanel::rndButtonClicked()
{
    const int kind = rndButton.rightClickFlag;
    auto* p = unitPanel();
    if (p == nullptr)
        return;

    const int mode = currentMode();
    if (mode == 0)
        p->rndRstStepValues (kind, (float) rndRange.getValue());
    else if (mode == 1)
        p->getEnvDrawPanel().trigRndRst (kind);
}

// Splits the strip from left to right into power/mode, selectors, knobs and a right column, with a
// one-pixel border. Sizes are truncated to whole pixels and the last part of a split takes the
// remainder, so nothing is lost. For 802 x 102, the inner area is 800 x 100, margin 10, band 80,
// split into 32 and 48. The left column is 240 wide and the selector column 112 of the remaining
// 560.
void Vantor_StepSeqCtrlPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    const int innerH = juce::jmax (0, h - 2), innerW = juce::jmax (0, w - 2);
    const int margin = (int) ((float) innerH * bandMarginFactor);
    const int band = juce::jmax (0, innerH - 2 * margin);
    const int upperH = (int) ((float) band * upperRowFactor), lowerH = band - upperH;
    const int top = 1 + margin;

    // Left column: power, mode and sustain above; direction or the help text below.
    const int leftW = (int) ((float) innerW * leftColumnFactor);
    const int side = juce::jmax (0, upperH - 2);
    powerButton.setBounds (1 + 1, top + 1, side, side);
    const int modeW = (int) ((float) leftW * modeWidthFactor);
    const int susW = (int) ((float) leftW * sustainWidthFactor);
    const int modeX = 1 + side + 3;
    // The mode selector gives way when space is short, ending at least two pixels before "Sustain"
    // as long as any width is left. At 802 x 102 it wants 132 and has room for 150, so it keeps
    // 132.
    modeSelector.setBounds (modeX, top + 1, juce::jmin (modeW, juce::jmax (0, 1 + leftW - susW - modeX - 2)), side);
    sustainButton.setBounds (1 + leftW - susW, top + 1, juce::jmax (0, susW - 2), side);
    const auto lower = juce::Rectangle<int> (1 + 1, top + upperH + 1, juce::jmax (0, leftW - 2), juce::jmax (0, lowerH - 2));
    dirSelector.setBounds (lower);
    // Help text and direction selector share a place, since they belong to different modes, but
    // the text may reach lower: at height 102 it ends at 98 and the selector at 90. The maximum
    // prevents a negative height in a tiny strip.
    helpLabel.setBounds (lower.withBottom (juce::jmax (lower.getY(), (int) ((float) h * helpBottomFactor))));

    // Selector column.
    const int rest = innerW - leftW;
    const int selW = (int) ((float) rest * selectorColumnFactor);
    const int selX = 1 + leftW;
    const int rowH = (int) ((float) (h - 4) * selectorRowFactor);
    // Centres four rows with three gaps of two pixels. At height 102 a row is 23 high, the block
    // 98, and the first row starts at 2.
    const int rowsTop = (h - (4 * rowH + 3 * 2)) / 2;
    auto row = [&] (int i) { return juce::Rectangle<int> (selX + 1, rowsTop + i * (rowH + 2), juce::jmax (0, selW - 2), rowH); };
    // "Bipolar" shares the first row with the trigger selector, one pixel apart: a row of 110
    // splits into 60, 1 and 49.
    const int bipW = (int) ((float) row (0).getWidth() * bipolarFactor);
    trigSelector.setBounds (row (0).withTrimmedRight (bipW + 1));
    bipolarButton.setBounds (row (0).withTrimmedLeft (row (0).getWidth() - bipW));
    syncSelector.setBounds (row (1));
    retrigButton.setBounds (row (2));
    oneShotButton.setBounds (row (3));

    // Right column and knob area.
    const int afterSel = rest - selW;
    const int rightW = (int) ((float) afterSel * rightColumnFactor);
    const int knobAreaX = selX + selW, knobAreaW = afterSel - rightW;
    const int knobW = (int) ((float) knobAreaW * knobWidthFactor);
    // The gaps take a share of the width the knobs leave over, but at least two pixels, and the
    // rest becomes equal outer margins. In an area of 381 the knobs are 60 wide, leaving 81; the
    // gap is 11, the row 344, and it starts 18 pixels in.
    const int gap = juce::jmax (2, (int) ((float) (knobAreaW - 5 * knobW) * knobGapFactor));
    const int rowW = 5 * knobW + 4 * gap;
    int x = knobAreaX + (knobAreaW - rowW) / 2;
    for (auto& knob : knobs)
    {
        knob.setBounds (x, 1, knobW, innerH);
        x += knobW + gap;
    }

    const int rightX = knobAreaX + knobAreaW;
    // The random button has a different place in each layout, so the column has to be laid out
    // again on a mode change. Outside mode 0 it sits below the menu button in a box of equal size.
    if (currentMode() != 0)
    {
        const int inset = (int) ((float) rightW * envInsetFactor);
        const int bh = innerH - 2 * (int) ((float) innerH * envHeightCut);
        const int by = (int) ((float) h * envTopFactor);
        const auto box = juce::Rectangle<int> (rightX + inset, by, juce::jmax (0, rightW - 2 * inset), juce::jmax (0, bh));
        menuButton.setBounds (box);
        rndButton.setBounds (box.translated (0, box.getHeight() + (int) ((float) box.getHeight() * envGapFactor)));
    }
    else
    {
        const int cx = rightX + (int) ((float) rightW * stepInsetFactor);
        const int cw = (int) ((float) (rightW - (cx - rightX)) * stepWidthFactor);
        const int rh = (int) ((float) band * stepRndHeightFactor);
        rndButton.setBounds (cx, top, cw, rh);
        // The shift buttons form a cross: up and down span the full width, left and right share
        // the middle. At 802 x 102 the cross runs from 37 to 96, its edges are 17 high and the
        // middle gets the remaining 25. Two halves of 13 in a width of 27 leave a one-pixel slit.
        const int crossTop = top + rh + 2, crossBottom = (int) ((float) h * crossBottomFactor);
        const int ch = juce::jmax (0, crossBottom - crossTop);
        const int edge = (int) ((float) ch * crossEdgeFactor);
        const int half = (int) ((float) cw * crossHalfFactor);
        shiftButtons[shiftUp].setBounds (cx, crossTop, cw, edge);
        shiftButtons[shiftLeft].setBounds (cx, crossTop + edge, half, ch - 2 * edge);
        shiftButtons[shiftRight].setBounds (cx + cw - half, crossTop + edge, half, ch - 2 * edge);
        shiftButtons[shiftDown].setBounds (cx, crossBottom - edge, cw, edge);
    }
}

//==============================================================================
void Vantor_StepSeqCtrlPanel::openMenu (juce::Button* button)
{
    // A popup needs an editor with a visible area to appear in, so without one the request is
    // dropped.
    auto* ed = editor();
    if (ed == nullptr || ed->popupParent().getWidth() <= 0 || ed->popupParent().getHeight() <= 0)
        return;

    // The menu is rebuilt on each opening, so files added or removed in the meantime are picked up
    // and the ids match the fresh listing.
    auto menu = getMyMenu (true);
    auto options = ed->menuOptions (16);
    if (button != nullptr)
    {
        options = options.withTargetComponent (button);
        // The popup takes over the mouse, so the button is put back to normal explicitly to avoid
        // staying drawn as pressed.
        button->setState (juce::Button::buttonNormal);
    }
    // The menu answers later, when this strip may already be deleted; the weak reference turns
    // null in that case. A result of 0 means the menu was dismissed.
    juce::WeakReference<Vantor_StepSeqCtrlPanel> self (this);
    menu.showMenuAsync (options, [self] (int result)
    {
        if (self != nullptr && result > 0)
            self->menuHandler (result, self.get());
    });
}

// The folder is re-read from the user settings, so a change made elsewhere is seen at the next
// opening. Without an editor the last known folder is used, and an empty one leaves out the
// "Preset" submenu.
juce::PopupMenu Vantor_StepSeqCtrlPanel::getMyMenu (bool)
{
    if (auto* ed = editor())
        presetFolder = ed->userSettings().mpePresetFolder;

    juce::PopupMenu menu;
    if (presetFolder.isNotEmpty())
    {
        juce::PopupMenu presets;
        addFilesToMenu (presets, presetFolder);
        menu.addSubMenu ("Preset", presets, true);
    }
    menu.addSeparator();
    menu.addItem (saveId, "Save");
    menu.addItem (saveAsId, "Save as...");
    menu.addSeparator();
    menu.addItem (openFolderId, "Open Preset Folder");
    menu.addItem (setFolderId, "Set Preset Folder");
    menu.addSeparator();
    return menu;
}

// An item's id is firstFileId plus its position in listedFiles, so the old list has to be cleared
// before scanning. With firstFileId at 1004, result 1006 means the third file.
void Vantor_StepSeqCtrlPanel::addFilesToMenu (juce::PopupMenu& menu, juce::String folderText)
{
    listedFiles.clear();
    if (folderText.isNotEmpty())
        PresetFolderMenu::scan (menu, folderText, fileExtension, currentPresetFile, listedFiles, firstFileId);
}

void Vantor_StepSeqCtrlPanel::menuHandler (int result, juce::Component*)
{
    // "Save" overwrites the current preset when it is in the latest listing; otherwise it turns
    // into "Save as...", so a file that has left the folder is not silently written again.
    if (result == saveId)
        savePreset (PresetFolderMenu::lists (listedFiles, currentPresetFile) ? saveId : saveAsId);
    else if (result == saveAsId)
        savePreset (saveAsId);
    else if (result == openFolderId)
    {
        // The default folder exists once the user first asks for it, so presets can be put into it.
        const auto made = PresetFileIO::makeFolder (juce::File::isAbsolutePath (presetFolder) ? juce::File (presetFolder) : juce::File());
        // The folder is opened when it could be provided; otherwise the outcome is passed on to be
        // told to the user.
        if (made.wasSaved())
            saveFlow.dialogs().showFolder (juce::File (presetFolder));
        else
            saveFlow.tell (made);
    }
    else if (result == setFolderId)
    {
        // The chooser may answer after this strip is gone, hence the weak reference.
        juce::WeakReference<Vantor_StepSeqCtrlPanel> self (this);
        saveFlow.dialogs().chooseFolder ([self] (const juce::File& chosen)
        {
            // A cancelled dialog keeps the folder the user had.
            if (self == nullptr || chosen == juce::File())
                return;
            self->presetFolder = chosen.getFullPathName();
            // The setting must change along with presetFolder, because getMyMenu copies the
            // setting back and would otherwise restore the old folder.
            if (auto* ed = self->editor())
            {
                ed->userSettings().mpePresetFolder = self->presetFolder;
                ed->userSettings().updateAndSaveSettingFile();
            }
        });
    }
    else if (result >= firstFileId && result - firstFileId < (int) listedFiles.size())
        presetLoadHandler (result - firstFileId);
}

PresetSaveFlow::Hooks Vantor_StepSeqCtrlPanel::saveHooks()
{
    // Runs while saveFlow is being constructed as a member, so the hooks capture just this and
    // look things up when called. The document hook thereby also reaches a subclass's override of
    // getXmlStateForSaveingPreset.
    PresetSaveFlow::Hooks hooks;
    hooks.editor = [this] { return editor(); };
    hooks.document = [this] (const juce::String& name) { return getXmlStateForSaveingPreset (name); };
    hooks.folderNotFound = [this] { openPresetFolderNotFoundWndw(); };
    hooks.anchor = [this] { return &menuButton; };
    // Inside the floating window the question points from there; in the bottom panel the editor hosts it.
    hooks.questionHost = [this] { return findParentComponentOfClass<Vantor_FloatModSrcWndw>(); };
    // "Save as..." leaves the current preset as it was: "Save" still writes the one loaded last.
    return hooks;
}

void Vantor_StepSeqCtrlPanel::setPresetDialogs (std::unique_ptr<UnitPresetDialogs> dialogs)
{
    saveFlow.setDialogs (std::move (dialogs));
}

// A plain save without a current file falls back to asking for a name, starting from presetFolder.
void Vantor_StepSeqCtrlPanel::savePreset (int command)
{
    if (command == saveId && currentPresetFile.isNotEmpty())
        saveFlow.saveOver (PresetFolderMenu::fileOf (currentPresetFile));
    else
        saveFlow.saveAs (presetFolder);
}

// Returns null when there is no unit panel or the state gives no XML, so a caller must check
// before writing.
std::unique_ptr<juce::XmlElement> Vantor_StepSeqCtrlPanel::getXmlStateForSaveingPreset (const juce::String& presetName)
{
    auto* p = unitPanel();
    if (p == nullptr)
        return nullptr;

    auto& envEditor = p->getEnvDrawPanel();
    envEditor.updateValueTreeState();   // an edit made just before saving is in the file
    // A deep copy keeps the saved tree apart from later edits. The preset name is added to the XML
    // alone and does not enter the unit's live state.
    presetTree = envEditor.getUnitState().createCopy();
    auto xml = presetTree.createXml();
    if (xml == nullptr)
        return nullptr;
    xml->setAttribute ("presetname", presetName);
    return xml;
}

void Vantor_StepSeqCtrlPanel::presetLoadHandler (int index)
{
    const auto f = PresetFolderMenu::listedFile (listedFiles, index);
    if (f == juce::File())
        return;

    // This wording stands unless the parser supplies a more exact reason.
    juce::String refusal = "not a readable document";
    const auto xml = vantor::parseXmlFileFromOutside (f, &refusal);
    // Both tests come before any state is touched: the file has to parse as XML and also convert
    // to a valid ValueTree.
    if (xml == nullptr || ! juce::ValueTree::fromXml (*xml).isValid())
    {
        // A damaged file changes nothing and does not become the current one.
        if (auto* ed = editor())
            ed->openMessageWndw ("The preset was not loaded.", PresetFolderMenu::notLoadedReason (f, refusal));
        return;
    }

    // From here on "Save" targets this file, which is why it is set after the checks have passed.
    currentPresetFile = f.getFullPathName();
    if (auto* p = unitPanel())
        p->getEnvDrawPanel().loadStateFromXML (xml.get());
}

void Vantor_StepSeqCtrlPanel::openPresetFolderNotFoundWndw()
{
    auto message = std::make_unique<ZuMeessageWndw> (folderNotFound, theme->getEntry (messageBg), theme->getEntry (messageText));
    auto* ed = ZuEditorHost::popupParentOf (editor());
    // The content's size decides the size of the call-out, so it is set before launching: a parent
    // of 1000 x 600 gives 120 x 36.
    if (ed != nullptr)
        message->setSize ((int) ((float) ed->getWidth() * 0.12f), (int) ((float) ed->getHeight() * 0.06f));

    // Inside the floating window the message points from there; in the bottom panel the editor hosts it.
    juce::Component* host = findParentComponentOfClass<Vantor_FloatModSrcWndw>();
    if (host == nullptr)
        host = ed;
    if (host == nullptr)
        return;

    // The button's bounds are relative to this strip, while the call-out expects coordinates of
    // its host.
    const auto area = host->getLocalArea (this, menuButton.getBounds());
    // The call-out takes ownership of the message and deletes itself when dismissed, so the
    // returned reference is used for the colours right away and not kept.
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (message), area, host);
    box.setColour (juce::BubbleComponent::backgroundColourId, theme->getEntry (messageBg));
    box.setColour (juce::BubbleComponent::outlineColourId, theme->getEntry (messageText).darker (0.2f));
}
