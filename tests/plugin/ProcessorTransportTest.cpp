// Host transport and tempo: what the block path takes from the play head and hands on.
#include <gtest/gtest.h>
#include "plugin/PluginProcessor.h"

namespace
{
// Stands in for the host: a test edits info between blocks and getPosition returns a copy of it.
// With hasPosition false it returns an empty Optional, as a host that reports no position would.
struct FakePlayHead : juce::AudioPlayHead
{
    juce::AudioPlayHead::PositionInfo info;
    bool hasPosition = true;

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! hasPosition)
            return {};
        return info;
    }
};

struct TransportTest : ::testing::Test
{
    // Declared before p, because members initialise in declaration order and p binds to the object
    // this pointer owns.
    std::unique_ptr<VantorAudioProcessor> processor = std::make_unique<VantorAudioProcessor>();
    VantorAudioProcessor& p = *processor;
    FakePlayHead head;
    int blockSize = 512;

    // Call this once before any block. It also overwrites blockSize, so a test that wants host
    // blocks longer than the prepared size has to change blockSize afterwards.
    void start (double rate, int size)
    {
        blockSize = size;
        p.setRateAndBufferSizeDetails (rate, size);
        p.prepareToPlay (rate, size);
        p.setPlayHead (&head);
    }

    void block()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        p.processBlock (buffer, midi);
    }

    // Sets only the position and the playing flag. Tempo, looping and loop points stay in
    // head.info from earlier calls, so a test sets them once and they hold for later blocks.
    void play (double ppq, bool playing = true)
    {
        head.info.setPpqPosition (ppq);
        head.info.setIsPlaying (playing);
        block();
    }
};

TEST_F (TransportTest, TempoSetsBeatLengthsAndTheEffectModels)
{
    start (48000.0, 512);
    head.info.setBpm (120.0);
    play (0.0, false);

    // 60 / 120 s per beat * 48000 samples per second = 24000 samples.
    EXPECT_DOUBLE_EQ (p.samplesPerBeat, 24000.0);
    EXPECT_DOUBLE_EQ (p.beatsPerSample, 1.0 / 24000.0);
    EXPECT_FLOAT_EQ (p.synthGlobalData.bpm, 120.0f);
    for (const FxDataModelBase* m : { (FxDataModelBase*) &p.fxDelayData, (FxDataModelBase*) &p.fxRevDelayData,
                                      (FxDataModelBase*) &p.fxModDelayData, (FxDataModelBase*) &p.fxLofiDelayData,
                                      (FxDataModelBase*) &p.fxGrainDelayData, (FxDataModelBase*) &p.fxTrePanData })
    {
        EXPECT_FLOAT_EQ (m->bpm, 120.0f);
        EXPECT_NEAR (m->invBpm, 0.0083333f, 1.0e-6f);
    }
    EXPECT_DOUBLE_EQ (p.midiFxEngine.bpm, 120.0);

    // Below 10 BPM the beat length uses 10, the free-running position the tempo itself.
    head.info.setBpm (8.0);
    play (0.0, false);
    // 60 / 10 * 48000 = 288000, while the line below expects 1 / 360000 from the true 8 BPM. Under
    // 10 BPM the two values are therefore not reciprocals of each other.
    EXPECT_DOUBLE_EQ (p.samplesPerBeat, 288000.0);
    EXPECT_DOUBLE_EQ (p.beatsPerSample, 1.0 / (60.0 / 8.0 * 48000.0));
}

