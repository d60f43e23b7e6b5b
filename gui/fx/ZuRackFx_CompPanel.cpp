/*
 * Runs the rack panel of a compressor: six number boxes, a makeup toggle and a display that
 * follows threshold and ratio. setAttachments binds the controls, installs their value texts and
 * forwards threshold and ratio to the display, once at binding and again on later changes. Ratio,
 * attack and release texts pass through a shared lookup table before they are formatted. The
 * layout builds ctrlAreaPath, which paint fills, so the geometry is worked out on resize and not
 * while drawing.
 */
#include "gui/fx/ZuRackFx_CompPanel.h"
#include "gui/fx/DynamicsValueTexts.h"
#include "gui/fx/RackFxBodyLayout.h"
#include "gui/fx/RackFxDynamicsLayout.h"
#include "gui/fx/RackFxPanelSetup.h"
#include "gui/fx/RackFxValueTexts.h"
#include "fx/FxCompData.h"

// Members are initialised in the order the class declares them, which puts display before fxData.
// That is why display receives the model parameter: the fxData reference is not bound yet at that
// point. The table samples the time curve once, here, so later text updates need just a lookup.
ZuRackFx_CompPanel::ZuRackFx_CompPanel (FxCompData& model)
    : display (*this, model, Vantor_ColorTheme().getColour (RackFxPanelSetup::panelBg, 0),
               Vantor_ColorTheme().getColour (RackFxPanelSetup::title, 0)),
      fxData (model),
      timeCurve ([] (double v) { return RackFxValueTexts::timeCurve (v); }, 0.0, 1.0, timeCurvePoints)
{
    canDeleteFromRack = true;
    titleLabel.setText ("Comp", juce::dontSendNotification);
    widthRatio = widthFactor;

    RackFxPanelSetup::setUpNumberBox (*this, thresholdBox, "Sets the threshold level", false);
    RackFxPanelSetup::setUpNumberBox (*this, ratioBox, "Sets the ratio", false);
    RackFxPanelSetup::setUpNumberBox (*this, attackBox, "Sets the attack time", false);
    RackFxPanelSetup::setUpNumberBox (*this, releaseBox, "Sets the release time", false);
    RackFxPanelSetup::setUpNumberBox (*this, gainBox, "Sets the output gain", true);
    RackFxPanelSetup::setUpNumberBox (*this, mixBox, "Sets the dry/wet balance", true);
    for (auto* box : boxes())
        box->valueBox.getProperties().set ("fontsize", boxFontSize);

    RackFxPanelSetup::setUpToggle (*this, makeupButton, *flatLook, "Makeup",
                                   "With on, the level of the output signal will be adjusted automatically");
    makeupButton.getProperties().set ("fontsize", makeupFontSize);
    addAndMakeVisible (display);
}

ZuRackFx_CompPanel::~ZuRackFx_CompPanel()
{
    // The attachment listens to the button and goes first. The button then lets go of the shared
    // look, which is deleted when its last user releases it.
    makeupAttachment.reset();
    makeupButton.setLookAndFeel (nullptr);
}

// Interpolates between the 128 stored points, which lie 1/127 apart. The input is limited to the
// range the table covers, so 1.2 reads the same as 1.0 and a negative value the same as 0.
double ZuRackFx_CompPanel::curveAt (double value) const
{
    return timeCurve.processSample (juce::jlimit (0.0, 1.0, value));
}

