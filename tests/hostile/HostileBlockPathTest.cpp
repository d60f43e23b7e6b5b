// Hosts that prepare at any rate and block size, hand in blocks longer than promised or none
// at all, process before preparing, re-prepare while notes sound, and suspend and resume.
#include "tests/hostile/HostileTestSupport.h"

#include <vector>

namespace hostile
{
namespace
{
/** A chord held across many blocks, with its notes placed inside the blocks. */
void playChord (Rig& rig, int hostBlock, double seconds, juce::Random& random)
{
    const int total = (int) (seconds * rig.rate);
    bool started = false;
    for (int done = 0; done < total; done += hostBlock)
    {
        juce::MidiBuffer midi;
        if (! started && done + hostBlock > total / 8)
        {
            for (int note : { 48, 55, 60, 64, 67 })
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), random.nextInt (hostBlock));
            started = true;
        }
        ASSERT_TRUE (rig.block (hostBlock, midi)) << "at sample " << done << ", " << rig.rate << " Hz, block " << hostBlock;
    }
}

TEST (HostileBlockPath, EveryRateAndBlockSizePlaysAndDecays)
{
    juce::Random random (1501);
    Rig rig;
    rig.set ("synth_masterlim", 1.0f);
    rig.bound = hostile::limiterBound;

    for (double rate : { 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 })
        for (int blockSize : { 1, 7, 64, 512, 4096 })
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, block " << blockSize);
            rig.prepare (rate, blockSize);
            rig.peak = 0.0f;
            // Single-sample blocks are slow; they play a shorter stretch.
            playChord (rig, blockSize, blockSize == 1 ? 0.05 : 0.25, random);
            EXPECT_GT (rig.peak, 0.01f) << "the chord was heard";
            EXPECT_TRUE (hostile::decaysToSilence (rig, 2.0));
        }
}

TEST (HostileBlockPath, HostBlocksLargerThanPreparedAndOfZeroLength)
{
    juce::Random random (1502);
    Rig rig;
    rig.prepare (44100.0, 64);

    // 8192 samples after a promise of 64, odd sizes in between, and empty blocks carrying notes.
    std::vector<int> keys;
    for (int hostBlock : { 8192, 65, 1000, 0, 4097, 0 })
    {
        juce::MidiBuffer midi;
        keys.push_back (40 + random.nextInt (40));
        midi.addEvent (juce::MidiMessage::noteOn (1, keys.back(), (juce::uint8) 90), 0);
        if (hostBlock > 0)
        {
            keys.push_back (40 + random.nextInt (40));
            midi.addEvent (juce::MidiMessage::noteOn (1, keys.back(), (juce::uint8) 90), hostBlock - 1);
        }
        ASSERT_TRUE (rig.block (hostBlock, midi)) << "host block " << hostBlock;
        EXPECT_TRUE (midi.isEmpty()) << "the host's own input is never echoed back";
    }
    EXPECT_GT (rig.peak, 0.01f);

    // The last empty block's note plays at the first sample of the next block, which releases
    // every key there, that one at the very sample it starts: their own note-offs end them all.
    rig.makeDecayOwed();
    juce::MidiBuffer release;
    for (int key : keys)
        release.addEvent (juce::MidiMessage::noteOff (1, key), 0);
    EXPECT_TRUE (rig.block (64, release));
    EXPECT_LT (rig.renderFor (3.0), hostile::silenceLevel) << rig.p.synth.getActiveVoiceNumber() << " voices still active";
    EXPECT_TRUE (hostile::chunkRoundTrips (rig.p));
}

TEST (HostileBlockPath, ProcessBeforePrepareIsSilentAndLosesNoNoteOff)
{
    Rig rig;

    juce::MidiBuffer on;
    on.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 3);
    ASSERT_TRUE (rig.block (256, on));
    EXPECT_EQ (hostile::peakOf (rig.buffer, 256), 0.0f) << "nothing is rendered before preparation";

    juce::MidiBuffer off;
    off.addEvent (juce::MidiMessage::noteOff (1, 60), 5);
    ASSERT_TRUE (rig.block (256, off));

    rig.prepare (48000.0, 256);
    rig.renderFor (0.2);
    EXPECT_TRUE (hostile::decaysToSilence (rig));
}

TEST (HostileBlockPath, RePrepareMidStreamAndSuspendResume)
{
    juce::Random random (1503);
    Rig rig;
    rig.prepare (48000.0, 512);

    const struct { double rate; int block; bool suspend; } steps[] = {
        { 96000.0, 128, false }, { 22050.0, 4096, true }, { 192000.0, 7, false },
        { 44100.0, 1, true }, { 48000.0, 512, false }, { 48000.0, 512, true },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (testing::Message() << step.rate << " Hz, block " << step.block);
        juce::MidiBuffer midi;
        for (int k = 0; k < 4; ++k)
            midi.addEvent (juce::MidiMessage::noteOn (1, 36 + random.nextInt (60), (juce::uint8) 100), 0);
        ASSERT_TRUE (rig.block (rig.maxBlock, midi));
        rig.renderFor (0.05);

        // Notes still held while the host changes everything under them.
        if (step.suspend)
            rig.p.releaseResources();
        rig.prepare (step.rate, step.block);
        rig.renderFor (0.05);
    }

    EXPECT_TRUE (hostile::decaysToSilence (rig));
    EXPECT_TRUE (hostile::chunkRoundTrips (rig.p));
}

TEST (HostileBlockPath, MonoAndSurroundBuffersAreRefusedQuietly)
{
    Rig rig;
    rig.prepare (48000.0, 256);

    for (int channels : { 0, 1, 6 })
    {
        juce::AudioBuffer<float> odd (channels, 256);
        odd.clear();
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        rig.p.processBlock (odd, midi);
        EXPECT_TRUE (hostile::finiteAndBounded (odd, 256, hostile::clipBound)) << channels << " channels";
    }

    // The deferred note plays in the next stereo block and is released normally.
    rig.renderFor (0.1);
    EXPECT_TRUE (hostile::decaysToSilence (rig));
}
} // namespace
} // namespace hostile
