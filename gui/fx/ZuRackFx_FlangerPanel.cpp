#include "gui/fx/ZuRackFx_FlangerPanel.h"
#include "gui/fx/ModFxLayout.h"
#include "gui/fx/ModFxValueTexts.h"
#include "gui/fx/RackFxPanelSetup.h"
#include "gui/fx/RackFxResponseGrid.h"
#include "gui/fx/RackFxValueTexts.h"
#include "fx/FxFlangerData.h"

using namespace RackFxPanelSetup;

namespace
{
constexpr double widthFactor = 1.02667;
constexpr int rateChangeMs = 10, powerChangeMs = 10, colourChangeMs = 30, shownMs = 100;
constexpr float padXShare = 0.029f, padYShare = 0.022f, ctrlShare = 0.67f, meterShare = 0.2f, meterInset = 0.23f,
                imgGapShare = 0.05f, colShare = 0.29f;
}

ZuRackFx_FlangerPanel::ZuRackFx_FlangerPanel (FxFlangerData& model)
    : RackFxModHeaderPanel ("FLANGER", "Flanger", widthFactor), fxData (model)
{
    setUpNumberBox (*this, rateBox, "Sets the modulation frequency", false);
    setUpNumberBox (*this, depthBox, "Sets the modulation depth", false);
    setUpNumberBox (*this, offsetBox, "Sets the modulation offset", false);
    setUpNumberBox (*this, fbBox, "Sets the feedback level", false);
    // Feedback runs from -1 to 1: its bar grows from the centre.
    fbBox.valueBox.getProperties().set ("bipolar", 1);
    setUpNumberBox (*this, stereoBox, "Sets the stereo spread", false);
    setUpNumberBox (*this, mixBox, "Sets the mix level", false);
    addAndMakeVisible (meter);
}

ZuRackFx_FlangerPanel::~ZuRackFx_FlangerPanel() = default;

void ZuRackFx_FlangerPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    setPowerButtonAttach (state, "fx_flanger_onoff");
    rateBox.setAttachments (state, "fx_flanger_rate");
    rateBox.valueBox.textFromValueFunction = [] (double v) { return ModFxValueTexts::flangerRate (v); };
    rateBox.valueBox.onValueChange = [this] { requestHeader (rateChangeMs); };
    depthBox.setAttachments (state, "fx_flanger_depth");
    depthBox.valueBox.textFromValueFunction = [] (double v) { return ModFxValueTexts::flangerDepth (v); };
    offsetBox.setAttachments (state, "fx_flanger_delay");
    offsetBox.valueBox.textFromValueFunction = [] (double v) { return ModFxValueTexts::flangerOffset (v); };
    fbBox.setAttachments (state, "fx_flanger_fb");
    fbBox.valueBox.textFromValueFunction = [] (double v) { return ModFxValueTexts::flangerFeedback (v); };
    stereoBox.setAttachments (state, "fx_flanger_stereo");
    stereoBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::percent (v); };
    // Every change of the spread reaches the meter, whether from a drag, the host or a preset.
    stereoBox.valueBox.onValueChange = [this] { meter.setStereoVal ((float) stereoBox.valueBox.getValue()); };
    meter.setStereoVal ((float) stereoBox.valueBox.getValue());
    mixBox.setAttachments (state, "fx_flanger_mix");
    mixBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::percent (v); };
    onoffButtonStateChange (powerButton.getToggleState());
}

juce::String ZuRackFx_FlangerPanel::headerValueText()
{
    return ModFxValueTexts::flangerHeaderRate (rateBox.valueBox.getValue());
}

void ZuRackFx_FlangerPanel::onoffButtonStateChange (bool on)
{
    for (auto* box : boxes())
        box->setEnabled (on);
    meter.setEnabled (on);
    requestHeader (powerChangeMs);
}

void ZuRackFx_FlangerPanel::visibilityChanged()
{
    if (isVisible())
        requestHeader (shownMs);
}

void ZuRackFx_FlangerPanel::resized()
{
    resizeGlobalStuff();
    calcGuiBaseStuff();
    createDispImg ("--");
}

void ZuRackFx_FlangerPanel::calcGuiBaseStuff()
{
    ctrlAreaPath.clear();
    displayScale = RackFxResponseGrid::displayScale();
    if (isMinimised())
        return;

    const auto body = ModFxLayout::body (unitArea, padXShare, padYShare, ctrlShare, ctrlAreaPath);
    const auto band = ModFxLayout::meterBand (body, meterShare, meterInset, imgGapShare);
    meterArea = band.meter;
    meter.setBounds (meterArea);
    dispArea = band.picture.toFloat();
    ModFxLayout::grid (body.controls, 3, colShare).place (boxes());
}

void ZuRackFx_FlangerPanel::paint (juce::Graphics& g)
{
    paintGlobalStuff (g);
    fillControlArea (g, ctrlAreaPath, themeColour (ctrlBox));
    paintHeader (g);
    dDFocusPaint (g);
}

void ZuRackFx_FlangerPanel::colorMapping()
{
    for (auto* box : boxes())
        box->handleKnobColorMap (skinMode);
    meter.setColorMode (skinMode);
    colorMappingGlobalStuff();
    requestHeader (colourChangeMs);
}

void ZuRackFx_FlangerPanel::initialize()
{
    minimizeButton.setToggleState (false, juce::sendNotificationSync);
    powerButton.setToggleState (true, juce::sendNotificationSync);
    rateBox.initKnobUnit (0.41f);
    depthBox.initKnobUnit (0.8f);
    offsetBox.initKnobUnit (0.25f);
    fbBox.initKnobUnit (0.6f);
    stereoBox.initKnobUnit (0.0f);
    mixBox.initKnobUnit (0.7f);
}

void ZuRackFx_FlangerPanel::addLocalVtToParentVt (juce::ValueTree& parent)
{
    appendModelState (*this, fxData, parent);
}

void ZuRackFx_FlangerPanel::updateFxStateFromVt (const juce::ValueTree& tree)
{
    if (! tree.isValid())
        return;
    loadGlobalState (tree);
    loadModNumbBoxFromVt (tree, "fx_flanger_rate", rateBox);
    loadModNumbBoxFromVt (tree, "fx_flanger_depth", depthBox);
    loadModNumbBoxFromVt (tree, "fx_flanger_fb", fbBox);
    loadModNumbBoxFromVt (tree, "fx_flanger_mix", mixBox);
    loadModNumbBoxFromVt (tree, "fx_flanger_stereo", stereoBox);
    loadModNumbBoxFromVt (tree, "fx_flanger_delay", offsetBox);
}
