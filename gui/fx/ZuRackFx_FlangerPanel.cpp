/*
 * Connects six number boxes to the flanger's parameters and supplies the rate text for the header
 * image, which the base class draws. A rate change or the panel becoming visible requests a new
 * header, while a resize draws one directly. Saving goes through the model, and loading puts the
 * stored values back into the boxes by parameter name.
 */
#include "gui/fx/ZuRackFx_FlangerPanel.h"
#include "gui/fx/ModFxValueTexts.h"
#include "gui/fx/RackFxPanelSetup.h"
#include "gui/fx/RackFxValueTexts.h"
#include "fx/FxFlangerData.h"

ZuRackFx_FlangerPanel::ZuRackFx_FlangerPanel (FxFlangerData& model)
    : RackFxSpreadPanel ("FLANGER", "Flanger", widthFactor, unitShares), fxData (model)
{
    RackFxPanelSetup::setUpNumberBox (*this, rateBox, "Sets the modulation frequency", false);
    RackFxPanelSetup::setUpNumberBox (*this, depthBox, "Sets the modulation depth", false);
    RackFxPanelSetup::setUpNumberBox (*this, offsetBox, "Sets the modulation offset", false);
    RackFxPanelSetup::setUpNumberBox (*this, fbBox, "Sets the feedback level", false);
    // Feedback runs from -1 to 1: its bar grows from the centre.
    fbBox.valueBox.getProperties().set ("bipolar", 1);
    RackFxPanelSetup::setUpNumberBox (*this, stereoBox, "Sets the stereo spread", false);
    RackFxPanelSetup::setUpNumberBox (*this, mixBox, "Sets the mix level", false);
    addAndMakeVisible (meter);
}

ZuRackFx_FlangerPanel::~ZuRackFx_FlangerPanel() = default;

void ZuRackFx_FlangerPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    setPowerButtonAttach (state, "fx_flanger_onoff");
    rateBox.setAttachments (state, "fx_flanger_rate");
    rateBox.valueBox.textFromValueFunction = [] (double v) { return ModFxValueTexts::flangerRate (v); };
    // The header shows the rate, so a change here has to refresh it as well as the box. The
    // request carries a delay instead of drawing on the spot.
    rateBox.valueBox.onValueChange = [this] { requestHeader (rateChangeMs); };
    depthBox.setAttachments (state, "fx_flanger_depth");
    depthBox.valueBox.textFromValueFunction = [] (double v) { return ModFxValueTexts::flangerDepth (v); };
    // The offset box is stored under the "delay" parameter name; attaching and loading must both
    // use it, or saved offsets would be lost.
    offsetBox.setAttachments (state, "fx_flanger_delay");
    offsetBox.valueBox.textFromValueFunction = [] (double v) { return ModFxValueTexts::flangerOffset (v); };
    fbBox.setAttachments (state, "fx_flanger_fb");
    fbBox.valueBox.textFromValueFunction = [] (double v) { return ModFxValueTexts::flangerFeedback (v); };
    stereoBox.setAttachments (state, "fx_flanger_stereo");
    stereoBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::percent (v); };
    showSpreadOf (stereoBox);
    mixBox.setAttachments (state, "fx_flanger_mix");
    mixBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::percent (v); };
    onoffButtonStateChange (powerButton.getToggleState());
}

// Reads the box when asked, so no copy of the rate can go stale. The header has its own format,
// separate from the box's flangerRate text.
juce::String ZuRackFx_FlangerPanel::headerValueText()
{
    return ModFxValueTexts::flangerHeaderRate (rateBox.valueBox.getValue());
}

// Called for hiding as well as showing; only showing needs a header.
void ZuRackFx_FlangerPanel::visibilityChanged()
{
    if (isVisible())
        requestHeader (shownMs);
}

void ZuRackFx_FlangerPanel::resized()
{
    resizeGlobalStuff();
    calcGuiBaseStuff();
    // Comes after the layout pass and draws at once, with "--" in place of the rate.
    createDispImg ("--");
}

// Resets through the controls themselves, with synchronous notifications for the buttons, so their
// listeners have run by the time each call returns.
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
    RackFxPanelSetup::appendModelState (*this, fxData, parent);
}

void ZuRackFx_FlangerPanel::updateFxStateFromVt (const juce::ValueTree& tree)
{
    // Without a valid tree the panel keeps its present values.
    if (! tree.isValid())
        return;
    loadGlobalState (tree);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_flanger_rate", rateBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_flanger_depth", depthBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_flanger_fb", fbBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_flanger_mix", mixBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_flanger_stereo", stereoBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_flanger_delay", offsetBox);
}
