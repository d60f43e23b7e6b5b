#include "fx/FxLofiDelayData.h"
#include "plugin/Vantor_ParamProfile.h"

void FxLofiDelayData::createParamMap()
{
    ids = Vantor_ParamProfile::idsWithPrefixes ({ "fx_lofidelay_" });
}

void FxLofiDelayData::setParamVal (const juce::String&, float) {}
