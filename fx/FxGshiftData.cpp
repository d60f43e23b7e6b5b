#include "fx/FxGshiftData.h"
#include "plugin/Vantor_ParamProfile.h"

void FxGshiftData::createParamMap()
{
    ids = Vantor_ParamProfile::idsWithPrefixes ({ "fx_grainshift_" });
}

void FxGshiftData::setParamVal (const juce::String&, float) {}
