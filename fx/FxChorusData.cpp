#include "fx/FxChorusData.h"
#include "plugin/Vantor_ParamProfile.h"

void FxChorusData::createParamMap()
{
    ids = Vantor_ParamProfile::idsWithPrefixes ({ "fx_chorus_" });
}

void FxChorusData::setParamVal (const juce::String&, float) {}
