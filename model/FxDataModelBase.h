#pragma once

#include <atomic>
#include <vector>
#include <juce_data_structures/juce_data_structures.h>
#include "model/FxModParam.h"
#include "model/RelaxedAtomic.h"

/** Base of the audio-effect data models. A model describes its parameters once, in
    createParamMap, through the add... calls; storing, the modulation-activity flags and the
    unit-state tree are then handled here for every effect alike. */
class FxDataModelBase
{
public:
    FxDataModelBase() = default;
    virtual ~FxDataModelBase() = default;

    virtual void createParamMap() = 0;
    virtual bool isContain (const juce::String& id, float value);
    /** Stores a listed parameter by its ID. */
    void setParamVal (const juce::String& id, float value)  { setParamValAt (ids.indexOf (id), value); }
    /** Stores a listed parameter by its position in the ID list; any other position changes nothing. */
    virtual void setParamValAt (int position, float value);
    /** Recomputes the activity flag of modulation record k (records counted in list order). */
    virtual void updateModActiveStates (int k);
    /** Writes every parameter but the power switch into unitTree, named like its ID. */
    virtual void updateVtState();

    /** Reads and clears the power-change flag in one step, so a change arriving meanwhile is kept. */
    bool takeOnOffChange() noexcept     { return onOffChanged.exchange (false); }

    std::atomic<bool> onOffChanged { false };   // raised after every write of the power switch
    RelaxedAtomic<float> bpm { 120.0f };            // host tempo, BPM (only the tempo-following models)
    RelaxedAtomic<float> invBpm { 1.0f / 120.0f };  // 1 / max (bpm, 1)
    juce::StringArray ids;              // parameter IDs in the model's order
    juce::ValueTree unitTree;           // the unit's state tree, "AudioFX_<name>"
    juce::CriticalSection modelLock;
    std::atomic<bool> onOff { false };  // the unit's power switch

    /** Number of modulation records the model lists. */
    int getNumModParams() const noexcept    { return (int) modRecords.size(); }
    FxModParam* getModParam (int k) const noexcept
    {
        return juce::isPositiveAndBelow (k, (int) modRecords.size()) ? modRecords[(size_t) k] : nullptr;
    }

protected:
    /** Starts the parameter list: a new state tree of the given type, the power switch first. */
    void beginParamMap (const juce::Identifier& treeType, const juce::String& onOffId);
    /** A modulatable parameter: its ID and the four companions _modsrc1, _modsrc2, _moddep1, _moddep2. */
    void addModParam (const juce::String& id, FxModParam& record);
    /** A switch, stored as value > 0.5 and saved as a bool. */
    void addSwitch (const juce::String& id, RelaxedAtomic<bool>& field);
    /** A whole number, truncated and saved as an int; the clamp keeps corrupt values in range. */
    void addWhole (const juce::String& id, RelaxedAtomic<int>& field, int lo, int hi);
    /** A plain value, stored unchanged and saved as a double. */
    void addValue (const juce::String& id, RelaxedAtomic<float>& field);

private:
    enum class Kind : uint8_t { onOff, modValue, modSource1, modSource2, modDepth1, modDepth2, flag, whole, number };

    struct Binding
    {
        Kind kind;
        void* field;            // the stored field (the record for modulation entries)
        int record;             // modulation record index, -1 otherwise
        int lo, hi;             // clamp of whole numbers
    };

    void add (const juce::String& id, Binding b);

    std::vector<Binding> bindings;      // parallel to ids
    std::vector<FxModParam*> modRecords;
};
