#include "fx/FxClipData.h"
#include "plugin/Vantor_ParamProfile.h"

void FxClipData::createParamMap()
{
    ids = Vantor_ParamProfile::idsWithPrefixes ({ "fx_clip_" });
}

void FxClipData::setParamVal (const juce::String&, float) {}
