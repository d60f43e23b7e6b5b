#include "fx/FxOdDistData.h"

void FxOdDistData::createParamMap()
{
    ids.clearQuick();
}

void FxOdDistData::setParamVal (const juce::String&, float) {}
