/*
 * Keeps the note chance's settings and links them to the unit tree. A parameter arrives by its
 * position in the ID list and is stored in the matching field, and updateVtState copies the fields
 * into the tree, leaving out the on switch. The enumerators repeat the order in which
 * createParamMap adds the IDs, so the two must change together.
 */
#include "midifx/MidiFxNoteChanceData.h"

namespace
{
enum Index { onOff = 0, chanceIndex = 1, hiIndex = 6, loIndex = 11, firstKeyIndex = 16 };
} // namespace

MidiFxNoteChanceData::MidiFxNoteChanceData()
{
    // The member initialiser leaves the flags false, so this makes every pitch class a target from
    // the start.
    targetKeys.fill (true);
}

void MidiFxNoteChanceData::createParamMap()
{
    unitTree = juce::ValueTree ("MidiFX_Chance");

    ids.clearQuick();
    ids.add ("fx_chance_onoff");

    // Each continuous row is followed by four modulation companions that no parameter carries.
    for (const juce::String id : { "fx_chance_ch", "fx_chance_tarhi", "fx_chance_tarlo" })
    {
        ids.add (id);
        for (auto* ending : { "_modsrc1", "_modsrc2", "_moddep1", "_moddep2" })
            ids.add (id + ending);
    }

    for (int k = 1; k <= 12; ++k)
        ids.add ("fx_chance_tarkey" + juce::String (k));
}

void MidiFxNoteChanceData::setParamValAt (int position, float value)
{
    const int index = position;

    if (index == onOff)
        unitOn = value > 0.5f;
    else if (index == chanceIndex)
        chance = value;
    else if (index == hiIndex)
        targetHi = value;
    else if (index == loIndex)
        targetLo = value;
    else if (index >= firstKeyIndex && index < firstKeyIndex + 12)
    {
        // Position 18 gives index 2, the flag saved as fx_chance_tarkey3. The release store
        // follows the write, so a reader that acquires the flag sees the key.
        targetKeys[(size_t) (index - firstKeyIndex)] = value > 0.5f;
        targetKeysChanged.store (true, std::memory_order_release);
    }
}

void MidiFxNoteChanceData::updateVtState()
{
    if (! unitTree.isValid())
        return;

    unitTree.setProperty ("fx_chance_ch", (double) chance, nullptr);
    unitTree.setProperty ("fx_chance_tarhi", (double) targetHi, nullptr);
    unitTree.setProperty ("fx_chance_tarlo", (double) targetLo, nullptr);

    for (int k = 0; k < 12; ++k)
        unitTree.setProperty ("fx_chance_tarkey" + juce::String (k + 1), targetKeys[(size_t) k], nullptr);
}
