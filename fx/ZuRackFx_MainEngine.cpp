/*
 * Runs the effect units in an order that can be changed while audio plays. prepare builds one unit
 * of every type into pool, which owns them; units holds bare pointers to those in use, in
 * processing order, and numUnits counts them. When chainData.changed is raised, process fades the
 * input to silence, has updateFxChain rebuild the pointer list and fades back in. rackLock is held
 * while the list is rebuilt or run, chainData.lock while the order is read; where both are needed,
 * rackLock is taken first.
 */
#include "fx/ZuRackFx_MainEngine.h"
#include "fx/FxChainData.h"
#include "fx/ZuRackFx_DelayEngine.h"
#include "fx/ZuRackFx_RevDelayEngine.h"
#include "fx/ZuRackFx_ModDelayEngine.h"
#include "fx/ZuRackFx_GrainDelayEngine.h"
#include "fx/ZuRackFx_LofiDelayEngine.h"
#include "fx/ZuRackFx_SvfEngine.h"
#include "fx/ZuRackFx_FormantEngine.h"
#include "fx/Zu3BandEQ.h"
#include "fx/ZuRackFx_CombEngine.h"
#include "fx/ZuRackFx_DualCombEngine.h"
#include "fx/ZuRackFx_ChorusEngine.h"
#include "fx/ZuRackFx_FlangerEngine.h"
#include "fx/ZuRackFx_PhaserEngine.h"
#include "fx/ZuRackFx_TrePanEngine.h"
#include "fx/ZuRackFx_FreqShifterEngine.h"
#include "fx/ZuRackFx_GrainShifterEngine.h"
#include "fx/ZuRackFx_LofiEngine.h"
#include "fx/ZuRackFx_ClipEngine.h"
#include "fx/ZuRackFx_OdDistEngine.h"
#include "fx/ZuRackFx_CompEngine.h"
#include "fx/ZuRackFx_GateEngine.h"
#include "fx/ZuRackFx_EnvShaperEngine.h"
#include "fx/ZuRackFx_ReverbEngine.h"
#include "fx/ZuRackFx_UtilityEngine.h"
#include "fx/ZuRackFx_OscilloEngine.h"

namespace
{
using Models = ZuRackFx_MainEngine::Models;
using UnitPtr = std::unique_ptr<ZuRackFx_ProcBase>;

template <typename Engine, typename Model>
UnitPtr make (Model& model) { return std::make_unique<Engine> (model); }

/** The factory: engine and model of every type id, in type-id order from 10. */
using Maker = UnitPtr (*) (const Models&);
// Indexed by type id minus firstTypeId, so an entry's place decides its type. The size is fixed by
// numTypes, and an entry left out at the end would be a null pointer.
constexpr Maker makers[ZuRackFx_MainEngine::numTypes] {
    [] (const Models& m) { return make<ZuRackFx_DelayEngine> (m.delay); },              // 10 Simple Delay
    [] (const Models& m) { return make<ZuRackFx_RevDelayEngine> (m.revDelay); },        // 11 Reverse Delay
    [] (const Models& m) { return make<ZuRackFx_ModDelayEngine> (m.modDelay); },        // 12 Mod Delay
    [] (const Models& m) { return make<ZuRackFx_GrainDelayEngine> (m.grainDelay); },    // 13 Grain Delay
    [] (const Models& m) { return make<ZuRackFx_LofiDelayEngine> (m.lofiDelay); },      // 14 Lofi Delay
    [] (const Models& m) { return make<ZuRackFx_SvfEngine> (m.svf); },                  // 15 SVF
    [] (const Models& m) { return make<ZuRackFx_FormantEngine> (m.formant); },          // 16 Formant
    [] (const Models& m) { return make<Zu3BandEQ> (m.eq); },                            // 17 3 Band EQ
    [] (const Models& m) { return make<ZuRackFx_CombEngine> (m.comb); },                // 18 Comb Filter
    [] (const Models& m) { return make<ZuRackFx_DualCombEngine> (m.dualComb); },        // 19 Dual Comb
    [] (const Models& m) { return make<ZuRackFx_ChorusEngine> (m.chorus); },            // 20 Chorus
    [] (const Models& m) { return make<ZuRackFx_FlangerEngine> (m.flanger); },          // 21 Flanger
    [] (const Models& m) { return make<ZuRackFx_PhaserEngine> (m.phaser); },            // 22 Phaser
    [] (const Models& m) { return make<ZuRackFx_TrePanEngine> (m.trePan); },            // 23 Tremolo/Panner
    [] (const Models& m) { return make<ZuRackFx_FreqShifterEngine> (m.fshift); },       // 24 Freq Shifter
    [] (const Models& m) { return make<ZuRackFx_GrainShifterEngine> (m.gshift); },      // 25 Pitch Shifter
    [] (const Models& m) { return make<ZuRackFx_LofiEngine> (m.lofi); },                // 26 Lofi
    [] (const Models& m) { return make<ZuRackFx_ClipEngine> (m.clip); },                // 27 Clipper
    [] (const Models& m) { return make<ZuRackFx_OdDistEngine> (m.odDist); },            // 28 OD/Dist
    [] (const Models& m) { return make<ZuRackFx_CompEngine> (m.comp); },                // 29 Comp
    [] (const Models& m) { return make<ZuRackFx_GateEngine> (m.gate); },                // 30 Gate
    [] (const Models& m) { return make<ZuRackFx_EnvShaperEngine> (m.envShaper); },      // 31 EnvShaper
    [] (const Models& m) { return make<ZuRackFx_ReverbEngine> (m.reverb); },            // 32 Reverb
    [] (const Models& m) { return make<ZuRackFx_UtilityEngine> (m.util); },             // 33 Utility
    [] (const Models& m) { return make<ZuRackFx_OscilloEngine> (m.scope); },            // 34 Oscillo
};

bool contains (const std::vector<int>& ids, int id) noexcept
{
    return std::find (ids.begin(), ids.end(), id) != ids.end();
}
} // namespace

