#include "fx/FxDelayData.h"

void FxDelayData::createParamMap()
{
    ids.clearQuick();
}

void FxDelayData::setParamVal (const juce::String&, float) {}
