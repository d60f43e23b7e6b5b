/*
 * Lists the chorus's power switch and four modulatable values through the base class helpers.
 */
#include "fx/FxChorusData.h"

void FxChorusData::createParamMap()
{
    beginParamMap ("AudioFX_Chorus", "fx_chorus_onoff");
    addModParam ("fx_chorus_rate", rate);
    addModParam ("fx_chorus_depth", depth);
    addModParam ("fx_chorus_fb", feedback);
    addModParam ("fx_chorus_mix", mix);
}
