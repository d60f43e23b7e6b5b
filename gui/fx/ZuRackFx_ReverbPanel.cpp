/*
 * Builds and runs the reverb unit of the effects rack: a decay slider with its caption and two
 * modulation slots, above eight number boxes. The constructor styles the controls; setAttachments
 * then binds them to host parameters and gives every box except the mix box a function that turns
 * its 0 to 1 value into text. resized recomputes the layout together with ctrlAreaPath, which
 * paint later fills behind the boxes. Presets travel as value trees, and loading one sets the
 * controls rather than writing to fxData. The current skinMode picks the colours through the
 * decayShade table.
 */
#include "gui/fx/ZuRackFx_ReverbPanel.h"
#include "gui/fx/RackFxPanelSetup.h"
#include "gui/fx/RackFxValueTexts.h"
#include "fx/FxReverbData.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace
{
// Natural logarithm of 20, so exp (ln20 * v) climbs from 1 to 20 as v goes from 0 to 1.
// highPassText also uses it as the exponent's starting point, which makes 20 Hz its lowest value.
constexpr double ln20 = 2.995732273553991;

/** (E(v ln 20) - 1) / 19 with the fast exponential: 0 at 0, about 0.999 at 1. */
double shapedCurve (double v) { return (juce::dsp::FastMathApproximations::exp (ln20 * v) - 1.0) / 19.0; }

// Exponential rate readout, so the slow speeds get most of the travel: 0.08 Hz at 0, 1.52 Hz at
// 0.5 and 8 Hz at 1.
juce::String rateText (double v)
{
    const double r = 0.08 + 0.41736842105263156 * (juce::dsp::FastMathApproximations::exp (ln20 * v) - 1.0);
    // Scaling by 100, flooring and scaling back cuts the text to two decimals without rounding up:
    // 1.529 reads 1.52.
    return RackFxValueTexts::number (std::floor (100.0 * r) * 0.01) + " Hz";
}

// Linear, in hundredths of a decibel rounded down: 0.5 gives floor (600) * 0.01 = 6 dB, and 1
// gives 12 dB.
juce::String gainText (double v) { return RackFxValueTexts::number (std::floor (1200.0 * v) * 0.01) + " dB"; }
// Equal steps of v multiply the frequency by equal factors: 20 Hz at 0, about 161 Hz at 0.5 and
// 1300 Hz at 1.
juce::String highPassText (double v) { return RackFxValueTexts::frequency (std::exp (ln20 + 4.174387269895638 * v)); }
juce::String lowPassText (double v)
{
    // The same exponential form as the high-pass text, from 300 Hz at 0 through about 2443 Hz at
    // 0.5 to about 19900 Hz at 1.
    return RackFxValueTexts::frequency (std::exp (5.703782474656201 + 4.194742786050112 * v));
}

/** How a colour scheme shades the decay caption and its slots' outline: a fixed caption colour,
    and the outline as a theme role brightened (positive) or darkened (negative). */
struct DecayShade
{
    // Opaque colour as 0xAARRGGBB, used as it stands and not looked up in the theme.
    juce::uint32 caption;
    int outlineRole;
    // The sign chooses the direction and the magnitude the strength; decaySlotOutline strips the
    // sign before darkening.
    float outlineAmount;
};

// Single source for both decay shades, so decayCaptionColour and decaySlotOutline stay in step for
// a scheme. A new scheme needs a case here only if the default pair does not suit it.
DecayShade decayShade (int skin)
{
    switch (skin)
    {
        case 1: case 2: case 3:     return { 0xffb5b5b5, RackFxPanelSetup::slotOutline, 0.2f };
        case 4:                     return { 0xff252525, RackFxPanelSetup::panelBg, -0.35f };
        case 5:                     return { 0xffb0b0b0, RackFxPanelSetup::panelBg, -0.3f };
        case 6:                     return { 0xffdddddd, RackFxPanelSetup::panelBg, -0.3f };
        case 7: case 8:             return { 0xff303030, RackFxPanelSetup::panelBg, -0.3f };
        case 11:                    return { 0xffdddddd, RackFxPanelSetup::panelBg, 0.3f };
        case 12: case 15:           return { 0xffdddddd, RackFxPanelSetup::panelBg, -0.3f };
        case 13: case 14: case 16:  return { 0xffdddddd, RackFxPanelSetup::panelBg, -0.2f };
        // Covers schemes 0, 9 and 10 as well as any number outside the table, so an unknown skin
        // still gets a valid shade.
        default:                    return { 0xffdddddd, RackFxPanelSetup::slotOutline, 0.05f };
    }
}
}

