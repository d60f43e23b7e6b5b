#include "midifx/MidiFxArpData.h"
#include "plugin/Vantor_ParamProfile.h"

void MidiFxArpData::createParamMap()
{
    ids = Vantor_ParamProfile::idsWithPrefixes ({ "fx_arp_", "fx_arpunit1_", "fx_arpunit2_" });
}

void MidiFxArpData::setParamVal (const juce::String&, float) {}
