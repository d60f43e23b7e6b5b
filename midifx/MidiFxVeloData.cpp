#include "midifx/MidiFxVeloData.h"

void MidiFxVeloData::createParamMap()
{
    ids.clearQuick();
}

void MidiFxVeloData::setParamVal (const juce::String&, float) {}
