#include "fx/FxCompData.h"

void FxCompData::createParamMap()
{
    ids.clearQuick();
}

void FxCompData::setParamVal (const juce::String&, float) {}
