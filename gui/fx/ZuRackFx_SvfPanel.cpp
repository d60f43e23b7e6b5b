/*
 * Builds and runs the filter unit of the effects rack: three envelope boxes in a left column, and
 * a response display above the type selector, cutoff and resonance. The constructor sets up the
 * controls, and setAttachments binds them to host parameters and installs their text functions.
 * Layout runs from resized and leaves ctrlAreaPath ready for paint to fill. Presets are written
 * from fxData and read back through the controls.
 */
#include "gui/fx/ZuRackFx_SvfPanel.h"
#include "gui/fx/RackFxPanelSetup.h"
#include "gui/fx/RackFxValueTexts.h"
#include "fx/FxSvfData.h"

// Members are built in the order the class declares them, not the order written here. display
// comes first and receives *this before the boxes, the selector and timeCurve exist, so its
// constructor must not reach into them. It is given model rather than fxData, which is bound last.
// Its starting colours are those of scheme 0 until colorMapping runs.
ZuRackFx_SvfPanel::ZuRackFx_SvfPanel (FxSvfData& model)
    : display (*this, model, Vantor_ColorTheme().getColour (RackFxPanelSetup::panelBg, 0),
               Vantor_ColorTheme().getColour (RackFxPanelSetup::title, 0)),
      timeCurve ([] (double v) { return RackFxValueTexts::timeCurve (v); }, 0.0, 1.0, timeCurvePoints),
      fxData (model)
{
    canDeleteFromRack = true;
    titleLabel.setText ("SVF", juce::dontSendNotification);
    widthRatio = widthFactor;

    RackFxPanelSetup::setUpNumberBox (*this, envDepthBox, "Sets the amount level of the envelope follower > cutoff", false);
    // Marks the depth as a value that swings to both sides of a centre.
    envDepthBox.valueBox.getProperties().set ("bipolar", 1);
    RackFxPanelSetup::setUpNumberBox (*this, cutoffBox, "Sets the cutoff frequency", false);
    RackFxPanelSetup::setUpNumberBox (*this, resoBox, "Sets the resonance level", false);
    RackFxPanelSetup::setUpNumberBox (*this, attackBox, "Sets the attack time of the envelope follower", false);
    RackFxPanelSetup::setUpNumberBox (*this, releaseBox, "Sets the release time of the envelope follower", false);
    for (auto* box : boxes())
        box->valueBox.getProperties().set ("fontsize", boxFontSize);
    addAndMakeVisible (typeSelector);
    addAndMakeVisible (display);
}

ZuRackFx_SvfPanel::~ZuRackFx_SvfPanel() = default;

// Connects power, filter type and the five boxes, then applies the power state. The text functions
// follow the attachments, so that attaching cannot replace them.
void ZuRackFx_SvfPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    setPowerButtonAttach (state, "fx_svf_onoff");
    typeSelector.setAttachment (state, "fx_svf_ftype");
    envDepthBox.setAttachments (state, "fx_svf_envdep");
    envDepthBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::svfEnvDepth (v); };
    cutoffBox.setAttachments (state, "fx_svf_cf");
    cutoffBox.valueBox.textFromValueFunction = [] (double v)
    {
        return RackFxValueTexts::frequency (RackFxValueTexts::svfCutoffHz (v));
    };
    resoBox.setAttachments (state, "fx_svf_reso");
    resoBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::flooredHundred (v); };
    attackBox.setAttachments (state, "fx_svf_envatk");
    attackBox.valueBox.textFromValueFunction = [this] (double v)
    {
        // Reads the time curve from the table built in the constructor instead of computing it for
        // every text. The table has 128 points over 0 to 1, and the input is held to that range.
        // Values between points are interpolated: 0.5 falls at position 63.5, halfway between
        // entries 63 and 64.
        return RackFxValueTexts::attackTime (timeCurve.processSample (juce::jlimit (0.0, 1.0, v)));
    };
    releaseBox.setAttachments (state, "fx_svf_envrel");
    releaseBox.valueBox.textFromValueFunction = [this] (double v)
    {
        return RackFxValueTexts::releaseTime (timeCurve.processSample (juce::jlimit (0.0, 1.0, v)));
    };
    onoffButtonStateChange (powerButton.getToggleState());
}

void ZuRackFx_SvfPanel::filterTypeButtonClicked()
{
    display.forceToRepaint();
}

// The display is switched along with the controls, so it also shows the unit as off.
void ZuRackFx_SvfPanel::onoffButtonStateChange (bool on)
{
    for (auto* box : boxes())
        box->setEnabled (on);
    typeSelector.setEnabled (on);
    display.setEnabled (on);
}

void ZuRackFx_SvfPanel::resized()
{
    resizeGlobalStuff();
    calcGuiBaseStuff();
}

