// The audio block path: preparation, skipped blocks, long host blocks, wheel queues, MIDI
// output, voice configuration, engine reset, preset fade and the user wavetables.
#include <gtest/gtest.h>
#include "plugin/PluginProcessor.h"
#include "synth/VantorVoice.h"

namespace
{
// Each test gets its own fixture and so its own processor, which starts unprepared: a test first
// calls prepare with the block size it needs, then sets parameters and pushes blocks through
// render. Results are read from three places: the audio buffer, the MIDI that render returns, and
// the processor's own members. State such as held notes and fades carries over from one render to
// the next within a test, so the order of the calls is part of what is tested.
struct BlockPathTest : ::testing::Test
{
    std::unique_ptr<VantorAudioProcessor> processor = std::make_unique<VantorAudioProcessor>();
    // Must stay below the pointer: members initialise in declaration order, and this reference
    // binds to the object the pointer already owns.
    VantorAudioProcessor& p = *processor;

    void prepare (int blockSize, double rate = 48000.0)
    {
        p.setRateAndBufferSizeDetails (rate, blockSize);
        p.prepareToPlay (rate, blockSize);
    }

    // Takes the value in the parameter's own units, not normalised to 0..1; the voice count test
    // passes 14, for example.
    void setParam (const char* id, float value)
    {
        p.setValueToValueTree (p.profile.getParamIndexFromString (id), value);
    }

    // Runs one block in place. The returned MIDI is whatever processBlock left in the buffer, so
    // it holds the plugin's output and not the events passed in. The audio buffer is not cleared
    // first, so it still carries the previous block's samples on entry.
    juce::MidiBuffer render (juce::AudioBuffer<float>& buffer, std::initializer_list<std::pair<juce::MidiMessage, int>> events = {})
    {
        juce::MidiBuffer midi;
        for (auto& [message, pos] : events)
            midi.addEvent (message, pos);
        p.processBlock (buffer, midi);
        return midi;
    }

