#include "midifx/MidiFxOctData.h"

void MidiFxOctData::createParamMap()
{
    ids.clearQuick();
}

void MidiFxOctData::setParamVal (const juce::String&, float) {}
