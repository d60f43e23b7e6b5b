#include <gtest/gtest.h>
#include "tests/fx/RackFixture.h"
#include "tests/PollUntil.h"

#include <atomic>
#include <chrono>
#include <thread>

using vantor::test::RackFixture;

namespace
{
constexpr int rate = 48000;
constexpr int fadeSamples = rate / 10;      // the chain fade: 100 ms

/** Plays the rebuild after an order change through: fade-out, rebuild, fade-in. */
void settle (RackFixture& f, int blockSize = 256)
{
    f.run (2 * fadeSamples + 2 * blockSize, blockSize);
}

TEST (FxChainData, OrderStringsDecodeToTypeIds)
{
    struct Case { const char* text; std::vector<int> ids; };
    const Case cases[] {
        { "FxChain:101 150 203", { 10, 15, 20 } },
        { "FxChain:100", { 10 } },
        { "", {} },
        { "FxChain:", {} },
        { "FxChain: 100", { 0, 10 } },              // a blank after the colon is an empty token
        { "FxChain:100  150", { 10, 0, 15 } },      // two separators in a row
        { "FxChain:100\t150\n200", { 10, 15, 20 } },
        { "FxChain:100 101", { 10, 10 } },          // duplicates are kept in the list
        { "FxChain:990 x7 -15", { 99, 0, -1 } },    // unknown ids and junk stay as numbers
        { "XXXXXXXX340", { 34 } },                  // the prefix is skipped, not compared
    };
    for (const auto& c : cases)
        EXPECT_EQ (FxChainData::parseOrder (c.text), c.ids) << c.text;
}

TEST (FxChainData, OnlyAChangeOfTypeIdsRaisesTheFlag)
{
    FxChainData d;
    d.setFxOrderStr ("FxChain:101 150 203");
    EXPECT_TRUE (d.changed);
    EXPECT_EQ (d.order, (std::vector<int> { 10, 15, 20 }));

    d.changed = false;
    d.setFxOrderStr ("FxChain:100 151 200");    // only the panel digits differ
    EXPECT_FALSE (d.changed);
    EXPECT_EQ (d.orderString, "FxChain:100 151 200");

    d.setFxOrderStr ("FxChain:100 200 150");
    EXPECT_TRUE (d.changed);
    d.changed = false;
    d.setFxOrderStr ("");
    EXPECT_TRUE (d.changed);
    EXPECT_TRUE (d.order.empty());
}

TEST (FxRack, FactoryBuildsEveryTypeIdAndNothingElse)
{
    RackFixture f;
    for (int id = 0; id < 40; ++id)
    {
        auto unit = f.rack.createUnit (id);
        EXPECT_EQ (unit != nullptr, id >= 10 && id <= 34) << id;
        if (unit != nullptr)
        {
            EXPECT_EQ (unit->typeId, id);
        }
    }
}

TEST (FxRack, ARebuildFadesTheInputOutAndInOverAHundredMilliseconds)
{
    RackFixture f;
    f.allUnitsOff();
    f.run (64, 64);
    f.chain.setFxOrderStr ("FxChain:101 150 203");

    const auto out = f.run (3 * fadeSamples, 64);
    EXPECT_NEAR (out.getSample (0, fadeSamples / 2), 0.5f, 0.01f);
    EXPECT_NEAR (out.getSample (1, fadeSamples - 1), 0.0f, 0.01f);
    EXPECT_NEAR (out.getSample (0, fadeSamples + fadeSamples / 2), 0.5f, 0.02f);
    EXPECT_FLOAT_EQ (out.getSample (0, 3 * fadeSamples - 1), 1.0f);
    EXPECT_EQ (f.rack.getChainTypes(), (std::vector<int> { 10, 15, 20 }));
    EXPECT_FALSE (f.chain.changed);

    // Only a panel digit changes: nothing is stored as a new order, no fade.
    f.chain.setFxOrderStr ("FxChain:100 151 200");
    const auto steady = f.run (1024, 256);
    for (int i = 0; i < 1024; ++i)
        ASSERT_FLOAT_EQ (steady.getSample (0, i), 1.0f);
}

TEST (FxRack, ReorderKeepsUnitsAndARemovedTypeComesBackFresh)
{
    RackFixture f;
    f.allUnitsOff();
    f.chain.setFxOrderStr ("FxChain:100 150 200");
    settle (f);
    auto* delay = f.rack.getUnit (0);
    auto* svf = f.rack.getUnit (1);
    ASSERT_NE (delay, nullptr);

    f.chain.setFxOrderStr ("FxChain:200 100 150");
    settle (f);
    EXPECT_EQ (f.rack.getChainTypes(), (std::vector<int> { 20, 10, 15 }));
    EXPECT_EQ (f.rack.getUnit (1), delay);
    EXPECT_EQ (f.rack.getUnit (2), svf);

    // Mark the delay's state, take it out, put it back: it starts as a new unit.
    delay->processedSinceReset = true;
    delay->firstBlock = false;
    f.chain.setFxOrderStr ("FxChain:200 150");
    settle (f);
    EXPECT_EQ (f.rack.getChainTypes(), (std::vector<int> { 20, 15 }));
    f.chain.setFxOrderStr ("FxChain:200 150 100");
    f.run (fadeSamples + 256, 256);     // through the fade-out and the rebuild only
    EXPECT_EQ (f.rack.getChainTypes(), (std::vector<int> { 20, 15, 10 }));
    EXPECT_TRUE (f.rack.getUnit (2)->firstBlock);
}

TEST (FxRack, OddOrdersFollowTheDecodingRules)
{
    struct Case { const char* text; std::vector<int> chain; };
    const Case cases[] {
        { "FxChain: 100", { 10 } },                 // the empty token names no unit
        { "FxChain:100 101", { 10 } },              // a type occurs once
        { "FxChain:990 5 100", { 10 } },            // unknown ids create nothing
        { "FxChain:340 100", { 34, 10 } },          // the oscilloscope tap is a unit too
        { "FxChain:100 101 150", { 15, 10 } },      // the reorder walks the list position by position
        { "", {} },
    };
    for (const auto& c : cases)
    {
        RackFixture f;
        f.allUnitsOff();
        f.chain.setFxOrderStr (c.text);
        settle (f);
        EXPECT_EQ (f.rack.getChainTypes(), c.chain) << c.text;
    }
}

TEST (FxRack, AFreshlyPreparedRackBuildsItsChainWithoutAFade)
{
    // Hosts prepare when playback or an offline render starts: its first notes are not faded.
    RackFixture f;
    f.allUnitsOff();
    f.chain.setFxOrderStr ("FxChain:100 150");
    auto out = f.run (512, 256);
    EXPECT_FLOAT_EQ (out.getSample (0, 0), 1.0f);
    EXPECT_EQ (f.rack.getChainTypes(), (std::vector<int> { 10, 15 }));

    // With an empty order the rack passes its input; a later change fades as usual.
    f.chain.setFxOrderStr ("");
    out = f.run (3 * fadeSamples, 256);
    EXPECT_NEAR (out.getSample (0, fadeSamples / 2), 0.5f, 0.01f);
    EXPECT_FLOAT_EQ (out.getSample (1, 3 * fadeSamples - 1), 1.0f);
    EXPECT_EQ (f.rack.getNumUnits(), 0);
}

TEST (FxRack, TheScopeTapHandsTheLeftChannelOverAndLeavesTheAudio)
{
    // The tap feeds the scope's hand-over alone: no display is needed to run or check it.
    RackFixture f;
    f.chain.setFxOrderStr ("FxChain:340");
    juce::AudioBuffer<float> io (2, 200);
    for (int i = 0; i < io.getNumSamples(); ++i)
    {
        io.setSample (0, i, 0.001f * (float) i);
        io.setSample (1, i, -0.5f);
    }
    const juce::AudioBuffer<float> in (io);
    juce::dsp::AudioBlock<float> block (io);
    f.rack.process (juce::dsp::ProcessContextReplacing<float> (block));

    ASSERT_EQ (f.rack.getChainTypes(), (std::vector<int> { 34 }));
    EXPECT_TRUE (f.scope.hasNewSamples());
    std::vector<float> taken (ZuScopeSampleFifo::fifoSize);
    ASSERT_EQ (f.scope.readWaiting (0, taken.data()), 200);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ (taken[(size_t) i], in.getSample (0, i)) << i;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ (io.getSample (c, i), in.getSample (c, i)) << c << ", " << i;
    EXPECT_EQ (f.scope.getNumSamplesWaiting (0), 0);
}

TEST (FxRack, ABusyChainLockDelaysTheRebuildButNeverTheBlock)
{
    // The message thread holds the chain's lock through a long edit. Blocks played meanwhile
    // (on a thread of their own, as a host's audio thread) must all complete; the rack takes
    // the new order up once the lock is free again, after a fade or, right after preparing,
    // at once.
    struct Case { bool freshlyPrepared; int samplesWhileHeld; };
    for (const auto c : { Case { false, 2 * fadeSamples + 512 }, Case { true, 256 } })
    {
        RackFixture f;
        f.allUnitsOff();
        if (! c.freshlyPrepared)
            f.run (64, 64);
        f.chain.setFxOrderStr ("FxChain:100 150");

        std::atomic<bool> played { false };
        bool playedWhileHeld = false;
        std::thread audio;
        {
            const juce::ScopedLock held (f.chain.lock);
            audio = std::thread ([&] { f.run (c.samplesWhileHeld, 256); played = true; });
            playedWhileHeld = vantor::test::pollUntil ([&] { return played.load(); });
        }
        audio.join();
        ASSERT_TRUE (playedWhileHeld) << "a block waited for the message thread's lock";
        EXPECT_EQ (f.rack.getNumUnits(), 0);
        EXPECT_TRUE (f.chain.changed);

        const auto out = f.run (2 * fadeSamples + 512, 256);
        EXPECT_EQ (f.rack.getChainTypes(), (std::vector<int> { 10, 15 }));
        EXPECT_FALSE (f.chain.changed);
        if (c.freshlyPrepared)
        {
            EXPECT_FLOAT_EQ (out.getSample (0, 0), 1.0f);   // built without a fade
        }
        EXPECT_FLOAT_EQ (out.getSample (0, 2 * fadeSamples + 511), 1.0f);
    }
}

TEST (FxRack, BypassRunsNoUnitAndClearsTheirState)
{
    RackFixture f;
    f.delay.isContain ("fx_delay_mix", 1.0f);
    f.chain.setFxOrderStr ("FxChain:100");
    settle (f);
    ASSERT_EQ (f.rack.getNumUnits(), 1);

    // An impulse into the delay leaves an echo pending in its line ...
    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    buffer.setSample (0, 0, 1.0f);
    buffer.setSample (1, 0, 1.0f);
    juce::dsp::AudioBlock<float> block (buffer);
    f.rack.process (juce::dsp::ProcessContextReplacing<float> (block));

    // ... which one bypassed block resets away; the bypassed block itself passes untouched.
    f.rack.resetPending = true;
    f.rack.bypassed = true;
    f.rack.getUnit (0)->processedSinceReset = false;
    const auto bypassedOut = f.run (256, 256, 0.25f);
    EXPECT_FALSE (f.rack.resetPending.load());
    EXPECT_FALSE (f.rack.getUnit (0)->processedSinceReset);
    EXPECT_FLOAT_EQ (bypassedOut.getSample (0, 100), 0.25f);

    f.rack.bypassed = false;
    const auto after = f.run (rate, 256, 0.0f);
    EXPECT_FLOAT_EQ (after.getMagnitude (0, rate), 0.0f);
}

TEST (FxRack, PreparingKeepsTheChainUnlessRateOrBlockSizeChange)
{
    RackFixture f;
    f.allUnitsOff();
    f.chain.setFxOrderStr ("FxChain:100 150");
    settle (f);

    f.rack.prepare ({ 48000.0, 256, 1 });     // channel count alone is ignored
    EXPECT_EQ (f.rack.getNumUnits(), 2);
    EXPECT_FALSE (f.chain.changed);

    f.prepare (48000.0, 512);
    EXPECT_EQ (f.rack.getNumUnits(), 0);
    EXPECT_TRUE (f.chain.changed);
    settle (f, 512);
    EXPECT_EQ (f.rack.getChainTypes(), (std::vector<int> { 10, 15 }));
    EXPECT_EQ (f.rack.getUnit (0)->spec.maximumBlockSize, 512u);
}

TEST (FxRack, UnitsSeeTheSharedBlocks)
{
    RackFixture f;
    f.chain.setFxOrderStr ("FxChain:100");
    settle (f);
    auto* unit = f.rack.getUnit (0);
    ASSERT_NE (unit, nullptr);
    EXPECT_EQ (unit->modSignalBlk.getChannelPointer (3), f.signalBlock.getChannelPointer (3));
    EXPECT_EQ (unit->modValueBlk.getChannelPointer (0), f.valueBlock.getChannelPointer (0));
    EXPECT_EQ (unit->dryBlk.getNumChannels(), 2u);
    EXPECT_EQ (unit->dryBlk.getNumSamples(), 256u);
    EXPECT_NE (unit->dryBlk.getChannelPointer (0), unit->onOffBlk.getChannelPointer (0));
}
} // namespace
