#include "fx/FxFormantData.h"

void FxFormantData::createParamMap()
{
    ids.clearQuick();
}

void FxFormantData::setParamVal (const juce::String&, float) {}
