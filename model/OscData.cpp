#include "model/OscData.h"

void OscData::createParamMap()
{
    ids.clearQuick();
}

void OscData::setParamVal (const juce::String&, float) {}
