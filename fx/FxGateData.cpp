#include "fx/FxGateData.h"

void FxGateData::createParamMap()
{
    ids.clearQuick();
}

void FxGateData::setParamVal (const juce::String&, float) {}
