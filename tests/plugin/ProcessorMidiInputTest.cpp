// MIDI input: note-event records, held keys, note ids, controllers, learn capture and the
// learned-controller queue.
#include <gtest/gtest.h>
#include "plugin/PluginProcessor.h"

namespace
{
using namespace NoteEvent;

// The constructor prepares the processor, so tests can send MIDI at once, by one of two routes.
// run renders a whole block, after which the note records and held keys can be inspected; input
// calls the input stage alone and returns what it would pass to the synthesiser. Both act on the
// same processor, so held keys, note ids and the controller queue carry over between calls within
// a test.
struct MidiInputTest : ::testing::Test
{
    static constexpr int blockSize = 64;

    std::unique_ptr<VantorAudioProcessor> processor = std::make_unique<VantorAudioProcessor>();
    VantorAudioProcessor& p = *processor;
    juce::AudioBuffer<float> buffer { 2, blockSize };

    MidiInputTest()
    {
        p.midiMap.fill ({});     // the learn map is the user's and outlives a processor: start from an empty one
        p.setRateAndBufferSizeDetails (48000.0, blockSize);
        p.prepareToPlay (48000.0, blockSize);
    }

    /** One block with the given events; the records stay in noteEvents until the next one. */
    juce::MidiBuffer run (std::initializer_list<std::pair<juce::MidiMessage, int>> events)
    {
        juce::MidiBuffer midi;
        for (auto& [message, pos] : events)
            midi.addEvent (message, pos);
        p.processBlock (buffer, midi);
        return midi;
    }

    /** The input stage alone, writing into a fresh synthesiser buffer. */
    juce::MidiBuffer input (std::initializer_list<std::pair<juce::MidiMessage, int>> events)
    {
        juce::MidiBuffer in, out;
        for (auto& [message, pos] : events)
            in.addEvent (message, pos);
        // processMidiInput is called outside processBlock here, so records of an earlier call are
        // removed by hand. Held keys and learnedCcQueue are left as they are; tests that count
        // queue entries clear that queue themselves.
        p.noteEvents.clear();
        p.processMidiInput (in, out, blockSize);
        return out;
    }

    // Copies each message out and drops its position. The copies own their data, so the list stays
    // valid after a temporary buffer, such as the result of input, is gone.
    static std::vector<juce::MidiMessage> messagesOf (const juce::MidiBuffer& buffer)
    {
        std::vector<juce::MidiMessage> list;
        for (const auto m : buffer)
            list.push_back (m.getMessage());
        return list;
    }
};

// Velocity is scaled by 1/127, so 100 becomes 0.787402. The counter starts at 0 and is advanced
// first, which makes the first id 1. That id links the record, the held key pair and the sounding
// note, and the note-off is matched through it.
TEST_F (MidiInputTest, ANoteOnBecomesARecordWithTheNextIdAndAHeldKey)
{
    run ({ { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 10 } });

    ASSERT_EQ (p.noteEvents.size(), 1u);
    const auto& r = p.noteEvents[0];
    EXPECT_EQ (std::get<key> (r), 60);
    EXPECT_EQ (std::get<pitch> (r), 60);
    EXPECT_NEAR (std::get<velocity> (r), 0.787402f, 1.0e-6f);
    EXPECT_FALSE (std::get<flag> (r));
    EXPECT_EQ (std::get<offset> (r), 10);
    EXPECT_EQ (std::get<noteId> (r), 1);
    EXPECT_TRUE (std::get<noteOn> (r));

    ASSERT_EQ (p.noteIdKeys.size(), 1u);
    EXPECT_EQ (p.noteIdKeys[0], HeldKeyPair (60, 1));
    ASSERT_EQ (p.noteHandler.soundingNotes.size(), 1u);
    EXPECT_EQ (p.noteHandler.soundingNotes[0].noteId, 1);

    // Its note-off carries the same id and empties both lists.
    run ({ { juce::MidiMessage::noteOff (1, 60), 5 } });
    ASSERT_EQ (p.noteEvents.size(), 1u);
    EXPECT_EQ (std::get<noteId> (p.noteEvents[0]), 1);
    EXPECT_FALSE (std::get<noteOn> (p.noteEvents[0]));
    EXPECT_TRUE (p.noteIdKeys.empty());
    EXPECT_TRUE (p.noteHandler.soundingNotes.empty());
}

// The old note's end and the new note's start are moved apart so that the end comes first. Both
// offsets are kept inside the 64-sample block: at 0 the note-off cannot move earlier and stays at
// 0, and at 63 the note-on would land on 64 and is held at 63. Even at the edges one sample
// remains between the two.
TEST_F (MidiInputTest, ARetriggeredKeyEndsItsOldNoteOneSampleEarlyAndStartsOneLate)
{
    struct Case { int at; int offAt; int onAt; };
    for (auto c : { Case { 20, 19, 21 }, Case { 0, 0, 1 }, Case { 63, 62, 63 } })
    {
        run ({ { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0 } });
        ASSERT_EQ (p.noteIdKeys.size(), 1u);
        // Read back, not assumed: each case uses up two ids, so the first note has id 1 in the
        // first case and 3 in the second.
        const int firstId = std::get<1> (p.noteIdKeys.back());

        run ({ { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90), c.at } });
        ASSERT_EQ (p.noteEvents.size(), 2u) << c.at;
        EXPECT_FALSE (std::get<noteOn> (p.noteEvents[0]));
        EXPECT_EQ (std::get<offset> (p.noteEvents[0]), c.offAt);
        EXPECT_EQ (std::get<noteId> (p.noteEvents[0]), firstId);
        EXPECT_TRUE (std::get<noteOn> (p.noteEvents[1]));
        EXPECT_EQ (std::get<offset> (p.noteEvents[1]), c.onAt);

        ASSERT_EQ (p.noteIdKeys.size(), 1u) << "the old pair is replaced";
        EXPECT_EQ (std::get<1> (p.noteIdKeys[0]), std::get<noteId> (p.noteEvents[1]));

        // Releases the key, so the next case starts with nothing held and its first note-on is not
        // itself a retrigger.
        run ({ { juce::MidiMessage::noteOff (1, 60), 0 } });
    }
}

