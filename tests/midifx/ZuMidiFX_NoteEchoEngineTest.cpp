/*
 * Checks the note echo unit and its settings model: delay times, the shaping of each repeat, the
 * length of echoes, and what happens when the unit is switched off, leaves the chain or runs out
 * of room. EchoRig plays the part of the chain. It feeds notes into the block lists, runs the
 * unit, which writes new echoes to harmB, and then runs its note-off pass, which reports ended
 * echoes by id. Starts and ends are stored in absolute samples, so tests can compare times across
 * blocks. The note-off pass runs in each block, even when the unit itself is left out.
 */
#include <gtest/gtest.h>
#include "MidiFxTestRig.h"
#include "midifx/ZuMidiFX_NoteEchoEngine.h"
#include "midifx/MidiFxNoteEchoData.h"

#include <cmath>
#include <map>

namespace
{
/** Drives the echo unit block by block and records, in absolute samples, every echo it
    starts and every end it reports. */
struct EchoRig : MidiFxBlockLists
{
    struct Echo { long long start; int pitch; float velocity; int id; };

    // Declared before the engine, which is built from a reference to it. Members are destroyed in
    // reverse order, so the model also outlives the engine.
    MidiFxNoteEchoData model;
    ZuMidiFX_NoteEchoEngine engine { model };

    OffNoteList off;
    EndedNoteList ended;

    double samplesPerBeat = 22050.0;     // 120 BPM at 44.1 kHz
    int blockSize = 512;
    long long now = 0;                   // absolute sample of the next block's start

    std::vector<Echo> echoes;
    // Keyed by echo id, so a reused id would overwrite an earlier end. Ids restart after 8192, far
    // more echoes than the tests that read this map produce.
    std::map<int, long long> ends;       // echo id -> absolute end
    std::vector<std::pair<int, int>> lastEnded;

    explicit EchoRig (double sampleRate = 44100.0)
    {
        model.createParamMap();
        // The block limit given here is 4096 samples, which is also the longest block the tests
        // use.
        engine.prepare ({ sampleRate, 4096, 2 });
        harmB.reserve (1024);
        ended.reserve (1024);
    }

    void set (const char* id, float value)   { model.setParamVal (id, value); }

    void noteOn (int pitch, int pos, int id, float velocity = 0.8f)
    {
        events.emplace_back (pitch, pitch, velocity, false, pos, id, true);
    }

    void noteOff (int pitch, int pos, int id)
    {
        events.emplace_back (pitch, pitch, 0.0f, false, pos, id, false);
    }

    // With inChain false the unit is skipped but its note-off pass still runs, and that is how the
    // unit can notice that it has left the chain. The ASSERT checks return from this function on
    // failure, which works only because it returns void.
    void block (bool inChain = true)
    {
        harmB.clear();
        ended.clear();
        if (inChain)
            runUnit (engine, blockSize, samplesPerBeat);

        for (const auto& h : harmB)
        {
            ASSERT_GE (h.position, 0);
            ASSERT_LT (h.position, blockSize);
            echoes.push_back ({ now + h.position, h.pitch, h.velocity, h.noteId });
        }

        // Comes after the unit has run, because echoes started in this block may also end in it.
        // It still needs events and off, so the input lists are cleared only further down.
        engine.processNoteOff (out, events, off, ended, held, 1, blockSize);
        for (const auto& [id, pos] : ended)
        {
            ASSERT_GE (pos, 0);
            ASSERT_LT (pos, blockSize);
            ends[id] = now + pos;
        }
        // Keeps the ended list of this block alone, for tests that check at which block and
        // position an end is reported.
        lastEnded = ended;

        events.clear();
        gen.clear();
        harmA.clear();
        off.clear();
        now += blockSize;
    }

    void run (int blocks, bool inChain = true)
    {
        for (int b = 0; b < blocks; ++b)
            block (inChain);
    }
};

// A sixteenth is 22050 / 4 = 5512.5 samples, cut to a whole number. Later echoes fall on multiples
// of 5512, so the lost half sample is not made up.
constexpr int defaultDelay = 5512;   // one sixteenth at 120 BPM and 44.1 kHz
} // namespace

