/*
 * Binds the overdrive/distortion parameters to their IDs, with the mode as a whole number, 0 or 1,
 * and the rest through addModParam.
 */
#include "fx/FxOdDistData.h"

void FxOdDistData::createParamMap()
{
    static const juce::Identifier treeType ("AudioFX_OdDist");
    beginParamMap (treeType, "fx_oddist_onoff");
    addModParam ("fx_oddist_drive", drive);
    addModParam ("fx_oddist_prefilt", preFilter);
    addModParam ("fx_oddist_postfilt", postFilter);
    addModParam ("fx_oddist_out", output);
    addModParam ("fx_oddist_mix", mix);
    addWhole ("fx_oddist_mode", mode, 0, 1);
}
