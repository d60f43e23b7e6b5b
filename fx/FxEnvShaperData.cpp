#include "fx/FxEnvShaperData.h"
#include "plugin/Vantor_ParamProfile.h"

void FxEnvShaperData::createParamMap()
{
    ids = Vantor_ParamProfile::idsWithPrefixes ({ "fx_envshaper_" });
}

void FxEnvShaperData::setParamVal (const juce::String&, float) {}