    // Reads channels 0 and 1, so the buffer must be stereo and hold at least start + length
    // samples.
    static float peak (const juce::AudioBuffer<float>& b, int start, int length)
    {
        return juce::jmax (b.getMagnitude (0, start, length), b.getMagnitude (1, start, length));
    }
};

// As the next test shows, repeating a rate and size leaves running state alone. The very first
// preparation must not be taken for such a repeat, even at 1000 Hz and 8 samples, so the blocks
// are checked for their sizes.
TEST_F (BlockPathTest, TheSentinelRateAndSizeStillPrepareInFull)
{
    prepare (8, 1000.0);
    EXPECT_EQ (p.globalModBlock.getNumChannels(), 11u);
    EXPECT_EQ (p.globalModBlock.getNumSamples(), 8u);
    EXPECT_EQ (p.fxModBlock.getNumChannels(), 16u);
    EXPECT_EQ (p.constSrcBlock.getNumSamples(), 7u);
    EXPECT_EQ (p.processSpec.numChannels, 2u);
    // The fade gains have to start at full level, or the first notes would be faded or muted.
    EXPECT_FLOAT_EQ (p.presetFadeGains[0].getCurrentValue(), 1.0f);
}

// A host may call prepareToPlay repeatedly with unchanged values. A full preparation settles the
// fade, so isSmoothing tells the two paths apart: still true after the repeat at 256, false after
// the change to 512.
TEST_F (BlockPathTest, PreparingAgainWithTheSameValuesLeavesARunningFade)
{
    prepare (256);
    p.presetFadeGains[0].setTargetValue (0.0f);
    p.presetFadeGains[1].setTargetValue (0.0f);
    p.prepareToPlay (48000.0, 256);
    EXPECT_TRUE (p.presetFadeGains[0].isSmoothing());

    // setRateAndBufferSizeDetails is not called again here, so the new size arrives only as the
    // argument of prepareToPlay.
    p.prepareToPlay (48000.0, 512);   // a new size prepares in full
    EXPECT_FALSE (p.presetFadeGains[0].isSmoothing());
    EXPECT_EQ (p.globalModBlock.getNumSamples(), 512u);
}

// No warm-up block is rendered: the voice configuration and the sound must both be ready within
// the very block that brings the note.
TEST_F (BlockPathTest, AfterConstructionANoteIsAudibleInItsFirstBlock)
{
    prepare (256);
    juce::AudioBuffer<float> buffer (2, 256);
    render (buffer, { { juce::MidiMessage::noteOn (1, 60, 0.8f), 0 } });
    EXPECT_GT (peak (buffer, 0, 256), 0.0f);
    EXPECT_EQ (p.synth.getActiveVoiceNumber(), 1);
}

TEST_F (BlockPathTest, ASkippedBlockClearsHostMidiAndKeepsItsNotesForTheNextBlock)
{
    prepare (128);
    juce::AudioBuffer<float> stereo (2, 128);
    render (stereo, { { juce::MidiMessage::noteOn (1, 60, 0.8f), 0 } });
    ASSERT_EQ (p.synth.getActiveVoiceNumber(), 1);

    // A mono buffer is returned as it came, but its note-off is not lost.
    juce::AudioBuffer<float> mono (1, 128);
    // A non-zero marker: if the skipped block were cleared or rendered, this sample would change.
    mono.setSample (0, 5, 0.25f);
    auto echoed = render (mono, { { juce::MidiMessage::noteOff (1, 60), 3 } });
    EXPECT_TRUE (echoed.isEmpty());
    EXPECT_FLOAT_EQ (mono.getSample (0, 5), 0.25f);

    // Zero samples: the same.
    juce::AudioBuffer<float> empty (2, 0);
    // Uses another key than the mono block, so the records found later show which skipped block
    // each came from.
    EXPECT_TRUE (render (empty, { { juce::MidiMessage::noteOn (1, 64, 0.8f), 0 } }).isEmpty());

    // This block brings no events of its own, so both records must come from the skipped blocks,
    // in arrival order: the note-off for 60, then the note-on for 64.
    render (stereo);
    ASSERT_FALSE (p.noteEvents.empty());
    EXPECT_FALSE (std::get<NoteEvent::noteOn> (p.noteEvents[0]));
    EXPECT_EQ (std::get<NoteEvent::key> (p.noteEvents[0]), 60);
    EXPECT_TRUE (std::get<NoteEvent::noteOn> (p.noteEvents[1]));
    EXPECT_EQ (std::get<NoteEvent::key> (p.noteEvents[1]), 64);
}

// With stretches of 256 samples, position 700 lies in the third one, at 700 - 512 = 188. The event
// must come back at 700 and not 188, which shows that stretch-relative positions are turned back
// into positions in the host's block.
TEST_F (BlockPathTest, ALongHostBlockIsRenderedInPreparedStretchesWithEventsInPlace)
{
    prepare (256);
    setParam ("midioutonoff", 1.0f);

    juce::AudioBuffer<float> buffer (2, 1024);
    auto out = render (buffer, { { juce::MidiMessage::noteOn (1, 60, 0.8f), 700 } });

    EXPECT_EQ (p.processSpec.maximumBlockSize, 256u) << "no preparation in the middle of processing";
    // Exact silence up to the event: a note started at the beginning of its stretch would already
    // sound from sample 512.
    EXPECT_EQ (peak (buffer, 0, 700), 0.0f);
    EXPECT_GT (peak (buffer, 700, 324), 0.0f);

    ASSERT_EQ (out.getNumEvents(), 1);
    const auto event = *out.begin();
    EXPECT_TRUE (event.getMessage().isNoteOn());
    EXPECT_EQ (event.samplePosition, 700);
}

TEST_F (BlockPathTest, OnlyTheNewestQueuedWheelPositionIsSent)
{
    prepare (128);
    setParam ("midioutonoff", 1.0f);
    juce::AudioBuffer<float> buffer (2, 128);

    struct Case { float queued; int sent; };
    for (auto c : { Case { 62.5f, 62 }, Case { 63.5f, 64 } })
    {
        // Nine stale positions, 0 to 8, go in ahead of the real one; none of them may appear in
        // the output.
        for (int i = 0; i < 9; ++i)
            p.modWheelQueue.push ((float) i);
        p.modWheelQueue.push (c.queued);
        p.pitchWheelQueue.push (9000.7f);

        auto out = render (buffer);
        std::vector<juce::MidiMessage> wheels;
        for (const auto m : out)
        {
            EXPECT_EQ (m.samplePosition, 0);
            wheels.push_back (m.getMessage());
        }
        // Exactly one message per wheel, the mod wheel before the pitch wheel, both at the start
        // of the block.
        ASSERT_EQ (wheels.size(), 2u);
        EXPECT_TRUE (wheels[0].isControllerOfType (1));
        EXPECT_EQ (wheels[0].getChannel(), 1);
        EXPECT_EQ (wheels[0].getControllerValue(), c.sent);
        EXPECT_TRUE (wheels[1].isPitchWheel());
        EXPECT_EQ (wheels[1].getPitchWheelValue(), 9000);
    }
}

// The switch is left at its default for the first block, where the note-on is processed but not
// sent out. The note therefore is already held when the switch goes on, and its note-off is passed
// on with its position intact.
TEST_F (BlockPathTest, MidiOutputFollowsTheSwitch)
{
    prepare (128);
    juce::AudioBuffer<float> buffer (2, 128);

    EXPECT_TRUE (render (buffer, { { juce::MidiMessage::noteOn (1, 60, 0.8f), 4 },
                                   { juce::MidiMessage::controllerEvent (1, 7, 100), 5 } }).isEmpty());

    setParam ("midioutonoff", 1.0f);
    auto out = render (buffer, { { juce::MidiMessage::noteOff (1, 60), 9 } });
    ASSERT_EQ (out.getNumEvents(), 1);
    EXPECT_TRUE ((*out.begin()).getMessage().isNoteOff());
    EXPECT_EQ ((*out.begin()).samplePosition, 9);
}

// In mode 0 the pool is the count setting plus 6, so 0 gives 6 voices and 14 gives 20. Modes 1 and
// 2 use 5 voices whatever the count, which is why they are tried with both 14 and 0. The cases
// share one processor, so the pool has to shrink as well as grow.
TEST_F (BlockPathTest, VoicePoolFollowsVoiceCountAndMode)
{
    prepare (64);
    juce::AudioBuffer<float> buffer (2, 64);

    struct Case { float mode; float count; int pool; };
    for (auto c : { Case { 0, 0, 6 }, Case { 0, 14, 20 }, Case { 0, 6, 12 }, Case { 1, 14, 5 }, Case { 2, 0, 5 } })
    {
        setParam ("synth_voicemode", c.mode);
        setParam ("synth_voicenumb", c.count);
        // A single block has to apply the change; voiceStatePending is then down again.
        render (buffer);
        EXPECT_FALSE (p.voiceStatePending);
        EXPECT_EQ (p.synth.voiceCount, c.pool) << c.mode << " " << c.count;
        EXPECT_EQ (p.synth.voiceMode, (int) c.mode);
    }
}

// Unlike the engine reset in the next test, a restore must not swallow the notes of the block that
// follows it. Key 60 has to leave the held list while key 64, arriving in the same block, stays.
TEST_F (BlockPathTest, AStateRestoreStopsEarlierNotesButKeepsTheNextBlocksNotes)
{
    prepare (128);
    juce::AudioBuffer<float> buffer (2, 128);
    render (buffer, { { juce::MidiMessage::noteOn (1, 60, 0.8f), 0 } });
    ASSERT_EQ (p.noteIdKeys.size(), 1u);

    juce::MemoryBlock chunk;
    p.getStateInformation (chunk);
    p.setStateInformation (chunk.getData(), (int) chunk.getSize());

    // A host that restores a session and plays at once: the new note sounds, the old one is gone.
    render (buffer, { { juce::MidiMessage::noteOn (1, 64, 0.8f), 0 } });
    ASSERT_EQ (p.noteIdKeys.size(), 1u);
    EXPECT_EQ (std::get<0> (p.noteIdKeys.front()), 64);
    for (int i = 0; i < 20; ++i)
        render (buffer);
    // The last of these blocks starts 20 * 128 = 2,560 samples after the note-on, about 53 ms in,
    // so the note has to be sustained and not merely started.
    EXPECT_GT (buffer.getMagnitude (0, 128), 0.001f);
}

// The reset is requested through a flag that the next block consumes. That block empties the held
// keys and sounding notes and returns the id counter to 0; its own note-on for 62 goes with them.
TEST_F (BlockPathTest, TheEngineResetStopsVoicesAndDropsThatBlocksNotes)
{
    prepare (128);
    juce::AudioBuffer<float> buffer (2, 128);
    render (buffer, { { juce::MidiMessage::noteOn (1, 60, 0.8f), 0 } });
    ASSERT_FALSE (p.noteIdKeys.empty());

    p.resetPending = true;
    render (buffer, { { juce::MidiMessage::noteOn (1, 62, 0.8f), 0 } });
    EXPECT_FALSE (p.resetPending);
    EXPECT_TRUE (p.noteIdKeys.empty());
    EXPECT_TRUE (p.noteHandler.soundingNotes.empty());
    EXPECT_EQ (p.noteHandler.noteIdCounter, 0);
    // The note before lets go at once and fades out quickly, not with its release tail; the
    // dropped note never starts.
    for (int i = 0; i < p.synth.getNumVoices(); ++i)
        EXPECT_FALSE (p.synth.getVoice (i)->isKeyDown()) << "voice " << i << " still holds note " << p.synth.getVoice (i)->getCurrentlyPlayingNote();
    // 20 blocks of 128 samples are about 53 ms at 48 kHz. That is shorter than the default release
    // of 133 ms, so a voice left to its normal release would still be active here.
    for (int i = 0; i < 20; ++i)
        render (buffer);
    for (int i = 0; i < p.synth.getNumVoices(); ++i)
        EXPECT_FALSE (p.synth.getVoice (i)->isVoiceActive()) << "voice " << i << " still plays note " << p.synth.getVoice (i)->getCurrentlyPlayingNote();

    // The next note-on starts the ids again.
    render (buffer, { { juce::MidiMessage::noteOn (1, 64, 0.8f), 0 } });
    // The counter was set to 0 and is advanced before use, so the first id is 1, as on a new
    // processor.
    EXPECT_EQ (std::get<NoteEvent::noteId> (p.noteEvents.back()), 1);
}

TEST_F (BlockPathTest, AVoiceWhoseKeyIsNoLongerHeldAnywhereIsReleased)
{
    prepare (128);
    juce::AudioBuffer<float> buffer (2, 128);

    // A note that reached the synthesiser without passing the input stage: no held key knows it.
    p.synth.noteOn (1, 60, 0.8f);
    // Nothing else is playing, so the note takes the first voice of the pool.
    auto* voice = p.synth.getVoice (0);
    ASSERT_TRUE (voice->isKeyDown());

    // It is released with its tail (133 ms at the default release) and ends.
    for (int i = 0; i < 200; ++i)
        render (buffer);
    // 200 blocks of 128 samples are about 533 ms, roughly four times the release.
    EXPECT_FALSE (voice->isVoiceActive());

    // A key held at the input keeps its voice.
    render (buffer, { { juce::MidiMessage::noteOn (1, 64, 0.8f), 0 } });
    // A second block without events: the voice must survive on the held key alone.
    render (buffer);
    // Searches the whole pool, as the test does not rely on which voice the note was given.
    bool held = false;
    for (int i = 0; i < p.synth.getNumVoices(); ++i)
        held = held || (p.synth.getVoice (i)->isKeyDown() && p.synth.getVoice (i)->getCurrentlyPlayingNote() == 64);
    EXPECT_TRUE (held);
}

// Once the ramp is over the gain no longer counts as smoothing, yet it still has to be applied. If
// it were applied only while moving, the sound would return at full level after the fade.
TEST_F (BlockPathTest, AFinishedFadeToZeroKeepsEveryBlockSilent)
{
    prepare (512);
    juce::AudioBuffer<float> buffer (2, 512);
    render (buffer, { { juce::MidiMessage::noteOn (1, 60, 0.8f), 0 } });
    ASSERT_GT (peak (buffer, 0, 512), 0.0f);

    for (auto& g : p.presetFadeGains)
        g.setTargetValue (0.0f);

    // 80 ms at 48 kHz is 3,840 samples: the ramp falls through the eighth block.
    for (int i = 0; i < 8; ++i)
        render (buffer);
    // 3,840 / 512 = 7.5, so the ramp ends halfway through the eighth block. That block still holds
    // some signal, so silence is measured on the ninth.
    EXPECT_FALSE (p.presetFadeGains[0].isSmoothing());

    render (buffer);
    EXPECT_EQ (peak (buffer, 0, 512), 0.0f);
    EXPECT_GT (p.synth.getActiveVoiceNumber(), 0) << "the engines keep running";
}

TEST_F (BlockPathTest, TheFirstBlockBuildsEveryDefaultUserWavetable)
{
    prepare (128);
    juce::AudioBuffer<float> buffer (2, 128);
    render (buffer);

    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ (p.oscData.userWaves[(size_t) k].numTables, 10) << k;
        const auto& tables = p.oscData.userWaveUnits[(size_t) k];
        // The sample at index 2048 repeats the one at index 0, so a read that runs one past the
        // end of the cycle continues smoothly into its start.
        for (int s = 0; s < 10; ++s)
            EXPECT_EQ (tables.getSample (s, 2048), tables.getSample (s, 0));
    }
    EXPECT_FALSE (p.oscData.anyRebuildPending.load());
}

