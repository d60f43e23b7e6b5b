#include "fx/FxModDelayData.h"
#include "plugin/Vantor_ParamProfile.h"

void FxModDelayData::createParamMap()
{
    ids = Vantor_ParamProfile::idsWithPrefixes ({ "fx_moddelay_" });
}

void FxModDelayData::setParamVal (const juce::String&, float) {}
