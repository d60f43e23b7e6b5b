#include "midifx/MidiFxHarmonizerData.h"
#include "plugin/Vantor_ParamProfile.h"

void MidiFxHarmonizerData::createParamMap()
{
    ids = Vantor_ParamProfile::idsWithPrefixes ({ "fx_harm_" });
}

void MidiFxHarmonizerData::setParamVal (const juce::String&, float) {}