//==============================================================================
TEST (MidiFxNoteEchoData, IdListHoldsTheRowsAndTheirCompanionsInOrder)
{
    MidiFxNoteEchoData model;
    model.createParamMap();

    // One switch, four rows of three ids (the setting and two modulation companions), three groups
    // of eight steps and two further delay ids make 1 + 12 + 24 + 2 = 39. Changing a row shifts
    // the index of each id after it.
    ASSERT_EQ (model.ids.size(), 39);
    EXPECT_EQ (model.ids[0], "fx_necho_onoff");
    EXPECT_EQ (model.ids[1], "fx_necho_delay_stime");
    EXPECT_EQ (model.ids[2], "fx_necho_delayt_modsrc1");
    EXPECT_EQ (model.ids[3], "fx_necho_delay_moddep1");
    EXPECT_EQ (model.ids[4], "fx_necho_offset");
    EXPECT_EQ (model.ids[7], "fx_necho_repeat");
    EXPECT_EQ (model.ids[10], "fx_necho_pitch");
    EXPECT_EQ (model.ids[12], "fx_necho_pitch_moddep1");
    EXPECT_EQ (model.ids[13], "fx_necho_stepvel1");
    EXPECT_EQ (model.ids[20], "fx_necho_stepvel8");
    EXPECT_EQ (model.ids[21], "fx_necho_steponoff1");
    EXPECT_EQ (model.ids[29], "fx_necho_stepshift1");
    EXPECT_EQ (model.ids[36], "fx_necho_stepshift8");
    EXPECT_EQ (model.ids[37], "fx_necho_delay_ftime");
    EXPECT_EQ (model.ids[38], "fx_necho_delay_sync");
    EXPECT_EQ (model.unitTree.getType().toString(), "MidiFX_NoteEcho");
}

TEST (MidiFxNoteEchoData, StoresEachRowAndIgnoresCompanionsAndBadValues)
{
    MidiFxNoteEchoData model;
    model.createParamMap();

    EXPECT_TRUE (model.isContain ("fx_necho_delay_stime", 3.0f));
    EXPECT_TRUE (model.isContain ("fx_necho_delay_ftime", 0.25f));
    EXPECT_TRUE (model.isContain ("fx_necho_delay_sync", 0.4f));
    EXPECT_TRUE (model.isContain ("fx_necho_offset", -0.5f));
    EXPECT_TRUE (model.isContain ("fx_necho_repeat", 6.0f));
    EXPECT_TRUE (model.isContain ("fx_necho_pitch", -7.0f));
    EXPECT_TRUE (model.isContain ("fx_necho_stepvel3", 0.2f));
    EXPECT_TRUE (model.isContain ("fx_necho_steponoff8", 0.5f));
    EXPECT_TRUE (model.isContain ("fx_necho_stepshift2", -1.0f));
    EXPECT_TRUE (model.isContain ("fx_necho_onoff", 0.0f));
    // A companion id is known and returns true, yet it must leave the repeat count at 6. The NaN
    // for the pitch is likewise accepted as a known id without replacing the -7 stored before.
    EXPECT_TRUE (model.isContain ("fx_necho_repeat_moddep1", 1.0f));
    EXPECT_TRUE (model.isContain ("fx_necho_pitch", std::nanf ("")));
    // Steps are numbered 1 to 8 in the ids and 0 to 7 in the arrays, so stepvel9 is unknown and
    // returns false.
    EXPECT_FALSE (model.isContain ("fx_necho_stepvel9", 0.0f));

    EXPECT_EQ (model.syncTime, 3.0f);
    EXPECT_EQ (model.freeTime, 0.25f);
    EXPECT_FALSE (model.sync);
    EXPECT_EQ (model.offset, -0.5f);
    EXPECT_EQ (model.repeat, 6.0f);
    EXPECT_EQ (model.echoPitch, -7.0f);
    EXPECT_EQ (model.stepVel[2], 0.2f);
    EXPECT_FALSE (model.stepOn[7]);         // on only above 0.5
    EXPECT_TRUE (model.stepOn[6]);
    EXPECT_EQ (model.stepShift[1], -1.0f);
    EXPECT_FALSE (model.unitOn);
}

