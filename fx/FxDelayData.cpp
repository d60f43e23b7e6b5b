#include "fx/FxDelayData.h"
#include "plugin/Vantor_ParamProfile.h"

void FxDelayData::createParamMap()
{
    ids = Vantor_ParamProfile::idsWithPrefixes ({ "fx_delay_" });
}

void FxDelayData::setParamVal (const juce::String&, float) {}
