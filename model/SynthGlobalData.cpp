#include "model/SynthGlobalData.h"

void SynthGlobalData::createParamMap()
{
    ids.clearQuick();
}

void SynthGlobalData::setParamVal (const juce::String&, float) {}
