/*
 * Lists the comb filter's power switch and six modulatable values, with mix ahead of delay and
 * feedback.
 */
#include "fx/FxCombData.h"

void FxCombData::createParamMap()
{
    beginParamMap ("AudioFX_Comb", "fx_comb_onoff");
    addModParam ("fx_comb_rate", rate);
    addModParam ("fx_comb_depth", depth);
    addModParam ("fx_comb_stereo", stereo);
    addModParam ("fx_comb_mix", mix);
    addModParam ("fx_comb_delay", delay);
    addModParam ("fx_comb_fb", feedback);
}
