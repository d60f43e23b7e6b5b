#include "fx/FxGateData.h"
#include "plugin/Vantor_ParamProfile.h"

void FxGateData::createParamMap()
{
    ids = Vantor_ParamProfile::idsWithPrefixes ({ "fx_ngate_" });
}

void FxGateData::setParamVal (const juce::String&, float) {}
