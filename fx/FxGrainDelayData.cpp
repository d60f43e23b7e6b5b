/*
 * Lists the grain delay's parameters and writes its state tree, each in its own order. Ping-pong
 * comes after the twelve... modulatable values in the list but ahead of them in the tree.
 */
#include "fx/FxGrainDelayData.h"

void FxGrainDelayData::createParamMap()
{
    beginParamMap ("AudioFX_GrainDelay", "fx_graindelay_onoff");
    addWhole ("fx_graindelay_sync", syncMode, 0, 3);
    addSwitch ("fx_graindelay_xfb", crossFeedback);
    addModParam ("fx_graindelay_time", time);
    addModParam ("fx_graindelay_lr", lrRatio);
    addModParam ("fx_graindelay_fb", feedback);
    addModParam ("fx_graindelay_hp", highPass);
    addModParam ("fx_graindelay_lp", lowPass);
    addModParam ("fx_graindelay_mix", mix);
    addModParam ("fx_graindelay_tune", tune);
    addModParam ("fx_graindelay_fine", fine);
    addModParam ("fx_graindelay_glen", grainLength);
    addModParam ("fx_graindelay_ptchrnd", pitchRandom);
    addSwitch ("fx_graindelay_ppong", pingPong);
    addSwitch ("fx_graindelay_mix_exp", mixExp);
}

void FxGrainDelayData::updateVtState()
{
    // Without a valid tree there is nothing to write to, so the call does nothing.
    if (! unitTree.isValid())
        return;

    // Properties keep the position of their first write, so the leading ones go first.
    unitTree.setProperty ("fx_graindelay_sync", syncMode.load(), nullptr);
    unitTree.setProperty ("fx_graindelay_xfb", crossFeedback.load(), nullptr);
    unitTree.setProperty ("fx_graindelay_ppong", pingPong.load(), nullptr);
    FxDataModelBase::updateVtState();
    // Removed last, after the base call, so the tree never ends up holding the mix law.
    unitTree.removeProperty ("fx_graindelay_mix_exp", nullptr);
}
