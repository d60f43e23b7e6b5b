#include "fx/FxReverbData.h"
#include "plugin/Vantor_ParamProfile.h"

void FxReverbData::createParamMap()
{
    ids = Vantor_ParamProfile::idsWithPrefixes ({ "fx_reverb_" });
}

void FxReverbData::setParamVal (const juce::String&, float) {}