// The panel keeps a reference to the model, so the model has to outlive it. No parameter is bound
// yet; that waits for setAttachments.
ZuRackFx_ReverbPanel::ZuRackFx_ReverbPanel (FxReverbData& model) : fxData (model)
{
    canDeleteFromRack = true;
    titleLabel.setText ("Reverb", juce::dontSendNotification);
    widthRatio = widthFactor;

    RackFxPanelSetup::setUpNumberBox (*this, preDelayBox, "Sets the pre delay time", false);
    RackFxPanelSetup::setUpNumberBox (*this, dampBox, "Sets the high damp factor", false);
    RackFxPanelSetup::setUpNumberBox (*this, gainBox, "Sets the gain level", false);
    RackFxPanelSetup::setUpNumberBox (*this, hpBox, "Sets the cutoff frequency of the feedback highpass filter", false);
    RackFxPanelSetup::setUpNumberBox (*this, lpBox, "Sets the cutoff frequency of the feedback lowpass filter", false);
    RackFxPanelSetup::setUpNumberBox (*this, rateBox, "Sets the modulation speed", false);
    RackFxPanelSetup::setUpNumberBox (*this, depthBox, "Sets the modulation depth", false);
    RackFxPanelSetup::setUpNumberBox (*this, mixBox, "Sets the mix level", true);
    for (auto* box : boxes())
        box->valueBox.getProperties().set ("fontsize", boxFontSize);
    mixBox.setCurveButtonFlag();

    addAndMakeVisible (decaySlider);
    decaySlider.setLookAndFeel (&decayLook.get());
    decaySlider.setSliderStyle (juce::Slider::LinearHorizontal);
    decaySlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    decaySlider.setTooltip (decayTooltip);
    // Plain dragging stays absolute, because velocity mode is not switched on here. Holding Ctrl
    // or Alt swaps to velocity mode for that drag, which allows finer moves.
    decaySlider.setVelocityModeParameters (1.0, 1, 0.033, true,
                                           (juce::ModifierKeys::Flags) (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier));

    addAndMakeVisible (decayLabel);
    decayLabel.setText ("Decay", juce::dontSendNotification);
    decayLabel.getProperties().set ("fontsize", decayFontSize);
    decayLabel.getProperties().set ("fontface", "SemiBold");
    decayLabel.setLookAndFeel (&labelLook.get());
    decayLabel.setEditable (false, false, false);
    // Clicks on the caption pass through to whatever lies behind it.
    decayLabel.setInterceptsMouseClicks (false, false);
    decayLabel.setJustificationType (juce::Justification::centredLeft);
    decayLabel.setTooltip (decayTooltip);
    decayLabel.setColour (juce::Label::textColourId, juce::Colour (captionColour0));

    addAndMakeVisible (decaySlots);
    for (auto* slot : { &decaySlots.modKnob1, &decaySlots.modKnob2 })
        slot->getProperties().set ("fontsize", slotFontSize);
    // Gives the decay controls the colours of the current skinMode now, without waiting for the
    // first colorMapping call.
    colourDecayControls();
}

// The attachment goes first, while the slider it listens to still exists. The look-and-feels are
// shared objects held through counted pointers, so the slider and label let go of them before the
// panel gives up its share.
ZuRackFx_ReverbPanel::~ZuRackFx_ReverbPanel()
{
    decayAttachment.reset();
    decaySlider.setLookAndFeel (nullptr);
    decayLabel.setLookAndFeel (nullptr);
}

