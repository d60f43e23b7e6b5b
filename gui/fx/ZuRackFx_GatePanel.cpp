/*
 * Connects four gate parameters to their boxes and feeds two of them, threshold and ratio, to the
 * display. That link runs through onValueChange, which setAttachments installs, and it then pushes
 * the current values once. The texts of ratio, attack and release share one lookup table, read
 * through curveAt. Layout fills ctrlAreaPath, which paint draws behind the children, while the
 * display is a child component of its own.
 */
#include "gui/fx/ZuRackFx_GatePanel.h"
#include "gui/fx/DynamicsValueTexts.h"
#include "gui/fx/RackFxBodyLayout.h"
#include "gui/fx/RackFxDynamicsLayout.h"
#include "gui/fx/RackFxPanelSetup.h"
#include "gui/fx/RackFxValueTexts.h"
#include "fx/FxGateData.h"

// Members are built in the order of their declaration, and display comes before fxData. It is
// therefore given the model parameter, as fxData is not yet bound at that point. The time curve is
// sampled once here at 128 points over 0 to 1, so later text updates only read the table.
ZuRackFx_GatePanel::ZuRackFx_GatePanel (FxGateData& model)
    : display (*this, model, Vantor_ColorTheme().getColour (RackFxPanelSetup::panelBg, 0),
               Vantor_ColorTheme().getColour (RackFxPanelSetup::title, 0)),
      fxData (model),
      timeCurve ([] (double v) { return RackFxValueTexts::timeCurve (v); }, 0.0, 1.0, timeCurvePoints)
{
    canDeleteFromRack = true;
    titleLabel.setText ("Gate", juce::dontSendNotification);
    widthRatio = widthFactor;

    RackFxPanelSetup::setUpNumberBox (*this, thresholdBox, "Sets the threshold level", false);
    RackFxPanelSetup::setUpNumberBox (*this, ratioBox, "Sets the ratio", false);
    RackFxPanelSetup::setUpNumberBox (*this, attackBox, "Sets the attack time", false);
    RackFxPanelSetup::setUpNumberBox (*this, releaseBox, "Sets the release time", false);
    for (auto* box : boxes())
        box->valueBox.getProperties().set ("fontsize", boxFontSize);
    addAndMakeVisible (display);
}

ZuRackFx_GatePanel::~ZuRackFx_GatePanel() = default;

// Maps a raw box value to the shared time curve, interpolating between table points. The limit
// keeps the index inside the table, which covers 0 to 1 only.
double ZuRackFx_GatePanel::curveAt (double value) const
{
    return timeCurve.processSample (juce::jlimit (0.0, 1.0, value));
}

void ZuRackFx_GatePanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    setPowerButtonAttach (state, "fx_ngate_onoff");
    thresholdBox.setAttachments (state, "fx_ngate_thresh");
    thresholdBox.valueBox.textFromValueFunction = [] (double v) { return DynamicsValueTexts::gateThreshold (v); };
    thresholdBox.valueBox.onValueChange = [this] { display.setThresh (thresholdBox.valueBox.getValue()); };
    ratioBox.setAttachments (state, "fx_ngate_ratio");
    // The ratio text needs both the raw value and its curve value, whereas the attack and release
    // texts need the curve value alone.
    ratioBox.valueBox.textFromValueFunction = [this] (double v) { return DynamicsValueTexts::gateRatio (v, curveAt (v)); };
    ratioBox.valueBox.onValueChange = [this] { display.setRatio (ratioBox.valueBox.getValue()); };
    attackBox.setAttachments (state, "fx_ngate_atk");
    attackBox.valueBox.textFromValueFunction = [this] (double v) { return DynamicsValueTexts::attackTime (curveAt (v)); };
    releaseBox.setAttachments (state, "fx_ngate_rel");
    releaseBox.valueBox.textFromValueFunction = [this] (double v) { return DynamicsValueTexts::releaseTime (curveAt (v)); };

    // The change actions were installed after the boxes were attached, so a value set while
    // attaching has not reached the display. Without these two calls its curve could start out
    // differing from the boxes.
    display.setThresh (thresholdBox.valueBox.getValue());
    display.setRatio (ratioBox.valueBox.getValue());
    onoffButtonStateChange (powerButton.getToggleState());
}

// Power switches the display together with the boxes, so the two never disagree about being
// enabled.
void ZuRackFx_GatePanel::onoffButtonStateChange (bool on)
{
    for (auto* box : boxes())
        box->setEnabled (on);
    display.setEnabled (on);
}

void ZuRackFx_GatePanel::resized()
{
    resizeGlobalStuff();
    calcGuiBaseStuff();
}

