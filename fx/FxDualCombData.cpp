#include "fx/FxDualCombData.h"
#include "plugin/Vantor_ParamProfile.h"

void FxDualCombData::createParamMap()
{
    ids = Vantor_ParamProfile::idsWithPrefixes ({ "fx_dualcomb_" });
}

void FxDualCombData::setParamVal (const juce::String&, float) {}
