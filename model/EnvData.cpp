#include "model/EnvData.h"

void EnvData::createParamMap()
{
    ids.clearQuick();
}

void EnvData::setParamVal (const juce::String&, float) {}