TEST (MidiFxNoteEchoData, UnitPresetTreeCarriesTheSettingsButNotTheSwitch)
{
    MidiFxNoteEchoData model;
    model.createParamMap();
    model.setParamVal ("fx_necho_repeat", 5.0f);
    model.setParamVal ("fx_necho_steponoff4", 0.0f);
    model.setParamVal ("fx_necho_stepshift8", 0.5f);

    const auto tree = model.getVtForSaveingPreset();
    // Six single settings and three groups of eight steps give 30 properties. The exact count also
    // catches ids that slip into the preset, such as the modulation companions.
    EXPECT_EQ (tree.getNumProperties(), 6 + 3 * 8);
    EXPECT_EQ ((double) tree["fx_necho_repeat"], 5.0);
    EXPECT_FALSE ((bool) tree["fx_necho_steponoff4"]);
    EXPECT_TRUE ((bool) tree["fx_necho_delay_sync"]);
    EXPECT_EQ ((double) tree["fx_necho_stepshift8"], 0.5);
    EXPECT_FALSE (tree.hasProperty ("fx_necho_onoff"));
}

//==============================================================================
TEST (ZuMidiFX_NoteEchoEngine, DelayFollowsTempoOffsetAndFreeTime)
{
    struct Case { double sampleRate; bool sync; float syncTime, freeTime, offset; double samplesPerBeat; int expected; };
    // In sync mode the delay is syncTime + 1 sixteenths: 3 gives 4 * 5512.5 = 22050. An offset of
    // 1 stretches that by 1.3333 to 29399, and -1 shrinks it by 0.6667 to 14700. Results are cut
    // to whole samples and kept between 1024 and maxDelaySamples, and a NaN tempo also gives 1024.
    const Case cases[] = {
        { 44100.0, true, 0.0f, 0.5f, 0.0f, 22050.0, 5512 },    // one sixteenth at 120 BPM
        { 44100.0, true, 3.0f, 0.5f, 0.0f, 22050.0, 22050 },   // a quarter note
        { 44100.0, true, 3.0f, 0.5f, 1.0f, 22050.0, 29399 },
        { 44100.0, true, 3.0f, 0.5f, -1.0f, 22050.0, 14700 },
        { 44100.0, true, 0.0f, 0.5f, 0.0f, 8820.0, 2205 },     // 300 BPM
        { 44100.0, true, 0.0f, 0.5f, -1.0f, 8820.0, 1470 },
        { 44100.0, false, 0.0f, 0.0f, 1.0f, 22050.0, 1323 },   // 30 ms; the offset plays no part
        { 44100.0, false, 0.0f, 0.5f, 0.0f, 22050.0, 9149 },
        { 44100.0, false, 0.0f, 1.0f, 0.0f, 22050.0, 44103 },
        { 32000.0, false, 0.0f, 0.0f, 0.0f, 22050.0, 1024 },   // 960 lifted to the floor
        { 44100.0, true, 0.0f, 0.5f, 0.0f, 100.0, 1024 },
        { 44100.0, true, 0.0f, 0.5f, 0.0f, std::nan (""), 1024 },
        { 44100.0, true, 15.0f, 0.5f, 1.0f, 1.0e12, ZuMidiFX_NoteEchoEngine::maxDelaySamples },
    };

    for (const auto& c : cases)
    {
        EchoRig rig (c.sampleRate);
        rig.set ("fx_necho_delay_sync", c.sync ? 1.0f : 0.0f);
        rig.set ("fx_necho_delay_stime", c.syncTime);
        rig.set ("fx_necho_delay_ftime", c.freeTime);
        // The offset reaches the method as a finished factor and is not read from the model here.
        // The free-time case with offset 1 still gives 1323 samples, 30 ms at 44.1 kHz, so the
        // factor is ignored in that mode.
        const double factor = (double) (1.0f + 0.3333f * c.offset);
        EXPECT_EQ (rig.engine.getCurDelayTimeSamp (c.samplesPerBeat, factor), c.expected)
            << c.sampleRate << " " << c.sync << " " << c.syncTime << " " << c.freeTime << " " << c.offset;
    }
}

