/*
 * Passes offered IDs to the model's own store and copies its state tree, refreshed first, for a
 * unit preset.
 */
#include "model/MidiFxDataModelBase.h"
#include "model/DataModelLookup.h"

bool MidiFxDataModelBase::isContain (const juce::String& id, float value)
{
    return vantor::offerToModel (ids, id, value, [this] (const juce::String& i, float v) { setParamVal (i, v); });
}

juce::ValueTree MidiFxDataModelBase::getVtForSaveingPreset()
{
    updateVtState();
    return unitTree.createCopy();
}
