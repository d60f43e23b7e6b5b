#include "fx/FxUtilData.h"

void FxUtilData::createParamMap()
{
    ids.clearQuick();
}

void FxUtilData::setParamVal (const juce::String&, float) {}
