/*
 * Registers the lo-fi delay's parameters and rebuilds its unit tree with one property held back.
 */
#include "fx/FxLofiDelayData.h"

void FxLofiDelayData::createParamMap()
{
    static const juce::Identifier treeType ("AudioFX_LofiDelay");
    beginParamMap (treeType, "fx_lofidelay_onoff");
    addWhole ("fx_lofidelay_sync", syncMode, 0, 3);
    addSwitch ("fx_lofidelay_xfb", crossFeedback);
    addModParam ("fx_lofidelay_time", time);
    addModParam ("fx_lofidelay_lr", lrRatio);
    addModParam ("fx_lofidelay_fb", feedback);
    addModParam ("fx_lofidelay_hp", highPass);
    addModParam ("fx_lofidelay_lp", lowPass);
    addModParam ("fx_lofidelay_mix", mix);
    addSwitch ("fx_lofidelay_ppong", pingPong);
    addModParam ("fx_lofidelay_bit", bitDepth);
    addModParam ("fx_lofidelay_lofilp", lofiLowPass);
    addWhole ("fx_lofidelay_mode", crushMode, 0, 2);
    addSwitch ("fx_lofidelay_mix_exp", mixExp);
}

void FxLofiDelayData::updateVtState()
{
    // The base call comes first, because a property removed before it could be written straight
    // back.
    FxDataModelBase::updateVtState();
    // The nullptr stands for the undo manager, so the removal is not recorded as an undoable step.
    if (unitTree.isValid())
        unitTree.removeProperty ("fx_lofidelay_mix_exp", nullptr);
}
