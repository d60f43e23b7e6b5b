/*
 * Runs the rack unit of the overdrive/distortion: five number boxes and a mode selector over one
 * control area. The constructor only dresses the controls; setAttachments must follow to bind them
 * to the "fx_oddist_" parameters and to apply the power state. Each resize recomputes the bounds
 * and the background path, which paint then fills. Saving passes the model to a shared helper,
 * while loading pushes stored values back through the controls.
 */
#include "gui/fx/ZuRackFx_OdDistPanel.h"
#include "gui/fx/RackFxDistortionTexts.h"
#include "gui/fx/RackFxPanelSetup.h"
#include "gui/fx/RackFxBodyLayout.h"
#include "gui/fx/RackFxValueTexts.h"
#include "fx/FxOdDistData.h"

ZuRackFx_OdDistPanel::ZuRackFx_OdDistPanel (FxOdDistData& model) : fxData (model)
{
    canDeleteFromRack = true;
    titleLabel.setText ("OD/Dist", juce::dontSendNotification);
    widthRatio = widthFactor;
    addAndMakeVisible (modeSelector);

    RackFxPanelSetup::setUpNumberBox (*this, driveBox, "Sets the drive level", false);
    RackFxPanelSetup::setUpNumberBox (*this, preFilterBox, "Sets the  cutoff frequency of the pre HP/LP filter", true);
    RackFxPanelSetup::setUpNumberBox (*this, postFilterBox, "Sets the  cutoff frequency of the post HP/LP filter", true);
    RackFxPanelSetup::setUpNumberBox (*this, gainBox, "Sets the output gain", false);
    RackFxPanelSetup::setUpNumberBox (*this, mixBox, "Sets the dry/wet balance", true);
    // These are plain component properties read by name, so the key has to stay spelt exactly like
    // this.
    for (auto* box : boxes())
        box->valueBox.getProperties().set ("fontsize", boxFontSize);
    // The gain already runs from -1 to 1: its bar grows from the middle without remapping.
    gainBox.valueBox.getProperties().set ("bipolar", 1);
}

ZuRackFx_OdDistPanel::~ZuRackFx_OdDistPanel() = default;

// The parameter ids used here are the same strings updateFxStateFromVt reads from a saved tree, so
// a renamed id has to change in both places.
void ZuRackFx_OdDistPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    setPowerButtonAttach (state, "fx_oddist_onoff");
    modeSelector.setAttachment (state, "fx_oddist_mode");
    driveBox.setAttachments (state, "fx_oddist_drive");
    driveBox.valueBox.textFromValueFunction = [] (double v) { return RackFxDistortionTexts::roundedHundred (v); };
    preFilterBox.setAttachments (state, "fx_oddist_prefilt");
    preFilterBox.valueBox.textFromValueFunction = [] (double v) { return RackFxDistortionTexts::odFilter (v); };
    postFilterBox.setAttachments (state, "fx_oddist_postfilt");
    postFilterBox.valueBox.textFromValueFunction = [] (double v) { return RackFxDistortionTexts::odFilter (v); };
    gainBox.setAttachments (state, "fx_oddist_out");
    gainBox.valueBox.textFromValueFunction = [] (double v) { return RackFxDistortionTexts::odGain (v); };
    mixBox.setAttachments (state, "fx_oddist_mix");
    mixBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::mix (v); };
    // Applies the power state once by hand, so the controls start out enabled or disabled
    // correctly even if attaching the button caused no change.
    onoffButtonStateChange (powerButton.getToggleState());
}

void ZuRackFx_OdDistPanel::onoffButtonStateChange (bool on)
{
    for (auto* box : boxes())
        box->setEnabled (on);
    modeSelector.setEnabled (on);
}

void ZuRackFx_OdDistPanel::resized()
{
    resizeGlobalStuff();
    calcGuiBaseStuff();
}

