/*
 * Registers the nine pitch reverb parameters while leaving the model without a unit tree.
 */
#include "fx/FxPitchVerbData.h"

void FxPitchVerbData::createParamMap()
{
    beginParamMap ("AudioFX_PitchVerb", "fx_pitchverb_onoff");
    // The assignment follows beginParamMap, which receives the tree type, so that call cannot put
    // a tree back afterwards.
    unitTree = juce::ValueTree();       // no tree: the parameters travel with the host state only

    addModParam ("fx_pitchverb_pre", pre);
    addModParam ("fx_pitchverb_dec", dec);
    addModParam ("fx_pitchverb_damp", damp);
    addModParam ("fx_pitchverb_gain", gain);
    addModParam ("fx_pitchverb_hp", hp);
    addModParam ("fx_pitchverb_lp", lp);
    addModParam ("fx_pitchverb_mix", mix);
    addModParam ("fx_pitchverb_pitch", pitch);
    addModParam ("fx_pitchverb_pmix", pmix);
}
