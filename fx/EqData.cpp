#include "fx/EqData.h"

void EqData::createParamMap()
{
    ids.clearQuick();
}

void EqData::setParamVal (const juce::String&, float) {}