// Lays out two columns of three rows inside the unit. It reads unitArea, so resized() calls it
// after resizeGlobalStuff().
void ZuRackFx_OdDistPanel::calcGuiBaseStuff()
{
    // Cleared before the minimised check, so a minimised unit has no control area to fill and
    // repeated resizes don't pile up old boxes in the path.
    ctrlAreaPath.clear();
    if (isMinimised())
        return;

    const auto inner = RackFxBodyLayout::inner (unitArea, padXShare, padYShare);
    const int x0 = inner.getX(), y0 = inner.getY(), Wi = inner.getWidth(), Hi = inner.getHeight();
    RackFxBodyLayout::addControlBox (ctrlAreaPath, inner);

    // With an inner width of 210, a is 11 (11.55 cut down), e is 188, D is 89 and the right column
    // starts 99 after L, which leaves a gap of 10 between the columns.
    const int a = (int) (sideShare * (float) Wi), b = (int) (endShare * (float) Hi);
    const int e = juce::jmax (Wi - 2 * a, 0);
    const int L = x0 + a;
    const auto rows = RackFxBodyLayout::threeSpans (y0 + b, Hi - 2 * b, rowShare, gapShare);
    const int r = rows.size;
    const int D = juce::jmin (e, (int) (columnShare * (float) e));
    // As long as columnShare is below one half this equals D. With a larger share it keeps the
    // columns from overlapping: at 0.6 and e = 188, D would be 112 and the right column 76.
    const int rightW = juce::jmin (D, e - D);
    const int rightX = L + e - rightW;

    // The selector sits slightly inside its cell, unlike the boxes, which fill theirs; the jmax
    // calls stop a tiny unit from giving it a negative size.
    const int sx = (int) (selectorSide * (float) D), sy = (int) (selectorEnd * (float) r);
    modeSelector.setBounds (L + sx, rows.start[0] + sy, juce::jmax (D - 2 * sx, 0), juce::jmax (r - 2 * sy, 0));
    preFilterBox.setBounds (L, rows.start[1], D, r);
    gainBox.setBounds (L, rows.start[2], D, r);
    driveBox.setBounds (rightX, rows.start[0], rightW, r);
    postFilterBox.setBounds (rightX, rows.start[1], rightW, r);
    mixBox.setBounds (rightX, rows.start[2], rightW, r);
}

void ZuRackFx_OdDistPanel::paint (juce::Graphics& g)
{
    // The order is the stacking order: the shared parts lie under the control area, and whatever
    // dDFocusPaint draws comes out on top.
    paintGlobalStuff (g);
    RackFxPanelSetup::fillControlArea (g, ctrlAreaPath, themeColour (RackFxPanelSetup::ctrlBox));
    dDFocusPaint (g);
}

void ZuRackFx_OdDistPanel::colorMapping()
{
    for (auto* box : boxes())
        box->handleKnobColorMap (skinMode);
    modeSelector.setColorMode (skinMode);
    colorMappingGlobalStuff();
    repaint();
}

void ZuRackFx_OdDistPanel::initialize()
{
    // Synchronous notification means that listeners of both buttons have run before the knobs are
    // reset; a button already in the wanted state notifies nobody.
    minimizeButton.setToggleState (false, juce::sendNotificationSync);
    powerButton.setToggleState (true, juce::sendNotificationSync);
    driveBox.initKnobUnit (0.0f);
    preFilterBox.initKnobUnit (0.5f);
    postFilterBox.initKnobUnit (0.5f);
    gainBox.initKnobUnit (0.0f);
    mixBox.initKnobUnit (1.0f);
    modeSelector.setChoice (0.0);
}

void ZuRackFx_OdDistPanel::addLocalVtToParentVt (juce::ValueTree& parent)
{
    RackFxPanelSetup::appendModelState (*this, fxData, parent);
}

void ZuRackFx_OdDistPanel::updateFxStateFromVt (const juce::ValueTree& tree)
{
    // An invalid tree leaves the panel as it is rather than resetting it to defaults.
    if (! tree.isValid())
        return;
    loadGlobalState (tree);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_oddist_drive", driveBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_oddist_prefilt", preFilterBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_oddist_postfilt", postFilterBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_oddist_out", gainBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_oddist_mix", mixBox);
    // An absent mode falls back to overdrive, the default.
    modeSelector.setChoice (tree.getProperty ("fx_oddist_mode", 0).toString().getIntValue());
}

juce::XmlElement ZuRackFx_OdDistPanel::getXmlStateForSaveingPreset (const juce::String&)
{
    return juce::XmlElement (juce::Identifier());
}
