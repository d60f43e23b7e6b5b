#include "fx/FxCompData.h"
#include "plugin/Vantor_ParamProfile.h"

void FxCompData::createParamMap()
{
    ids = Vantor_ParamProfile::idsWithPrefixes ({ "fx_comp_" });
}

void FxCompData::setParamVal (const juce::String&, float) {}
