// Random and malformed MIDI: every status byte on every channel, notes that run across
// block boundaries, doubled note-ons, orphan note-offs, the panic messages, sustain storms
// and the extremes of bend and pressure. Afterwards no note may stick.
#include "tests/hostile/HostileTestSupport.h"

namespace hostile
{
namespace
{
struct HostileMidi : ::testing::Test
{
    Rig rig;
    juce::Random random { 1515 };
    static constexpr int blockSize = 128;

    void SetUp() override
    {
        rig.prepare (44100.0, blockSize);
        rig.set ("synth_masterlim", 1.0f);
        rig.bound = hostile::limiterBound;
    }

    void addRaw (juce::MidiBuffer& midi, std::initializer_list<int> bytes, int pos)
    {
        juce::uint8 data[4] {};
        int n = 0;
        for (int b : bytes)
            data[n++] = (juce::uint8) b;
        midi.addEvent (data, n, pos);
    }

    ::testing::AssertionResult play (juce::MidiBuffer& midi) { return rig.block (blockSize, midi); }
};

TEST_F (HostileMidi, EveryStatusByteOnEveryChannelWithOddDataBytes)
{
    for (int round = 0; round < 4 * hostile::lengthFactor(); ++round)
    {
        for (int status = 0x80; status <= 0xff; ++status)
        {
            juce::MidiBuffer midi;
            // Data bytes in range, at the ends, and with the top bit set (which no data byte may have).
            for (int k = 0; k < 4; ++k)
            {
                const int d1 = k == 0 ? 0 : k == 1 ? 127 : random.nextInt (256);
                const int d2 = k == 2 ? 0 : random.nextInt (256);
                addRaw (midi, { status, d1, d2 }, random.nextInt (blockSize));
            }
            ASSERT_TRUE (play (midi)) << "status 0x" << juce::String::toHexString (status);
        }

        // Lone data bytes, a short system-exclusive message and one that never ends.
        juce::MidiBuffer odd;
        addRaw (odd, { 0x3c, 0x40 }, 0);
        addRaw (odd, { 0xf0, 0x7d, 0xf7 }, 1);
        addRaw (odd, { 0xf0, 0x01, 0x02 }, 2);
        addRaw (odd, { 0xf7 }, 3);
        ASSERT_TRUE (play (odd));
    }

    EXPECT_GT (rig.peak, 0.0f);
    EXPECT_TRUE (hostile::decaysToSilence (rig));
    EXPECT_TRUE (hostile::chunkRoundTrips (rig.p));
}

TEST_F (HostileMidi, NotesAcrossBlocksDoubledAndOrphanedOnAllChannels)
{
    for (int b = 0; b < 300 * hostile::lengthFactor(); ++b)
    {
        juce::MidiBuffer midi;
        for (int k = 0; k < 6; ++k)
        {
            const int ch = 1 + random.nextInt (16);
            const int note = random.nextInt (128);
            const int pos = random.nextInt (blockSize);
            switch (random.nextInt (5))
            {
                case 0:  // a note-on twice at the same sample, then again later
                    midi.addEvent (juce::MidiMessage::noteOn (ch, note, (juce::uint8) (1 + random.nextInt (127))), pos);
                    midi.addEvent (juce::MidiMessage::noteOn (ch, note, (juce::uint8) (1 + random.nextInt (127))), pos);
                    break;
                case 1:  // a note-off for a note that may never have started
                    midi.addEvent (juce::MidiMessage::noteOff (ch, note, (juce::uint8) random.nextInt (128)), pos);
                    break;
                case 2:  // a note-on of velocity 0 is a note-off
                    midi.addEvent (juce::MidiMessage::noteOn (ch, note, (juce::uint8) 0), pos);
                    break;
                case 3:  // off and on of one key at one sample, in either order
                {
                    const bool offFirst = random.nextBool();
                    const auto on = juce::MidiMessage::noteOn (ch, note, (juce::uint8) 80);
                    const auto off = juce::MidiMessage::noteOff (ch, note);
                    midi.addEvent (offFirst ? off : on, pos);
                    midi.addEvent (offFirst ? on : off, pos);
                    break;
                }
                default:
                    midi.addEvent (juce::MidiMessage::noteOn (ch, note, (juce::uint8) 100), pos);
                    break;
            }
        }
        ASSERT_TRUE (play (midi)) << "block " << b;
    }

    // Every key released the way it started, channel by channel.
    juce::MidiBuffer offs;
    for (int ch = 1; ch <= 16; ++ch)
        for (int note = 0; note < 128; ++note)
            offs.addEvent (juce::MidiMessage::noteOff (ch, note), blockSize - 1);
    ASSERT_TRUE (play (offs));

    EXPECT_GT (rig.peak, 0.01f);
    EXPECT_TRUE (hostile::decaysToSilence (rig));
}

TEST_F (HostileMidi, NoNoteSticksAfterThePanicMessagesAlone)
{
    // Held keys are never released by note-off: the panic messages must end them.
    struct Panic { const char* name; int controller; };
    for (auto panic : { Panic { "all notes off", 123 }, Panic { "all sound off", 120 } })
    {
        SCOPED_TRACE (panic.name);
        juce::MidiBuffer chord;
        for (int note = 36; note < 96; note += 5)
            chord.addEvent (juce::MidiMessage::noteOn (1 + note % 16, note, (juce::uint8) 110), note % blockSize);
        ASSERT_TRUE (play (chord));
        rig.renderFor (0.2);

        juce::MidiBuffer stop;
        for (int ch = 1; ch <= 16; ++ch)
            stop.addEvent (juce::MidiMessage::controllerEvent (ch, panic.controller, 0), 0);
        ASSERT_TRUE (play (stop));

        EXPECT_LT (rig.renderFor (3.0), hostile::silenceLevel)
            << rig.p.synth.getActiveVoiceNumber() << " voices still active";
    }
}

TEST_F (HostileMidi, SustainPedalStormsWithNotes)
{
    for (int b = 0; b < 200 * hostile::lengthFactor(); ++b)
    {
        juce::MidiBuffer midi;
        for (int k = 0; k < 8; ++k)
            midi.addEvent (juce::MidiMessage::controllerEvent (1 + random.nextInt (2), 64, random.nextBool() ? 127 : random.nextInt (128)),
                           random.nextInt (blockSize));
        midi.addEvent (juce::MidiMessage::noteOn (1, 24 + random.nextInt (96), (juce::uint8) 100), random.nextInt (blockSize));
        midi.addEvent (juce::MidiMessage::noteOff (1, 24 + random.nextInt (96)), random.nextInt (blockSize));
        ASSERT_TRUE (play (midi)) << "block " << b;
    }

    // The pedal left down, every key lifted: the notes hold until the pedal comes up.
    juce::MidiBuffer down;
    down.addEvent (juce::MidiMessage::controllerEvent (1, 64, 127), 0);
    down.addEvent (juce::MidiMessage::controllerEvent (2, 64, 127), 0);
    down.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 1);
    for (int note = 0; note < 128; ++note)
        down.addEvent (juce::MidiMessage::noteOff (1, note), 2);
    ASSERT_TRUE (play (down));
    EXPECT_GT (rig.renderFor (0.5), hostile::silenceLevel) << "the pedal holds the released notes";

