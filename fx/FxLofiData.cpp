#include "fx/FxLofiData.h"

void FxLofiData::createParamMap()
{
    ids.clearQuick();
}

void FxLofiData::setParamVal (const juce::String&, float) {}