TEST (ZuMidiFX_NoteEchoEngine, DefaultsPlayFourEchoesOneSixteenthApart)
{
    EchoRig rig;
    rig.noteOn (60, 100, 7, 0.8f);
    // The first echo is due at 100 + 5512 = 5612, which is 10 * 512 + 492. Eleven blocks are
    // therefore the fewest that contain it.
    rig.run (11);

    ASSERT_EQ (rig.echoes.size(), 1u);                     // the eleventh block, position 492
    EXPECT_EQ (rig.echoes[0].start, 10 * 512 + 492);
    EXPECT_EQ (rig.echoes[0].start - 100, defaultDelay);

    rig.run (60);
    ASSERT_EQ (rig.echoes.size(), 4u);
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ (rig.echoes[(size_t) k].start, 100 + (k + 1) * defaultDelay);
        EXPECT_EQ (rig.echoes[(size_t) k].pitch, 60);
        EXPECT_FLOAT_EQ (rig.echoes[(size_t) k].velocity, 0.8f);
        EXPECT_EQ (rig.echoes[(size_t) k].id, k + 1);
    }
    // The source note is never released, yet its queue entry goes once the fourth echo has
    // started. The queue holds echoes still to come, not those still sounding.
    EXPECT_TRUE (rig.engine.getEchoQueue().empty());
}

TEST (ZuMidiFX_NoteEchoEngine, StepsShapePitchTimeAndVelocity)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, float>> settings;
        int sourcePitch;
        float sourceVelocity;
        std::vector<int> offsets;      // after the source note, samples
        std::vector<int> pitches;
        std::vector<float> velocities;
    };
    const int d = defaultDelay;
    // Pitch adds up from echo to echo and stops at 0 or 127: 100 becomes 112, 124, then 127
    // instead of 136. A silent step uses up its delay but adds no pitch, so echo three plays 70 at
    // 3 * d. The first step's shift moves it to 7349 while the second stays at 2 * d. Velocities
    // never fall below 0.001, since a note-on with velocity 0 would count as a note-off.
    const Case cases[] = {
        { "pitch 12 stops at the top", { { "fx_necho_pitch", 12.0f } }, 100, 0.8f,
          { d, 2 * d, 3 * d, 4 * d }, { 112, 124, 127, 127 }, { 0.8f, 0.8f, 0.8f, 0.8f } },
        { "pitch -12 stops at the bottom", { { "fx_necho_pitch", -12.0f } }, 20, 0.8f,
          { d, 2 * d, 3 * d, 4 * d }, { 8, 0, 0, 0 }, { 0.8f, 0.8f, 0.8f, 0.8f } },
        { "a silent step keeps its time and pitch", { { "fx_necho_pitch", 5.0f }, { "fx_necho_steponoff2", 0.0f } }, 60, 0.8f,
          { d, 3 * d, 4 * d }, { 65, 70, 75 }, { 0.8f, 0.8f, 0.8f } },
        { "a shift moves only its own echo", { { "fx_necho_stepshift1", 1.0f } }, 60, 0.8f,
          { (int) ((1.0f + 0.3333f) * (float) d), 2 * d, 3 * d, 4 * d }, { 60, 60, 60, 60 }, { 0.8f, 0.8f, 0.8f, 0.8f } },
        { "step velocities scale the source", { { "fx_necho_stepvel1", 0.5f }, { "fx_necho_stepvel2", 0.0f }, { "fx_necho_repeat", 1.0f } }, 60, 0.8f,
          { d, 2 * d }, { 60, 60 }, { 0.4f, 0.001f } },
        { "a dropped note still echoes, quietly", {}, 60, 0.0f,
          { d, 2 * d, 3 * d, 4 * d }, { 60, 60, 60, 60 }, { 0.001f, 0.001f, 0.001f, 0.001f } },
        { "eight echoes at most", { { "fx_necho_repeat", 7.0f } }, 60, 0.8f,
          { d, 2 * d, 3 * d, 4 * d, 5 * d, 6 * d, 7 * d, 8 * d }, std::vector<int> (8, 60), std::vector<float> (8, 0.8f) },
    };

    for (const auto& c : cases)
    {
        EchoRig rig;
        for (const auto& [id, value] : c.settings)
            rig.set (id, value);
        rig.noteOn (c.sourcePitch, 100, 1, c.sourceVelocity);
        // 120 blocks are 61440 samples, enough for the longest case, whose eighth echo starts at
        // 100 + 8 * 5512 = 44196.
        rig.run (120);

        ASSERT_EQ (rig.echoes.size(), c.offsets.size()) << c.name;
        for (size_t k = 0; k < c.offsets.size(); ++k)
        {
            EXPECT_EQ (rig.echoes[k].start - 100, c.offsets[k]) << c.name << " echo " << k;
            EXPECT_EQ (rig.echoes[k].pitch, c.pitches[k]) << c.name << " echo " << k;
            EXPECT_FLOAT_EQ (rig.echoes[k].velocity, c.velocities[k]) << c.name << " echo " << k;
        }
    }
}