void ZuRackFx_CompPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    setPowerButtonAttach (state, "fx_comp_onoff");
    thresholdBox.setAttachments (state, "fx_comp_thresh");
    thresholdBox.valueBox.textFromValueFunction = [] (double v) { return DynamicsValueTexts::compThreshold (v); };
    // Assigned after the box is attached, so the value set by the attachment does not reach the
    // display this way; the calls at the end of this method pass it on.
    thresholdBox.valueBox.onValueChange = [this] { display.setThresh (thresholdBox.valueBox.getValue()); };
    ratioBox.setAttachments (state, "fx_comp_ratio");
    // Captures the panel because curveAt reads its table. The function is stored in a box the
    // panel owns, so it does not outlive that table.
    ratioBox.valueBox.textFromValueFunction = [this] (double v) { return DynamicsValueTexts::ratio (curveAt (v)); };
    ratioBox.valueBox.onValueChange = [this] { display.setRatio (ratioBox.valueBox.getValue()); };
    attackBox.setAttachments (state, "fx_comp_atk");
    attackBox.valueBox.textFromValueFunction = [this] (double v) { return DynamicsValueTexts::attackTime (curveAt (v)); };
    releaseBox.setAttachments (state, "fx_comp_rel");
    releaseBox.valueBox.textFromValueFunction = [this] (double v) { return DynamicsValueTexts::releaseTime (curveAt (v)); };
    gainBox.setAttachments (state, "fx_comp_gain");
    gainBox.valueBox.textFromValueFunction = [] (double v) { return DynamicsValueTexts::outputGain (v); };
    mixBox.setAttachments (state, "fx_comp_dw");
    mixBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::mix (v); };

    // Drops an earlier attachment before the new one is built. Otherwise a second call would for a
    // moment have two attachments listening to the same button.
    makeupAttachment.reset();
    makeupAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, "fx_comp_makeup",
                                                                                              makeupButton);
    makeupButton.paramID = "fx_comp_makeup";

    // Gives the display its starting curve, then applies the current power state to the controls
    // just bound.
    display.setThresh (thresholdBox.valueBox.getValue());
    display.setRatio (ratioBox.valueBox.getValue());
    onoffButtonStateChange (powerButton.getToggleState());
}

void ZuRackFx_CompPanel::onoffButtonStateChange (bool on)
{
    for (auto* box : boxes())
        box->setEnabled (on);
    makeupButton.setEnabled (on);
    display.setEnabled (on);
}

void ZuRackFx_CompPanel::resized()
{
    resizeGlobalStuff();
    calcGuiBaseStuff();
}

void ZuRackFx_CompPanel::calcGuiBaseStuff()
{
    // Cleared before the minimised check, so a collapsed panel paints no control boxes. The child
    // bounds stay as the last full layout left them.
    ctrlAreaPath.clear();
    if (isMinimised())
        return;

    const int X = unitArea.getX(), Y = unitArea.getY(), W = unitArea.getWidth(), H = unitArea.getHeight();
    auto share = [] (float f, int v) { return (int) (f * (float) v); };

    // Three columns: controls left and right, the display in the middle above attack and release.
    const int W2 = W - 3, X1 = X + 2;
    // A is where the right column starts and S is the width of the left one. With W at 363, W2 is
    // 360, A is 280 and both W3 and S are 80, which leaves 200 for the display in the middle.
    const int A = juce::jmin (share (sideShare, W2), W2);
    const int W3 = W2 - A, S = juce::jmin (W3, A);
    // With H at 200 the attack and release band B is 56, of which Bt keeps 53 for the box behind
    // the pair. The display gets the 144 above the band, less 4 at the top and bottom, so 136.
    const int B = juce::jmin (share (bandShare, H), H);
    const int Bt = B - juce::jmin (share (bandTrim, B), B);
    const int D = share (displayInset, H - B);
    display.setBounds (X1 + S, Y + D, juce::jmax (A - S, 0), juce::jmax (H - B - 2 * D, 0));

    // Keeps at least 2 pixels of margin; for S at 80 it is 9, and the boxes are 62 wide.
    const int N = juce::jmax (share (marginShare, S), 2);
    const int Lw = juce::jmax (S - 2 * N, 0);
    const int H4 = juce::jmax (H - 4, 0);
    const int Hb = juce::jmax (share (boxShare, H4), 0);
    const int G = share (rowGapShare, H4);
    // Centres a stack of three rows, although the left column fills just the first two. With H4 at
    // 196, Hb is 58 and G is 5, so the stack leaves 12 spare pixels. Half of that, plus 2 and a
    // drop of 6, puts the first row 14 below Y, and the ratio box starts at 78.
    const int y1 = Y + (H4 - 3 * Hb - 2 * G) / 2 + 2 + share (rowDrop, H4);
    thresholdBox.setBounds (X1 + N, y1, Lw, Hb);
    ratioBox.setBounds (X1 + N, y1 + Hb + G + 1, Lw, Hb);

    gainBox.setBounds (X1 + A + N, y1, Lw, Hb);
    // Hangs from the gain box, whose bounds must therefore be set first. For Hb at 58 the gap is
    // 8, and it never falls below 1.
    makeupButton.setBounds (X1 + A + N + 1, gainBox.getBottom() + juce::jmax (share (makeupGap, Hb), 1),
                            juce::jmax (W3 - 2 * N - 2, 0), juce::jmax (share (makeupShare, H4), 0));
    // Dry/wet mirrors the gain box: as far above the bottom edge as that lies below the top.
    mixBox.setBounds (X1 + A + N, getHeight() - y1 - Hb, Lw, Hb);

    // Attack and release share the strip under the display, inset by the same margin N as the side
    // columns: 182 wide in the example above.
    RackFxDynamicsLayout::placePair (attackBox, releaseBox, X1 + S + N, juce::jmax (A - S - 2 * N, 0), Y + H - B, Bt,
                                     pairShare, pairGapShare, pairInset);

    RackFxDynamicsLayout::addColumnBox (ctrlAreaPath, X1, Y, S, H);
    RackFxDynamicsLayout::addColumnBox (ctrlAreaPath, X1 + A, Y, W3, H);
    RackFxBodyLayout::addControlBox (ctrlAreaPath, X1 + S, Y + H - B, A - S, Bt);
}

