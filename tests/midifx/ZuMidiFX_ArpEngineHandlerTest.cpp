/*
 * Plays keys through the whole MIDI-effect chain with the arpeggiator in it and checks the note
 * messages that come out. press and release queue records for the next block; block() runs the
 * chain, the note handler and the note-off pass in that order and logs the result in absolute
 * samples. Tests change settings through the arpeggiator's data model and read the log, or look at
 * the unit's two layers directly. At 24000 samples per beat a default step lasts 6000 samples.
 */
#include <gtest/gtest.h>
#include "MidiFxTestRig.h"
#include "tests/model/CatalogueDefaults.h"

namespace
{
/** The whole MIDI-effect side of one processor block: note ids and trigger records for the
    keys, the chain, the note handler and the note-off pass, with every note message
    recorded in absolute samples. */
struct ArpChain : MidiFxChainRig, MidiFxBlockClock<ArpChain>
{
    struct Msg { long long at; bool on; int note; float velocity; };

    EndedNoteList ended;
    std::vector<Msg> msgs;

    // The ID lists must exist before the defaults are passed, since values for unlisted IDs are
    // refused. The order text decides which units run and in what sequence.
    explicit ArpChain (const char* orderText = "MIDIFX:80")
    {
        arp.createParamMap();
        vantor::test::passCatalogueDefaults (arp);
        harm.createParamMap();
        vantor::test::passCatalogueDefaults (harm);
        engine.prepare ({ 48000.0, 512, 2 });
        engine.reset();
        engine.setOrderString (orderText);
        events.reserve (64);
        ended.reserve (64);
    }

    // Casting to a reference throws std::bad_cast if the slot holds another kind of unit, so the
    // test fails at once.
    ZuMidiFX_ArpEngineHandler& unit()
    {
        return dynamic_cast<ZuMidiFX_ArpEngineHandler&> (*engine.getUnit (ZuMidiFX_MainEngine::arpeggiator));
    }

    // The assertion also does the storing. A failed ASSERT returns from this helper only, so the
    // calling test carries on.
    void set (const juce::String& id, float value)   { ASSERT_TRUE (arp.isContain (id, value)) << id; }

    // One new id ties together the sounding note, the held key and the event. A later release
    // finds that id through the held list.
    void press (int key, float velocity = 0.8f)
    {
        const int id = ++handler.noteIdCounter;
        handler.soundingNotes.emplace_back (key, key, velocity, 0, 1, id);
        held.emplace_back (key, id);
        events.emplace_back (key, key, velocity, false, 0, id, true);
    }

    // The pitch comes from the sounding record, as a unit may have moved it away from the key. A
    // key that is not held gets id -1.
    void release (int key)
    {
        int id = -1;
        for (auto it = held.begin(); it != held.end(); ++it)
            if (std::get<0> (*it) == key) { id = std::get<1> (*it); held.erase (it); break; }
        int pitch = key;
        for (const auto& t : handler.soundingNotes)
            if (t.key == key) { pitch = t.pitch; break; }
        events.emplace_back (key, pitch, 0.0f, false, 0, id, false);
    }

    // The chain goes first because it edits the events that the handler turns into messages.
    // Events are cleared after the run, and now advances last because message positions count from
    // the start of this block.
    void block (int n = 512)
    {
        out.clear();
        ended.clear();
        engine.processBlock (host, out, handler, events, held, 1, 24000.0, n);
        handler.processNoteOnOff (out, events, engine.generatedNotes, n);
        engine.processNoteOff (out, events, ended, held, 1, n);
        for (const auto meta : out)
        {
            const auto m = meta.getMessage();
            if (m.isNoteOnOrOff())
                msgs.push_back ({ now + meta.samplePosition, m.isNoteOn(), m.getNoteNumber(), m.getFloatVelocity() });
        }
        events.clear();
        now += n;
    }

    std::vector<Msg> noteOns() const
    {
        std::vector<Msg> ons;
        for (const auto& m : msgs)
            if (m.on)
                ons.push_back (m);
        return ons;
    }
};
} // namespace

TEST (ZuMidiFX_ArpEngineHandler, HeldChordPlaysTheArpeggioThroughTheChain)
{
    ArpChain c;
    for (int key : { 67, 60, 64 })
        c.press (key);
    // Six steps minus a margin: 35400 samples round up to 70 blocks, or 35840 samples, which stops
    // short of the seventh step at 36000.
    c.runFor (6 * 6000 - 600);

    const auto ons = c.noteOns();
    ASSERT_EQ (ons.size(), 6u);   // the keys themselves never reach the synthesiser
    const int expected[] { 60, 64, 67, 60, 64, 67 };
    for (size_t k = 0; k < ons.size(); ++k)
    {
        EXPECT_EQ (ons[k].note, expected[k]) << "step " << k;
        EXPECT_NEAR ((double) ons[k].at, 6000.0 * (double) k, 2.0) << "step " << k;
        // This is the default step velocity, not the 0.8 of the keys. MIDI has 7-bit velocities,
        // so 0.9 comes back as about 114/127 = 0.898, hence the tolerance.
        EXPECT_NEAR (ons[k].velocity, 0.9f, 0.01f);
    }

    // Every note ends before its pitch plays again; releasing the chord ends what sounds.
    c.release (60);
    c.release (64);
    c.release (67);
    c.runFor (2048);
    int balance[128] {};
    for (const auto& m : c.msgs)
    {
        // The running count per pitch must stay at 0 or 1: below 0 is a stray note-off, above 1 an
        // overlap.
        balance[m.note] += m.on ? 1 : -1;
        ASSERT_GE (balance[m.note], 0) << "note-off without note-on for " << m.note;
        ASSERT_LE (balance[m.note], 1) << "overlapping notes on " << m.note;
    }
    for (int n = 0; n < 128; ++n)
        EXPECT_EQ (balance[n], 0) << "note " << n << " left sounding";
    EXPECT_TRUE (c.handler.soundingNotes.empty());
    EXPECT_FALSE (c.engine.arpHoldsNotes());
}

