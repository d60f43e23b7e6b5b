#include "fx/FxGrainDelayData.h"

void FxGrainDelayData::createParamMap()
{
    ids.clearQuick();
}

void FxGrainDelayData::setParamVal (const juce::String&, float) {}
