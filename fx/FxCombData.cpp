#include "fx/FxCombData.h"
#include "plugin/Vantor_ParamProfile.h"

void FxCombData::createParamMap()
{
    ids = Vantor_ParamProfile::idsWithPrefixes ({ "fx_comb_" });
}

void FxCombData::setParamVal (const juce::String&, float) {}