// Binds the controls to the host parameters. The text functions are set after their boxes are
// attached: JUCE's SliderAttachment installs its own textFromValueFunction, so wherever one is
// built on the same slider a formatter set earlier would be lost.
void ZuRackFx_ReverbPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    setPowerButtonAttach (state, "fx_reverb_onoff");
    // Without this reset, make_unique would build the new attachment before the old one was
    // destroyed, and on a repeated call two of them would briefly drive the same slider.
    decayAttachment.reset();
    decayAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, decayId, decaySlider);
    decaySlider.paramID = decayId;
    decaySlots.setAttachments (state, decayId);

    preDelayBox.setAttachments (state, "fx_reverb_pre");
    preDelayBox.valueBox.textFromValueFunction = [this] (double v)
    {
        // Seconds along the shaped curve. At v = 0.5 the curve gives about 0.1827, so t is about
        // 0.09147 s and the text reads 91.46 ms. The upper limit sits slightly above half a second
        // because the curve ends near 0.999, which puts the top of the readout at about 500 ms.
        const double t = preDelayMin + (preDelayMax - preDelayMin) * shapedCurve (v);
        return RackFxValueTexts::number (std::floor (100000.0 * t) * 0.01) + " ms";
    };
    dampBox.setAttachments (state, "fx_reverb_damp");
    dampBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::flooredHundred (v); };
    rateBox.setAttachments (state, "fx_reverb_rate");
    rateBox.valueBox.textFromValueFunction = [] (double v) { return rateText (v); };
    depthBox.setAttachments (state, "fx_reverb_dep");
    depthBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::flooredPercent (v); };
    gainBox.setAttachments (state, "fx_reverb_gain");
    gainBox.valueBox.textFromValueFunction = [] (double v) { return gainText (v); };
    hpBox.setAttachments (state, "fx_reverb_hp");
    hpBox.valueBox.textFromValueFunction = [] (double v) { return highPassText (v); };
    lpBox.setAttachments (state, "fx_reverb_lp");
    lpBox.valueBox.textFromValueFunction = [] (double v) { return lowPassText (v); };
    // The dry/wet box keeps its own text, which follows the curve toggle: with the toggle off it
    // is the plain "dry / wet", and a curve switched on in the saved state shows at once.
    mixBox.setAttachments (state, "fx_reverb_mix");

    // Applies the power state once by hand, so the controls match the button even if attaching it
    // caused no change of state.
    onoffButtonStateChange (powerButton.getToggleState());
}

// Enables or greys the eight boxes, the slider and the slots together. The caption is left alone.
void ZuRackFx_ReverbPanel::onoffButtonStateChange (bool on)
{
    for (auto* box : boxes())
        box->setEnabled (on);
    decaySlider.setEnabled (on);
    decaySlots.setEnabled (on);
}

void ZuRackFx_ReverbPanel::resized()
{
    resizeGlobalStuff();
    calcGuiBaseStuff();
}

