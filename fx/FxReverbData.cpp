#include "fx/FxReverbData.h"

void FxReverbData::createParamMap()
{
    ids.clearQuick();
}

void FxReverbData::setParamVal (const juce::String&, float) {}