// Works from unitArea, which resizeGlobalStuff is expected to have updated, hence the order in
// resized. A minimised panel ends with an empty path and untouched child bounds.
void ZuRackFx_GatePanel::calcGuiBaseStuff()
{
    ctrlAreaPath.clear();
    if (isMinimised())
        return;

    const int X = unitArea.getX(), Y = unitArea.getY(), W = unitArea.getWidth(), H = unitArea.getHeight();
    auto share = [] (float f, int v) { return (int) (f * (float) v); };

    // Two columns: threshold and ratio left, the display right above attack and release.
    const int W2 = W - 3, X1 = X + 2;
    // A is the width of the right column and S that of the left. For a content area of 203 by 164,
    // W2 is 200, A is 146 and S is 54. The display then loses 2 pixels to the right gap and is 144
    // wide.
    const int A = juce::jmin (share (displayShare, W2), W2);
    const int S = W2 - A;
    const int Sx = juce::jmin (juce::jmax (share (rightGapShare, A), 2), A);
    // B is the height of the strip under the display and Bt the part of it that is used. At a
    // height of 164 they are 45 and 42, which leaves 119 above; with an inset of 3 at top and
    // bottom the display is 113 high.
    const int B = juce::jmin (share (bandShare, H), H);
    const int Bt = B - juce::jmin (share (bandTrim, B), B);
    const int D = share (displayInset, H - B);
    display.setBounds (X1 + S, Y + D, juce::jmax (A - Sx, 0), juce::jmax (H - B - 2 * D, 0));

    const int N = juce::jmax (share (marginShare, S), 2);
    const int Lw = juce::jmax (S - 2 * N, 0);
    const int H4 = juce::jmax (H - 4, 0);
    const int Hb = juce::jmax (share (boxShare, H4), 0);
    const int G = share (rowGapShare, H4);
    // Centres a stack of three box heights and two gaps, of which the upper two places are filled.
    // With H 164, boxes of 47 and gaps of 3 leave 13 pixels, so threshold starts at 8 and ratio at
    // 59 from the top.
    const int y1 = Y + (H4 - 3 * Hb - 2 * G) / 2 + 2;
    thresholdBox.setBounds (X1 + N, y1, Lw, Hb);
    ratioBox.setBounds (X1 + N, y1 + Hb + G + 1, Lw, Hb);

    // Attack and release get the same strip, Y + H - B with height Bt, that the control box below
    // is drawn on. Change both calls together, or the boxes will slip off their background.
    RackFxDynamicsLayout::placePair (attackBox, releaseBox, X1 + S + N, juce::jmax (A - Sx - 2 * N, 0), Y + H - B, Bt,
                                     pairShare, pairGapShare, pairInset);

    RackFxDynamicsLayout::addColumnBox (ctrlAreaPath, X1, Y, S, H);
    RackFxBodyLayout::addControlBox (ctrlAreaPath, X1 + S, Y + H - B, A - Sx, Bt);
}

void ZuRackFx_GatePanel::paint (juce::Graphics& g)
{
    paintGlobalStuff (g);
    RackFxPanelSetup::fillControlArea (g, ctrlAreaPath, themeColour (RackFxPanelSetup::ctrlBox));
    dDFocusPaint (g);
}

// The display has its own colour mode and must be told of the skin separately from the boxes.
void ZuRackFx_GatePanel::colorMapping()
{
    for (auto* box : boxes())
        box->handleKnobColorMap (skinMode);
    display.setColorMode (skinMode);
    colorMappingGlobalStuff();
    repaint();
}

// Opens the panel and switches it on before setting the defaults. Attack starts near the bottom of
// its range at 0.03, the other three in the middle.
void ZuRackFx_GatePanel::initialize()
{
    minimizeButton.setToggleState (false, juce::sendNotificationSync);
    powerButton.setToggleState (true, juce::sendNotificationSync);
    thresholdBox.initKnobUnit (thresholdDefault);
    ratioBox.initKnobUnit (ratioDefault);
    attackBox.initKnobUnit (attackDefault);
    releaseBox.initKnobUnit (releaseDefault);
}

void ZuRackFx_GatePanel::addLocalVtToParentVt (juce::ValueTree& parent)
{
    RackFxPanelSetup::appendModelState (*this, fxData, parent);
}

// Ignores an invalid tree, so the present settings survive. Each name has to equal the ID that its
// box is attached to.
void ZuRackFx_GatePanel::updateFxStateFromVt (const juce::ValueTree& tree)
{
    if (! tree.isValid())
        return;
    loadGlobalState (tree);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_ngate_thresh", thresholdBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_ngate_ratio", ratioBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_ngate_atk", attackBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_ngate_rel", releaseBox);
}

juce::XmlElement ZuRackFx_GatePanel::getXmlStateForSaveingPreset (const juce::String&)
{
    return juce::XmlElement (juce::Identifier());
}
