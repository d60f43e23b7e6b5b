/*
 * Lists the 92 envelope parameter IDs and turns a position in that list back into the atomic field
 * it stands for. createParamMap fixes the order and setParamValAt takes it apart by division and
 * remainder, so a change to one must be matched in the other. A write to a modulation source or
 * depth ends in updateModActiveStates, which refreshes that stage's flag.
 */
#include "model/EnvData.h"
#include "model/ZuModSlots.h"
#include "model/ZuValueConvert.h"

namespace
{
/** The fields of one stage, so the four stages share one decoding path. */
struct StageFields
{
    RelaxedAtomic<float>* value;
    RelaxedAtomic<float>* moddep1;
    RelaxedAtomic<float>* moddep2;
    RelaxedAtomic<int>* modsrc1;
    RelaxedAtomic<int>* modsrc2;
    RelaxedAtomic<bool>* modActive;
};

// The result points into the caller's record, so it is valid only while that record lives.
StageFields stageOf (EnvData::EnvelopeRecord& e, int stage) noexcept
{
    switch (stage)
    {
        case 0:  return { &e.atk, &e.atk_moddep1, &e.atk_moddep2, &e.atk_modsrc1, &e.atk_modsrc2, &e.atk_modActive };
        case 1:  return { &e.dec, &e.dec_moddep1, &e.dec_moddep2, &e.dec_modsrc1, &e.dec_modsrc2, &e.dec_modActive };
        case 2:  return { &e.sus, &e.sus_moddep1, &e.sus_moddep2, &e.sus_modsrc1, &e.sus_modsrc2, &e.sus_modActive };
        default: return { &e.rel, &e.rel_moddep1, &e.rel_moddep2, &e.rel_modsrc1, &e.rel_modsrc2, &e.rel_modActive };
    }
}

constexpr int itemsPerStage = 5;   // value, two sources, two depths
} // namespace

void EnvData::createParamMap()
{
    ids.clearQuick();

    for (const auto* name : { "ampenv", "modenv1", "modenv2", "modenv3" })
    {
        const auto prefix = juce::String ("synth_") + name;

        for (const auto* stage : { "_atk", "_dec", "_sus", "_rel" })
        {
            const auto base = prefix + stage;
            // Value, sources, then depths: offsets 0 to 4 are the cases that setParamValAt
            // decodes.
            ids.add (base);
            ids.add (base + "_modsrc1");
            ids.add (base + "_modsrc2");
            ids.add (base + "_moddep1");
            ids.add (base + "_moddep2");
        }

        ids.add (prefix + "_vel");
        ids.add (prefix + "_ashape");
        ids.add (prefix + "_drshape");
    }
}

void EnvData::setParamValAt (int position, float value)
{
    const int p = position;

    if (p < 0 || ! vantor::isStorable (value))
        return;

    const int n = p / idsPerEnvelope;
    const int k = p % idsPerEnvelope;
    auto& e = envelopes[(size_t) n];

    // The first 20 offsets belong to the stages, the last three to the whole envelope. Position 44
    // gives n 1 and k 21, the attack shape of modenv1.
    if (k >= numStages * itemsPerStage)
    {
        (k == 20 ? e.vel : k == 21 ? e.ashape : e.drshape) = value;
        return;
    }

    // Position 31 gives k 8, so stage 1 and item 3: the first decay depth of modenv1.
    const int stage = k / itemsPerStage;
    const auto f = stageOf (e, stage);

    switch (k % itemsPerStage)
    {
        // The stage value plays no part in the flag, so this case returns before the update.
        case 0:  *f.value = value; return;
        case 1:  *f.modsrc1 = vantor::toModSource (value); break;
        case 2:  *f.modsrc2 = vantor::toModSource (value); break;
        case 3:  *f.moddep1 = value; break;
        default: *f.moddep2 = value; break;
    }

    updateModActiveStates (stage, n);
}

void EnvData::updateModActiveStates (int stage, int envelope)
{
    if (stage < 0 || stage >= numStages || envelope < 0 || envelope >= numEnvelopes)
        return;

    const auto f = stageOf (envelopes[(size_t) envelope], stage);
    *f.modActive = vantor::modStateOf (*f.modsrc1, *f.moddep1, *f.modsrc2, *f.moddep2) != 0;
}
