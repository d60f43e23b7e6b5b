#pragma once

#include <array>
#include <memory>
#include <vector>
#include "fx/ZuRackFx_ProcBase.h"
#include "fx/ZuRackFxModels.h"

class FxChainData;

/** The audio-effect rack: an ordered chain of effect units, each type at most once, run in
    place over the synthesiser's mixed signal.

    Every unit type is built and prepared once, off the audio thread, when the rack is
    prepared; a chain rebuild on the audio thread only re-orders pointers and re-prepares a
    unit that joins the chain (which reuses its buffers), so the block path never allocates.
    A unit that joins the chain starts as a freshly built one; units that stay keep their state. */
class ZuRackFx_MainEngine : public ZuRackFx_ProcBase
{
public:
    static constexpr int firstTypeId = 10;
    static constexpr int lastTypeId = 34;
    static constexpr int numTypes = lastTypeId - firstTypeId + 1;

    /** The models the factory builds units on; the rack's panels bind to the same ones. */
    using Models = ZuRackFxModels;

    ZuRackFx_MainEngine (FxChainData&, const Models&);
    ~ZuRackFx_MainEngine() override;

    /** Message thread, while the host does not process: with a new rate or block size, empties
        the chain, (re)builds and prepares every unit type, sizes the scratch blocks and asks
        for a rebuild from the stored order. Nothing sounds through the emptied chain, so the
        first block builds it without the chain fade: hosts prepare at the start of playback
        and of offline renders, whose first notes must not be faded. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;

    /** The processor's source-signal block (16 channels) and source-value block (7 values);
        stored and handed to every unit. */
    void setSharedBlocks (juce::dsp::AudioBlock<float> signalBlock, juce::dsp::AudioBlock<float> valueBlock);

    /** Audio thread: chain fade, rebuild when the order changed, then the units in order. */
    void process (const Context& context) override;
    void reset() override {}
    /** Clears every unit's delay lines (after a state load). */
    void clearDelayLineBuf() override;

    /** Builds a unit of a type id (nullptr outside 10..34); its type id is set. */
    std::unique_ptr<ZuRackFx_ProcBase> createUnit (int unitType);

    int getNumUnits() const noexcept                    { return numUnits; }
    ZuRackFx_ProcBase* getUnit (int index) const noexcept
    {
        return juce::isPositiveAndBelow (index, numUnits) ? units[(size_t) index] : nullptr;
    }
    /** The type ids of the running chain, in order. */
    std::vector<int> getChainTypes() const;
    float getChainGain() const noexcept                 { return chainGain.getCurrentValue(); }
    bool isChainReady() const noexcept                  { return chainReady; }

    std::atomic<bool> bypassed { false };       // byp_audiofx
    std::atomic<bool> resetPending { false };   // reset the units once on the next bypassed block
    juce::dsp::AudioBlock<float> srcSignalBlk;  // 16 channels: sources 8..23
    juce::dsp::AudioBlock<float> srcValueBlk;   // 7 values: sources 1..7

    FxChainData& chainData;
    Models models;

private:
    /** Takes a changed order over; false when the order's lock was busy and nothing was done
        (the change stays pending). Audio thread. */
    bool updateFxChain() noexcept;
    void addFxUnitToChain (int unitType) noexcept;
    void moveUnit (int from, int to) noexcept;
    int indexOfType (int unitType) const noexcept;
    void handOverBlocks (ZuRackFx_ProcBase& unit);

    std::array<std::unique_ptr<ZuRackFx_ProcBase>, numTypes> pool;    // one unit per type
    std::array<ZuRackFx_ProcBase*, numTypes> units {};                 // the chain, in order
    int numUnits = 0;
    bool chainReady = false;
    bool buildWithoutFade = false;     // the first block after preparing builds the chain at once

    std::array<juce::HeapBlock<char>, 5> scratchStorage;
    std::array<juce::dsp::AudioBlock<float>, 5> scratch;   // dry, phase, smoothing, on/off, temp
    Smoother chainGain { 1.0f };
    juce::CriticalSection rackLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_MainEngine)
};
