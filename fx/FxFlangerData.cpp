/*
 * Lists the flanger's power switch and six modulatable values, then the invert switch, which comes
 * last and has no modulation record.
 */
#include "fx/FxFlangerData.h"

void FxFlangerData::createParamMap()
{
    beginParamMap ("AudioFX_Flanger", "fx_flanger_onoff");
    addModParam ("fx_flanger_rate", rate);
    addModParam ("fx_flanger_depth", depth);
    addModParam ("fx_flanger_stereo", stereo);
    addModParam ("fx_flanger_mix", mix);
    addModParam ("fx_flanger_delay", delay);
    addModParam ("fx_flanger_fb", feedback);
    addSwitch ("fx_flanger_inv", invert);
}
