/*
 * Lists the compressor's power switch and six modulatable values, then the makeup and side-chain
 * switches, which have no modulation record.
 */
#include "fx/FxCompData.h"

void FxCompData::createParamMap()
{
    beginParamMap ("AudioFX_Comp", "fx_comp_onoff");
    addModParam ("fx_comp_thresh", thresh);
    addModParam ("fx_comp_ratio", ratio);
    addModParam ("fx_comp_atk", attack);
    addModParam ("fx_comp_rel", release);
    addModParam ("fx_comp_gain", gain);
    addModParam ("fx_comp_dw", dryWet);
    addSwitch ("fx_comp_makeup", makeup);
    addSwitch ("fx_comp_sc", sideChain);
}
