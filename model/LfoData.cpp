#include "model/LfoData.h"
#include "model/DataModelLookup.h"

void LfoData::createParamMap()
{
    ids.clearQuick();
}

bool LfoData::isContain (const juce::String& id, float value)
{
    return vantor::offerToModel (ids, id, value, [this] (const juce::String& i, float v) { setParamVal (i, v); });
}

void LfoData::setParamVal (const juce::String&, float) {}
