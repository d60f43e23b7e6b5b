#include "fx/EqData.h"
#include "plugin/Vantor_ParamProfile.h"

void EqData::createParamMap()
{
    ids = Vantor_ParamProfile::idsWithPrefixes ({ "fx_eq3_" });
}

void EqData::setParamVal (const juce::String&, float) {}
