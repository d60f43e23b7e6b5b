// Faults the hostile scenarios found, each mended where it arose. Every test is the reproducer
// of one of them, kept so that the fault cannot come back unnoticed; they all run.
#include "tests/hostile/HostileTestSupport.h"
#include "tests/MessageLoopUntil.h"
#include "tests/PollUntil.h"

#include <atomic>
#include <initializer_list>
#include <thread>
#include <vector>

namespace hostile
{
namespace
{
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

// A note-on and a note-off of one key at one sample: played in that order the note starts and
// ends there and its voice is gone once its release has run; the other way round the key is
// pressed again where it was released (a host's retrigger), so it sounds until its own later
// note-off and then ends. No panic message helps here: the release alone must end it, and the
// harmony a MIDI effect adds to the note with it. Another key stays down meanwhile: with every
// key up the processor releases whatever voice is still held, which would cover a lost
// note-off of the key or of its harmony. That key lies either far below or a fifth below, where
// its own harmony already sounds the played pitch: the played note-on then moves 10 samples
// later, behind the end of that harmony, and its note-off must still come after it.
TEST (HostileFindings, ANoteOnAndOffOfOneKeyAtOneSampleEndAsTheirOrderSays)
{
    constexpr int key = 62, fifthUp = 69;
    struct Case { const char* what; bool heldBefore; bool offFirst; };
    const Case cases[] = {
        { "on then off, key up before", false, false }, { "on then off, key held before", true, false },
        { "off then on, key up before", false, true },  { "off then on, key held before", true, true },
    };

    // Whether a voice plays the note, in its release or (keyDown) with its key still down.
    const auto playing = [] (Rig& rig, int note, bool keyDown)
    {
        for (int i = 0; i < rig.p.synth.getNumVoices(); ++i)
            if (const auto* v = rig.p.synth.getVoice (i); v->getCurrentlyPlayingNote() == note && (! keyDown || v->isKeyDown()))
                return true;
        return false;
    };
    const auto play = [] (Rig& rig, std::initializer_list<juce::MidiMessage> messages, int position)
    {
        juce::MidiBuffer midi;
        for (const auto& m : messages)
            midi.addEvent (m, position);
        return rig.block (64, midi);
    };
    const auto on = [] (int note) { return juce::MidiMessage::noteOn (1, note, (juce::uint8) 90); };
    const auto off = [] (int note) { return juce::MidiMessage::noteOff (1, note); };

    struct Setup { bool harmony; int otherKey; };
    const Setup setups[] = { { false, 43 }, { false, key - 7 }, { true, 43 }, { true, key - 7 } };

    for (const auto& [harmony, otherKey] : setups)
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << c.what << (harmony ? ", with a harmony a fifth up" : "")
                                             << ", other key " << otherKey);
            Rig rig;
            rig.prepare (44100.0, 64);
            rig.makeDecayOwed();
            if (harmony)
            {
                rig.set ("byp_midifx", 0.0f);
                rig.set ("fx_harm_pshift1", 7.0f);
                // The order reaches the engine through the message loop, as the editor's edits
                // do; the audio side takes it over at the start of a block.
                rig.p.midiFxTree.setProperty ("midifx_order", "MIDIFX:30", nullptr);
                const auto harmonizerRuns = [&]
                {
                    EXPECT_TRUE (rig.block (64));
                    return rig.p.midiFxEngine.getActiveOrder() == std::vector<int> { ZuMidiFX_MainEngine::harmonizer };
                };
                ASSERT_TRUE (vantor::test::pumpUntil (harmonizerRuns)) << "the order never reached the MIDI effects";
            }
            rig.renderFor (0.05);   // the settings take hold before any note

            // The other key goes down after the held key, so its harmony still sounds the
            // played pitch when the pair of messages comes.
            if (c.heldBefore)
            {
                ASSERT_TRUE (play (rig, { on (key) }, 3));
                rig.renderFor (0.05);
                if (harmony)
                {
                    ASSERT_TRUE (playing (rig, fifthUp, true)) << "the harmonizer added no fifth";
                }
            }
            ASSERT_TRUE (play (rig, { on (otherKey) }, 0));

