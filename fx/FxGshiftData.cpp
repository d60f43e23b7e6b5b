#include "fx/FxGshiftData.h"

void FxGshiftData::createParamMap()
{
    ids.clearQuick();
}

void FxGshiftData::setParamVal (const juce::String&, float) {}
