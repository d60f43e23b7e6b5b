#include "model/SahData.h"

void SahData::createParamMap()
{
    ids.clearQuick();
}

void SahData::setParamVal (const juce::String&, float) {}
