#include "fx/FxPitchVerbData.h"
#include "plugin/Vantor_ParamProfile.h"

void FxPitchVerbData::createParamMap()
{
    ids = Vantor_ParamProfile::idsWithPrefixes ({ "fx_pitchverb_" });
}

void FxPitchVerbData::setParamVal (const juce::String&, float) {}
