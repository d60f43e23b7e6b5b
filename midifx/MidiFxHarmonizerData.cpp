#include "midifx/MidiFxHarmonizerData.h"

void MidiFxHarmonizerData::createParamMap()
{
    ids.clearQuick();
}

void MidiFxHarmonizerData::setParamVal (const juce::String&, float) {}
