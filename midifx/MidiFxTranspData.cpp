#include "midifx/MidiFxTranspData.h"

void MidiFxTranspData::createParamMap()
{
    ids.clearQuick();
}

void MidiFxTranspData::setParamVal (const juce::String&, float) {}
