#include "fx/FxLofiData.h"
#include "plugin/Vantor_ParamProfile.h"

void FxLofiData::createParamMap()
{
    ids = Vantor_ParamProfile::idsWithPrefixes ({ "fx_lofi_" });
}

void FxLofiData::setParamVal (const juce::String&, float) {}