            ASSERT_TRUE (play (rig, { c.offFirst ? off (key) : on (key), c.offFirst ? on (key) : off (key) }, 10));

            if (c.offFirst)
            {
                // Pressed again at the same sample: it holds past any release time.
                rig.renderFor (1.0);
                EXPECT_TRUE (playing (rig, key, true)) << "the key pressed last is still down";
                if (harmony)
                {
                    EXPECT_TRUE (playing (rig, fifthUp, true)) << "and so is its harmony";
                }
                ASSERT_TRUE (play (rig, { off (key) }, 5));
            }

            rig.renderFor (2.0);
            EXPECT_FALSE (playing (rig, key, false)) << "the key sounds on after its release";
            EXPECT_FALSE (playing (rig, fifthUp, false)) << "the harmony sounds on after the key's release";

            ASSERT_TRUE (play (rig, { off (otherKey) }, 0));
            EXPECT_LT (rig.renderFor (2.0), hostile::silenceLevel)
                << rig.p.synth.getActiveVoiceNumber() << " voices still active after the release";
        }
}

// A key pressed twice within one block, as a fast repeat in a large block comes: the first
// note ends just before the second, and the key's note-off in a later block ends the second.
// Another key stays down, so the release of held voices with every key up cannot hide a lost
// note-off.
TEST (HostileFindings, AKeyPressedTwiceInOneBlockEndsAtItsNoteOff)
{
    constexpr int key = 62, otherKey = 43;
    Rig rig;
    rig.prepare (44100.0, 512);
    rig.makeDecayOwed();
    rig.renderFor (0.05);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, otherKey, (juce::uint8) 90), 0);
    ASSERT_TRUE (rig.block (512, midi));
    midi.clear();
    midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 90), 100);
    midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 90), 300);
    ASSERT_TRUE (rig.block (512, midi));
    rig.renderFor (0.2);
    midi.clear();
    midi.addEvent (juce::MidiMessage::noteOff (1, key), 0);
    ASSERT_TRUE (rig.block (512, midi));
    rig.renderFor (2.0);

    for (int i = 0; i < rig.p.synth.getNumVoices(); ++i)
        EXPECT_NE (rig.p.synth.getVoice (i)->getCurrentlyPlayingNote(), key) << "the key sounds on after its release";

    midi.clear();
    midi.addEvent (juce::MidiMessage::noteOff (1, otherKey), 0);
    ASSERT_TRUE (rig.block (512, midi));
    EXPECT_LT (rig.renderFor (2.0), hostile::silenceLevel)
        << rig.p.synth.getActiveVoiceNumber() << " voices still active after the release";
}