ZuRackFx_MainEngine::ZuRackFx_MainEngine (FxChainData& chain, const Models& m)
    : chainData (chain), models (m)
{
}

ZuRackFx_MainEngine::~ZuRackFx_MainEngine()
{
    // The count goes to zero before the units it covers are destroyed, last type first.
    numUnits = 0;
    for (auto it = pool.rbegin(); it != pool.rend(); ++it)
        it->reset();
}

std::unique_ptr<ZuRackFx_ProcBase> ZuRackFx_MainEngine::createUnit (int unitType)
{
    if (unitType < firstTypeId || unitType > lastTypeId)
        return {};

    auto unit = makers[unitType - firstTypeId] (models);
    // indexOfType and the rebuild recognise units by this id, so it has to be set before the unit
    // can join a chain.
    unit->typeId = unitType;
    return unit;
}

void ZuRackFx_MainEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    // A filled pool with the same rate and block size is kept as it is, so a repeated call does
    // not disturb the running chain.
    if (newSpec.sampleRate == spec.sampleRate && newSpec.maximumBlockSize == spec.maximumBlockSize && pool[0] != nullptr)
        return;

    const juce::ScopedLock sl (rackLock);
    // The pool is about to be replaced, so the list of pointers into it is emptied first; process
    // skips the units until chainReady is raised again.
    chainReady = false;
    numUnits = 0;

    {
        const juce::ScopedLock chainLock (chainData.lock);
        chainData.changed = true;
    }

    spec = newSpec;
    const auto maxBlock = (size_t) juce::jmax<juce::uint32> (spec.maximumBlockSize, 1);
    // All units share these blocks, which works because they run one after another; a unit must
    // not expect the contents to last until its next block.
    for (size_t i = 0; i < scratch.size(); ++i)
    {
        scratchStorage[i].free();
        scratch[i] = juce::dsp::AudioBlock<float> (scratchStorage[i], 2, maxBlock, 16);
        scratch[i].clear();
    }

    // The fade takes 0.1 s, 4410 steps at 44.1 kHz. Starting at 1 lets the first chain sound
    // without a fade-in.
    chainGain.reset ((int) std::floor (0.1 * spec.sampleRate));
    chainGain.setCurrentAndTargetValue (1.0f);
    buildWithoutFade = true;

    // Build every type once here, off the audio thread; the chain only picks from them.
    for (int t = firstTypeId; t <= lastTypeId; ++t)
    {
        auto& unit = pool[(size_t) (t - firstTypeId)];
        unit = createUnit (t);
        unit->prepare (spec);
        handOverBlocks (*unit);
    }
}

void ZuRackFx_MainEngine::handOverBlocks (ZuRackFx_ProcBase& unit)
{
    unit.setDryBlk (scratch[0]);
    unit.setSmthBlk (scratch[2]);
    unit.setPhBlk (scratch[1]);
    unit.setOnOffBlk (scratch[3]);
    unit.setTempBlk (scratch[4]);
    unit.modSignalBlk = srcSignalBlk;
    unit.modValueBlk = srcValueBlk;
}

void ZuRackFx_MainEngine::setSharedBlocks (juce::dsp::AudioBlock<float> signalBlock, juce::dsp::AudioBlock<float> valueBlock)
{
    const juce::ScopedLock sl (rackLock);
    // Stored as well as handed out, so that units built or joined later get the same blocks. An
    // AudioBlock does not own its samples, so the caller's memory must outlive their use.
    srcSignalBlk = signalBlock;
    srcValueBlk = valueBlock;
    for (auto& unit : pool)
        if (unit != nullptr)
            handOverBlocks (*unit);
}

int ZuRackFx_MainEngine::indexOfType (int unitType) const noexcept
{
    for (int i = 0; i < numUnits; ++i)
        if (units[(size_t) i]->typeId == unitType)
            return i;
    return -1;
}

void ZuRackFx_MainEngine::addFxUnitToChain (int unitType) noexcept
{
    if (unitType < firstTypeId || unitType > lastTypeId || numUnits >= numTypes)
        return;

    auto* unit = pool[(size_t) (unitType - firstTypeId)].get();
    if (unit == nullptr)
        return;

    // A unit joining the chain starts as a freshly built one; its buffers are reused.
    unit->firstBlock = true;
    unit->processedSinceReset = false;
    unit->prepare (spec);
    handOverBlocks (*unit);
    units[(size_t) numUnits++] = unit;
}

