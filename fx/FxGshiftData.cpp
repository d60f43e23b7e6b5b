/*
 * Lists the pitch shifter's power switch and five modulatable values under "fx_grainshift_" IDs,
 * coarse and fine pitch first.
 */
#include "fx/FxGshiftData.h"

void FxGshiftData::createParamMap()
{
    beginParamMap ("AudioFX_Gshift", "fx_grainshift_onoff");
    addModParam ("fx_grainshift_tune", tune);
    addModParam ("fx_grainshift_fine", fine);
    addModParam ("fx_grainshift_prnd", pitchRandom);
    addModParam ("fx_grainshift_grain", grain);
    addModParam ("fx_grainshift_dw", dryWet);
}