// Lays out the body inside unitArea in whole pixels, with jmax and jmin keeping sizes from going
// negative in a tiny panel. The numbers in the comments below assume a unitArea of 400 by 200 at
// the origin. When minimised it stops after clearing the path, so paint has no control area to
// fill and the children keep their old bounds.
void ZuRackFx_ReverbPanel::calcGuiBaseStuff()
{
    ctrlAreaPath.clear();
    if (isMinimised())
        return;

    const int X = unitArea.getX(), Y = unitArea.getY(), W = unitArea.getWidth(), H = unitArea.getHeight();
    const int mx = juce::jlimit (2, 10, (int) (padXShare * (float) W));
    const int my = juce::jlimit (2, 10, (int) (padYShare * (float) H));
    // One pixel is taken off the left edge when there is room for it, leaving the right edge in
    // place. In the example mx = 7, so x0 = 8 and Wi = 385.
    const int e0 = W - 2 * mx > 0 ? 1 : 0;
    const int x0 = X + mx + e0, Wi = juce::jmax (0, W - 2 * mx) - e0, y0 = Y + my, Hi = juce::jmax (0, H - 2 * my);

    // Lower block: the boxes.
    const int l = juce::jmin (Hi, (int) (lowerShare * (float) Hi));
    // The gap comes out of the lower block's own height: l = 138 and m = 4 leave A = 134 for the
    // boxes, starting at o = 62.
    const int m = juce::jmin (l, juce::jlimit (2, 8, (int) (gapShare * (float) l)));
    const int o = y0 + Hi - l + m, A = l - m;
    ctrlAreaPath.addRoundedRectangle ((float) (x0 + 1), (float) (o + 1), (float) juce::jmax (Wi - 2, 0),
                                      (float) juce::jmax (A - 2, 0), 2.0f);

    const int c = juce::jmax ((int) (colShare * (float) Wi), 0);
    // A fifth of the width left by the four columns goes into each of the three gaps, and the rest
    // is halved into side margins. With c = 84, 49 pixels remain: gx = 9 and firstX = 8 + 11 = 19,
    // so the columns start at 19, 112, 205 and 298.
    const int gx = (int) (colGapShare * (float) (Wi - 4 * c));
    const int firstX = x0 + (int) (0.5f * (float) (Wi - 4 * c - 3 * gx));
    const int u = (int) (rowMarginShare * (float) A), q = juce::jmax (A - 2 * u, 0);
    const int v = juce::jmin (q, (int) (0.5f * (float) q));
    // Both rows share this height, 56 in the example, so they stay equal even when the two halves
    // differ by a pixel.
    int bh = juce::jmax (v - 4, 0);
    bh -= bh > 0 ? 1 : 0;
    const int y1 = o + u + 2;
    const int q2 = juce::jmax (q - v - 4, 0), k = q2 > 0 ? 1 : 0;
    const int bandTop = o + u + v + 2 + k, bandHeight = q2 - k;
    // Centres the second row in the lower band, which may be slightly taller or shorter than the
    // boxes.
    const int y2 = bandTop + bandHeight / 2 - bh / 2;

    const std::array<ZuModulatableNumbBox2*, 4> firstRow { &preDelayBox, &dampBox, &rateBox, &depthBox },
                                                secondRow { &hpBox, &lpBox, &gainBox, &mixBox };
    for (size_t i = 0; i < 4; ++i)
    {
        const int x = firstX + (int) i * (c + gx);
        firstRow[i]->setBounds (x, y1, c, bh);
        secondRow[i]->setBounds (x, y2, c, bh);
    }

    // Top block: caption and slots over the decay slider.
    const int N = juce::jmax (Hi - l - 4, 0);
    // The strip P holds the caption and slots, and the slider gets what is left below it after the
    // gap Q: from N = 50, P = 17, N2 = 33, Q = 5 and a slider height of 28.
    const int P = juce::jmin (N, (int) (stripShare * (float) N)), N2 = N - P;
    const int Q = juce::jmin (N2, (int) (sliderGapShare * (float) N2));
    const int Lw = juce::jmax (Wi - 4, 0), R = (int) (sliderInsetShare * (float) Lw);
    decaySlider.setBounds (x0 + R + 2, y0 + P + Q + 2, juce::jmax (Lw - 2 * R, 0), juce::jmax (N2 - Q, 0));

    const int S = juce::jmin (Lw, (int) (slotsShare * (float) Lw));
    const int U0 = juce::jmax (S - juce::jmin (S, 1), 0);
    const int U = U0 - juce::jmin (U0, (int) (slotsTrimShare * (float) U0));
    // Right-aligned with the slider, so the slider's bounds must be set before this line. In the
    // example the slider ends at 334 and U = 75, which puts the slots at x = 259.
    decaySlots.setBounds (decaySlider.getRight() - U, y0 + 2, U, P);

    const int inset = (int) (captionInsetShare * (float) P);
    decayLabel.setBounds (decaySlider.getX(), y0 + 2 + inset, juce::jmax (Lw - S - 2, 0), juce::jmax (P - 2 * inset, 0));
}

void ZuRackFx_ReverbPanel::paint (juce::Graphics& g)
{
    paintGlobalStuff (g);
    RackFxPanelSetup::fillControlArea (g, ctrlAreaPath, themeColour (RackFxPanelSetup::ctrlBox));
    dDFocusPaint (g);
}

juce::Colour ZuRackFx_ReverbPanel::decayCaptionColour (int skin) const
{
    return juce::Colour (decayShade (skin).caption);
}

// Takes the base colour from the theme for the skin passed in, not for skinMode, so a scheme can
// be queried without being active.
juce::Colour ZuRackFx_ReverbPanel::decaySlotOutline (int skin) const
{
    const auto shade = decayShade (skin);
    const auto base = theme->getColour (shade.outlineRole, skin);
    return shade.outlineAmount >= 0.0f ? base.brighter (shade.outlineAmount) : base.darker (-shade.outlineAmount);
}

// Recolours everything for the current skinMode, so skinMode has to be up to date before the call.
void ZuRackFx_ReverbPanel::colorMapping()
{
    for (auto* box : boxes())
        box->handleKnobColorMap (skinMode);
    colourDecayControls();
    colorMappingGlobalStuff();
    repaint();
}

