#include "fx/FxReverbData.h"

void FxReverbData::createParamMap()
{
    beginParamMap ("AudioFX_Reverb", "fx_reverb_onoff");
    // Record numbers follow this order: the rate and depth come last although they sit
    // beside the other tank controls.
    addModParam ("fx_reverb_pre", preDelay);
    addModParam ("fx_reverb_dec", decay);
    addModParam ("fx_reverb_damp", damp);
    addModParam ("fx_reverb_gain", gain);
    addModParam ("fx_reverb_hp", highPass);
    addModParam ("fx_reverb_lp", lowPass);
    addModParam ("fx_reverb_mix", mix);
    addModParam ("fx_reverb_rate", rate);
    addModParam ("fx_reverb_dep", depth);
    addSwitch ("fx_reverb_mix_exp", mixExp);
}
