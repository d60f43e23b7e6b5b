/*
 * Lists the envelope shaper's power switch and its three modulatable values.
 */
#include "fx/FxEnvShaperData.h"

void FxEnvShaperData::createParamMap()
{
    beginParamMap ("AudioFX_Envs", "fx_envshaper_onoff");
    addModParam ("fx_envshaper_atk", attack);
    addModParam ("fx_envshaper_sus", sustain);
    addModParam ("fx_envshaper_mix", mix);
}