// Volume and boost are both raised before 16 notes at full velocity, keys 40 to 85 in steps of
// three, start on successive samples.
TEST_F (BlockPathTest, OutputStaysFiniteAndWithinTheClipUnderAHeavyChord)
{
    prepare (256);
    setParam ("synth_mastervol", 1.0f);
    setParam ("synth_masterboost", 1.0f);
    juce::AudioBuffer<float> buffer (2, 256);

    // Built by hand because render takes an initialiser list, which cannot be filled in a loop.
    juce::MidiBuffer midi;
    for (int k = 0; k < 16; ++k)
        midi.addEvent (juce::MidiMessage::noteOn (1, 40 + k * 3, 1.0f), k);
    p.processBlock (buffer, midi);

    for (int i = 0; i < 40; ++i)
    {
        render (buffer);
        for (int ch = 0; ch < 2; ++ch)
            for (int s = 0; s < 256; ++s)
            {
                const float v = buffer.getSample (ch, s);
                // ASSERT ends the test at the first bad sample; EXPECT could report up to 40 * 2 *
                // 256 = 20,480 failures.
                ASSERT_TRUE (std::isfinite (v));
                ASSERT_LE (std::abs (v), 30.0f);
            }
    }
}
} // namespace

namespace
{
// 300 samples is not a power of two, so a size rounded up to one would show in the sample count.
TEST (ProcessorPreparation, TheRackGetsTheSharedBlocks)
{
    VantorAudioProcessor p;
    p.setRateAndBufferSizeDetails (44100.0, 300);
    p.prepareToPlay (44100.0, 300);

    EXPECT_EQ (p.fxRackEngine.srcSignalBlk.getNumChannels(), 16u);
    EXPECT_EQ (p.fxRackEngine.srcSignalBlk.getNumSamples(), 300u);
    // Equal pointers mean the rack looks at the same memory as fxModBlock and not at a copy, so
    // values written there reach the rack without a transfer. Anything that reallocates fxModBlock
    // has to hand the rack the new block.
    EXPECT_EQ (p.fxRackEngine.srcSignalBlk.getChannelPointer (0), p.fxModBlock.getChannelPointer (0));
    EXPECT_EQ (p.fxRackEngine.srcValueBlk.getNumSamples(), 7u);
}
} // namespace