// In MIDI a note-on with velocity 0 means note-off. Key 62 was never held, so its record is still
// made but carries -1 in place of an id. The smallest real velocity, 1, gives 1/127 = 0.007874.
TEST_F (MidiInputTest, VelocityScalingAndZeroVelocityNoteOn)
{
    input ({ { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 127), 0 },
             { juce::MidiMessage::noteOn (1, 61, (juce::uint8) 1), 0 },
             { juce::MidiMessage::noteOn (1, 62, (juce::uint8) 0), 0 } });

    ASSERT_EQ (p.noteEvents.size(), 3u);
    EXPECT_NEAR (std::get<velocity> (p.noteEvents[0]), 1.0f, 1.0e-6f);
    EXPECT_NEAR (std::get<velocity> (p.noteEvents[1]), 0.007874f, 1.0e-6f);
    EXPECT_FALSE (std::get<noteOn> (p.noteEvents[2]));
    EXPECT_EQ (std::get<noteId> (p.noteEvents[2]), -1);
}

// Starting from 16381 the three notes get 16382, 0 and 1. After a wrap 0 is therefore a valid id,
// although a new processor begins with 1; only -1 stands for no note.
TEST_F (MidiInputTest, NoteIdsWrapAfter16382)
{
    p.noteHandler.noteIdCounter = 16381;
    run ({ { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0 },
           { juce::MidiMessage::noteOn (1, 61, (juce::uint8) 100), 1 },
           { juce::MidiMessage::noteOn (1, 62, (juce::uint8) 100), 2 } });

    ASSERT_EQ (p.noteEvents.size(), 3u);
    EXPECT_EQ (std::get<noteId> (p.noteEvents[0]), 16382);
    EXPECT_EQ (std::get<noteId> (p.noteEvents[1]), 0);
    EXPECT_EQ (std::get<noteId> (p.noteEvents[2]), 1);
}

// Each controller move takes two ways: on to the synthesiser, and into learnedCcQueue as a pair of
// parameter index and value scaled to 0..1, here 64 / 127 = 0.50394.
TEST_F (MidiInputTest, ControllersAreForwardedAndQueuedForLearn)
{
    auto out = messagesOf (input ({ { juce::MidiMessage::controllerEvent (1, 7, 64), 3 } }));
    ASSERT_EQ (out.size(), 1u);
    EXPECT_TRUE (out[0].isControllerOfType (7));
    EXPECT_EQ (out[0].getControllerValue(), 64);
    ASSERT_EQ (p.learnedCcQueue.size(), 1u);
    EXPECT_EQ (p.learnedCcQueue.front().first, -1);   // the controller is not learned
    EXPECT_NEAR (p.learnedCcQueue.front().second, 0.50394f, 1.0e-5f);
    p.learnedCcQueue.clear();

    // Sustain pedal: the event reaches the synthesiser twice at the same position.
    out = messagesOf (input ({ { juce::MidiMessage::controllerEvent (1, 64, 127), 5 } }));
    ASSERT_EQ (out.size(), 2u);
    EXPECT_TRUE (out[0].isSustainPedalOn() && out[1].isSustainPedalOn());

    // A program change goes nowhere; a malformed controller number is dropped whole.
    p.learnedCcQueue.clear();
    // The second message is built from raw bytes because its controller number, 200, is beyond the
    // 7-bit limit of 127.
    out = messagesOf (input ({ { juce::MidiMessage::programChange (1, 5), 0 },
                               { juce::MidiMessage (0xb0, 200, 10), 0 } }));
    EXPECT_TRUE (out.empty());
    EXPECT_TRUE (p.learnedCcQueue.empty());
}