// Splits unitArea into a left column of width L and a right part of width R, in whole pixels. The
// numbers below assume a unitArea of 400 by 200 at the origin. A minimised panel gets an empty
// path and keeps its children's old bounds.
void ZuRackFx_SvfPanel::calcGuiBaseStuff()
{
    ctrlAreaPath.clear();
    if (isMinimised())
        return;

    const int X = unitArea.getX(), Y = unitArea.getY(), W = unitArea.getWidth(), H = unitArea.getHeight();
    const int h = juce::jmax (H - 2, 0);
    const int m = juce::jlimit (2, 10, (int) (0.009f * (float) W));
    int u = juce::jmax (W - 2 * m, 0);
    // Takes a further sliver off the width, at least one pixel if there is any: 394 becomes 391,
    // which splits into L = 94 and R = 297.
    u -= juce::jmin (u, juce::jmax ((int) (0.008f * (float) u), 1));
    const int L = juce::jmin ((int) (0.241f * (float) u), u), R = u - L;
    const int B = juce::jmin ((int) (0.28f * (float) h), h);
    const int bottomTop = Y + h + 1 - B;
    // The bottom strip is trimmed from below, so its top edge stays at bottomTop: B = 55 starts at
    // 144 and Bi = 52.
    const int Bi = B - juce::jmin (B, (int) (0.07f * (float) B));

    const int o = (int) (0.031f * (float) (h - B));
    const int dispX = X + m + L;
    display.setBounds (dispX, Y + o + 1, R, juce::jmax (h - B - 2 * o, 0));

    const int k = juce::jmax ((int) (0.12f * (float) L), 2);
    const int h4 = juce::jmax (h - 4, 0);
    const int P = (int) (0.3f * (float) h4);
    const int colGap = juce::jmax ((int) (0.025f * (float) h4), 1);
    // Centres the stack of three boxes and two gaps. With h4 = 194, P = 58 and colGap = 4, 12
    // pixels are left over, so the boxes start at y = 9, 71 and 133.
    int y = Y + 3 + (h4 - 3 * P - 2 * colGap) / 2;
    for (auto* box : { &envDepthBox, &attackBox, &releaseBox })
    {
        box->setBounds (X + m + k, y, juce::jmax (L - 2 * k, 0), P);
        y += P + colGap;
    }

    // F is the type selector's share of the right part. The second control area and the cutoff and
    // resonance pair both start after it, so a change here moves them too.
    const int F = juce::jmin ((int) (0.23f * (float) R), R);
    const int F2 = F - juce::jmin (F, 1);
    typeSelector.setBounds (dispX + juce::jmin (F, 1), bottomTop, F2 - juce::jmin (F2, (int) (0.1f * (float) F2)), Bi);

    const int Rr = juce::jmax (R - 2 * k - F, 0);
    const int bw = juce::jmax ((int) (0.47f * (float) Rr), 0);
    const int gap = (int) (0.07f * (float) Rr);
    // Two boxes at 0.47 and a gap at 0.07 add up to 1.01 of Rr, so the leftover is close to zero
    // and can be slightly negative. For Rr = 207 it is 207 - 194 - 14 = -1, which integer division
    // turns into 0. The margin k on either side absorbs the extra pixel.
    const int pairX = dispX + F + k + (Rr - 2 * bw - gap) / 2;
    const int inset = (int) (0.105f * (float) Bi);
    const int bh = juce::jmax (Bi - 2 * inset, 0);
    cutoffBox.setBounds (pairX, bottomTop + inset + 1, bw, bh);
    resoBox.setBounds (pairX + bw + gap, bottomTop + inset + 1, bw, bh);

    // The path gets two separate rounded rectangles, one behind the envelope column and one behind
    // cutoff and resonance. The type selector and the display have none.
    const int a = juce::jmax ((int) (0.05f * (float) L), 2), b = juce::jmax ((int) (0.028f * (float) h), 2);
    ctrlAreaPath.addRoundedRectangle ((float) (X + m + a), (float) (Y + 1 + b), (float) juce::jmax (L - 2 * a, 0),
                                      (float) juce::jmax (h - 2 * b, 0), 2.0f);
    ctrlAreaPath.addRoundedRectangle ((float) (dispX + F + 1), (float) (bottomTop + 1), (float) juce::jmax (R - F - 2, 0),
                                      (float) juce::jmax (Bi - 2, 0), 2.0f);
}

void ZuRackFx_SvfPanel::paint (juce::Graphics& g)
{
    paintGlobalStuff (g);
    RackFxPanelSetup::fillControlArea (g, ctrlAreaPath, themeColour (RackFxPanelSetup::ctrlBox));
    dDFocusPaint (g);
}

// Hands skinMode to the display, the boxes and the selector before the shared parts are recoloured
// and the panel is repainted.
void ZuRackFx_SvfPanel::colorMapping()
{
    display.setColorMode (skinMode);
    for (auto* box : boxes())
        box->handleKnobColorMap (skinMode);
    typeSelector.setColorMode (skinMode);
    colorMappingGlobalStuff();
    repaint();
}

// Restores the defaults: expanded, powered on, no envelope depth, cutoff at 1, no resonance and
// the first filter type.
void ZuRackFx_SvfPanel::initialize()
{
    minimizeButton.setToggleState (false, juce::sendNotificationSync);
    powerButton.setToggleState (true, juce::sendNotificationSync);
    envDepthBox.initKnobUnit (0.0f);
    cutoffBox.initKnobUnit (1.0f);
    attackBox.initKnobUnit (0.2195f);
    releaseBox.initKnobUnit (0.6638f);
    resoBox.initKnobUnit (0.0f);
    typeSelector.setChoice (0.0);
}

void ZuRackFx_SvfPanel::addLocalVtToParentVt (juce::ValueTree& parent)
{
    RackFxPanelSetup::appendModelState (*this, fxData, parent);
}

// Does nothing for an invalid tree. A missing filter type yields an empty value, whose text parses
// as 0.0, and that is the choice initialize makes too.
void ZuRackFx_SvfPanel::updateFxStateFromVt (const juce::ValueTree& tree)
{
    if (! tree.isValid())
        return;
    loadGlobalState (tree);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_svf_cf", cutoffBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_svf_reso", resoBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_svf_envdep", envDepthBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_svf_envatk", attackBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_svf_envrel", releaseBox);
    // An absent type falls back to low-pass, its default.
    typeSelector.setChoice (tree["fx_svf_ftype"].toString().getDoubleValue());
}

juce::XmlElement ZuRackFx_SvfPanel::getXmlStateForSaveingPreset (const juce::String&)
{
    return juce::XmlElement (juce::Identifier());
}
