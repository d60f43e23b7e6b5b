#include "fx/FxCombData.h"

void FxCombData::createParamMap()
{
    ids.clearQuick();
}

void FxCombData::setParamVal (const juce::String&, float) {}
