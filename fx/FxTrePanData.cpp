#include "fx/FxTrePanData.h"
#include "plugin/Vantor_ParamProfile.h"

void FxTrePanData::createParamMap()
{
    ids = Vantor_ParamProfile::idsWithPrefixes ({ "fx_trepan_" });
}

void FxTrePanData::setParamVal (const juce::String&, float) {}
