#include "fx/FxRevDelayData.h"
#include "plugin/Vantor_ParamProfile.h"

void FxRevDelayData::createParamMap()
{
    ids = Vantor_ParamProfile::idsWithPrefixes ({ "fx_revdelay_" });
}

void FxRevDelayData::setParamVal (const juce::String&, float) {}
