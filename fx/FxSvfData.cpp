#include "fx/FxSvfData.h"

void FxSvfData::createParamMap()
{
    ids.clearQuick();
}

void FxSvfData::setParamVal (const juce::String&, float) {}
