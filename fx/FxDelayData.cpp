/*
 * Builds the delay's parameter list and state tree from an ID prefix and tree type, so derived
 * delays reuse both under their own names. The list and the tree differ in order: ping-pong
 * follows the mix in the list but precedes the records in the tree.
 */
#include "fx/FxDelayData.h"

FxDelayData::FxDelayData() : FxDelayData ("fx_delay_", "AudioFX_Delay") {}

FxDelayData::FxDelayData (const juce::String& idPrefix, const juce::Identifier& treeType)
    : prefix (idPrefix), type (treeType)
{
    // The catalogue's defaults, so an engine run before the start-up pass sounds sane.
    time.value = 0.55f;
    lrRatio.value = 0.5f;
    feedback.value = 0.5f;
    lowPass.value = 0.7528f;
    mix.value = 0.25f;
    onOff.store (true);
}

void FxDelayData::createParamMap()
{
    beginParamMap (type, prefix + "onoff");
    addWhole (prefix + "sync", syncMode, 0, 3);
    addSwitch (prefix + "xfb", crossFeedback);
    addModParam (prefix + "time", time);
    addModParam (prefix + "lr", lrRatio);
    addModParam (prefix + "fb", feedback);
    addModParam (prefix + "hp", highPass);
    addModParam (prefix + "lp", lowPass);
    addModParam (prefix + "mix", mix);
    addSwitch (prefix + "ppong", pingPong);
    // Called here rather than in the constructor, so a derived delay's override runs and its
    // parameters land before the mix law.
    addParamsAfterPingPong();
    addSwitch (prefix + "mix_exp", mixExp);
}

void FxDelayData::writeModeProperties()
{
    unitTree.setProperty (prefix + "sync", syncMode.load(), nullptr);
    unitTree.setProperty (prefix + "xfb", crossFeedback.load(), nullptr);
    unitTree.setProperty (prefix + "ppong", pingPong.load(), nullptr);
}

void FxDelayData::updateVtState()
{
    if (! unitTree.isValid())
        return;

    // Properties keep the position of their first write, so the leading ones go first.
    writeModeProperties();
    FxDataModelBase::updateVtState();
    // Must follow the base call, so that the mix law is gone from the tree whatever that call
    // wrote.
    unitTree.removeProperty (prefix + "mix_exp", nullptr);
}
