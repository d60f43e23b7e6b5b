#include "fx/FxEnvShaperData.h"

void FxEnvShaperData::createParamMap()
{
    ids.clearQuick();
}

void FxEnvShaperData::setParamVal (const juce::String&, float) {}
