/*
 * Lists the frequency shifter's power switch and four modulatable values under "fx_freqshift_"
 * IDs.
 */
#include "fx/FxFshiftData.h"

void FxFshiftData::createParamMap()
{
    beginParamMap ("AudioFX_Fshift", "fx_freqshift_onoff");
    addModParam ("fx_freqshift_freq", shift);
    addModParam ("fx_freqshift_nsb", mirrorLevel);
    addModParam ("fx_freqshift_gain", gain);
    addModParam ("fx_freqshift_dw", dryWet);
}