TEST (ZuMidiFX_NoteEchoEngine, EveryEchoLastsAsLongAsItsSource)
{
    struct Case { const char* name; int heldFor; };
    // The first note ends at 1100, before its first echo at 5612, so the length is known before
    // any echo starts. The second ends at 12100, when the echoes at 5612 and 11124 are already
    // sounding and the other two are still to come.
    const Case cases[] = {
        { "ends before the first echo", 1000 },
        { "still held when echoes start", 12000 },
    };

    for (const auto& c : cases)
    {
        EchoRig rig;
        rig.noteOn (60, 100, 3);
        const long long offAt = 100 + c.heldFor;
        // Stops at the block that contains the release, so that its position lies inside the
        // block. For offAt 1100 two blocks run and the note-off is placed at 1100 - 1024 = 76.
        while (rig.now + rig.blockSize <= offAt)
            rig.block();
        rig.noteOff (60, (int) (offAt - rig.now), 3);
        rig.run (100);

        ASSERT_EQ (rig.echoes.size(), 4u) << c.name;
        for (const auto& echo : rig.echoes)
        {
            ASSERT_EQ (rig.ends.count (echo.id), 1u) << c.name;
            EXPECT_EQ (rig.ends[echo.id] - echo.start, c.heldFor) << c.name << " echo " << echo.id;
        }
        EXPECT_TRUE (rig.engine.getSoundingEchoes().empty());
    }
}

TEST (ZuMidiFX_NoteEchoEngine, GeneratedNoteEndingInItsOwnBlockStillEndsItsEchoes)
{
    EchoRig rig;
    rig.gen.push_back ({ 64, 0.7f, 10, 900, true });
    rig.gen.push_back ({ 64, 0.0f, 50, 900, false });
    // The fields are pitch, position and note id. The note starts at 10 and is reported off at 50
    // in the same block, so each echo must last 40 samples even though the source was never held
    // across a block.
    rig.off.push_back ({ 64, 50, 900 });       // what the chain reports for it
    rig.run (100);

    ASSERT_EQ (rig.echoes.size(), 4u);
    for (const auto& echo : rig.echoes)
    {
        ASSERT_EQ (rig.ends.count (echo.id), 1u);
        EXPECT_EQ (rig.ends[echo.id] - echo.start, 40);
    }
}

