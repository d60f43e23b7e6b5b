/*
 * Runs the transpose unit's panel, where a knob and a small keyboard show the same semitone
 * offset. The knob holds the value: a key press only sets the knob, and the knob's listener then
 * schedules a refresh of the keyboard on the message loop. Offsets run from -12 to +12 while the
 * keyboard counts steps from 0 to 24, so the two are converted by adding or subtracting 12.
 */
#include "gui/midifx/ZuMidiFX_Transp.h"

#include "gui/midifx/MidiFxUnitState.h"
#include "midifx/MidiFxTranspData.h"

namespace
{
// Layout of the body area (X, Y, W, H): the keyboard strip takes the bottom quarter.
constexpr float keyStripOfHeight = 0.25f;
constexpr float knobOfRest = 0.6f, knobInsetOfKnob = 0.105f, knobGapOfRest = 0.25f;
constexpr float keyMarginOfStrip = 0.1f, keyTrimOfKeys = 0.12f, sideOfStrip = 0.015f, keyTopOfKeys = 0.07f;
constexpr double whiteKeyOfWidth = 0.0641;
constexpr float boxInsetX = 0.03f, boxInsetY = 0.07f, boxCorner = 2.0f;
constexpr int semitoneRange = 12;

constexpr int roleBody = 32, roleBox = 33, roleThumb = 39, roleTrack = 40;
constexpr float titleBrighten = 1.3f;
constexpr float keyboardDimmed = 0.35f;

// Cuts the fraction off, so layout sizes round down: trunc (0.12f, 40) is 4, not 5.
int trunc (float factor, int size) { return (int) (factor * (float) size); }
} // namespace

ZuMidiFX_Transp::ZuMidiFX_Transp (MidiFxTranspData& data)
    : fxData (data)
{
    canDeleteFromRack = true;
    setMidiFxFlag();
    presetExtension = ".midifxtp";
    titleLabel.setText ("Transpose", juce::dontSendNotification);
    widthRatio = widthFactor;

    addAndMakeVisible (keyDisplay);
    keyDisplay.onKeyStep = [this] (int step)
    {
        // Step 0 becomes -12, step 12 becomes 0 and step 24 becomes +12; steps outside that range
        // are clamped.
        MidiFxUnitState::setNow (tpKnob.knob, juce::jlimit (-semitoneRange, semitoneRange, step - semitoneRange));
    };

    addAndMakeVisible (tpKnob);
    tpKnob.knob.setName ("TP");
    tpKnob.knob.getProperties().set ("centerFlag", 1);
    tpKnob.knob.addListener (this);
    tpKnob.knob.setTooltip ("Transposes the incoming midi notes");
    colorMapping();
}

// Cancels first, so that no refresh is left pending for a panel being destroyed, then detaches the
// listener while the knob still exists.
ZuMidiFX_Transp::~ZuMidiFX_Transp()
{
    cancelPendingUpdate();
    tpKnob.knob.removeListener (this);
}

// Only positive values need a sign added: 5 gives "+5 st", 0 gives "0 st" and -3 gives "-3 st".
juce::String ZuMidiFX_Transp::semitoneText (double value)
{
    return (value > 0.0 ? "+" : "") + juce::String ((int) value) + " st";
}

void ZuMidiFX_Transp::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    setPowerButtonAttach (state, "fx_tp_onoff");
    tpKnob.setAttachments (state, "fx_tp");
    tpKnob.knob.textFromValueFunction = [] (double v) { return semitoneText (v); };
    cancelPendingUpdate();
    // Schedules a first refresh by hand, as the listener is not called when attaching leaves the
    // knob's value unchanged.
    triggerAsyncUpdate();
    onoffButtonStateChange (powerButton.getToggleState());
}

