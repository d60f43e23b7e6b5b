#include "fx/FxSvfData.h"
#include "plugin/Vantor_ParamProfile.h"

void FxSvfData::createParamMap()
{
    ids = Vantor_ParamProfile::idsWithPrefixes ({ "fx_svf_" });
}

void FxSvfData::setParamVal (const juce::String&, float) {}