TEST (ZuMidiFX_NoteEchoEngine, HarmonyVoicesEchoAndEndWithTheirNote)
{
    EchoRig rig;
    rig.noteOn (60, 0, 5);
    // The voice carries the id of the played note, 5, so the single note-off of key 60 ends the
    // echoes of both. The release comes 300 samples into the second block, hence the length of 512
    // + 300.
    rig.harmA.push_back ({ 64, 0.6f, 0, 5 });
    // A negative position marks the voice as not played. Echoing it would produce repeats of a
    // note that was never heard.
    rig.harmA.push_back ({ 67, 0.6f, -1, 5 });     // a voice the chain will not play
    rig.block();
    rig.noteOff (60, 300, 5);
    rig.run (100);

    ASSERT_EQ (rig.echoes.size(), 8u);             // four of the note, four of its voice
    for (const auto& echo : rig.echoes)
    {
        EXPECT_NE (echo.pitch, 67);
        EXPECT_EQ (rig.ends[echo.id] - echo.start, 512 + 300);
    }
}

TEST (ZuMidiFX_NoteEchoEngine, LongBlocksPlayOneStepPerBlock)
{
    EchoRig rig;
    // A sixteenth is 4096 / 4 = 1024 samples, so echoes are due at 1024, 2048, 3072 and 4096. Only
    // one step per note is played in a block: the second waits until 4096, the third until 8192
    // and the fourth until 12288.
    rig.samplesPerBeat = 4096.0;                   // D = 1024
    rig.blockSize = 4096;
    rig.noteOn (60, 0, 1);
    rig.run (6);

    ASSERT_EQ (rig.echoes.size(), 4u);
    EXPECT_EQ (rig.echoes[0].start, 1024);
    EXPECT_EQ (rig.echoes[1].start, 4096);         // late steps land at the next block's start
    EXPECT_EQ (rig.echoes[2].start, 8192);
    EXPECT_EQ (rig.echoes[3].start, 12288);
}

TEST (ZuMidiFX_NoteEchoEngine, SwitchingOffEndsSoundingEchoesAndPausesTheQueue)
{
    EchoRig rig;
    rig.noteOn (60, 0, 1);
    rig.run (11);                                  // the first echo starts at 5512
    ASSERT_EQ (rig.echoes.size(), 1u);
    EXPECT_TRUE (rig.engine.hasPending());

    rig.set ("fx_necho_onoff", 0.0f);
    rig.block();
    ASSERT_EQ (rig.lastEnded.size(), 1u);
    // Echo 1 ends at position 0 of the first block after the switch, although its source key is
    // still held.
    EXPECT_EQ (rig.lastEnded[0], std::make_pair (1, 0));
    // Three echoes still wait in the queue, but they do not count as pending while the unit is
    // off.
    EXPECT_FALSE (rig.engine.hasPending());

    rig.noteOn (62, 0, 2);                         // ignored while off
    rig.run (40);
    EXPECT_EQ (rig.echoes.size(), 1u);

    rig.set ("fx_necho_onoff", 1.0f);
    rig.run (60);
    // The three waiting echoes play after the unit is switched on again. Note 62, which arrived
    // while it was off, was never queued, so no echo of it may appear.
    ASSERT_EQ (rig.echoes.size(), 4u);             // the remaining three, pitch 60 only
    for (const auto& echo : rig.echoes)
        EXPECT_EQ (echo.pitch, 60);
}

