/*
 * Adds modulation rate, depth and wave to the simple delay's model by overriding two of its hooks.
 */
#include "fx/FxModDelayData.h"

FxModDelayData::FxModDelayData() : FxDelayData ("fx_moddelay_", "AudioFX_ModDelay")
{
    modRate.value = 0.5f;
    modDepth.value = 0.5f;
}

void FxModDelayData::addParamsAfterPingPong()
{
    addModParam (prefix + "mrate", modRate);
    addModParam (prefix + "mdep", modDepth);
    addWhole (prefix + "mwave", modWave, 0, 1);
}

void FxModDelayData::writeModeProperties()
{
    // Without this call the base's own mode properties would be missing from the tree.
    FxDelayData::writeModeProperties();
    unitTree.setProperty (prefix + "mwave", modWave.load(), nullptr);
}