// The capturing move only makes the assignment: it is neither forwarded nor queued, and it disarms
// learning. The next move of controller 74 is queued with the target's parameter index, and the
// parameter changes only once the timer callback empties the queue.
TEST_F (MidiInputTest, LearnCapturesTheNextControllerAndLaterMovesApplyOnTheTimer)
{
    p.midiLearnTarget = "synth_mastervol";
    p.midiLearnArmed = true;

    // Above 127 cannot be learned: learning stays armed.
    input ({ { juce::MidiMessage (0xb0, 200, 10), 0 } });
    EXPECT_TRUE (p.midiLearnArmed);

    auto out = input ({ { juce::MidiMessage::controllerEvent (1, 74, 10), 0 } });
    EXPECT_TRUE (out.isEmpty());
    EXPECT_TRUE (p.learnedCcQueue.empty());
    EXPECT_FALSE (p.midiLearnArmed);
    EXPECT_EQ (p.midiMap[74], "synth_mastervol");

    input ({ { juce::MidiMessage::controllerEvent (1, 74, 127), 0 } });
    ASSERT_EQ (p.learnedCcQueue.size(), 1u);
    EXPECT_EQ (p.learnedCcQueue.front().first, p.profile.getParamIndexFromString ("synth_mastervol"));

    // Called directly, so the test needs no running message loop.
    p.timerCallback (18);
    EXPECT_TRUE (p.learnedCcQueue.empty());
    // A value the read has to replace: if nothing were written, -1 would remain and fail the
    // comparison.
    float v = -1.0f;
    p.getValueFromValueTree (v, p.profile.getParamIndexFromString ("synth_mastervol"));
    // 127 scales to 1.0, which maps to the top of the parameter's range.
    EXPECT_FLOAT_EQ (v, p.profile.getMaxVal (p.profile.getParamIndexFromString ("synth_mastervol")));
}

// Ten moves more than fit push out the values 0 to 9, so the front of the queue is the eleventh
// move, with value 10, or about 0.0787. The size stays at the capacity and the newest moves
// survive.
TEST_F (MidiInputTest, AFullLearnedQueueDropsItsOldestMoves)
{
    for (size_t i = 0; i < VantorAudioProcessor::learnedCcCapacity + 10; ++i)
        input ({ { juce::MidiMessage::controllerEvent (1, 7, (int) (i % 128)), 0 } });

    EXPECT_EQ (p.learnedCcQueue.size(), VantorAudioProcessor::learnedCcCapacity);
    EXPECT_NEAR (p.learnedCcQueue.front().second, (10 % 128) * 0.0078741f, 1.0e-6f);
}

// The same messages are sent with both switches on and then off. On, nothing reaches the
// synthesiser and the wheel display is not touched; off, everything passes and the displays
// follow, showing 90 and 12000.
TEST_F (MidiInputTest, SourceSwitchesKeepWheelAndPressureAway)
{
    p.synthGlobalData.settings_modsrc2 = 1;
    p.synthGlobalData.settings_modsrc1 = 1;
    // Lowered first, so that finding it down afterwards says something about the input stage.
    p.modWheelDisplayPending = false;

    auto out = input ({ { juce::MidiMessage::controllerEvent (1, 1, 90), 0 },
                        { juce::MidiMessage::channelPressureChange (1, 50), 0 },
                        { juce::MidiMessage::aftertouchChange (1, 60, 40), 0 } });
    EXPECT_TRUE (out.isEmpty());
    EXPECT_FALSE (p.modWheelDisplayPending.load());
    // One entry for three messages: only the mod wheel is a controller, and the two pressure
    // messages never enter this queue.
    EXPECT_EQ (p.learnedCcQueue.size(), 1u);   // still there for learned controllers

    p.synthGlobalData.settings_modsrc2 = 0;
    p.synthGlobalData.settings_modsrc1 = 0;
    out = input ({ { juce::MidiMessage::controllerEvent (1, 1, 90), 0 },
                   { juce::MidiMessage::channelPressureChange (1, 50), 0 },
                   { juce::MidiMessage::aftertouchChange (1, 60, 40), 0 },
                   { juce::MidiMessage::pitchWheel (1, 12000), 0 } });
    EXPECT_EQ (out.getNumEvents(), 4);
    EXPECT_TRUE (p.modWheelDisplayPending.load());
    EXPECT_EQ (p.modWheelDisplayValue.load(), 90);
    EXPECT_EQ (p.pitchWheelDisplayValue.load(), 12000);
}
} // namespace