TEST (ZuMidiFX_NoteEchoEngine, LeavingTheChainEndsSoundingEchoesAndKeepsTheQueue)
{
    EchoRig rig;
    rig.noteOn (60, 0, 1);
    rig.run (11);
    ASSERT_EQ (rig.echoes.size(), 1u);
    ASSERT_EQ (rig.engine.getSoundingEchoes().size(), 1u);

    // No setting changes here: the unit is simply not run. Its note-off pass has to work this out
    // by itself and end what is sounding, since nothing else would.
    rig.block (false);                             // the chain no longer runs the unit
    ASSERT_EQ (rig.lastEnded.size(), 1u);
    EXPECT_EQ (rig.lastEnded[0], std::make_pair (1, 0));
    EXPECT_TRUE (rig.engine.getSoundingEchoes().empty());
    EXPECT_FALSE (rig.engine.hasPending());        // stuck voices may be released meanwhile

    rig.run (50, false);
    EXPECT_EQ (rig.echoes.size(), 1u);
    // One source note takes one queue entry, whatever the number of its remaining echoes.
    EXPECT_EQ (rig.engine.getEchoQueue().size(), 1u);

    const long long back = rig.now;
    rig.run (60);                                  // inserted again: the queue continues
    ASSERT_EQ (rig.echoes.size(), 4u);
    // An overdue echo would be placed on the first sample of the block after the return. A start
    // strictly later than that, and the usual spacing to the next echo, show that the waiting time
    // stood still while the unit was out of the chain.
    EXPECT_GT (rig.echoes[1].start, back);
    EXPECT_EQ (rig.echoes[2].start - rig.echoes[1].start, defaultDelay);
}

TEST (ZuMidiFX_NoteEchoEngine, FullListsGiveUpTheirOldestWithoutGrowing)
{
    EchoRig rig;
    rig.set ("fx_necho_repeat", 0.0f);             // one echo per note, held for ever
    const auto* queueData = rig.engine.getEchoQueue().data();
    const auto* soundingData = rig.engine.getSoundingEchoes().data();

    // More notes than the queue holds: the oldest give way.
    const int first = (int) ZuMidiFX_NoteEchoEngine::queueCapacity + 4;
    for (int i = 0; i < first; ++i)
        rig.noteOn (i % 128, 0, 1000 + i);
    rig.run (12);
    ASSERT_EQ (rig.echoes.size(), ZuMidiFX_NoteEchoEngine::queueCapacity);
    ASSERT_EQ (rig.engine.getSoundingEchoes().size(), ZuMidiFX_NoteEchoEngine::soundingCapacity);
    EXPECT_EQ (rig.echoes.front().pitch, 4);       // notes 0..3 were dropped
    EXPECT_TRUE (rig.ends.empty());

    // A full sounding list ends its oldest echoes first, at the block's start.
    for (int i = 0; i < 3; ++i)
        rig.noteOn (50, 0, 5000 + i);
    rig.run (12);
    ASSERT_EQ (rig.ends.size(), 3u);
    for (int id = 1; id <= 3; ++id)
    {
        ASSERT_EQ (rig.ends.count (id), 1u);
        // Rounds the start of the newest echo down to its block. These notes come at 6144, their
        // echoes start at 11656, and the ends of ids 1 to 3 must lie at 11264, so that room is
        // made before the new echoes are added.
        EXPECT_EQ (rig.ends[id], rig.echoes.back().start - (rig.echoes.back().start % 512));
    }
    EXPECT_EQ (rig.engine.getSoundingEchoes().size(), ZuMidiFX_NoteEchoEngine::soundingCapacity);
    // Unchanged addresses show that neither list was reallocated, even with more notes than it can
    // hold.
    EXPECT_EQ (rig.engine.getEchoQueue().data(), queueData);
    EXPECT_EQ (rig.engine.getSoundingEchoes().data(), soundingData);
}

