#include "model/FxDataModelBase.h"
#include "model/DataModelLookup.h"

bool FxDataModelBase::isContain (const juce::String& id, float value)
{
    return vantor::offerToModel (ids, id, value, [this] (const juce::String& i, float v) { setParamVal (i, v); });
}
