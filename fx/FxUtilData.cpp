/*
 * Starts the unit switched on with gain and pan at mid-range, and registers its three parameters
 * in record order.
 */
#include "fx/FxUtilData.h"

FxUtilData::FxUtilData()
{
    onOff.store (true);
    gain.value = 0.5f;
    pan.value = 0.5f;
    width.value = 1.0f;
}

void FxUtilData::createParamMap()
{
    beginParamMap ("AudioFX_Util", "fx_utility_onoff");
    addModParam ("fx_utility_gain", gain);
    addModParam ("fx_utility_pan", pan);
    addModParam ("fx_utility_wid", width);
}
