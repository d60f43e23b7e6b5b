#include "fx/FxFshiftData.h"
#include "plugin/Vantor_ParamProfile.h"

void FxFshiftData::createParamMap()
{
    ids = Vantor_ParamProfile::idsWithPrefixes ({ "fx_freqshift_" });
}

void FxFshiftData::setParamVal (const juce::String&, float) {}
