/*
 * Exercises the MIDI effect chain: how an order text becomes a list of units, how bypass and empty
 * blocks behave, and how harmony, echo and arpeggiator notes are started, remembered and ended.
 * Many tests fill the engine's lists by hand, run a single pass and read the resulting messages
 * back through notesIn. A note the chain has started stays in a list as a pair of pitch and note
 * id (harmSoundingA for harmonies, harmSoundingB for echoes, holdNotes for arpeggiator notes)
 * until something ends it. The passes belong in a fixed order within a block: the chain, the
 * handler's own notes, then the chain's note-off pass. PlayingChain repeats that sequence over
 * many blocks so that a running arpeggio can be checked in absolute samples.
 */
#include <gtest/gtest.h>
#include "MidiFxTestRig.h"
#include "tests/MessageLoopUntil.h"
#include "tests/model/CatalogueDefaults.h"

#include <functional>
#include <ostream>
#include <typeinfo>

namespace
{
struct Chain : MidiFxChainRig
{
    Chain()
    {
        engine.prepare ({ 48000.0, 512, 2 });
        out.ensureSize (8192);
        events.reserve (64);
    }

    // Runs the chain pass alone. A test that expects harmonies or echoes to end with their source
    // has to call noteOff afterwards with the same block length.
    void block (int numSamples = 512)
    {
        // 24000 samples per beat is 120 BPM at the 48 kHz set in the constructor.
        engine.processBlock (host, out, handler, events, held, 1, 24000.0, numSamples);
    }

    // Passes an empty list of ended echoes, so only note-offs in events can end something here.
    // The echo test calls processNoteOff itself to supply that list.
    void noteOff (int numSamples = 512)
    {
        EndedNoteList ended;
        engine.processNoteOff (out, events, ended, held, 1, numSamples);
    }
};

// The defaulted comparison lets a whole message sequence be checked with one EXPECT_EQ, and the
// stream operator makes a mismatch print as text such as "on 60 @12".
struct Msg
{
    bool on; int note; int pos;
    bool operator== (const Msg&) const = default;
    friend std::ostream& operator<< (std::ostream& s, const Msg& m) { return s << (m.on ? "on " : "off ") << m.note << " @" << m.pos; }
};

// Keeps the buffer's order, which is by sample position, and messages sharing a sample stay in the
// order they were added. That makes the order of an off and an on at one sample testable.
std::vector<Msg> notesIn (const juce::MidiBuffer& buffer)
{
    std::vector<Msg> result;
    for (const auto meta : buffer)
    {
        const auto m = meta.getMessage();
        // Skips everything else in the buffer, so the message counts in the tests are counts of
        // notes only. JUCE treats a note-on with velocity 0 as a note-off here.
        if (m.isNoteOnOrOff())
            result.push_back ({ m.isNoteOn(), m.getNoteNumber(), meta.samplePosition });
    }
    return result;
}

std::vector<int> parse (const char* text)
{
    std::vector<int> order;
    ZuMidiFX_MainEngine::parseOrderString (text, order);
    return order;
}
} // namespace