TEST (ZuMidiFX_ArpEngineHandler, LayersShareTheInputWithoutDoublingNotes)
{
    // Both layers with the same settings: layer 2 hears the chord too, but every note it
    // would start is already sounding in layer 1.
    ArpChain both;
    both.set ("fx_arpunit2_onoff", 1.0f);
    for (int key : { 60, 64 })
        both.press (key);
    both.runFor (4 * 6000 - 600);
    EXPECT_EQ (both.noteOns().size(), 4u);
    EXPECT_EQ (both.unit().layer2.getNumHeldNotes(), 2);
    EXPECT_TRUE (both.unit().layer2.getPlayingNotes().empty());

    // Layer 2 alone arpeggiates the input on its own settings.
    ArpChain second;
    second.set ("fx_arpunit1_onoff", 0.0f);
    second.set ("fx_arpunit2_onoff", 1.0f);
    second.set ("fx_arpunit2_mode", (float) ZuMidiFX_ArpSeqEngine::down);
    for (int key : { 60, 64 })
        second.press (key);
    second.runFor (2 * 6000 - 600);
    const auto ons = second.noteOns();
    ASSERT_EQ (ons.size(), 2u);
    EXPECT_EQ (ons[0].note, 64);
    EXPECT_EQ (ons[1].note, 60);
}

TEST (ZuMidiFX_ArpEngineHandler, HarmonyListAReachesTheChainWhenOnlyLayer2Runs)
{
    ArpChain c;
    c.set ("fx_arpunit1_onoff", 0.0f);
    c.set ("fx_arpunit2_onoff", 1.0f);
    auto& unit = c.unit();

    // The harmony note carries id 5, the same as the key event below, and the unit is called
    // directly so that the list can be inspected afterwards.
    HarmNoteList harmA { { 72, 0.7f, 0, 5 } }, harmB;
    GenNoteList gen;
    gen.reserve (64);
    IdList idsA, idsB;
    c.events.emplace_back (60, 60, 0.8f, false, 0, 5, true);
    unit.processMidiFx (c.out, c.handler, c.events, c.held, gen, harmA, idsA, harmB, idsB, 24000.0, 1, 512);

    EXPECT_EQ (harmA.size(), 1u);                 // layer 2 consumed only a copy
    EXPECT_TRUE (c.events.empty());               // but the note-on itself
    EXPECT_EQ (unit.layer2.getNumHeldNotes(), 2); // key and harmony note
}

TEST (ZuMidiFX_ArpEngineHandler, HarmonizerBeforeTheArpeggiatorHandsItsNotesOver)
{
    ArpChain c ("MIDIFX:30 80");
    c.engine.harmSoundingA = { { 71, 3 }, { 74, 3 } };
    c.block();
    EXPECT_TRUE (c.engine.harmSoundingA.empty());
    int offs = 0;
    for (const auto& m : c.msgs)
        offs += (! m.on && (m.note == 71 || m.note == 74) && m.at == 511) ? 1 : 0;
    EXPECT_EQ (offs, 2);

    // After the arpeggiator, the harmonizer's notes are left alone.
    ArpChain after ("MIDIFX:80 30");
    after.engine.harmSoundingA = { { 71, 3 } };
    after.block();
    EXPECT_EQ (after.engine.harmSoundingA.size(), 1u);
}

TEST (ZuMidiFX_ArpEngineHandler, UnitPowerOffEndsTheLayersAndLetsKeysThrough)
{
    ArpChain c;
    c.press (60);
    c.runFor (2048);
    ASSERT_EQ (c.noteOns().size(), 1u);

    c.set ("fx_arp_onoff", 0.0f);
    // This is the first sample of the next block, so offAt + 511 is its last. The second block
    // runs too, but a note-off there comes too late to count.
    const long long offAt = c.now;
    c.block();
    c.block();
    bool ended = false;
    for (const auto& m : c.msgs)
        ended = ended || (! m.on && m.note == 60 && m.at <= offAt + 511);
    EXPECT_TRUE (ended);
    EXPECT_EQ (c.unit().layer1.getNumHeldNotes(), 0);

    // A key played now goes straight to the synthesiser.
    c.press (62);
    c.block();
    const auto ons = c.noteOns();
    ASSERT_EQ (ons.size(), 2u);
    EXPECT_EQ (ons[1].note, 62);
}

TEST (ZuMidiFX_ArpEngineHandler, TempoChangesReachBothLayersAndBadTemposDoNot)
{
    ArpChain c;
    c.set ("fx_arpunit2_onoff", 1.0f);
    c.set ("fx_arpunit2_spd", 6.0f);     // 1/8
    c.engine.setBpm (150.0);
    c.engine.setBpm (0.0);
    c.engine.setBpm (-5.0);
    c.press (60);
    c.press (72);
    c.runFor (20000);
    // At 48000 Hz and 150 BPM a beat is 48000 x 60 / 150 = 19200 samples, so a quarter of it is
    // 4800 and a half is 9600. The tempos 0 and -5 set afterwards must leave this unchanged.
    EXPECT_EQ (c.unit().layer1.getStepLength(), 4800);
    EXPECT_EQ (c.unit().layer2.getStepLength(), 9600);

    // A block of no samples is a no-op for the unit.
    const auto before = c.msgs.size();
    c.press (64);
    c.block (0);
    EXPECT_EQ (c.msgs.size(), before);
}