void ZuRackFx_MainEngine::moveUnit (int from, int to) noexcept
{
    // The pointer is saved because the shift overwrites its slot. Moving index 3 to 1 turns A B C
    // D into A D B C.
    auto* unit = units[(size_t) from];
    if (from < to)
        std::move (units.begin() + from + 1, units.begin() + to + 1, units.begin() + from);
    else
        std::move_backward (units.begin() + to, units.begin() + from, units.begin() + from + 1);
    units[(size_t) to] = unit;
}

bool ZuRackFx_MainEngine::updateFxChain() noexcept
{
    const juce::ScopedLock sl (rackLock);

    // The message thread may hold the order's lock through a long edit; the block never waits
    // for it. The flag stays up, so a later block tries again.
    const juce::ScopedTryLock chainLock (chainData.lock);
    if (! chainLock.isLocked())
        return false;

    // Nothing left to do counts as success; false only means that the order was locked.
    if (! chainData.changed)
        return true;

    chainData.changed = false;
    chainReady = false;
    const auto& newOrder = chainData.order;

    // Types that left the order leave the chain; the rest keep their order and state.
    int kept = 0;
    // Compacting in place works because kept never runs ahead of i.
    for (int i = 0; i < numUnits; ++i)
        if (contains (newOrder, units[(size_t) i]->typeId))
            units[(size_t) kept++] = units[(size_t) i];
    numUnits = kept;

    // New types are appended here and moved into place afterwards. An id listed twice is added
    // once, since the second lookup finds it.
    for (int id : newOrder)
        if (indexOfType (id) < 0)
            addFxUnitToChain (id);

    // With no id listed twice, the slots before i are already right, so the wanted unit sits at i
    // or later. A chain 10 15 20 with the order 20 10 15 needs one move, from index 2 to 0.
    for (int i = 0; i < numUnits && i < (int) newOrder.size(); ++i)
    {
        const int j = indexOfType (newOrder[(size_t) i]);
        if (j >= 0 && j != i)
            moveUnit (j, i);
    }

    // Starts the fade-in after a rebuild in silence; process replaces it with a jump to 1 when
    // building without a fade.
    chainGain.setTargetValue (1.0f);
    chainReady = true;
    return true;
}

void ZuRackFx_MainEngine::process (const Context& context)
{
    auto& block = context.getOutputBlock();

    // The flag is read without the chain's lock; the rebuild takes the lock to read the order.
    const bool orderChanged = chainData.changed.load();

    if (orderChanged && buildWithoutFade)
    {
        // Built at once after preparing; should the order be locked just now, the next
        // block still builds without a fade.
        if (updateFxChain())
        {
            chainGain.setCurrentAndTargetValue (1.0f);
            buildWithoutFade = false;
        }
    }
    else
    {
        if (orderChanged)
        {
            // The fade-out is started once, and the rebuild waits for it to finish. If the order
            // is locked then, the gain rests at 0 and the input stays muted until a later try
            // succeeds.
            if (chainGain.getTargetValue() != 0.0f)
                chainGain.setTargetValue (0.0f);
            if (! chainGain.isSmoothing())
                updateFxChain();
        }

        buildWithoutFade = false;
    }

    // This scales the input of the chain, before the units run, so sound still held inside them is
    // not faded.
    if (chainGain.isSmoothing())
    {
        const auto numChannels = block.getNumChannels();
        for (size_t i = 0; i < block.getNumSamples(); ++i)
        {
            const float g = chainGain.getNextValue();
            for (size_t c = 0; c < numChannels; ++c)
                block.getChannelPointer (c)[i] *= g;
        }
    }
    else if (chainGain.getTargetValue() != 1.0f)
    {
        block.multiplyBy (chainGain.getTargetValue());
    }

    // Held until the units are done, so that prepare and setSharedBlocks cannot replace units or
    // blocks in mid-use.
    const juce::ScopedLock sl (rackLock);
    if (bypassed.load())
    {
        // exchange takes the request down as it reads it, so one request gives one reset.
        if (resetPending.exchange (false))
            for (int i = 0; i < numUnits; ++i)
                units[(size_t) i]->reset();
        return;
    }

    // The units run in series on the same context. Between prepare and the first rebuild the block
    // passes without them.
    if (chainReady)
        for (int i = 0; i < numUnits; ++i)
            units[(size_t) i]->process (context);
}

void ZuRackFx_MainEngine::clearDelayLineBuf()
{
    // Units outside the chain are left alone; addFxUnitToChain prepares them afresh when they
    // join.
    const juce::ScopedLock sl (rackLock);
    for (int i = 0; i < numUnits; ++i)
        units[(size_t) i]->clearDelayLineBuf();
}

std::vector<int> ZuRackFx_MainEngine::getChainTypes() const
{
    std::vector<int> types;
    for (int i = 0; i < numUnits; ++i)
        types.push_back (units[(size_t) i]->typeId);
    return types;
}
