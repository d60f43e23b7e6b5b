/*
 * Runs the phaser's rack unit on top of the shared spread panel, which supplies the layout and the
 * header. This class contributes the six boxes, their parameter bindings and value texts, and the
 * rate text for the header. A new header is requested after construction, after a resize and
 * whenever the rate changes, and the text is then taken from the rate box through
 * headerValueText().
 */
#include "gui/fx/ZuRackFx_PhaserPanel.h"
#include "gui/fx/ModFxValueTexts.h"
#include "gui/fx/RackFxPanelSetup.h"
#include "gui/fx/RackFxValueTexts.h"
#include "fx/FxPhaserData.h"

namespace
{
// Used by both the rate box and the header, so the two show the same text for the same value.
juce::String rateText (double v)   { return RackFxValueTexts::frequency (ModFxValueTexts::lfoRateHz (v)); }
juce::String centreText (double v) { return RackFxValueTexts::frequency (ModFxValueTexts::phaserCentreHz (v)); }
}

// The width and shares are static constants, so they can be passed before any member of this class
// exists. The overrides of boxes() and headerValueText() take effect only once the base
// constructor has finished.
ZuRackFx_PhaserPanel::ZuRackFx_PhaserPanel (FxPhaserData& model)
    : RackFxSpreadPanel ("PHASER", "Phaser", widthFactor, unitShares), fxData (model)
{
    RackFxPanelSetup::setUpNumberBox (*this, rateBox, "Sets the modulation frequency", false);
    RackFxPanelSetup::setUpNumberBox (*this, centerBox, "Sets the centre frequency of the sweep", false);
    RackFxPanelSetup::setUpNumberBox (*this, depthBox, "Sets the modulation depth", false);
    RackFxPanelSetup::setUpNumberBox (*this, fbBox, "Sets the feedback level", false);
    RackFxPanelSetup::setUpNumberBox (*this, stereoBox, "Sets the stereo spread", false);
    RackFxPanelSetup::setUpNumberBox (*this, mixBox, "Sets the mix level", false);
    addAndMakeVisible (meter);
    requestHeader (builtMs);
}

ZuRackFx_PhaserPanel::~ZuRackFx_PhaserPanel() = default;

void ZuRackFx_PhaserPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    setPowerButtonAttach (state, "fx_phaser_onoff");
    rateBox.setAttachments (state, "fx_phaser_rate");
    rateBox.valueBox.textFromValueFunction = rateText;
    // The header shows the rate too, so without this callback it would keep the old text after a
    // change.
    rateBox.valueBox.onValueChange = [this] { requestHeader (rateChangeMs); };
    centerBox.setAttachments (state, "fx_phaser_center");
    centerBox.valueBox.textFromValueFunction = centreText;
    depthBox.setAttachments (state, "fx_phaser_depth");
    depthBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::percent (v); };
    fbBox.setAttachments (state, "fx_phaser_fb");
    fbBox.valueBox.textFromValueFunction = [] (double v) { return ModFxValueTexts::plainHundred (v); };
    // The stereo spread's parameter id ends in "wid", not in the name of the box; loading uses the
    // same id.
    stereoBox.setAttachments (state, "fx_phaser_wid");
    stereoBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::percent (v); };
    showSpreadOf (stereoBox);
    mixBox.setAttachments (state, "fx_phaser_mix");
    mixBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::percent (v); };
    onoffButtonStateChange (powerButton.getToggleState());
}

juce::String ZuRackFx_PhaserPanel::headerValueText()
{
    return rateText (rateBox.valueBox.getValue());
}

void ZuRackFx_PhaserPanel::resized()
{
    resizeGlobalStuff();
    calcGuiBaseStuff();
    // Requested after the layout, so that the new bounds are already set, and with a larger figure
    // than a rate change uses (100 against 10).
    requestHeader (resizeMs);
}

void ZuRackFx_PhaserPanel::initialize()
{
    minimizeButton.setToggleState (false, juce::sendNotificationSync);
    powerButton.setToggleState (true, juce::sendNotificationSync);
    rateBox.initKnobUnit (0.45f);
    centerBox.initKnobUnit (0.5f);
    depthBox.initKnobUnit (1.0f);
    fbBox.initKnobUnit (0.5f);
    stereoBox.initKnobUnit (0.0f);
    mixBox.initKnobUnit (1.0f);
}

void ZuRackFx_PhaserPanel::addLocalVtToParentVt (juce::ValueTree& parent)
{
    RackFxPanelSetup::appendModelState (*this, fxData, parent);
}

// An invalid tree changes nothing. The boxes are loaded one by one under their parameter ids, so a
// box added to this panel needs a line here as well as in setAttachments and initialize().
void ZuRackFx_PhaserPanel::updateFxStateFromVt (const juce::ValueTree& tree)
{
    if (! tree.isValid())
        return;
    loadGlobalState (tree);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_phaser_rate", rateBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_phaser_depth", depthBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_phaser_fb", fbBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_phaser_mix", mixBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_phaser_center", centerBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_phaser_wid", stereoBox);
}
