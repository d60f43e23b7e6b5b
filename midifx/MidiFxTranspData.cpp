#include "midifx/MidiFxTranspData.h"
#include "plugin/Vantor_ParamProfile.h"

void MidiFxTranspData::createParamMap()
{
    ids = Vantor_ParamProfile::idsWithPrefixes ({ "fx_tp" });
}

void MidiFxTranspData::setParamVal (const juce::String&, float) {}
