#include "fx/FxRevDelayData.h"

void FxRevDelayData::createParamMap()
{
    ids.clearQuick();
}

void FxRevDelayData::setParamVal (const juce::String&, float) {}