// A non-finite normalised value from the host is refused by the parameter itself: it holds
// the default instead, so the host reads back a real value, the engine plays the default and
// the document saves a number.
TEST (HostileFindings, ANonFiniteHostValueIsNotKeptByTheParameter)
{
    VantorAudioProcessor p;
    auto* param = p.getParameters()[28];
    param->setValue (std::numeric_limits<float>::quiet_NaN());
    const float v = param->getValue();
    EXPECT_TRUE (std::isfinite (v) && v >= 0.0f && v <= 1.0f) << "reads back " << v;
    EXPECT_TRUE (hostile::chunkRoundTrips (p));
}
// Instances created, played, restored and destroyed on four worker threads while the message
// thread runs its loop. A teardown off the message thread keeps that thread parked until the
// parameter tree is gone, so the tree's timer (and every other timer of the instance) is never
// running while the instance is taken apart. Each worker restores a document of its own into
// every instance it makes, after the instance's own chunk: a save there gives that document
// back whole, whichever thread restored it and whatever the other threads restore meanwhile.
TEST (HostileFindings, InstancesRestoredAndDestroyedOnWorkerThreadsKeepTheirDocuments)
{
    const int workers = 4, instancesEach = 20;

    // One document per worker, differing in parameters and name, and its text as a restore
    // leaves it (made here, on the message thread).
    std::vector<juce::MemoryBlock> documents ((size_t) workers);
    std::vector<juce::String> expected ((size_t) workers);
    for (int w = 0; w < workers; ++w)
    {
        VantorAudioProcessor source;
        for (int i = w; i < Vantor_ParamProfile::numParams; i += 5 + w)
            source.setValueToValueTree (i, w % 2 == 0 ? source.profile.getMaxVal (i) : source.profile.getMinVal (i));
        source.setPresetName ("Worker " + juce::String (w));
        source.getStateInformation (documents[(size_t) w]);
        VantorAudioProcessor restored;
        restored.setStateInformation (documents[(size_t) w].getData(), (int) documents[(size_t) w].getSize());
        expected[(size_t) w] = hostile::documentText (restored);
    }
    for (int w = 1; w < workers; ++w)
        ASSERT_FALSE (hostile::sameDocument (expected[(size_t) w], expected[0])) << "the documents differ";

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

                const auto& document = documents[(size_t) w];
                rig.p.setStateInformation (document.getData(), (int) document.getSize());
                EXPECT_TRUE (hostile::sameDocument (hostile::documentText (rig.p), expected[(size_t) w]))
                    << "worker " << w << ", instance " << n;
                EXPECT_TRUE (rig.block (rig.maxBlock));
            }
            ++finished;
        });

    // However slow the machine: the workers finish or the run's own time limit ends the test.
    while (finished.load() < workers)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    for (auto& t : threads)
        t.join();
}

// A host restores documents that differ in preset name, MIDI-effect rack and parameters on its
// own thread while the message thread runs its loop, where the parameter tree writes the
// changed parameters into its state. Writes into the state's children are made by the
// message thread, so the state's listeners are never called from two threads at once; every
// save sees the document just restored, and the trees hold it once the loop has run.
TEST (HostileFindings, RestoresOnAHostThreadThatChangeTheStateTreeDoNotCorruptIt)
{
    VantorAudioProcessor p;

    // Each chunk as a restore leaves it, so that a save right after restoring it gives it back.
    auto restoredChunk = [&p] (const juce::MemoryBlock& chunk)
    {
        p.setStateInformation (chunk.getData(), (int) chunk.getSize());
        juce::MemoryBlock saved;
        p.getStateInformation (saved);
        return saved;
    };

    juce::MemoryBlock fresh, changed;
    p.getStateInformation (fresh);
    for (int i = 0; i < Vantor_ParamProfile::numParams; i += 3)
        p.setValueToValueTree (i, p.profile.getMaxVal (i));
    p.setPresetName ("Other");
    p.midiFxTree.setProperty ("midifx_order", "MIDIFX:3,1", nullptr);
    p.midiFxTree.setProperty ("midifx_scalelabel", "Major", nullptr);
    p.getStateInformation (changed);

    const auto first = restoredChunk (fresh), second = restoredChunk (changed);
    const auto secondText = hostile::documentText (p);

    std::atomic<bool> done { false };
    std::atomic<int> wrongSaves { 0 };
    std::thread host ([&]
    {
        for (int n = 0; n < 150; ++n)
        {
            const auto& chunk = n % 2 == 0 ? first : second;
            p.setStateInformation (chunk.getData(), (int) chunk.getSize());
            juce::MemoryBlock saved;
            p.getStateInformation (saved);
            if (saved != chunk)
                ++wrongSaves;
        }
        done = true;
    });
    while (! done)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    host.join();
    // The trees hold the last document once the loop has run what the restores left it.
    vantor::test::pumpUntil ([&] { return vantor::test::parameterTreeCaughtUp (p.parameters); });
    vantor::test::flushMessages();

    EXPECT_EQ (wrongSaves.load(), 0);
    EXPECT_TRUE (hostile::sameDocument (hostile::documentText (p), secondText));
    EXPECT_EQ (p.midiFxTree["midifx_order"].toString(), "MIDIFX:3,1");
    EXPECT_EQ (p.presetNamePathTree["preset_n"].toString(), "Other");
}
} // namespace
} // namespace hostile
