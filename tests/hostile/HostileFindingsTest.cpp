// Faults the hostile scenarios found whose mending is not a small local change. Each test is
// the reproducer of one fault and stays disabled until that fault is mended; run them with
// --gtest_also_run_disabled_tests.
#include "tests/hostile/HostileTestSupport.h"

#include <atomic>
#include <thread>

namespace
{
using hostile::Rig;

// A negative sample rate reaches the effect units' preparation unchecked; the reverse delay
// turns it into a buffer size of 2^64 - n and the process dies. A rate the engine cannot run
// at should leave the instance unprepared (silent) rather than prepare with it.
TEST (HostileFindings, ANegativeSampleRateIsRefusedQuietly)
{
    Rig rig;
    rig.prepare (48000.0, 256);
    rig.p.prepareToPlay (-48000.0, 256);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    EXPECT_TRUE (rig.block (256, midi));
    EXPECT_TRUE (hostile::decaysToSilence (rig));
}

// Controllers go to the synthesiser as they arrive, notes only after the note handler: a
// note-on and an all-notes-off (or all-sound-off) at one sample reach the voices as panic
// first, note second, and the note sounds until its own note-off, which a host that sent the
// panic will never send.
TEST (HostileFindings, ANoteOnAtTheSampleOfAPanicMessageDoesNotStick)
{
    for (int panic : { 123, 120 })
    {
        SCOPED_TRACE (panic);
        Rig rig;
        rig.prepare (44100.0, 64);

        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 90), 10);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, panic, 0), 10);
        ASSERT_TRUE (rig.block (64, midi));

        EXPECT_LT (rig.renderFor (3.0), hostile::silenceLevel)
            << rig.p.synth.getActiveVoiceNumber() << " voices still active";
    }
}

// A non-finite normalised value from the host never reaches a data model (the listener
// substitutes the default), but the parameter object keeps it: the host reads NaN back, and
// the document saves "nan". The parameter itself should refuse the value.
TEST (HostileFindings, DISABLED_ANonFiniteHostValueIsNotKeptByTheParameter)
{
    VantorAudioProcessor p;
    auto* param = p.getParameters()[28];
    param->setValue (std::numeric_limits<float>::quiet_NaN());
    const float v = param->getValue();
    EXPECT_TRUE (std::isfinite (v) && v >= 0.0f && v <= 1.0f) << "reads back " << v;
    EXPECT_TRUE (hostile::chunkRoundTrips (p));
}
// Instances created, played, restored from their own chunk and destroyed on four worker
// threads while the message thread runs its loop: now and then (about one run in three of
// 80 instances) the process crashes on the message thread inside the parameter tree's timer
// flush (a tree listener call), while a worker is inside a restore or an instance is being
// built or torn down. The timer of an instance that a worker destroys, or whose tree a
// worker's restore writes, is not kept from running at the same time; restores and teardown
// off the message thread need to be handed to it, or the flush and they need one lock.
TEST (HostileFindings, DISABLED_InstancesRestoredAndDestroyedOnWorkerThreadsDoNotCrash)
{
    const int workers = 4, instancesEach = 20;
    std::atomic<int> finished { 0 };
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w)
        threads.emplace_back ([&, w]
        {
            juce::Random random (1560 + w);
            for (int n = 0; n < instancesEach; ++n)
            {
                Rig rig;
                rig.prepare (48000.0, 64 << w);
                for (int b = 0; b < 40; ++b)
                {
                    juce::MidiBuffer midi;
                    if (b % 8 == 0)
                        midi.addEvent (juce::MidiMessage::noteOn (1 + w, 40 + random.nextInt (40), (juce::uint8) 100), 0);
                    EXPECT_TRUE (rig.block (rig.maxBlock, midi));
                }
                juce::MemoryBlock chunk;
                rig.p.getStateInformation (chunk);
                rig.p.setStateInformation (chunk.getData(), (int) chunk.getSize());
            }
            ++finished;
        });

    for (int spin = 0; spin < 12000 && finished.load() < workers; ++spin)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    for (auto& t : threads)
        t.join();
}
} // namespace
