/*
 * Sets the formant filter's starting values and lists its parameters, the character choice last.
 */
#include "fx/FxFormantData.h"

FxFormantData::FxFormantData()
{
    // Fully wet with a medium glide until other values arrive.
    dryWet.value = 1.0f;
    smooth.value = 0.5f;
}

void FxFormantData::createParamMap()
{
    static const juce::Identifier treeType ("AudioFX_Formant");
    beginParamMap (treeType, "fx_formant_onoff");
    addModParam ("fx_formant_vowel", vowel);
    addModParam ("fx_formant_dw", dryWet);
    addModParam ("fx_formant_smth", smooth);
    addModParam ("fx_formant_gain", gain);
    addWhole ("fx_formant_char", character, 0, 2);
}
