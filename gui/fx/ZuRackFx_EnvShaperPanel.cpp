/*
 * Ties three number boxes, for attack, sustain and mix, to the envelope shaper's parameters,
 * resets them and restores them from a saved tree. Construction, attachment and loading use the
 * same three boxes, while the model is handed to the base class and not kept here.
 */
#include "gui/fx/ZuRackFx_EnvShaperPanel.h"
#include "gui/fx/DynamicsValueTexts.h"
#include "gui/fx/RackFxPanelSetup.h"
#include "gui/fx/RackFxValueTexts.h"
#include "fx/FxEnvShaperData.h"

ZuRackFx_EnvShaperPanel::ZuRackFx_EnvShaperPanel (FxEnvShaperData& model) : RackFxColumnPanel ("Env Shaper", widthFactor, model)
{
    // Called from this body because the boxes are members of this class and do not exist yet while
    // the base constructor runs. The texts follow the order of boxes().
    setUpBoxes ({ "(De)Emphasizes the attack of transients",
                  "Increases/Decreases the sustain portion of the incoming signal", "Controls the dry/wet balance" });
}

ZuRackFx_EnvShaperPanel::~ZuRackFx_EnvShaperPanel() = default;

void ZuRackFx_EnvShaperPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    setPowerButtonAttach (state, "fx_envshaper_onoff");
    attackBox.setAttachments (state, "fx_envshaper_atk");
    attackBox.valueBox.textFromValueFunction = [] (double v) { return DynamicsValueTexts::emphasis (v); };
    sustainBox.setAttachments (state, "fx_envshaper_sus");
    sustainBox.valueBox.textFromValueFunction = [] (double v) { return DynamicsValueTexts::emphasis (v); };
    mixBox.setAttachments (state, "fx_envshaper_mix");
    mixBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::mix (v); };
    // Applies the current power state once the boxes are attached.
    onoffButtonStateChange (powerButton.getToggleState());
}

void ZuRackFx_EnvShaperPanel::initialize()
{
    minimizeButton.setToggleState (false, juce::sendNotificationSync);
    powerButton.setToggleState (true, juce::sendNotificationSync);
    attackBox.initKnobUnit (emphasisDefault);
    sustainBox.initKnobUnit (emphasisDefault);
    mixBox.initKnobUnit (mixDefault);
}

void ZuRackFx_EnvShaperPanel::updateFxStateFromVt (const juce::ValueTree& tree)
{
    // An invalid tree changes nothing, so the current settings survive a failed lookup.
    if (! tree.isValid())
        return;
    loadGlobalState (tree);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_envshaper_atk", attackBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_envshaper_sus", sustainBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_envshaper_mix", mixBox);
}
