// Several instances in one process: created, played and destroyed on parallel threads, as
// hosts that scan or load sessions in the background do. Nothing may leak a thread.
#include "tests/hostile/HostileTestSupport.h"
#include "tests/MessageLoopUntil.h"
#include "tests/PollUntil.h"

#include <atomic>
#include <thread>

namespace
{
/** Waits up to twenty seconds for the process to get back to `expected` threads; threads that
    end are reaped asynchronously. */
int threadsSettleTo (int expected)
{
    int now = hostile::threadCount();
    vantor::test::pumpUntil ([&] { return (now = hostile::threadCount()) <= expected; }, 20000);
    return now;
}

/** The framework's own shared threads start with the first instance and live for the run:
    one instance made and gone first keeps them out of the count. */
int settledBaseline()
{
    {
        hostile::Rig warmUp;
        warmUp.prepare (48000.0, 64);
        warmUp.renderFor (0.01);
    }
    return vantor::test::settledValue ([] { return hostile::threadCount(); },
                                       [] { juce::MessageManager::getInstance()->runDispatchLoopUntil (10); });
}

TEST (HostileInstances, OneInstanceLeavesNoThreadBehind)
{
    const int before = settledBaseline();
    for (int n = 0; n < 3; ++n)
    {
        hostile::Rig rig;
        rig.prepare (44100.0, 256);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        ASSERT_TRUE (rig.block (256, midi));
        rig.renderFor (0.05);
    }
    EXPECT_EQ (threadsSettleTo (before), before);
}

TEST (HostileInstances, CreatedPlayedAndDestroyedInParallelThreads)
{
    const int before = settledBaseline();
    const int workers = 4, instancesEach = 2 * hostile::lengthFactor();
    std::atomic<int> failures { 0 }, rendered { 0 }, finished { 0 };

    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w)
        threads.emplace_back ([&, w]
        {
            juce::Random random (1530 + w);
            for (int n = 0; n < instancesEach; ++n)
            {
                hostile::Rig rig;
                rig.prepare (w % 2 == 0 ? 48000.0 : 96000.0, 64 << w);
                for (int b = 0; b < 40; ++b)
                {
                    juce::MidiBuffer midi;
                    if (b % 8 == 0)
                        midi.addEvent (juce::MidiMessage::noteOn (1 + w, 40 + random.nextInt (40), (juce::uint8) 100), 0);
                    if (! rig.block (rig.maxBlock, midi))
                        ++failures;
                }
                // Each instance's chunk is its own while others are built and torn down.
                // (Restoring from this thread is a separate finding: HostileFindingsTest.cpp.)
                juce::MemoryBlock chunk;
                rig.p.getStateInformation (chunk);
                if (chunk.getSize() < 100)
                    ++failures;
                if (rig.peak > 0.0f)
                    ++rendered;
            }
            ++finished;
        });

    // The message thread keeps running its loop meanwhile, as a host's would (a worker may
    // wait on it); a minute is far more than the work needs.
    for (int spin = 0; spin < 6000 && finished.load() < workers; ++spin)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    for (auto& t : threads)
        t.join();

    EXPECT_EQ (failures.load(), 0);
    EXPECT_EQ (rendered.load(), workers * instancesEach);
    EXPECT_EQ (threadsSettleTo (before), before);
}

TEST (HostileInstances, SeveralInstancesRenderAtOnceAndStayIndependent)
{
    std::vector<std::unique_ptr<hostile::Rig>> rigs;
    for (int k = 0; k < 4; ++k)
    {
        rigs.push_back (std::make_unique<hostile::Rig>());
        rigs.back()->prepare (48000.0, 128);
    }
    // One instance is louder than the others; the rest must not notice.
    rigs[0]->set ("synth_mastervol", 1.0f);
    const auto quietDocument = hostile::documentText (rigs[1]->p);

    std::vector<std::thread> threads;
    for (int k = 0; k < 4; ++k)
        threads.emplace_back ([&, k]
        {
            auto& rig = *rigs[(size_t) k];
            for (int b = 0; b < 200; ++b)
            {
                juce::MidiBuffer midi;
                if (b % 20 == 0)
                    midi.addEvent (juce::MidiMessage::noteOn (1, 48 + k * 5, (juce::uint8) 100), 0);
                if (b % 20 == 15)
                    midi.addEvent (juce::MidiMessage::noteOff (1, 48 + k * 5), 0);
                EXPECT_TRUE (rig.block (128, midi));
            }
        });
    for (auto& t : threads)
        t.join();

    for (int k = 1; k < 4; ++k)
        EXPECT_TRUE (hostile::sameDocument (hostile::documentText (rigs[(size_t) k]->p), quietDocument)) << "instance " << k;
    for (auto& rig : rigs)
        EXPECT_TRUE (hostile::decaysToSilence (*rig));
}
} // namespace
