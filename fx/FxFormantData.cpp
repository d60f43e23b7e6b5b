#include "fx/FxFormantData.h"
#include "plugin/Vantor_ParamProfile.h"

void FxFormantData::createParamMap()
{
    ids = Vantor_ParamProfile::idsWithPrefixes ({ "fx_formant_" });
}

void FxFormantData::setParamVal (const juce::String&, float) {}
