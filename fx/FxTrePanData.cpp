/*
 * Registers the tremolo's parameters: five through addModParam, then the wave (0 to 2) and the
 * sync (0 to 3) as whole numbers.
 */
#include "fx/FxTrePanData.h"

void FxTrePanData::createParamMap()
{
    beginParamMap ("AudioFX_TrePan", "fx_trepan_onoff");
    addModParam ("fx_trepan_rate", rate);
    addModParam ("fx_trepan_ph", rightPhase);
    addModParam ("fx_trepan_strt", startPos);
    addModParam ("fx_trepan_shape", shape);
    addModParam ("fx_trepan_depth", depth);
    addWhole ("fx_trepan_wave", wave, 0, 2);
    addWhole ("fx_trepan_sync", sync, 0, 3);
}
