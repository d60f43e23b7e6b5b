/*
 * Lists the dual comb's power switch, then its two range switches and cross feedback ahead of the
 * five modulatable values.
 */
#include "fx/FxDualCombData.h"

void FxDualCombData::createParamMap()
{
    beginParamMap ("AudioFX_Dcomb", "fx_dualcomb_onoff");
    addSwitch ("fx_dualcomb_delay1long", delay1Long);
    addSwitch ("fx_dualcomb_delay2long", delay2Long);
    addSwitch ("fx_dualcomb_xfb", crossFeedback);
    addModParam ("fx_dualcomb_delay1", delay1);
    addModParam ("fx_dualcomb_delay2", delay2);
    addModParam ("fx_dualcomb_fb", feedback);
    addModParam ("fx_dualcomb_tone", tone);
    addModParam ("fx_dualcomb_mix", mix);
}