TEST_F (TransportTest, AnUnusableHostTempoKeepsTheLastValidOne)
{
    start (48000.0, 512);
    head.info.setBpm (140.0);
    play (0.0, false);

    // Zero, negative, NaN and infinite tempos come one after another with no good tempo between
    // them, so the 140 has to survive a whole run of bad blocks.
    for (double bad : { 0.0, -90.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
    {
        head.info.setBpm (bad);
        play (0.0, false);
        EXPECT_DOUBLE_EQ (p.lastHostBpm, 140.0);
        EXPECT_FLOAT_EQ (p.synthGlobalData.bpm, 140.0f);
        EXPECT_FLOAT_EQ (p.fxDelayData.invBpm, 1.0f / 140.0f);
        EXPECT_DOUBLE_EQ (p.samplesPerBeat, 60.0 / 140.0 * 48000.0);
    }
}

TEST_F (TransportTest, WhileStoppedThePositionRunsOnByItself)
{
    start (44100.0, 441);
    head.info.setBpm (100.0);
    play (16.0);
    EXPECT_FLOAT_EQ (p.synthGlobalData.hostPpqPosition, 16.0f);

    play (99.0, false);   // a stopped host's position is not used
    // At 100 BPM and 44100 Hz a beat is 26460 samples, so each stopped block of 441 samples adds
    // 1/60 beat to the 16.0 left by the last playing block.
    EXPECT_NEAR (p.hostPpq, 16.0 + 441.0 / 26460.0, 1.0e-12);
    play (99.0, false);
    EXPECT_NEAR (p.hostPpq, 16.0 + 2 * 441.0 / 26460.0, 1.0e-12);
    EXPECT_FLOAT_EQ (p.synthGlobalData.hostPpqPosition, (float) p.hostPpq);

    // Without a position nothing moves.
    head.hasPosition = false;
    const double before = p.hostPpq;
    block();
    EXPECT_EQ (p.hostPpq, before);
}

TEST_F (TransportTest, LoopPointsAndTheLoopEndFlag)
{
    start (48000.0, 512);
    head.info.setBpm (120.0);
    head.info.setIsLooping (true);

    // The end lies before the start. The start is pulled down to the end, leaving an empty loop at
    // 4.0, and a block starting exactly there must not raise the flag.
    head.info.setLoopPoints (juce::AudioPlayHead::LoopPoints { 8.0, 4.0 });
    play (4.0);
    EXPECT_DOUBLE_EQ (p.loopStartPpq, 4.0);
    EXPECT_DOUBLE_EQ (p.loopEndPpq, 4.0);
    EXPECT_FALSE (p.synthGlobalData.loopEndInBlock);

    head.info.setLoopPoints (juce::AudioPlayHead::LoopPoints { 0.0, 16.0 });
    // A block lasts 512 / 24000 = 0.0213 beats. From 15.99 it reaches 16.011 and crosses the loop
    // end at 16; from 15.9 it reaches only 15.921.
    play (15.99);
    EXPECT_TRUE (p.synthGlobalData.loopEndInBlock);
    play (15.9);
    EXPECT_FALSE (p.synthGlobalData.loopEndInBlock);
    play (0.0);
    EXPECT_FALSE (p.synthGlobalData.loopEndInBlock);
}

TEST_F (TransportTest, StartingAfterAStopRestartsOnce)
{
    start (48000.0, 512);
    head.info.setBpm (120.0);

    play (0.0);
    EXPECT_FALSE (p.restartPending) << "the first playing block after construction restarts nothing";

    // The stopped block arms both pending flags, and the next playing block uses them up. That is
    // why a first start with no stop before it restarts nothing.
    play (0.0, false);
    EXPECT_TRUE (p.restartPending);
    EXPECT_TRUE (p.trePanSyncPending);
    EXPECT_FALSE (p.wasPlaying);

    play (0.0);
    EXPECT_FALSE (p.restartPending);
    EXPECT_FALSE (p.trePanSyncPending);
    EXPECT_FALSE (p.synthGlobalData.transportStarted) << "the flag lives only inside its block";
    EXPECT_TRUE (p.wasPlaying);
}

TEST_F (TransportTest, LaterStretchesOfALongHostBlockStartFurtherOn)
{
    start (48000.0, 256);
    head.info.setBpm (120.0);
    // Four times the prepared 256, so the block is worked through in stretches, and hostPpq is
    // left at the start of the last one: 8 + 768 / 24000 = 8.032.
    blockSize = 1024;
    play (8.0);
    // The last stretch starts 768 samples in.
    EXPECT_NEAR (p.hostPpq, 8.0 + 768.0 / 24000.0, 1.0e-12);
}
} // namespace

namespace
{
TEST_F (TransportTest, ArpeggiatorAndTremoloFollowTheTransport)
{
    start (48000.0, 512);
    head.info.setBpm (120.0);

    play (4.0);
    EXPECT_FLOAT_EQ (p.midiFxArpData.hostPpqPosition, 4.0f);
    EXPECT_EQ (p.fxTrePanData.hostPosition, -1.0) << "no stop has been seen yet";

    play (4.0, false);
    EXPECT_TRUE (p.midiFxArpData.transportStopped[0] && p.midiFxArpData.transportStopped[1]);
    EXPECT_FLOAT_EQ (p.midiFxArpData.hostPpqPosition, -1.0f);
    EXPECT_EQ (p.fxTrePanData.hostPosition, -1.0);

    // Cleared by hand so that a second stopped block would show if it raised the flag again.
    p.midiFxArpData.transportStopped[0] = p.midiFxArpData.transportStopped[1] = false;
    play (4.0, false);
    EXPECT_FALSE (p.midiFxArpData.transportStopped[0]) << "raised once per stop";

    play (8.0);
    EXPECT_EQ (p.fxTrePanData.hostPosition, 8.0) << "the tremolo aligns once after a start";
    // The position was handed over in the first playing block only; -1 means there is nothing to
    // align to.
    play (8.5);
    EXPECT_EQ (p.fxTrePanData.hostPosition, -1.0);

    // In the last blocks before a loop end the arpeggiator keeps its position.
    head.info.setIsLooping (true);
    head.info.setLoopPoints (juce::AudioPlayHead::LoopPoints { 0.0, 16.0 });
    play (12.0);
    EXPECT_FLOAT_EQ (p.midiFxArpData.hostPpqPosition, 12.0f);
    // This block crosses the loop end at 16, so the 12.0 from the block before must remain.
    play (15.99);
    EXPECT_FLOAT_EQ (p.midiFxArpData.hostPpqPosition, 12.0f);
}
} // namespace
