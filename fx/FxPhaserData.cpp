#include "fx/FxPhaserData.h"

void FxPhaserData::createParamMap()
{
    ids.clearQuick();
}

void FxPhaserData::setParamVal (const juce::String&, float) {}
