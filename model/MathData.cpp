#include "model/MathData.h"

void MathData::createParamMap()
{
    ids.clearQuick();
}

void MathData::setParamVal (const juce::String&, float) {}
