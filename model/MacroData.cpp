#include "model/MacroData.h"

void MacroData::createParamMap()
{
    ids.clearQuick();
}

void MacroData::setParamVal (const juce::String&, float) {}