    EXPECT_TRUE (hostile::decaysToSilence (rig));
}

TEST_F (HostileMidi, ExtremeBendPressureAndControllers)
{
    for (int b = 0; b < 200 * hostile::lengthFactor(); ++b)
    {
        juce::MidiBuffer midi;
        const int ch = 1 + random.nextInt (16);
        if (b % 20 == 0)
            midi.addEvent (juce::MidiMessage::noteOn (ch, random.nextInt (128), (juce::uint8) 127), 0);
        midi.addEvent (juce::MidiMessage::pitchWheel (ch, random.nextBool() ? 0 : 16383), random.nextInt (blockSize));
        midi.addEvent (juce::MidiMessage::channelPressureChange (ch, random.nextBool() ? 0 : 127), random.nextInt (blockSize));
        midi.addEvent (juce::MidiMessage::aftertouchChange (ch, random.nextInt (128), 127), random.nextInt (blockSize));
        // Any controller but the panic and mode messages, at its ends.
        midi.addEvent (juce::MidiMessage::controllerEvent (ch, random.nextInt (120), random.nextBool() ? 0 : 127), random.nextInt (blockSize));
        ASSERT_TRUE (play (midi)) << "block " << b;
    }

    // Wheels and pressure held at their extremes while a low and a high note sound.
    juce::MidiBuffer extremes;
    extremes.addEvent (juce::MidiMessage::pitchWheel (1, 16383), 0);
    extremes.addEvent (juce::MidiMessage::noteOn (1, 0, (juce::uint8) 127), 0);
    extremes.addEvent (juce::MidiMessage::noteOn (1, 127, (juce::uint8) 127), 0);
    ASSERT_TRUE (play (extremes));
    rig.renderFor (0.3);

    EXPECT_TRUE (hostile::decaysToSilence (rig));
    EXPECT_TRUE (hostile::chunkRoundTrips (rig.p));
}
} // namespace
} // namespace hostile
