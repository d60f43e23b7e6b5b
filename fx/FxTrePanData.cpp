#include "fx/FxTrePanData.h"

void FxTrePanData::createParamMap()
{
    ids.clearQuick();
}

void FxTrePanData::setParamVal (const juce::String&, float) {}
