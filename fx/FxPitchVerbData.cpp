#include "fx/FxPitchVerbData.h"

void FxPitchVerbData::createParamMap()
{
    ids.clearQuick();
}

void FxPitchVerbData::setParamVal (const juce::String&, float) {}
