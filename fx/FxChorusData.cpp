#include "fx/FxChorusData.h"

void FxChorusData::createParamMap()
{
    ids.clearQuick();
}

void FxChorusData::setParamVal (const juce::String&, float) {}
