#include "midifx/MidiFxOctData.h"
#include "plugin/Vantor_ParamProfile.h"

void MidiFxOctData::createParamMap()
{
    ids = Vantor_ParamProfile::idsWithPrefixes ({ "fx_oct" });
}

void MidiFxOctData::setParamVal (const juce::String&, float) {}
