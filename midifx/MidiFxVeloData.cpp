#include "midifx/MidiFxVeloData.h"
#include "plugin/Vantor_ParamProfile.h"

void MidiFxVeloData::createParamMap()
{
    ids = Vantor_ParamProfile::idsWithPrefixes ({ "fx_vel_" });
}

void MidiFxVeloData::setParamVal (const juce::String&, float) {}