TEST (ZuMidiFX_MainEngine, OrderTextParsesToTypeIds)
{
    struct Case { const char* text; std::vector<int> expected; };
    // Each number is divided by ten and lowered by one, then held within 0 to 7: 20 gives 1, 41
    // gives 3, 95 gives 8 and is cut to 7, and 5 gives -1 and is lifted to 0.
    const Case cases[] = {
        { "MIDIFX:20 10 40", { 1, 0, 3 } },           // transposer, octave, scaler
        { "MIDIFX:21 11 41", { 1, 0, 3 } },           // the panel digit plays no part
        { "MIDIFX:20 20 20", { 1, 1, 1 } },           // duplicates run again
        { "MIDIFX:95", { 7 } },                       // beyond the last type: the arpeggiator
        { "MIDIFX:5 0 -20", { 0, 0, 0 } },            // below the first: the octave unit
        { "MIDIFX:abc 30", { 0, 2 } },                // not a number counts as 0
        { "MIDIFX:99999999999999999999 80", { 7, 7 } },   // no overflow
        { "MIDIFX:20  10 ", { 1, 0 } },               // empty tokens name no unit
        { "MIDIFX:70\t60\n10", { 6, 5, 0 } },
        { "MIDIFX:", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ (parse (c.text), c.expected) << c.text;
}

TEST (ZuMidiFX_MainEngine, UnitsAreFoundByTypeId)
{
    Chain c;
    // typeid on the dereferenced pointer yields the dynamic type of the unit, which ties each id
    // to a concrete class. The ids must keep matching the numbers that the order text parses to.
    EXPECT_EQ (typeid (*c.engine.getUnit (0)), typeid (ZuMidiFX_OctEngine));
    EXPECT_EQ (typeid (*c.engine.getUnit (1)), typeid (ZuMidiFX_TranspEngine));
    EXPECT_EQ (typeid (*c.engine.getUnit (2)), typeid (ZuMidiFX_HarmonizerEngine));
    EXPECT_EQ (typeid (*c.engine.getUnit (3)), typeid (ZuMidiFX_ScalerEngine));
    EXPECT_EQ (typeid (*c.engine.getUnit (4)), typeid (ZuMidiFX_VeloEngine));
    EXPECT_EQ (typeid (*c.engine.getUnit (5)), typeid (ZuMidiFX_TrigChanceEngine));
    EXPECT_EQ (typeid (*c.engine.getUnit (6)), typeid (ZuMidiFX_NoteEchoEngine));
    EXPECT_EQ (typeid (*c.engine.getUnit (7)), typeid (ZuMidiFX_ArpEngineHandler));
    // One id on either side of the valid range 0 to 7 gives a null pointer, so a caller using an
    // unchecked id has to test the result before dereferencing.
    EXPECT_EQ (c.engine.getUnit (-1), nullptr);
    EXPECT_EQ (c.engine.getUnit (8), nullptr);
}

TEST (ZuMidiFX_MainEngine, OrderIsTakenOverAtTheNextBlockOnly)
{
    Chain c;
    c.engine.setOrderString ("MIDIFX:20 10 40");
    // Setting the text alone leaves the active order untouched. The new list appears only once
    // processBlock has run, so a block never sees the order change halfway through.
    EXPECT_TRUE (c.engine.getActiveOrder().empty());
    c.block();
    EXPECT_EQ (c.engine.getActiveOrder(), (std::vector<int> { 1, 0, 3 }));

    c.engine.setOrderString ("");                  // empty rack
    c.block();
    EXPECT_TRUE (c.engine.getActiveOrder().empty());

    c.engine.setOrderString ("MIDIFX:10");
    c.block();
    c.engine.setOrderString ("MIDIFX:");           // a state with no units empties the chain too
    c.block();
    EXPECT_TRUE (c.engine.getActiveOrder().empty());
}

TEST (ZuMidiFX_MainEngine, OrderValueChangeReachesTheChain)
{
    Chain c;
    // Assigns the order value instead of calling setOrderString, which covers the listener route
    // into the engine.
    c.order = "MIDIFX:30 70 60";
    vantor::test::flushMessages();   // the value tells its listeners through the message loop
    c.block();
    EXPECT_EQ (c.engine.getActiveOrder(), (std::vector<int> { 2, 6, 5 }));
    EXPECT_FALSE (c.engine.hasArp);
}

TEST (ZuMidiFX_MainEngine, ArpeggiatorPlacementFlags)
{
    struct Case { const char* text; bool hasArp; bool arpBeforeEcho; };
    // arpBeforeEcho is also true when the chain holds an arpeggiator and no echo, as in "10 80".
    // It is false when the echo comes first or when there is no arpeggiator.
    const Case cases[] = {
        { "MIDIFX:80 70", true, true },
        { "MIDIFX:70 80", true, false },
        { "MIDIFX:10", false, false },
        { "MIDIFX:10 80", true, true },
    };
    for (const auto& k : cases)
    {
        Chain c;
        c.engine.setOrderString (k.text);
        c.block();
        EXPECT_EQ (c.engine.hasArp, k.hasArp) << k.text;
        EXPECT_EQ (c.engine.arpBeforeEcho, k.arpBeforeEcho) << k.text;
    }

    Chain c;                                        // an empty rack keeps the last placement
    c.engine.setOrderString ("MIDIFX:70 80");
    c.block();
    c.engine.setOrderString ("");
    c.block();
    // hasArp falls from true to false with the empty rack, while arpBeforeEcho was already false
    // for "70 80" and stays so.
    EXPECT_FALSE (c.engine.hasArp);
    EXPECT_FALSE (c.engine.arpBeforeEcho);
}

TEST (ZuMidiFX_MainEngine, BypassFlushesOnceAtTheLastSample)
{
    Chain c;
    c.engine.setOrderString ("MIDIFX:30");
    c.events.emplace_back (60, 60, 0.5f, false, 3, 1, true);
    // A harmony left sounding when bypass begins. The flush has to empty this list as well as send
    // the note-offs, or the entry would outlive its note.
    c.engine.harmSoundingA.emplace_back (64, 1);
    c.block (256);                                  // a running block arms the flush
    c.out.clear();

    c.engine.bypassed = true;
    c.block (256);
    const auto msgs = notesIn (c.out);
    // One note-off goes out for each of the 128 pitches, whether it was sounding or not, at sample
    // 255, the last of a 256-sample block.
    ASSERT_EQ (msgs.size(), 128u);
    for (int i = 0; i < 128; ++i)
    {
        EXPECT_FALSE (msgs[(size_t) i].on);
        EXPECT_EQ (msgs[(size_t) i].note, i);
        EXPECT_EQ (msgs[(size_t) i].pos, 255);
    }
    EXPECT_TRUE (c.engine.harmSoundingA.empty());
    EXPECT_EQ (c.events.size(), 1u);                // records pass on unchanged
    EXPECT_EQ (std::get<NoteEvent::offset> (c.events[0]), 3);

    c.out.clear();
    c.block (256);
    c.noteOff (256);
    EXPECT_TRUE (c.out.isEmpty());                  // later bypassed blocks send nothing

    c.engine.bypassed = false;                      // one-sample block after resuming
    // Running a single sample is enough to arm the flush again. The next bypassed block is also
    // one sample long, so its last sample, and the position of all 128 note-offs, is 0.
    c.block (1);
    c.engine.bypassed = true;
    c.block (1);
    ASSERT_EQ (notesIn (c.out).size(), 128u);
    EXPECT_EQ (notesIn (c.out).back().pos, 0);
}

// Sets up work for each pass (a new order, a sounding harmony, a waiting harmony note, a flush and
// a note-off) and checks that a block without samples consumes none of it. There is no valid
// position to place a message at, so the state must survive until a block with samples arrives.
TEST (ZuMidiFX_MainEngine, ZeroSampleBlockDoesNothing)
{
    Chain c;
    c.engine.setOrderString ("MIDIFX:20");
    c.engine.harmSoundingA.emplace_back (64, 1);
    c.engine.harmNotesA.push_back ({ 67, 1.0f, 0, 2 });
    c.engine.bypassed = true;
    c.engine.flushRequest = true;
    c.events.emplace_back (64, 64, 0.0f, false, 0, 1, false);

    c.block (0);
    c.noteOff (0);
    c.engine.processHoldNotesOff (c.out, 1, 0);
    EXPECT_TRUE (c.out.isEmpty());
    EXPECT_TRUE (c.engine.flushRequest);            // the flush waits for a real block
    EXPECT_TRUE (c.engine.getActiveOrder().empty());
    EXPECT_EQ (c.engine.harmSoundingA.size(), 1u);
}

TEST (ZuMidiFX_MainEngine, IncomingNoteCollidingWithHarmonyNote)
{
    Chain c;
    // Pitch 60 already sounds as a harmony of note 7 when note 8 plays the same pitch at sample
    // 30. MIDI note-offs name only a pitch, so the old note has to end before the new one starts,
    // or its later note-off would cut the played note.
    c.engine.harmSoundingA.emplace_back (60, 7);
    c.events.emplace_back (60, 60, 0.5f, false, 30, 8, true);
    c.block();

    const auto msgs = notesIn (c.out);
    ASSERT_EQ (msgs.size(), 1u);
    EXPECT_FALSE (msgs[0].on);
    EXPECT_EQ (msgs[0].pos, 0);
    // The harmony ends at sample 0 and the played note moves 10 samples back, from 30 to 40. The
    // event record itself is changed, so whoever reads events afterwards sees the new position.
    EXPECT_EQ (std::get<NoteEvent::offset> (c.events[0]), 40);
    EXPECT_TRUE (c.engine.harmSoundingA.empty());
}

// Key 60 holds its harmony 67; key 67, harmonized to 74, is pressed and released at one
// sample. Its note-on moves 10 samples behind the end of that harmony, and its note-off (and
// with it the end of its own harmony) follows it there instead of coming first.
TEST (ZuMidiFX_MainEngine, APlayedNoteMovedBehindAHarmonyEndsNoEarlierThanItStarts)
{
    Chain c;
    // Both keys are registered with the handler, because it must know note 2 to end it. Note 1 is
    // never released and is the one entry expected to remain.
    c.handler.soundingNotes.emplace_back (60, 60, 0.5f, 0, 1, 1);
    c.handler.soundingNotes.emplace_back (67, 67, 0.5f, 0, 1, 2);
    c.engine.harmSoundingA = { { 67, 1 } };
    c.engine.harmNotesA = { { 74, 0.5f, 10, 2 } };
    c.events = { { 67, 67, 0.5f, false, 10, 2, true }, { 67, 67, 0.0f, false, 10, 2, false } };

    c.engine.voiceGeneratedNotes (c.out, c.events, 1, 512);
    c.handler.processNoteOnOff (c.out, c.events, c.engine.generatedNotes, 512);
    // Runs last because it reads the note-off position that voiceGeneratedNotes moved. Harmony 74
    // therefore ends at 20, after its start at 10, instead of at 10.
    c.noteOff();

    // Pitch 67 ends as a harmony at 0, harmony 74 starts at its own position 10, and the played 67
    // starts and ends at 20. On that shared sample the note-on must precede the note-off, or key
    // 67 would hang.
    EXPECT_EQ (notesIn (c.out), (std::vector<Msg> { { false, 67, 0 }, { true, 74, 10 }, { true, 67, 20 },
                                                    { false, 67, 20 }, { false, 74, 20 } }));
    EXPECT_TRUE (c.engine.harmSoundingA.empty());
    ASSERT_EQ (c.handler.soundingNotes.size(), 1u);
    EXPECT_EQ (c.handler.soundingNotes[0].key, 60);
}

TEST (ZuMidiFX_MainEngine, HarmonyNotesAreVoicedAndEndWithTheirSource)
{
    Chain c;
    // The fields are pitch, velocity, position and source note id. A negative position or a
    // negative pitch marks a voice that is not to be played, so only 64 is started and remembered.
    c.engine.harmNotesA = { { 64, 0.5f, 4, 3 }, { 67, 0.5f, -1, 3 }, { -1, 0.5f, 4, 3 } };
    c.engine.voiceGeneratedNotes (c.out, c.events, 1, 512);
    EXPECT_EQ (c.engine.harmSoundingA, (std::vector<std::pair<int, int>> { { 64, 3 } }));

    // The same pitch again: the old one ends 10 samples early, the new one starts 10 late.
    c.out.clear();
    // Position 4 less 10 samples would fall before the block, so the note-off is held at 0. The
    // note-on lands at 4 + 10 = 14, and the list entry now belongs to source 5 instead of 3.
    c.engine.harmNotesA = { { 64, 0.5f, 4, 5 } };
    c.engine.voiceGeneratedNotes (c.out, c.events, 1, 512);
    auto msgs = notesIn (c.out);
    ASSERT_EQ (msgs.size(), 2u);
    EXPECT_TRUE (! msgs[0].on && msgs[0].note == 64 && msgs[0].pos == 0);
    EXPECT_TRUE (msgs[1].on && msgs[1].note == 64 && msgs[1].pos == 14);
    EXPECT_EQ (c.engine.harmSoundingA, (std::vector<std::pair<int, int>> { { 64, 5 } }));

    // The source's note-off ends it at the note-off's own position.
    c.out.clear();
    // Matching goes by note id: the harmony on 64 ends through the note-off of key 60, which
    // carries id 5. The second note-off has id -1 and finds nothing.
    c.events = { { 60, 60, 0.0f, false, 100, 5, false }, { 61, 61, 0.0f, false, 50, -1, false } };
    c.noteOff();
    msgs = notesIn (c.out);
    ASSERT_EQ (msgs.size(), 1u);
    EXPECT_TRUE (! msgs[0].on && msgs[0].note == 64 && msgs[0].pos == 100);
    EXPECT_TRUE (c.engine.harmSoundingA.empty());
}

TEST (ZuMidiFX_MainEngine, EchoNotesEndOneSampleBeforeTheReportedEnd)
{
    Chain c;
    // Both echoes share pitch 70 but have different ids. The first is listed with a position
    // beyond the block, which also shows that the list need not arrive sorted.
    c.engine.harmNotesB = { { 70, 0.8f, 600, 11 }, { 70, 0.8f, 20, 12 } };
    c.engine.voiceGeneratedNotes (c.out, c.events, 1, 512);
    auto msgs = notesIn (c.out);
    ASSERT_EQ (msgs.size(), 2u);
    EXPECT_EQ (msgs[0].pos, 20);                    // sorted by position: 600 is clamped to 511
    EXPECT_EQ (msgs[1].pos, 511);
    // The second echo on the pitch takes the first one's entry over.
    EXPECT_EQ (c.engine.harmSoundingB, (std::vector<std::pair<int, int>> { { 70, 12 }, { 70, 12 } }));

    c.out.clear();
    // Each entry is an echo id and the position of its end. Both sounding entries now carry id 12,
    // so this single report ends both and sends two note-offs.
    EndedNoteList ended { { 12, 0 } };
    c.engine.processNoteOff (c.out, c.events, ended, c.held, 1, 512);
    msgs = notesIn (c.out);
    ASSERT_EQ (msgs.size(), 2u);
    EXPECT_EQ (msgs[0].pos, 0);                     // one before position 0 stays in the block
    EXPECT_TRUE (c.engine.harmSoundingB.empty());
}

namespace
{
// Gives the tests access to the layer switches. The cast is to a reference, so a unit of another
// type throws std::bad_cast instead of returning null.
ZuMidiFX_ArpEngineHandler& arpOf (Chain& c)
{
    return dynamic_cast<ZuMidiFX_ArpEngineHandler&> (*c.engine.getUnit (ZuMidiFX_MainEngine::arpeggiator));
}
} // namespace

TEST (ZuMidiFX_MainEngine, GeneratedNoteEndingInItsOwnBlockStaysInside)
{
    struct Case { int numSamples; int onPos; int offPos; int expectedOn; int expectedOff; };
    // A note-off on the same sample as its note-on moves one sample later if the block has room: 0
    // and 0 become 0 and 1 in a block of two or more. In a one-sample block, or at sample 511 of
    // 512, both stay on the last sample.
    const Case cases[] = {
        { 512, 0, 0, 0, 1 },
        { 2, 0, 0, 0, 1 },
        { 1, 0, 0, 0, 0 },          // one sample: the note-off may not leave the block
        { 512, 511, 511, 511, 511 },// never before its own note-on
        { 512, 600, 600, 511, 511 },
        { 512, 10, 300, 10, 300 },
    };
    for (const auto& k : cases)
    {
        Chain c;
        // One layer has to be on, because with both off the engine ends its held notes by itself
        // at the last sample and would hide the positions under test.
        arpOf (c).layer1.layerOn = true;
        c.engine.genNotes = { { 60, 0.5f, k.onPos, 4, true }, { 60, 0.0f, k.offPos, 4, false } };
        c.engine.voiceGeneratedNotes (c.out, c.events, 1, k.numSamples);
        const auto msgs = notesIn (c.out);
        ASSERT_EQ (msgs.size(), 2u);
        EXPECT_TRUE (msgs[0].on);
        EXPECT_EQ (msgs[0].pos, k.expectedOn) << k.numSamples << " " << k.onPos;
        EXPECT_FALSE (msgs[1].on);
        EXPECT_EQ (msgs[1].pos, k.expectedOff) << k.numSamples << " " << k.onPos;
        EXPECT_TRUE (c.engine.holdNotes.empty());
        // Reported as switched off, so the note echo can end its echoes.
        ASSERT_EQ (c.engine.offNotes.size(), 1u);
        EXPECT_EQ (c.engine.offNotes[0].noteId, 4);
    }
}

TEST (ZuMidiFX_MainEngine, HeldGeneratedNotesEndWithTheirOffOrWhenTheLayersStop)
{
    Chain c;
    auto& arp = arpOf (c);
    arp.layer2.layerOn = true;
    // The fields are pitch, velocity, position, note id and the on flag. The second entry shares
    // id 9 with the first, but its velocity of 0 keeps it out of holdNotes.
    c.engine.genNotes = { { 62, 0.5f, 5, 9, true }, { 64, 0.0f, 5, 9, true } };   // velocity 0: ignored
    c.engine.voiceGeneratedNotes (c.out, c.events, 1, 512);
    EXPECT_EQ (c.engine.holdNotes, (std::vector<std::pair<int, int>> { { 62, 9 } }));

    c.out.clear();
    // The note-off carries pitch 0 and is matched by id 9 alone. The pitch sent comes from the
    // entry in holdNotes, which is why 62 is expected.
    c.engine.genNotes = { { 0, 0.0f, 40, 9, false } };
    c.engine.offNotes.clear();
    c.engine.voiceGeneratedNotes (c.out, c.events, 1, 512);
    auto msgs = notesIn (c.out);
    ASSERT_EQ (msgs.size(), 1u);
    EXPECT_TRUE (! msgs[0].on && msgs[0].note == 62 && msgs[0].pos == 40);
    EXPECT_TRUE (c.engine.holdNotes.empty());

    // Both layers switched off: what is left ends at the next block's last sample.
    c.engine.holdNotes = { { 50, 1 }, { 52, 2 } };
    arp.layer2.layerOn = false;
    c.out.clear();
    c.engine.genNotes.clear();
    c.engine.offNotes.clear();
    c.engine.voiceGeneratedNotes (c.out, c.events, 1, 128);
    msgs = notesIn (c.out);
    ASSERT_EQ (msgs.size(), 2u);
    EXPECT_EQ (msgs[1].pos, 127);
    EXPECT_EQ (c.engine.offNotes.size(), 2u);
    EXPECT_TRUE (c.engine.holdNotes.empty());
}

TEST (ZuMidiFX_MainEngine, HoldNotesOffAndResetEmptyEverySoundingList)
{
    Chain c;
    c.engine.holdNotes = { { 50, 1 } };
    c.engine.harmSoundingA = { { 51, 1 } };
    // Pitch 130 lies outside the MIDI range of 0 to 127. Its entry has to leave the list even
    // though no message is sent for it.
    c.engine.harmSoundingB = { { 52, 1 }, { 130, 2 } };
    c.engine.processHoldNotesOff (c.out, 20, 64);   // channel out of range: channel 1
    const auto msgs = notesIn (c.out);
    ASSERT_EQ (msgs.size(), 3u);                    // the out-of-range pitch sends nothing
    for (const auto& m : msgs)
        EXPECT_EQ (m.pos, 63);
    for (const auto meta : c.out)
        EXPECT_EQ (meta.getMessage().getChannel(), 1);
    EXPECT_TRUE (c.engine.holdNotes.empty() && c.engine.harmSoundingA.empty() && c.engine.harmSoundingB.empty());

    c.engine.harmSoundingA = { { 51, 1 } };
    c.engine.reset();
    EXPECT_TRUE (c.engine.harmSoundingA.empty());
}

TEST (ZuMidiFX_MainEngine, FullSoundingListEndsItsOldestNoteInsteadOfGrowing)
{
    Chain c;
    // Fills the list to exactly its capacity, where one more emplace_back would make the vector
    // reallocate. Pitch 0 goes in first, so it can be told apart as the oldest entry.
    const auto capacity = c.engine.harmSoundingA.capacity();
    c.engine.harmSoundingA.emplace_back (0, 0);
    while (c.engine.harmSoundingA.size() < capacity)
        c.engine.harmSoundingA.emplace_back (1, 1);
    c.engine.harmNotesA = { { 127, 0.5f, 0, 99999 } };

    // An unchanged data pointer proves that the list did not move to new memory. Allocating can
    // stall the audio thread, so a full list gives up a note instead.
    const auto* data = c.engine.harmSoundingA.data();
    c.engine.voiceGeneratedNotes (c.out, c.events, 1, 512);
    EXPECT_EQ (c.engine.harmSoundingA.data(), data);
    EXPECT_EQ (c.engine.harmSoundingA.size(), capacity);
    EXPECT_EQ (c.engine.harmSoundingA.back(), (std::pair<int, int> { 127, 99999 }));
    const auto msgs = notesIn (c.out);
    ASSERT_EQ (msgs.size(), 2u);                    // the oldest (pitch 0) ends, the new note starts
    EXPECT_TRUE (! msgs[0].on && msgs[0].note == 0);
}

TEST (ZuMidiFX_MainEngine, BusyBlocksKeepTheirListsInPlace)
{
    Chain c;
    c.engine.setOrderString ("MIDIFX:10 20 30 40 50 60 70 80 10 10");
    arpOf (c).layer1.layerOn = true;
    // The first block takes over the order, with two units listed three times or less, before the
    // addresses are recorded. From here on no list may move.
    c.block();
    const void* before[] = { c.engine.genNotes.data(), c.engine.harmNotesA.data(), c.engine.harmNotesB.data(),
                             c.engine.offNotes.data(), c.engine.holdNotes.data(), c.engine.harmSoundingB.data() };

    juce::Random random (3);
    for (int b = 0; b < 200; ++b)
    {
        c.out.clear();
        c.events.clear();
        // Positions run from -50 to 549 and so fall on both sides of the 512-sample block. The few
        // ids, 0 to 49, make notes collide and leave some without a matching note-off, which
        // pushes the lists towards their limits.
        for (int i = 0; i < 8; ++i)
            c.events.emplace_back (random.nextInt (128), random.nextInt (128), random.nextFloat(), false,
                                   random.nextInt (600) - 50, random.nextInt (50), random.nextBool());
        c.block();
        // Adds echo and arpeggiator notes by hand and voices them in a second pass, for more load
        // than the units produce alone. The fixed random seed repeats the same sequence in each
        // run.
        for (int i = 0; i < 8; ++i)
        {
            c.engine.harmNotesB.push_back ({ random.nextInt (128), 0.5f, random.nextInt (512), random.nextInt (50) });
            c.engine.genNotes.push_back ({ random.nextInt (128), 0.5f, random.nextInt (512), random.nextInt (50), random.nextBool() });
        }
        c.engine.voiceGeneratedNotes (c.out, c.events, 1, 512);
        c.noteOff();
    }
    const void* after[] = { c.engine.genNotes.data(), c.engine.harmNotesA.data(), c.engine.harmNotesB.data(),
                            c.engine.offNotes.data(), c.engine.holdNotes.data(), c.engine.harmSoundingB.data() };
    for (size_t i = 0; i < std::size (before); ++i)
        EXPECT_EQ (before[i], after[i]) << i;
}

//==============================================================================
namespace
{
/** The chain as the processor runs it, block by block: keys in, the chain, the note
    handler, the chain's note-off pass. Every note message that comes out is kept in
    absolute samples. */
struct PlayingChain : Chain
{
    struct Note { long long at; bool on; int pitch; float velocity; };

    int blockSize = 2048;
    long long now = 0;
    std::vector<Note> notes;

    explicit PlayingChain (const char* unitOrder)
    {
        // These five models get their parameter maps and catalogue defaults here. The defaults
        // matter because the tests expect the units behind the arpeggiator to leave the chord
        // alone until a setting changes.
        for (MidiFxDataModelBase* m : std::initializer_list<MidiFxDataModelBase*> { &arp, &oct, &transp, &scale, &velo })
        {
            m->createParamMap();
            vantor::test::passCatalogueDefaults (*m);
        }
        arp.isContain ("fx_arpunit1_spd", 8.0f);   // 1/32: 3000 samples at 120 BPM and 48 kHz
        // Prepares the engine a second time, since the base constructor did so for 512 samples and
        // the blocks here are 2048 long.
        engine.prepare ({ 48000.0, (juce::uint32) blockSize, 2 });
        engine.setOrderString (unitOrder);
    }

    // The handler, the held list and the event must all carry the same new id, because releases
    // and harmony or echo ends are matched by it.
    void press (int key)
    {
        const int id = ++handler.noteIdCounter;
        handler.soundingNotes.emplace_back (key, key, 0.8f, 0, 1, id);
        held.emplace_back (key, id);
        events.emplace_back (key, key, 0.8f, false, 0, id, true);
    }

    // Queues a note-off at sample 0 of the next block for each held key. The held list is emptied
    // at once, so the next chain pass already sees no keys down.
    void releaseAll()
    {
        for (auto [key, id] : held)
            events.emplace_back (key, key, 0.0f, false, 0, id, false);
        held.clear();
    }

    // The events are cleared only after the note-off pass, which still reads them. The output is
    // cleared at the start of each block, so each message is collected once, and now advances last
    // because it is the base of the absolute positions.
    void play (int numBlocks)
    {
        for (int b = 0; b < numBlocks; ++b)
        {
            out.clear();
            engine.processBlock (host, out, handler, events, held, 1, 24000.0, blockSize);
            handler.processNoteOnOff (out, events, {}, blockSize);
            noteOff (blockSize);
            for (const auto meta : out)
            {
                const auto m = meta.getMessage();
                if (m.isNoteOnOrOff())
                    notes.push_back ({ now + meta.samplePosition, m.isNoteOn(), m.getNoteNumber(), m.getFloatVelocity() });
            }
            events.clear();
            now += blockSize;
        }
    }

    /** Pitches and velocities of the note-ons at or after `from`. */
    std::vector<Note> onsFrom (long long from) const
    {
        std::vector<Note> result;
        for (const auto& n : notes)
            if (n.on && n.at >= from)
                result.push_back (n);
        return result;
    }
};

// Builds a flat velocity curve, in which every table entry has the same value, so that any input
// velocity comes out as that value. The text is JUCE's own MemoryBlock encoding and not standard
// Base64.
juce::String curveText (float value)
{
    juce::Array<float> curve;
    for (int i = 0; i < MidiFxVeloData::tableSize; ++i)
        curve.add (value);
    return juce::MemoryBlock (curve.getRawDataPointer(), sizeof (float) * (size_t) curve.size()).toBase64Encoding();
}
} // namespace

TEST (ZuMidiFX_MainEngine, UnitSettingsReachTheEngineWhileAnArpeggioRuns)
{
    // Behind a running 1/32 arpeggio every block of 2048 samples carries a step or a step's
    // end, so a unit that waited for a block without notes would never take a new setting.
    struct Case
    {
        const char* order;
        std::function<void (PlayingChain&)> change;
        std::vector<int> pitchesAfter;      // what the chord C E G arpeggiates to afterwards
        float velocityAfter;                // negative: not checked
    };
    // Unit 80, the arpeggiator, comes first, so the unit behind it works on the generated steps.
    // Transposing by 5 turns 60, 64, 67 into 65, 69, 72, one octave adds 12 and a root of 2 adds
    // 2. The flat curve leaves the pitches and sets the velocity to 0.25.
    const Case cases[] {
        { "MIDIFX:80 20", [] (PlayingChain& c) { c.transp.isContain ("fx_tp", 5.0f); }, { 65, 69, 72 }, -1.0f },
        { "MIDIFX:80 10", [] (PlayingChain& c) { c.oct.isContain ("fx_oct", 1.0f); }, { 72, 76, 79 }, -1.0f },
        { "MIDIFX:80 40", [] (PlayingChain& c) { c.scale.setNewScaleWithString ("SCALE:1 2 3 4 5 6 7 8 9 10 11 12"); },
          { 61, 65, 68 }, -1.0f },
        { "MIDIFX:80 40", [] (PlayingChain& c) { c.scale.isContain ("fx_scale_rootshft", 1.0f);
                                                  c.scale.isContain ("fx_scale_root", 2.0f); }, { 62, 66, 69 }, -1.0f },
        { "MIDIFX:80 50", [] (PlayingChain& c) { c.velo.setTableStateFromString (curveText (0.25f)); }, { 60, 64, 67 }, 0.25f },
    };

    for (const auto& k : cases)
    {
        PlayingChain c (k.order);
        for (int key : { 60, 64, 67 })
            c.press (key);
        // Ten blocks are 20480 samples, room for six full steps of 3000. That is enough to hear
        // the chord more than once before and after the change.
        c.play (10);
        ASSERT_FALSE (c.onsFrom (0).empty()) << k.order;
        for (const auto& n : c.onsFrom (0))
            EXPECT_TRUE (n.pitch == 60 || n.pitch == 64 || n.pitch == 67) << k.order << ": " << n.pitch;

        k.change (c);
        const long long changedAt = c.now;
        c.play (10);

        // Starts exactly at the first block after the change, with no grace period: a single step
        // still at an old pitch fails the test.
        const auto after = c.onsFrom (changedAt);
        ASSERT_GE (after.size(), 3u) << k.order;
        for (const auto& n : after)
        {
            EXPECT_TRUE (std::find (k.pitchesAfter.begin(), k.pitchesAfter.end(), n.pitch) != k.pitchesAfter.end())
                << k.order << ": step at " << n.at << " plays " << n.pitch;
            if (k.velocityAfter >= 0.0f)
            {
                EXPECT_NEAR (n.velocity, k.velocityAfter, 0.01f) << k.order;
            }
        }

        // Every note that started, before or after the change, ends at its own pitch.
        c.releaseAll();
        c.play (4);
        // Counts note-ons up and note-offs down for each pitch. A step started on 60 before a
        // transposition must end on 60 and not on 65: otherwise 65 would fall below zero and 60
        // would stay above it.
        int sounding[128] {};
        for (const auto& n : c.notes)
        {
            sounding[n.pitch] += n.on ? 1 : -1;
            EXPECT_GE (sounding[n.pitch], 0) << k.order << ": note-off of " << n.pitch << " that was not sounding";
        }
        for (int p = 0; p < 128; ++p)
            EXPECT_EQ (sounding[p], 0) << k.order << ": pitch " << p << " hangs";
    }
}