void ZuRackFx_ReverbPanel::colourDecayControls()
{
    decaySlider.setColour (juce::Slider::backgroundColourId, themeColour (RackFxPanelSetup::panelBg));
    decaySlider.setColour (juce::Slider::rotarySliderOutlineColourId, themeColour (RackFxPanelSetup::displayBody));
    decaySlider.setColour (juce::Slider::trackColourId, themeColour (RackFxPanelSetup::title));
    decaySlider.setColour (juce::Slider::thumbColourId, themeColour (RackFxPanelSetup::title));

    decayLabel.setColour (juce::Label::backgroundColourId, themeColour (RackFxPanelSetup::panelBg));
    decayLabel.setColour (juce::Label::textColourId, decayCaptionColour (skinMode));

    decaySlots.setBgColor (themeColour (RackFxPanelSetup::panelBg));
    decaySlots.setThumbColor (decaySlotOutline (skinMode));
}

// Restores the unit's defaults: expanded, powered on, decay 0.5 and both decay slots cleared. In
// the readouts the boxes start at 0 ms pre-delay, 0 dB gain, a 20 Hz high-pass, a low-pass near
// 19900 Hz and a rate of 0.22 Hz.
void ZuRackFx_ReverbPanel::initialize()
{
    minimizeButton.setToggleState (false, juce::sendNotificationSync);
    powerButton.setToggleState (true, juce::sendNotificationSync);
    preDelayBox.initKnobUnit (0.0f);
    dampBox.initKnobUnit (0.5f);
    gainBox.initKnobUnit (0.0f);
    hpBox.initKnobUnit (0.0f);
    lpBox.initKnobUnit (1.0f);
    mixBox.initKnobUnit (0.25f);
    rateBox.initKnobUnit (0.1f);
    depthBox.initKnobUnit (0.1f);
    // Synchronous notification lets the attachment pass the value to the parameter before this
    // call returns.
    decaySlider.setValue (decayDefault, juce::sendNotificationSync);
    decaySlots.modKnob1.reset();
    decaySlots.modKnob2.reset();
}

// Counts on appendModelState adding the unit's state as the parent's last child. ValueTree objects
// are handles to shared nodes, so removing the property through getChild changes the parent's own
// child.
void ZuRackFx_ReverbPanel::addLocalVtToParentVt (juce::ValueTree& parent)
{
    RackFxPanelSetup::appendModelState (*this, fxData, parent);
    // The curve toggle belongs to the host state only; a rack preset leaves it as it is.
    parent.getChild (parent.getNumChildren() - 1).removeProperty ("fx_reverb_mix_exp", nullptr);
}

// Loads a preset by setting the controls. An invalid tree leaves the panel untouched.
void ZuRackFx_ReverbPanel::updateFxStateFromVt (const juce::ValueTree& tree)
{
    if (! tree.isValid())
        return;
    loadGlobalState (tree);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_reverb_pre", preDelayBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_reverb_damp", dampBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_reverb_gain", gainBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_reverb_hp", hpBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_reverb_lp", lpBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_reverb_mix", mixBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_reverb_rate", rateBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_reverb_dep", depthBox);

    // The decay and its slots always follow the preset: a tree without them resets them.
    auto read = [&tree] (const juce::String& id, const juce::String& absent)
    {
        // Going through text accepts a property stored either as a string or as a number. Text
        // that does not start with a number reads as 0.
        return tree.getProperty (id, absent).toString().getFloatValue();
    };
    const juce::String id (decayId);
    decaySlider.setValue (read (id, juce::String (decayDefault)), juce::sendNotificationSync);
    decaySlots.modKnob1.setValue (read (id + "_moddep1", "0"));
    decaySlots.modKnob1.setSrcVal (read (id + "_modsrc1", "0"));
    decaySlots.modKnob2.setValue (read (id + "_moddep2", "0"));
    decaySlots.modKnob2.setSrcVal (read (id + "_modsrc2", "0"));
}

// Ignores the name and returns an element without content; the panel's state goes through the
// value-tree methods above.
juce::XmlElement ZuRackFx_ReverbPanel::getXmlStateForSaveingPreset (const juce::String&)
{
    return juce::XmlElement (juce::Identifier());
}
