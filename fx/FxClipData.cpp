#include "fx/FxClipData.h"

void FxClipData::createParamMap()
{
    ids.clearQuick();
}

void FxClipData::setParamVal (const juce::String&, float) {}
