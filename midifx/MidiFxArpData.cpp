#include "midifx/MidiFxArpData.h"

void MidiFxArpData::createParamMap()
{
    ids.clearQuick();
}

void MidiFxArpData::setParamVal (const juce::String&, float) {}