// Deferring the refresh lets several quick knob changes end in one keyboard update, which reads
// the value current at that time.
void ZuMidiFX_Transp::sliderValueChanged (juce::Slider*)
{
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

void ZuMidiFX_Transp::handleAsyncUpdate()
{
    keyDisplay.showStep ((int) tpKnob.knob.getValue() + semitoneRange);
}

void ZuMidiFX_Transp::initialize()
{
    minimizeButton.setToggleState (false, juce::sendNotification);
    powerButton.setToggleState (true, juce::sendNotification);
    MidiFxUnitState::setNow (tpKnob.knob, 0.0);
}

// Disabling alone is not relied on for the keyboard's look; it is also faded to 0.35 opacity.
void ZuMidiFX_Transp::onoffButtonStateChange (bool on)
{
    tpKnob.knob.setEnabled (on);
    tpKnob.repaint();
    keyDisplay.setEnabled (on);
    keyDisplay.setAlpha (on ? 1.0f : keyboardDimmed);
}

void ZuMidiFX_Transp::addLocalVtToParentVt (juce::ValueTree& parent)
{
    MidiFxUnitState::append (parent, fxData.getVtForSaveingPreset(), *this);
}

juce::XmlElement ZuMidiFX_Transp::getXmlStateForSaveingPreset (const juce::String& presetName)
{
    return MidiFxUnitState::presetXml (fxData.getVtForSaveingPreset(), *this, presetName);
}

// Unlike the scaler's root, the offset is restored from the tree; without "fx_tp" the knob keeps
// its value.
void ZuMidiFX_Transp::updateFxStateFromVt (const juce::ValueTree& tree)
{
    loadGlobalState (tree);
    if (tree.hasProperty ("fx_tp"))
        MidiFxUnitState::setNow (tpKnob.knob, MidiFxUnitState::number (tree, "fx_tp"));
}

void ZuMidiFX_Transp::colorMapping()
{
    titleLabel.setColour (juce::Label::backgroundColourId, themeColour (roleBox));
    titleLabel.setColour (juce::Label::textColourId, themeColour (roleBody).brighter (titleBrighten));
    tpKnob.setBgColor (themeColour (roleBox));
    tpKnob.setTrkBgColor (themeColour (roleTrack));
    tpKnob.knob.setColour (juce::Slider::thumbColourId, themeColour (roleThumb));
    keyDisplay.bgColour = themeColour (roleBody);
    keyDisplay.colorMapping (skinMode);
    keyDisplay.repaint();
    colorMappingGlobalStuff();
    repaint();
}

void ZuMidiFX_Transp::resized()
{
    resizeGlobalStuff();
    calcGuiBaseStuff();
}

void ZuMidiFX_Transp::calcGuiBaseStuff()
{
    ctrlAreaPath.clear();
    // The empty path stops paint() from drawing the plate, and the keyboard stays hidden until a
    // full layout shows it again.
    if (isMinimised())
    {
        keyDisplay.setVisible (false);
        return;
    }

    // For a body at 0,0 of 200 x 200, the strip takes top = 50 and leaves rest = 150. Then g = 90
    // and h = 9 give a knob width of 72.
    const int X = unitArea.getX(), Y = unitArea.getY(), W = unitArea.getWidth(), H = unitArea.getHeight();
    const auto top = juce::jmin (trunc (keyStripOfHeight, H), H);
    const auto rest = H - top;

    const auto g = trunc (knobOfRest, rest);
    const auto h = trunc (knobInsetOfKnob, g);
    const auto kw = juce::jmax (g - 2 * h, 0);
    const auto f = juce::jmin (trunc (knobGapOfRest, rest), rest);
    const auto limit = Y + rest - 2;
    const auto ky = juce::jmin (Y + rest / 2 - (rest - f) / 2 + h, limit);
    // ky serves only to set the knob's height, here 148 - 28 = 120; its final position comes from
    // the plate below.
    const auto knobH = limit - ky;

    const auto kh = juce::jmax (top - 2 * trunc (keyMarginOfStrip, top), 0);
    const auto keyH = kh - juce::jmin (trunc (keyTrimOfKeys, kh), kh);
    const auto aw = juce::jmax (W - 2 * trunc (sideOfStrip, top), 0);
    // Fifteen white keys of at least 2 pixels each, plus one closing pixel: 200 x 0.0641 x 15 =
    // 192.3, so kbW is 193 and kbX is 4.
    const auto kbW = (int) (juce::jmax (aw * whiteKeyOfWidth, 2.0) * 15) + 1;
    const auto kbX = X + W / 2 - kbW / 2;
    const auto kbY = Y + rest + trunc (keyMarginOfStrip, top) + trunc (keyTopOfKeys, keyH);
    keyDisplay.setVisible (true);
    keyDisplay.setBounds (kbX, kbY, kbW, keyH);

    const auto d = juce::jmax (kbY - Y, 0);
    const double insetX = boxInsetX * (float) W, insetY = boxInsetY * (float) d;
    const double bx = X + insetX, by = juce::jmin (kbY, Y) + insetY;
    const double bw = juce::jmax (W - 2.0 * insetX, 0.0), bh = juce::jmax (d - 2.0 * insetY, 0.0);
    ctrlAreaPath.addRoundedRectangle ((float) bx, (float) by, (float) bw, (float) bh, boxCorner);

    // Centres the knob on the rounded plate: with x = 6 and width 188 it starts at 6 + 94 - 36 =
    // 64.
    tpKnob.setBounds (juce::roundToInt (bx) + juce::roundToInt (bw) / 2 - kw / 2,
                      juce::roundToInt (by) + juce::roundToInt (bh) / 2 - knobH / 2, kw, knobH);
}

void ZuMidiFX_Transp::paint (juce::Graphics& g)
{
    g.fillAll (themeColour (roleBody));
    paintGlobalStuff (g);
    if (! ctrlAreaPath.isEmpty())
    {
        g.setColour (themeColour (roleBox));
        g.fillPath (ctrlAreaPath);
    }
    dDFocusPaint (g);
}
