#include "fx/FxUtilData.h"
#include "plugin/Vantor_ParamProfile.h"

void FxUtilData::createParamMap()
{
    ids = Vantor_ParamProfile::idsWithPrefixes ({ "fx_utility_" });
}

void FxUtilData::setParamVal (const juce::String&, float) {}
