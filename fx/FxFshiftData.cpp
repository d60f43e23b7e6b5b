#include "fx/FxFshiftData.h"

void FxFshiftData::createParamMap()
{
    ids.clearQuick();
}

void FxFshiftData::setParamVal (const juce::String&, float) {}
