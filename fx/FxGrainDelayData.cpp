#include "fx/FxGrainDelayData.h"
#include "plugin/Vantor_ParamProfile.h"

void FxGrainDelayData::createParamMap()
{
    ids = Vantor_ParamProfile::idsWithPrefixes ({ "fx_graindelay_" });
}

void FxGrainDelayData::setParamVal (const juce::String&, float) {}
