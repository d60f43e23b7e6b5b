/*
 * Turns the parameter list a model declares into bindings, each pairing an ID with a kind and a
 * field pointer. beginParamMap must come first, then the add calls; afterwards setParamValAt
 * stores by position and updateVtState copies the fields into the state tree. ids and bindings
 * grow together in add, since both functions use one index for the two lists.
 */
#include "model/FxDataModelBase.h"
#include "model/DataModelLookup.h"
#include "model/ZuValueConvert.h"

bool FxDataModelBase::isContain (const juce::String& id, float value)
{
    // A match returns true even when setParamValAt then rejects the value, so true means the ID is
    // known, not that something was stored.
    return vantor::offerToModel (ids, id, value, [this] (const juce::String& i, float v) { setParamVal (i, v); });
}

void FxDataModelBase::beginParamMap (const juce::Identifier& treeType, const juce::String& onOffId)
{
    // Everything restarts together, so a repeated call rebuilds the map. The power switch takes
    // position 0 and needs no field pointer, as its value goes to onOff.
    unitTree = juce::ValueTree (treeType);
    ids.clear();
    bindings.clear();
    modRecords.clear();
    add (onOffId, { Kind::onOff, nullptr, -1, 0, 0 });
}

void FxDataModelBase::add (const juce::String& id, Binding b)
{
    ids.add (id);
    bindings.push_back (b);
}

void FxDataModelBase::addModParam (const juce::String& id, FxModParam& record)
{
    // Read before the push, so it is this record's own index. Only the address is kept: the record
    // must stay in place while the bindings are used.
    const int k = (int) modRecords.size();
    modRecords.push_back (&record);
    add (id,                { Kind::modValue,   &record, k, 0, 0 });
    // updateVtState relies on this order, reaching the companions at offsets 1 to 4 from the
    // value.
    add (id + "_modsrc1",   { Kind::modSource1, &record, k, 0, 0 });
    add (id + "_modsrc2",   { Kind::modSource2, &record, k, 0, 0 });
    add (id + "_moddep1",   { Kind::modDepth1,  &record, k, 0, 0 });
    add (id + "_moddep2",   { Kind::modDepth2,  &record, k, 0, 0 });
}

void FxDataModelBase::addSwitch (const juce::String& id, RelaxedAtomic<bool>& field)       { add (id, { Kind::flag, &field, -1, 0, 0 }); }
void FxDataModelBase::addWhole (const juce::String& id, RelaxedAtomic<int>& field, int lo, int hi) { add (id, { Kind::whole, &field, -1, lo, hi }); }
void FxDataModelBase::addValue (const juce::String& id, RelaxedAtomic<float>& field)      { add (id, { Kind::number, &field, -1, 0, 0 }); }

void FxDataModelBase::setParamValAt (int position, float value)
{
    const int index = position;
    if (index < 0 || index >= (int) bindings.size() || ! vantor::isStorable (value))
        return;

    const auto& b = bindings[(size_t) index];
    // Meaningful only for the modulation kinds; for the others the field is null or of a different
    // type, so this pointer must not be followed.
    auto* record = static_cast<FxModParam*> (b.field);

    switch (b.kind)
    {
        case Kind::onOff:
            onOff.store (vantor::toSwitch (value));
            // Raised after the store, so a reader that takes the flag finds the new switch state.
            onOffChanged.store (true);
            break;
        case Kind::modValue:   record->value = value; break;
        case Kind::modSource1: record->source1 = vantor::toModSource (value); updateModActiveStates (b.record); break;
        case Kind::modSource2: record->source2 = vantor::toModSource (value); updateModActiveStates (b.record); break;
        // Depths are clamped, 1.5 becoming 1, whereas the parameter's own value is stored as it
        // comes.
        case Kind::modDepth1:  record->depth1 = juce::jlimit (-1.0f, 1.0f, value); updateModActiveStates (b.record); break;
        case Kind::modDepth2:  record->depth2 = juce::jlimit (-1.0f, 1.0f, value); updateModActiveStates (b.record); break;
        case Kind::flag:       *static_cast<RelaxedAtomic<bool>*> (b.field) = vantor::toSwitch (value); break;
        // Truncation comes before the clamp: with limits 0 and 3, a value of 7.9 becomes 7 and is
        // stored as 3.
        case Kind::whole:      *static_cast<RelaxedAtomic<int>*> (b.field) = juce::jlimit (b.lo, b.hi, vantor::toWhole (value)); break;
        case Kind::number:     *static_cast<RelaxedAtomic<float>*> (b.field) = value; break;
    }
}

void FxDataModelBase::updateModActiveStates (int k)
{
    if (auto* record = getModParam (k))
        record->updateActive();
}

void FxDataModelBase::updateVtState()
{
    // The tree is invalid until beginParamMap has run.
    if (! unitTree.isValid())
        return;

    for (size_t i = 0; i < bindings.size(); ++i)
    {
        const auto& b = bindings[i];
        const juce::Identifier name (ids[(int) i]);
        const auto* record = static_cast<const FxModParam*> (b.field);

        switch (b.kind)
        {
            case Kind::onOff: break;
            case Kind::modValue:
            {
                // Value, then slot 1 and slot 2 each as source and depth.
                unitTree.setProperty (name, (double) record->value, nullptr);
                unitTree.setProperty (ids[(int) i + 1], (int) record->source1, nullptr);
                unitTree.setProperty (ids[(int) i + 3], (double) record->depth1, nullptr);
                unitTree.setProperty (ids[(int) i + 2], (int) record->source2, nullptr);
                unitTree.setProperty (ids[(int) i + 4], (double) record->depth2, nullptr);
                break;
            }
            // Already written along with their value entry, so they are skipped here.
            case Kind::modSource1: case Kind::modSource2: case Kind::modDepth1: case Kind::modDepth2: break;
            case Kind::flag:   unitTree.setProperty (name, static_cast<const RelaxedAtomic<bool>*> (b.field)->load(), nullptr); break;
            case Kind::whole:  unitTree.setProperty (name, static_cast<const RelaxedAtomic<int>*> (b.field)->load(), nullptr); break;
            case Kind::number: unitTree.setProperty (name, (double) static_cast<const RelaxedAtomic<float>*> (b.field)->load(), nullptr); break;
        }
    }
}
