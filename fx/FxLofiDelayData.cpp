#include "fx/FxLofiDelayData.h"

void FxLofiDelayData::createParamMap()
{
    ids.clearQuick();
}

void FxLofiDelayData::setParamVal (const juce::String&, float) {}
