#include "fx/FxFlangerData.h"
#include "plugin/Vantor_ParamProfile.h"

void FxFlangerData::createParamMap()
{
    ids = Vantor_ParamProfile::idsWithPrefixes ({ "fx_flanger_" });
}

void FxFlangerData::setParamVal (const juce::String&, float) {}
