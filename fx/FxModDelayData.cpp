#include "fx/FxModDelayData.h"

void FxModDelayData::createParamMap()
{
    ids.clearQuick();
}

void FxModDelayData::setParamVal (const juce::String&, float) {}
