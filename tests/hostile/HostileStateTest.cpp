// State traffic while notes play: the instance's own chunk, chunks of other instances and
// damaged chunks restored between blocks and from the message thread while the audio thread
// renders.
#include "tests/hostile/HostileTestSupport.h"

#include <atomic>
#include <thread>

namespace hostile
{
namespace
{
/** A chunk of an instance whose every parameter was set at random. */
juce::MemoryBlock chunkOfARandomInstance (juce::Random& random)
{
    VantorAudioProcessor other;
    for (auto* param : other.getParameters())
        param->setValueNotifyingHost (random.nextFloat());
    juce::MemoryBlock chunk;
    other.getStateInformation (chunk);
    return chunk;
}

/** Kinds of damage a chunk suffers in storage or in transit. */
std::vector<juce::MemoryBlock> damagedCopies (const juce::MemoryBlock& chunk, juce::Random& random)
{
    std::vector<juce::MemoryBlock> copies;
    const auto size = chunk.getSize();

    for (size_t keep : { (size_t) 1, (size_t) 7, (size_t) 8, size / 3, size - 1 })   // cut short
        copies.emplace_back (chunk.getData(), keep);

    for (int n = 0; n < 6; ++n)   // bits flipped at random, the header included
    {
        juce::MemoryBlock flipped (chunk);
        auto* bytes = static_cast<juce::uint8*> (flipped.getData());
        for (int k = 0; k < 1 + n * 3; ++k)
            bytes[(size_t) random.nextInt ((int) size)] ^= (juce::uint8) (1 << random.nextInt (8));
        copies.push_back (flipped);
    }

    juce::MemoryBlock noise (4096);   // not a chunk at all
    random.fillBitsRandomly (noise.getData(), noise.getSize());
    copies.push_back (noise);

    // A well-formed header around text that is not the document.
    juce::XmlElement stranger ("SOMETHING_ELSE");
    stranger.setAttribute ("synth_mastervol", "NaN");
    juce::MemoryBlock foreign;
    juce::AudioProcessor::copyXmlToBinary (stranger, foreign);
    copies.push_back (foreign);

    // Crafted text that made the framework's parser recurse until the stack ran out (nesting far
    // deeper than any saved state, a declared entity that expands into itself) or loop for ever
    // (an instruction followed by text inside an element).
    for (const auto& text : { "<VANTOR>" + juce::String::repeatedString ("<a>", 200000),
                              juce::String ("<!DOCTYPE VANTOR [<!ENTITY e \"x&e;\">]><VANTOR presetName=\"&e;\"/>"),
                              juce::String ("<VANTOR><?p?>text</VANTOR>") })
    {
        juce::MemoryOutputStream crafted;
        crafted.write (chunk.getData(), 4);   // the framework's magic number
        crafted.writeInt ((int) text.getNumBytesAsUTF8());
        crafted.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
        copies.emplace_back (crafted.getData(), crafted.getDataSize());
    }
    return copies;
}

TEST (HostileState, ChunksSavedAndRestoredInTheMiddleOfNotes)
{
    juce::Random random (1521);
    Rig rig;
    rig.prepare (48000.0, 256);
    rig.set ("synth_masterlim", 1.0f);
    rig.bound = hostile::limiterBound;

    const auto otherChunk = chunkOfARandomInstance (random);
    VantorAudioProcessor otherCopy;
    otherCopy.setStateInformation (otherChunk.getData(), (int) otherChunk.getSize());
    const auto otherDocument = hostile::documentText (otherCopy);

    for (int round = 0; round < 6 * hostile::lengthFactor(); ++round)
    {
        juce::MidiBuffer chord;
        for (int k = 0; k < 3; ++k)
            chord.addEvent (juce::MidiMessage::noteOn (1, 48 + random.nextInt (24), (juce::uint8) 100), random.nextInt (256));
        ASSERT_TRUE (rig.block (256, chord));
        rig.renderFor (0.05);

        // Its own chunk: taken and given back with notes sounding, the document does not move.
        const auto before = hostile::documentText (rig.p);
        juce::MemoryBlock own;
        rig.p.getStateInformation (own);
        rig.p.setStateInformation (own.getData(), (int) own.getSize());
        EXPECT_TRUE (hostile::sameDocument (hostile::documentText (rig.p), before)) << "round " << round;
        rig.set ("synth_masterlim", 1.0f);
        rig.renderFor (0.05);

        // Another instance's chunk: afterwards this instance holds that instance's document.
        rig.p.setStateInformation (otherChunk.getData(), (int) otherChunk.getSize());
        EXPECT_TRUE (hostile::sameDocument (hostile::documentText (rig.p), otherDocument)) << "round " << round;
        rig.set ("synth_masterlim", 1.0f);
        rig.renderFor (0.05);

        // Back to the instance's own state, for the next round.
        rig.p.setStateInformation (own.getData(), (int) own.getSize());
    }

    EXPECT_TRUE (hostile::chunkRoundTrips (rig.p));
    rig.makeDecayOwed();
    EXPECT_TRUE (hostile::decaysToSilence (rig, 4.0));
}

TEST (HostileState, DamagedChunksWhilePlayingChangeNothingOrRestoreCleanly)
{
    juce::Random random (1522);
    Rig rig;
    rig.prepare (44100.0, 512);
    rig.set ("synth_masterlim", 1.0f);
    rig.bound = hostile::limiterBound;

    juce::MemoryBlock good;
    rig.p.getStateInformation (good);

    for (int round = 0; round < hostile::lengthFactor(); ++round)
        for (const auto& damaged : damagedCopies (good, random))
        {
            juce::MidiBuffer note;
            note.addEvent (juce::MidiMessage::noteOn (1, 40 + random.nextInt (40), (juce::uint8) 100), 0);
            ASSERT_TRUE (rig.block (512, note));

            rig.p.setStateInformation (damaged.getData(), (int) damaged.getSize());
            rig.set ("synth_masterlim", 1.0f);
            rig.renderFor (0.03);

            // Whatever a damaged chunk left behind is a state that saves and restores as itself.
            EXPECT_TRUE (hostile::chunkRoundTrips (rig.p)) << "damaged chunk of " << damaged.getSize() << " bytes";
            rig.p.setStateInformation (good.getData(), (int) good.getSize());
        }

    EXPECT_TRUE (hostile::decaysToSilence (rig));
}

TEST (HostileState, RestoresFromTheMessageThreadWhileTheAudioThreadRenders)
{
    juce::Random random (1523);
    Rig rig;
    rig.prepare (48000.0, 128);

    const auto otherChunk = chunkOfARandomInstance (random);
    juce::MemoryBlock own;
    rig.p.getStateInformation (own);
    const auto damaged = damagedCopies (own, random);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    juce::String audioProblem;

    std::thread audio ([&]
    {
        juce::Random notes (1524);
        juce::AudioBuffer<float> buffer (2, 128);
        while (! stop)
        {
            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::noteOn (1, 36 + notes.nextInt (60), (juce::uint8) 100), notes.nextInt (128));
            midi.addEvent (juce::MidiMessage::noteOff (1, 36 + notes.nextInt (60)), notes.nextInt (128));
            rig.p.processBlock (buffer, midi);
            if (auto ok = hostile::finiteAndBounded (buffer, 128, hostile::clipBound); ! ok)
            {
                audioProblem = ok.message();
                break;
            }
            ++blocks;
            // A host's audio thread waits for its device between blocks (2.7 ms of audio here).
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    });

    // What a host's message thread does: restore, let the timers run, save, again.
    for (int n = 0; n < 12 * hostile::lengthFactor() && audioProblem.isEmpty(); ++n)
    {
        const auto& chunk = n % 3 == 0 ? otherChunk : n % 3 == 1 ? own : damaged[(size_t) n % damaged.size()];
        rig.p.setStateInformation (chunk.getData(), (int) chunk.getSize());
        juce::MessageManager::getInstance()->runDispatchLoopUntil (15);   // not a wait: the timers run a little, as in a host
        juce::MemoryBlock saved;
        rig.p.getStateInformation (saved);
        EXPECT_GT (saved.getSize(), 100u);
    }

    stop = true;
    audio.join();
    EXPECT_TRUE (audioProblem.isEmpty()) << audioProblem;
    EXPECT_GT (blocks.load(), 10);

    EXPECT_TRUE (hostile::chunkRoundTrips (rig.p));
    rig.makeDecayOwed();
    EXPECT_TRUE (hostile::decaysToSilence (rig, 4.0));
}
} // namespace
} // namespace hostile