void ZuRackFx_CompPanel::paint (juce::Graphics& g)
{
    paintGlobalStuff (g);
    RackFxPanelSetup::fillControlArea (g, ctrlAreaPath, themeColour (RackFxPanelSetup::ctrlBox));
    dDFocusPaint (g);
}

void ZuRackFx_CompPanel::colorMapping()
{
    for (auto* box : boxes())
        box->handleKnobColorMap (skinMode);
    display.setColorMode (skinMode);
    RackFxPanelSetup::colourToggle (*this, makeupButton);
    colorMappingGlobalStuff();
    // The control boxes take their colour from the theme while painting, so a repaint is enough to
    // recolour them.
    repaint();
}

void ZuRackFx_CompPanel::initialize()
{
    // Synchronous notification makes the listeners, the makeup attachment among them, take over
    // each new state before the next line runs.
    minimizeButton.setToggleState (false, juce::sendNotificationSync);
    powerButton.setToggleState (true, juce::sendNotificationSync);
    thresholdBox.initKnobUnit (thresholdDefault);
    ratioBox.initKnobUnit (ratioDefault);
    attackBox.initKnobUnit (attackDefault);
    releaseBox.initKnobUnit (releaseDefault);
    gainBox.initKnobUnit (gainDefault);
    mixBox.initKnobUnit (mixDefault);
    makeupButton.setToggleState (false, juce::sendNotificationSync);
}

void ZuRackFx_CompPanel::addLocalVtToParentVt (juce::ValueTree& parent)
{
    RackFxPanelSetup::appendModelState (*this, fxData, parent);
}

// Restores the panel from a saved tree through its controls. An invalid tree changes nothing. The
// makeup switch is read as the whole number at the start of its text, so "1" and "1.0" turn it on
// and "0" or "0.0" turn it off.
void ZuRackFx_CompPanel::updateFxStateFromVt (const juce::ValueTree& tree)
{
    if (! tree.isValid())
        return;
    loadGlobalState (tree);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_comp_thresh", thresholdBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_comp_ratio", ratioBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_comp_atk", attackBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_comp_rel", releaseBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_comp_dw", mixBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_comp_gain", gainBox);
    // An older preset without the switch leaves it as it is.
    if (tree.hasProperty ("fx_comp_makeup"))
        makeupButton.setToggleState (tree["fx_comp_makeup"].toString().getIntValue() != 0, juce::sendNotificationSync);
}

juce::XmlElement ZuRackFx_CompPanel::getXmlStateForSaveingPreset (const juce::String&)
{
    return juce::XmlElement (juce::Identifier());
}
