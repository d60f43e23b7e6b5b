/*
 * Lists the gate's power switch and six modulatable values; the IDs start with "fx_ngate_", the
 * tree type says Gate.
 */
#include "fx/FxGateData.h"

void FxGateData::createParamMap()
{
    beginParamMap ("AudioFX_Gate", "fx_ngate_onoff");
    addModParam ("fx_ngate_thresh", thresh);
    addModParam ("fx_ngate_ratio", ratio);
    addModParam ("fx_ngate_range", range);
    addModParam ("fx_ngate_atk", attack);
    addModParam ("fx_ngate_hold", hold);
    addModParam ("fx_ngate_rel", release);
}
