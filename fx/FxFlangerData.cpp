#include "fx/FxFlangerData.h"

void FxFlangerData::createParamMap()
{
    ids.clearQuick();
}

void FxFlangerData::setParamVal (const juce::String&, float) {}
