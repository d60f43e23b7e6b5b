/*
 * Hands the ID list and a setParamVal callback to the shared lookup, so decoding stays in the
 * subclass.
 */
#include "model/ZuDataModelBase.h"
#include "model/DataModelLookup.h"

bool ZuDataModelBase::isContain (const juce::String& id, float value)
{
    return vantor::offerToModel (ids, id, value, [this] (const juce::String& i, float v) { setParamVal (i, v); });
}
