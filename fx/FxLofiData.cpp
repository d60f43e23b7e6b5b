/*
 * Binds the lo-fi unit's parameters to their IDs, six of them through addModParam and the mode as
 * a whole number from 0 to 2.
 */
#include "fx/FxLofiData.h"

void FxLofiData::createParamMap()
{
    static const juce::Identifier treeType ("AudioFX_Lofi");
    beginParamMap (treeType, "fx_lofi_onoff");
    addModParam ("fx_lofi_sr", rate);
    addModParam ("fx_lofi_bit", bits);
    addModParam ("fx_lofi_qua", quality);
    addModParam ("fx_lofi_hp", highPass);
    addModParam ("fx_lofi_lp", lowPass);
    addModParam ("fx_lofi_dw", dryWet);
    addWhole ("fx_lofi_mode", mode, 0, 2);
}
