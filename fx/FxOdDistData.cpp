#include "fx/FxOdDistData.h"
#include "plugin/Vantor_ParamProfile.h"

void FxOdDistData::createParamMap()
{
    ids = Vantor_ParamProfile::idsWithPrefixes ({ "fx_oddist_" });
}

void FxOdDistData::setParamVal (const juce::String&, float) {}
