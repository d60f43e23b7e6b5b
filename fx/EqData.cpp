/*
 * Maps a flat parameter list onto the EQ's values and modulation slots through one static table,
 * and passes the magnitude curve from engine to editor. A row's index is the parameter position,
 * so the ID list built by createParamMap and the writes in setParamValAt stay aligned. Companion
 * writes also refresh the slot's active flag, which slotRecord returns with its sources and
 * depths. The curve travels separately, under curveLock with curveNew as the signal.
 */
#include "fx/EqData.h"
#include "model/ZuValueConvert.h"

namespace
{
enum class RowKind { onOff, value, source1, source2, depth1, depth2 };

// One parameter; its index is its position: 0 power, 1 to 6 band values, 7 to 30 companions, 31
// high-pass, 32 low-pass.
struct Row
{
    const char* id;
    RowKind kind;
    int slot;                       // modulation slot of a companion, -1 otherwise
    RelaxedAtomic<float> EqData::* field;   // plain value, nullptr otherwise
};

// The list order is the parameter order: power, the six band values, their companions by slot,
// then high-pass and low-pass.
const Row rows[] {
    { "fx_eq3_onoff", RowKind::onOff, -1, nullptr },
    { "fx_eq3_lofreq", RowKind::value, 3, &EqData::lowFreq },
    { "fx_eq3_logain", RowKind::value, 0, &EqData::lowGain },
    { "fx_eq3_midfreq", RowKind::value, 4, &EqData::midFreq },
    { "fx_eq3_midgain", RowKind::value, 1, &EqData::midGain },
    { "fx_eq3_hifreq", RowKind::value, 5, &EqData::highFreq },
    { "fx_eq3_higain", RowKind::value, 2, &EqData::highGain },
#define VANTOR_EQ_SLOT(name, slot) \
    { name "_modsrc1", RowKind::source1, slot, nullptr }, { name "_modsrc2", RowKind::source2, slot, nullptr }, \
    { name "_moddep1", RowKind::depth1, slot, nullptr }, { name "_moddep2", RowKind::depth2, slot, nullptr },
    VANTOR_EQ_SLOT ("fx_eq3_logain", 0)
    VANTOR_EQ_SLOT ("fx_eq3_midgain", 1)
    VANTOR_EQ_SLOT ("fx_eq3_higain", 2)
    VANTOR_EQ_SLOT ("fx_eq3_lofreq", 3)
    VANTOR_EQ_SLOT ("fx_eq3_midfreq", 4)
    VANTOR_EQ_SLOT ("fx_eq3_hifreq", 5)
#undef VANTOR_EQ_SLOT
    { "fx_eq3_hp", RowKind::value, -1, &EqData::highPass },
    { "fx_eq3_lp", RowKind::value, -1, &EqData::lowPass },
};
} // namespace

// Full size from the start, because tryDepositMagList copies in place and never resizes.
EqData::EqData() : magList ((size_t) curveSize, 0.0) {}

void EqData::createParamMap()
{
    static const juce::Identifier treeType ("AudioFX_EQ3");
    unitTree = juce::ValueTree (treeType);
    ids.clear();
    for (const auto& r : rows)
        ids.add (r.id);
    // Modulation goes back to none here, while the plain values keep their contents.
    slotDepth = {};
    slotSource = {};
    slotActive = {};
}

void EqData::setParamValAt (int position, float value)
{
    const int index = position;
    if (index < 0 || index >= (int) std::size (rows) || ! vantor::isStorable (value))
        return;

    const auto& r = rows[index];
    switch (r.kind)
    {
        case RowKind::onOff:
            onOff.store (vantor::toSwitch (value));
            onOffChanged.store (true);
            return;
        case RowKind::value:   this->*(r.field) = value; return;
        case RowKind::source1: slotSource[(size_t) r.slot][0] = vantor::toModSource (value); break;
        case RowKind::source2: slotSource[(size_t) r.slot][1] = vantor::toModSource (value); break;
        case RowKind::depth1:  slotDepth[(size_t) r.slot][0] = juce::jlimit (-1.0f, 1.0f, value); break;
        case RowKind::depth2:  slotDepth[(size_t) r.slot][1] = juce::jlimit (-1.0f, 1.0f, value); break;
    }
    // Only companion rows get here, so the slot is 0 to 5; power and value rows have already
    // returned.
    updateModActiveStates (r.slot);
}

void EqData::updateModActiveStates (int slot)
{
    if (! juce::isPositiveAndBelow (slot, numSlots))
        return;
    const auto& d = slotDepth[(size_t) slot];
    const auto& s = slotSource[(size_t) slot];
    // Source and nonzero depth must meet in the same pair: source 5 at depth 0 beside source 0 at
    // depth 0.5 stays inactive.
    slotActive[(size_t) slot] = (s[0] > 0 && d[0] != 0.0f) || (s[1] > 0 && d[1] != 0.0f);
}

FxModParam EqData::slotRecord (int slot) const noexcept
{
    FxModParam p;
    if (juce::isPositiveAndBelow (slot, numSlots))
    {
        const auto k = (size_t) slot;
        p.depth1 = slotDepth[k][0];
        p.depth2 = slotDepth[k][1];
        p.source1 = slotSource[k][0];
        p.source2 = slotSource[k][1];
        p.active = slotActive[k];
    }
    return p;
}

void EqData::updateVtState()
{
    if (! unitTree.isValid())
        return;

    // Rows 1 to 6 are the band values; row 1, the low frequency, takes its modulation from slot 3.
    for (int i = 1; i <= 6; ++i)
    {
        const auto& r = rows[i];
        const juce::String id (r.id);
        const auto k = (size_t) r.slot;
        unitTree.setProperty (id, (double) (this->*(r.field)).load(), nullptr);
        unitTree.setProperty (id + "_modsrc1", slotSource[k][0].load(), nullptr);
        unitTree.setProperty (id + "_moddep1", (double) slotDepth[k][0], nullptr);
        unitTree.setProperty (id + "_modsrc2", slotSource[k][1].load(), nullptr);
        unitTree.setProperty (id + "_moddep2", (double) slotDepth[k][1], nullptr);
    }
    unitTree.setProperty ("fx_eq3_hp", (double) highPass, nullptr);
    unitTree.setProperty ("fx_eq3_lp", (double) lowPass, nullptr);
}

void EqData::getMagList (std::vector<double>& out)
{
    const juce::ScopedLock sl (curveLock);
    // Assigning a vector from its own iterators is undefined, so a caller passing magList itself
    // only clears the flag.
    if (&out != &magList)
        out.assign (magList.begin(), magList.end());
    // Cleared while still locked, so a curve deposited afterwards keeps its signal.
    curveNew.store (false);
}

bool EqData::tryDepositMagList (const std::vector<double>& curve) noexcept
{
    const juce::ScopedTryLock sl (curveLock);
    if (! sl.isLocked())
        return false;
    // A shorter curve leaves the old tail in place; a longer one is cut to the list's size.
    std::copy_n (curve.begin(), juce::jmin (curve.size(), magList.size()), magList.begin());
    curveNew.store (true);
    return true;
}
