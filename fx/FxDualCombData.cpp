#include "fx/FxDualCombData.h"

void FxDualCombData::createParamMap()
{
    ids.clearQuick();
}

void FxDualCombData::setParamVal (const juce::String&, float) {}