TEST (ZuMidiFX_NoteEchoEngine, EchoIdsRestartAfter8192)
{
    EchoRig rig;
    rig.set ("fx_necho_repeat", 0.0f);
    rig.samplesPerBeat = 4096.0;                   // D = 1024: a note echoes in its own block
    rig.blockSize = 1024;

    for (int b = 0; b < 32; ++b)
    {
        // 32 blocks of 256 notes with one echo each use up exactly 8192 ids. Each note is released
        // one sample after its start, so that echoes end soon and the sounding list is not the
        // limit.
        for (int i = 0; i < 256; ++i)
        {
            rig.noteOn (60, 0, i);
            rig.noteOff (60, 1, i);
        }
        rig.block();
    }
    ASSERT_EQ (rig.echoes.size(), 8192u);
    EXPECT_EQ (rig.echoes.back().id, 8192);
    // The counter returns to 0 after handing out 8192, and the next echo gets id 1. Id 0 is
    // therefore not given to an echo here.
    EXPECT_EQ (rig.engine.getEchoIdCounter(), 0);

    rig.noteOn (60, 0, 1);
    rig.block();
    EXPECT_EQ (rig.echoes.back().id, 1);
}

TEST (ZuMidiFX_NoteEchoEngine, ExtremeSettingsNeverLeaveAnEchoHanging)
{
    juce::Random random (11);
    const char* knobs[] = { "fx_necho_delay_stime", "fx_necho_delay_ftime", "fx_necho_delay_sync", "fx_necho_offset",
                            "fx_necho_repeat", "fx_necho_pitch", "fx_necho_stepvel1", "fx_necho_steponoff2",
                            "fx_necho_stepshift1", "fx_necho_stepshift5" };
    // Each entry is the lower bound for the knob at the same index, with the upper bound in highs.
    // The three arrays must be kept the same length and in the same order.
    const float lows[] = { 0, 0, 0, -1, 0, -12, 0, 0, -1, -1 };
    const float highs[] = { 15, 1, 1, 1, 7, 12, 1, 1, 1, 1 };

    for (int round = 0; round < 8; ++round)
    {
        EchoRig rig;
        // Puts each knob at one end of its range, never in between, so that a round combines
        // extremes such as the longest delay with a backward shift.
        for (size_t i = 0; i < std::size (knobs); ++i)
            rig.set (knobs[i], random.nextBool() ? lows[i] : highs[i]);
        rig.blockSize = 1 + random.nextInt (2048);

        std::vector<int> heldIds;
        for (int b = 0; b < 200; ++b)
        {
            if (random.nextInt (3) == 0)
            {
                // The block number serves as the id, since at most one note starts in a block. A
                // round makes at most 200 * 8 = 1600 echoes, so their ids do not restart within
                // it.
                const int id = b;
                rig.noteOn (random.nextInt (128), random.nextInt (rig.blockSize), id, random.nextFloat());
                heldIds.push_back (id);
            }
            if (! heldIds.empty() && random.nextInt (3) == 0)
            {
                // Pitch 0 is passed whatever the note's real pitch, because the echo unit must
                // match by id. The random position may even lie before the start of a note pressed
                // in the same block, and its echoes still have to end.
                rig.noteOff (0, random.nextInt (rig.blockSize), heldIds.front());
                heldIds.erase (heldIds.begin());
            }
            rig.block();
        }
        for (int id : heldIds)
            rig.noteOff (0, 0, id);
        // Runs on for at least two million samples. The longest delay is 16 sixteenths stretched
        // by a third, about 117600 samples, so eight echoes take about 941000. A key held through
        // the whole round adds at most 200 * 2048 = 409600.
        const int tail = 2 + (int) (2.0e6 / rig.blockSize);
        rig.run (tail);

        EXPECT_FALSE (rig.echoes.empty()) << "round " << round;
        for (const auto& echo : rig.echoes)
        {
            EXPECT_GE (echo.pitch, 0);
            EXPECT_LE (echo.pitch, 127);
            EXPECT_GE (echo.velocity, 0.001f);
            EXPECT_LE (echo.velocity, 1.0f);
            // Each echo that started must have its own reported end. The empty lists below add
            // that no entry stays behind, neither sounding nor waiting.
            EXPECT_EQ (rig.ends.count (echo.id), 1u) << "round " << round << " echo " << echo.id;
        }
        EXPECT_TRUE (rig.engine.getSoundingEchoes().empty());
        EXPECT_TRUE (rig.engine.getEchoQueue().empty());
    }
}
