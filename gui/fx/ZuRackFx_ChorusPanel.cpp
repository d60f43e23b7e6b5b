/*
 * Runs the chorus unit: four number boxes bound to the fx_chorus_ parameters and a header that
 * shows the rate as text. The header belongs to the base class, which gets its text from
 * headerValueText; this class calls requestHeader whenever the rate, power state, size or colours
 * change. Layout runs from resized into calcGuiBaseStuff, whose results paint then uses.
 */
#include "gui/fx/ZuRackFx_ChorusPanel.h"
#include "gui/fx/ModFxLayout.h"
#include "gui/fx/ModFxValueTexts.h"
#include "gui/fx/RackFxPanelSetup.h"
#include "gui/fx/RackFxResponseGrid.h"
#include "gui/fx/RackFxValueTexts.h"
#include "fx/FxChorusData.h"

ZuRackFx_ChorusPanel::ZuRackFx_ChorusPanel (FxChorusData& model)
    : RackFxModHeaderPanel ("CHORUS", "Chorus", widthFactor), fxData (model)
{
    RackFxPanelSetup::setUpNumberBox (*this, rateBox, "Sets the modulation frequency", false);
    RackFxPanelSetup::setUpNumberBox (*this, depthBox, "Sets the modulation depth", false);
    RackFxPanelSetup::setUpNumberBox (*this, lrMixBox, "Sets the mix level of left and right wet signals", false);
    RackFxPanelSetup::setUpNumberBox (*this, mixBox, "Sets the mix level", false);
    requestHeader (builtMs);
}

ZuRackFx_ChorusPanel::~ZuRackFx_ChorusPanel() = default;

void ZuRackFx_ChorusPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    setPowerButtonAttach (state, "fx_chorus_onoff");
    rateBox.setAttachments (state, "fx_chorus_rate");
    rateBox.valueBox.textFromValueFunction = [] (double v) { return ModFxValueTexts::chorusRate (v); };
    // The header repeats the rate, so it has to be asked for again with each change of this box.
    // The callback captures this, which is fine for a box that is a member of the panel.
    rateBox.valueBox.onValueChange = [this] { requestHeader (rateChangeMs); };
    depthBox.setAttachments (state, "fx_chorus_depth");
    depthBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::percent (v); };
    // The left/right mix of the wet signals is stored under the feedback ID.
    lrMixBox.setAttachments (state, "fx_chorus_fb");
    lrMixBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::percent (v); };
    mixBox.setAttachments (state, "fx_chorus_mix");
    mixBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::percent (v); };
    // Besides setting the boxes' enabled state, this requests a header for the newly bound rate.
    onoffButtonStateChange (powerButton.getToggleState());
}

// Uses the rate box's own formatter, so header and box show the same text.
juce::String ZuRackFx_ChorusPanel::headerValueText()
{
    return ModFxValueTexts::chorusRate (rateBox.valueBox.getValue());
}

void ZuRackFx_ChorusPanel::onoffButtonStateChange (bool on)
{
    for (auto* box : boxes())
        box->setEnabled (on);
    requestHeader (powerChangeMs);
}

void ZuRackFx_ChorusPanel::resized()
{
    resizeGlobalStuff();
    calcGuiBaseStuff();
    // Requested last, after calcGuiBaseStuff has set dispArea and displayScale for the new size.
    requestHeader (resizeMs);
}

void ZuRackFx_ChorusPanel::calcGuiBaseStuff()
{
    ctrlAreaPath.clear();
    // Taken before the early return, so the scale is refreshed even for a minimised unit.
    displayScale = RackFxResponseGrid::displayScale();
    if (isMinimised())
        return;

    const auto body = ModFxLayout::body (unitArea, padXShare, padYShare, ctrlShare, ctrlAreaPath);
    // The header gets what the controls leave above them, less a gap.
    dispArea = ModFxLayout::lessGap (body.above(), imgGapShare).toFloat();
    // Fills two rows of two in the order of boxes(): rate and depth, then left/right mix and mix.
    ModFxLayout::grid (body.controls, 2, colShare).place (boxes());
}

void ZuRackFx_ChorusPanel::paint (juce::Graphics& g)
{
    paintGlobalStuff (g);
    RackFxPanelSetup::fillControlArea (g, ctrlAreaPath, themeColour (RackFxPanelSetup::ctrlBox));
    paintHeader (g);
    dDFocusPaint (g);
}

void ZuRackFx_ChorusPanel::colorMapping()
{
    for (auto* box : boxes())
        box->handleKnobColorMap (skinMode);
    colorMappingGlobalStuff();
    // The header is requested anew here, as its colours may no longer match the theme.
    requestHeader (colourChangeMs);
}

void ZuRackFx_ChorusPanel::initialize()
{
    minimizeButton.setToggleState (false, juce::sendNotificationSync);
    powerButton.setToggleState (true, juce::sendNotificationSync);
    rateBox.initKnobUnit (0.1f);
    depthBox.initKnobUnit (1.0f);
    lrMixBox.initKnobUnit (0.0f);
    mixBox.initKnobUnit (0.5f);
}

void ZuRackFx_ChorusPanel::addLocalVtToParentVt (juce::ValueTree& parent)
{
    RackFxPanelSetup::appendModelState (*this, fxData, parent);
}

// An invalid tree changes nothing. The IDs have to match those in setAttachments, including the
// feedback ID that carries the left/right mix.
void ZuRackFx_ChorusPanel::updateFxStateFromVt (const juce::ValueTree& tree)
{
    if (! tree.isValid())
        return;
    loadGlobalState (tree);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_chorus_rate", rateBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_chorus_depth", depthBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_chorus_fb", lrMixBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_chorus_mix", mixBox);
}
