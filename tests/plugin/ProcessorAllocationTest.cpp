// The block path must not touch the heap once prepared. Global operator new is replaced for
// the whole test program; it only forwards to malloc, and counts while a test thread asks it to.
#include <gtest/gtest.h>
#include "plugin/PluginProcessor.h"
#include "tests/plugin/BusyBlockMidi.h"

#include <cstdlib>
#include <new>

namespace
{
thread_local bool countingAllocations = false;
thread_local long allocationCount = 0;
}

void* operator new (std::size_t size)
{
    if (countingAllocations)
        ++allocationCount;
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

// Every form that pairs with the delete below must come from malloc too, or a sanitizer
// build sees its own allocation released by free.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    if (countingAllocations)
        ++allocationCount;
    return std::malloc (size == 0 ? 1 : size);
}

void operator delete (void* p) noexcept                              { std::free (p); }
void operator delete (void* p, std::size_t) noexcept                 { std::free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept       { std::free (p); }

namespace
{
TEST (ProcessorAllocation, ABusyBlockPathAllocatesNothing)
{
    constexpr int blockSize = 256;
    VantorAudioProcessor p;
    p.setRateAndBufferSizeDetails (48000.0, blockSize);
    p.prepareToPlay (48000.0, blockSize);
    p.setValueToValueTree (p.profile.getParamIndexFromString ("midioutonoff"), 1.0f);
    // Harmonizer, arpeggiator (both layers on by default) and note echo in front of the synth.
    p.midiFxEngine.setOrderString ("MIDIFX:30 80 70");

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (16384);

    juce::String allEffects ("FxChain:");
    for (int type = ZuRackFx_MainEngine::firstTypeId; type <= ZuRackFx_MainEngine::lastTypeId; ++type)
        allEffects << (type == ZuRackFx_MainEngine::firstTypeId ? "" : " ") << type * 10;

    juce::Random random (42);
    auto setParam = [&p] (const char* id, float v) { p.setValueToValueTree (p.profile.getParamIndexFromString (id), v); };

    // Warm up: the first blocks build the user wavetables and apply the voice configuration.
    for (int i = 0; i < 4; ++i)
        p.processBlock (buffer, midi);

    long allocations = 0;
    for (int blockIndex = 0; blockIndex < 400; ++blockIndex)
    {
        // Automation between blocks, as a host would send it.
        if (blockIndex % 50 == 10)  setParam ("synth_voicemode", (float) ((blockIndex / 50) % 3));
        if (blockIndex % 50 == 20)  setParam ("synth_voicenumb", (float) random.nextInt (15));
        if (blockIndex % 25 == 5)   setParam ("synth_masterboost", (float) (blockIndex / 25 % 2));
        if (blockIndex % 7 == 0)    setParam ("synth_mastervol", random.nextFloat());
        if (blockIndex % 60 == 30)  setParam ("settings_modsrc2", (float) (blockIndex / 60 % 2));
        if (blockIndex % 3 == 0)    p.modWheelQueue.push ((float) random.nextInt (128));
        if (blockIndex % 5 == 0)    p.pitchWheelQueue.push ((float) random.nextInt (16384));
        if (blockIndex == 200)      p.resetPending = true;

        // The whole effect rack joins, is re-ordered and thinned out while notes play; a
        // type that comes back is made fresh on the audio thread without allocating.
        if (blockIndex == 40)       p.fxChainData.setFxOrderStr (allEffects);
        if (blockIndex == 120)      p.fxChainData.setFxOrderStr ("FxChain:340 320 200 100 150 290 250");
        if (blockIndex == 220)      p.fxChainData.setFxOrderStr (allEffects);
        if (blockIndex % 40 == 15)  setParam ("fx_delay_onoff", (float) (blockIndex / 40 % 2));
        if (blockIndex % 40 == 25)  setParam ("byp_audiofx", (float) (blockIndex / 40 % 2));

        fillBusyBlockMidi (midi, random, blockSize);

        countingAllocations = true;
        allocationCount = 0;
        p.processBlock (buffer, midi);
        countingAllocations = false;
        allocations += allocationCount;
    }

    EXPECT_EQ (allocations, 0);
}
} // namespace
