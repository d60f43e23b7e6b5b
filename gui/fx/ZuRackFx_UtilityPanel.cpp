/*
 * Connects the gain, pan and width boxes to their parameters and stored values. setAttachments()
 * binds the live parameters, and updateFxStateFromVt() reads a saved tree under the same three
 * ids, so an id changed in one must change in the other.
 */
#include "gui/fx/ZuRackFx_UtilityPanel.h"
#include "gui/fx/RackFxPanelSetup.h"
#include "gui/fx/RackFxValueTexts.h"
#include "fx/FxUtilData.h"

ZuRackFx_UtilityPanel::ZuRackFx_UtilityPanel (FxUtilData& model) : RackFxColumnPanel ("Utility", widthFactor, model)
{
    // By now the boxes exist and the virtual boxes() resolves to this class; neither is true yet
    // inside the base constructor. The texts follow the order of boxes(): gain, pan, width.
    setUpBoxes ({ "Sets the gain level", "Controls the stereo panpositions",
                  "Controls the stereo width 0 to 200%, 0% = mono" });
}

ZuRackFx_UtilityPanel::~ZuRackFx_UtilityPanel() = default;

void ZuRackFx_UtilityPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    setPowerButtonAttach (state, "fx_utility_onoff");
    gainBox.setAttachments (state, "fx_utility_gain");
    // Assigned after the attachment, because a JUCE slider attachment installs its own text
    // function when created and would replace an earlier one.
    gainBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::utilityGain (v); };
    panBox.setAttachments (state, "fx_utility_pan");
    panBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::utilityPan (v); };
    widthBox.setAttachments (state, "fx_utility_wid");
    widthBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::utilityWidth (v); };
    // Applied by hand, since a button that already matched its parameter reports no change.
    onoffButtonStateChange (powerButton.getToggleState());
}

void ZuRackFx_UtilityPanel::initialize()
{
    // Synchronous notification lets the listeners finish before the next control is set.
    minimizeButton.setToggleState (false, juce::sendNotificationSync);
    powerButton.setToggleState (true, juce::sendNotificationSync);
    for (auto* box : boxes())
        box->initKnobUnit (0.5f);
}

void ZuRackFx_UtilityPanel::updateFxStateFromVt (const juce::ValueTree& tree)
{
    // An invalid tree leaves every control as it is.
    if (! tree.isValid())
        return;
    loadGlobalState (tree);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_utility_gain", gainBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_utility_pan", panBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_utility_wid", widthBox);
}
