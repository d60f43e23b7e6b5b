#include <gtest/gtest.h>
#include "MidiFxTestRig.h"
#include "midifx/ZuMidiFX_ArpSeqEngine.h"
#include "midifx/MidiFxArpData.h"
#include "model/SynthGlobalData.h"
#include "tests/model/CatalogueDefaults.h"

#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace
{
/** Drives one layer block by block the way the chain does and records, in absolute
    samples, every note it starts and ends and every message it sends. */
struct LayerRig : MidiFxBlockLists, MidiFxBlockClock<LayerRig>
{
    struct Note { long long on; long long off; int pitch; float velocity; int id; };
    struct Message { long long at; juce::MidiMessage message; };

    SynthGlobalData global;
    MidiFxArpData model;
    ZuMidiFX_ArpSeqEngine layer;
    int blockSize = 512;
    bool followHost = false;     // write the host position of every block (120 BPM)
    double hostStartPpq = 0.0;

    std::vector<Note> notes;
    std::vector<Message> messages;

    explicit LayerRig (int layerIndex = 0, double sampleRate = 48000.0)
        : layer (layerIndex, global, model)
    {
        model.createParamMap();
        vantor::test::passCatalogueDefaults (model);
        set ("fx_arpunit2_onoff", 1.0f);
        layer.prepare ({ sampleRate, 512, 1 });
        gen.reserve (1024);
        events.reserve (64);
        handler.soundingNotes.reserve (64);
    }

    void set (const juce::String& id, float value)   { ASSERT_TRUE (model.isContain (id, value)) << id; }

    void setLayer (const juce::String& suffix, float value)
    {
        set ("fx_arpunit" + juce::String (layer.layer + 1) + suffix, value);
    }

    /** A key goes down as the processor hands it on: new id, trigger record, held pair. */
    int press (int pitch, float velocity = 0.8f, int position = 0)
    {
        const int id = ++handler.noteIdCounter;
        handler.soundingNotes.emplace_back (pitch, pitch, velocity, 0, 1, id);
        held.emplace_back (pitch, id);
        events.emplace_back (pitch, pitch, velocity, false, position, id, true);
        return id;
    }

    void release (int pitch, int position = 0)
    {
        int id = -1;
        for (auto it = held.begin(); it != held.end(); ++it)
            if (std::get<0> (*it) == pitch) { id = std::get<1> (*it); held.erase (it); break; }
        events.emplace_back (pitch, pitch, 0.0f, false, position, id, false);
    }

    void block (int numSamples = -1)
    {
        const int n = numSamples < 0 ? blockSize : numSamples;
        if (followHost)
            model.hostPpqPosition = (float) (hostStartPpq + (double) now / 24000.0);
        gen.clear();
        out.clear();
        runUnit (layer, n);

        for (const auto& g : gen)
        {
            ASSERT_GE (g.position, 0);
            ASSERT_LT (g.position, std::max (n, 1));
            if (g.noteOn)
                notes.push_back ({ now + g.position, -1, g.pitch, g.velocity, g.noteId });
            else
                for (auto& note : notes)
                    if (note.id == g.noteId && note.off < 0)
                        note.off = now + g.position;
        }
        for (const auto meta : out)
            messages.push_back ({ now + meta.samplePosition, meta.getMessage() });

        events.clear();
        now += n;
    }

    std::vector<int> pitches() const
    {
        std::vector<int> result;
        for (const auto& n : notes)
            result.push_back (n.pitch);
        return result;
    }

    std::vector<long long> startGaps() const
    {
        std::vector<long long> gaps;
        for (size_t k = 1; k < notes.size(); ++k)
            gaps.push_back (notes[k].on - notes[k - 1].on);
        return gaps;
    }
};

/** Plays a chord and lets `steps` steps of 6000 samples (1/16 at 120 BPM, 48 kHz) run. */
std::vector<int> playSteps (LayerRig& rig, std::initializer_list<int> chord, int steps)
{
    for (int p : chord)
        rig.press (p);
    // Stops short of the next step's block at any block size up to 600.
    rig.runFor ((long long) steps * 6000 - 600);
    return rig.pitches();
}
} // namespace

//==============================================================================
TEST (ZuMidiFX_ArpSeqEngine, PatternsOfAHeldTriad)
{
    const int triad[] { 60, 64, 67 };
    struct Case { int mode; std::vector<int> expected; };
    const Case cases[] {
        { ZuMidiFX_ArpSeqEngine::up,        { 60, 64, 67 } },
        { ZuMidiFX_ArpSeqEngine::down,      { 67, 64, 60 } },
        { ZuMidiFX_ArpSeqEngine::upDown1,   { 60, 64, 67, 64 } },
        { ZuMidiFX_ArpSeqEngine::downUp1,   { 67, 64, 60, 64 } },
        { ZuMidiFX_ArpSeqEngine::upDown2,   { 60, 64, 67, 67, 64, 60 } },
        { ZuMidiFX_ArpSeqEngine::downUp2,   { 67, 64, 60, 60, 64, 67 } },
        { ZuMidiFX_ArpSeqEngine::converge,  { 60, 67, 64 } },
        { ZuMidiFX_ArpSeqEngine::diverge,   { 64, 67, 60 } },
        { ZuMidiFX_ArpSeqEngine::randomPick,{ 60, 64, 67 } },
        { ZuMidiFX_ArpSeqEngine::random2,   { 60, 64, 67 } },
        { ZuMidiFX_ArpSeqEngine::playOrder, { 60, 64, 67 } },
        { ZuMidiFX_ArpSeqEngine::chord,     { 60, 64, 67 } },
    };
    std::vector<int> pattern;
    for (const auto& c : cases)
    {
        ZuMidiFX_ArpSeqEngine::buildPattern (c.mode, triad, 3, pattern);
        EXPECT_EQ (pattern, c.expected) << "mode " << c.mode;
    }

    // Arrival order matters where the pattern keeps it.
    const int arrival[] { 67, 60, 64 };
    ZuMidiFX_ArpSeqEngine::buildPattern (ZuMidiFX_ArpSeqEngine::playOrder, arrival, 3, pattern);
    EXPECT_EQ (pattern, (std::vector<int> { 67, 60, 64 }));
    ZuMidiFX_ArpSeqEngine::buildPattern (ZuMidiFX_ArpSeqEngine::converge, arrival, 3, pattern);
    EXPECT_EQ (pattern, (std::vector<int> { 60, 67, 64 }));
}

TEST (ZuMidiFX_ArpSeqEngine, ShortChordsAndTheRepeatableRandomOnce)
{
    std::vector<int> pattern;
    const int pair[] { 64, 60 };
    ZuMidiFX_ArpSeqEngine::buildPattern (ZuMidiFX_ArpSeqEngine::upDown1, pair, 2, pattern);
    EXPECT_EQ (pattern, (std::vector<int> { 60, 64 }));

    // One held note: every mode plays that note alone (the "2" modes visit it twice a turn).
    const int single[] { 62 };
    for (int mode = 0; mode <= 12; ++mode)
    {
        ZuMidiFX_ArpSeqEngine::buildPattern (mode, single, 1, pattern);
        ASSERT_FALSE (pattern.empty());
        for (int p : pattern)
            EXPECT_EQ (p, 62) << "mode " << mode;
    }

    ZuMidiFX_ArpSeqEngine::buildPattern (ZuMidiFX_ArpSeqEngine::up, single, 0, pattern);
    EXPECT_TRUE (pattern.empty());

    const int eight[] { 60, 62, 64, 65, 67, 69, 71, 72 };
    std::vector<int> first, again;
    ZuMidiFX_ArpSeqEngine::buildPattern (ZuMidiFX_ArpSeqEngine::randomOnce, eight, 8, first);
    ZuMidiFX_ArpSeqEngine::buildPattern (ZuMidiFX_ArpSeqEngine::randomOnce, eight, 8, again);
    EXPECT_EQ (first, again);
    EXPECT_NE (first, std::vector<int> (std::begin (eight), std::end (eight)));
    std::sort (first.begin(), first.end());
    EXPECT_EQ (first, std::vector<int> (std::begin (eight), std::end (eight)));
}

TEST (ZuMidiFX_ArpSeqEngine, StepsWalkThePatternThroughTheOctaveRange)
{
    LayerRig up;
    up.setLayer ("_oct", 1.0f);   // two octaves
    EXPECT_EQ (playSteps (up, { 64, 60, 67 }, 9), (std::vector<int> { 60, 64, 67, 72, 76, 79, 60, 64, 67 }));

    LayerRig converge;
    converge.setLayer ("_mode", (float) ZuMidiFX_ArpSeqEngine::converge);
    EXPECT_EQ (playSteps (converge, { 60, 64, 67 }, 4), (std::vector<int> { 60, 67, 64, 60 }));

    // Lane pitch, lane octave and pitch shift add up, clamped to the MIDI range.
    LayerRig shifted;
    shifted.setLayer ("_pitch1", 14.0f);       // +2
    shifted.setLayer ("_stepoct2", 4.0f);      // +2 octaves
    shifted.setLayer ("_ptchshift", 1.0f);
    EXPECT_EQ (playSteps (shifted, { 60, 120 }, 2), (std::vector<int> { 63, 127 }));
}

TEST (ZuMidiFX_ArpSeqEngine, RandomModesPickFromThePatternAndRandom2Repeats)
{
    LayerRig rnd;
    rnd.setLayer ("_mode", (float) ZuMidiFX_ArpSeqEngine::randomPick);
    for (int p : playSteps (rnd, { 60, 64, 67 }, 30))
        EXPECT_TRUE (p == 60 || p == 64 || p == 67) << p;

    // Random2: every cycle of octaves x notes draws each note of each octave once, in the
    // same order every cycle.
    LayerRig bag;
    bag.setLayer ("_mode", (float) ZuMidiFX_ArpSeqEngine::random2);
    bag.setLayer ("_oct", 1.0f);
    const auto drawn = playSteps (bag, { 60, 64, 67 }, 12);
    ASSERT_EQ (drawn.size(), 12u);
    const std::vector<int> cycle (drawn.begin(), drawn.begin() + 6);
    EXPECT_EQ (std::vector<int> (drawn.begin() + 6, drawn.end()), cycle);
    auto sorted = cycle;
    std::sort (sorted.begin(), sorted.end());
    EXPECT_EQ (sorted, (std::vector<int> { 60, 64, 67, 72, 76, 79 }));
}

TEST (ZuMidiFX_ArpSeqEngine, GridModePlaysTheFlaggedLowestNotes)
{
    LayerRig rig;
    rig.setLayer ("_arpmode", 1.0f);
    rig.model.setGridStep (0, 0, { true, false, true, true });   // lowest, third, fourth
    rig.model.setGridStep (0, 1, { false, true, false, false });

    playSteps (rig, { 67, 60, 64 }, 2);
    // Step 1: the lowest and the third (the fourth lowest does not exist); step 2: the second.
    EXPECT_EQ (rig.pitches(), (std::vector<int> { 60, 67, 64 }));

    std::array<int, 4> shown {};
    EXPECT_EQ (rig.model.readHeldDisplay (0, shown), 3);
    EXPECT_EQ (shown, (std::array<int, 4> { 60, 64, 67, -1 }));
}

TEST (ZuMidiFX_ArpSeqEngine, HeldNoteDisplayShowsTheLowestFourAndWaitsOutABusyPanel)
{
    LayerRig rig;
    for (int p : { 72, 60, 65, 62, 70 })
        rig.press (p);

    // The panel holds the model's lock while the block runs: nothing is published, and the
    // next block publishes instead.
    std::mutex m;
    std::condition_variable cv;
    bool locked = false, done = false;
    std::thread panel ([&]
    {
        const juce::ScopedLock sl (rig.model.modelLock);
        std::unique_lock<std::mutex> lk (m);
        locked = true;
        cv.notify_all();
        cv.wait (lk, [&] { return done; });
    });
    {
        std::unique_lock<std::mutex> lk (m);
        cv.wait (lk, [&] { return locked; });
    }
    rig.model.layers[0].displayChanged = false;
    rig.block();
    EXPECT_EQ (rig.model.layers[0].heldDisplayCount.load(), 0);
    {
        std::lock_guard<std::mutex> lk (m);
        done = true;
    }
    cv.notify_all();
    panel.join();

    rig.block();
    std::array<int, 4> shown {};
    EXPECT_EQ (rig.model.readHeldDisplay (0, shown), 4);
    EXPECT_EQ (shown, (std::array<int, 4> { 60, 62, 65, 70 }));
    EXPECT_TRUE (rig.model.layers[0].displayChanged.load());
}

//==============================================================================
TEST (ZuMidiFX_ArpSeqEngine, DefaultClockStepsEveryEighthOfASecondWithTheDefaultGate)
{
    LayerRig rig;
    rig.blockSize = 500;    // steps start on block starts, so no later step cuts a gate short
    playSteps (rig, { 60, 64, 67 }, 8);
    ASSERT_EQ (rig.notes.size(), 8u);

    for (size_t k = 0; k < rig.notes.size(); ++k)
    {
        const auto& n = rig.notes[k];
        EXPECT_NEAR ((double) n.on, 6000.0 * (double) k, 2.0) << "step " << k;
        EXPECT_FLOAT_EQ (n.velocity, 0.9f);
        // The note-off falls 5970 samples after the start of the block the step started in
        // (the last note is still sounding).
        if (k + 1 < rig.notes.size())
        {
            EXPECT_EQ (n.off, (n.on / 500) * 500 + 5970) << "step " << k;
        }
    }
    EXPECT_EQ (rig.layer.getStepLength(), 6000);
    EXPECT_EQ (rig.model.layers[0].curStep.load(), 7);
}

TEST (ZuMidiFX_ArpSeqEngine, SyncedDivisionsAndFreeRates)
{
    struct Synced { int spd; double gap; };
    for (const auto& c : { Synced { 7, 6000.0 }, Synced { 17, 4000.0 }, Synced { 27, 9000.0 }, Synced { 6, 12000.0 } })
    {
        LayerRig rig;
        rig.setLayer ("_spd", (float) c.spd);
        rig.press (60);
        rig.runFor (60000);
        ASSERT_GE (rig.notes.size(), 4u) << "spd " << c.spd;
        for (auto gap : rig.startGaps())
            EXPECT_NEAR ((double) gap, c.gap, 2.0) << "spd " << c.spd;
    }

    // A new tempo moves the grid: 1/16 at 150 BPM is 4800 samples.
    LayerRig faster;
    faster.layer.setBpm (150.0);
    faster.press (60);
    faster.runFor (30000);
    for (auto gap : faster.startGaps())
        EXPECT_NEAR ((double) gap, 4800.0, 2.0);

    struct Free { float rate; double stepsPerSecond; };
    for (const auto& c : { Free { 0.0f, 0.1 }, Free { 0.5f, 3.737 }, Free { 1.0f, 19.98 } })
    {
        LayerRig rig;
        rig.setLayer ("_host", 0.0f);
        rig.setLayer ("_rate", c.rate);
        rig.press (60);
        rig.block();
        EXPECT_NEAR (rig.layer.getMasterFrequency() * 16.0, c.stepsPerSecond, 0.002 * c.stepsPerSecond) << c.rate;
    }

    LayerRig free;
    free.setLayer ("_host", 0.0f);
    free.setLayer ("_rate", 1.0f);
    free.press (60);
    free.runFor (48000);
    EXPECT_NEAR ((double) free.notes.size(), 19.98, 1.5);
}

TEST (ZuMidiFX_ArpSeqEngine, FirstStepsFallOnTheSameFramesAtAnyBlockSize)
{
    // A chord lands at frame 1022, deep inside a block of 1024 and late in one of 256 or 32.
    // The clock starts at the chord, so the steps after it keep one step length from it
    // (6000 frames at 1/16 and 120 BPM; about 12846 in "Free" at rate 0.5); in "Host" mode
    // the grid stays the host's (ppq 0 at frame 0), wherever the chord fell.
    constexpr long long chordAt = 1022;
    struct Case { const char* mode; float host; double stepLength; double gridStart; };
    const Case cases[] {
        { "BPM",  1.0f, 6000.0, 1022.0 },
        { "Free", 0.0f, 0.0,    1022.0 },   // step length taken from the layer's clock
        { "Host", 2.0f, 6000.0, 0.0 },
    };

    for (const auto& c : cases)
    {
        for (int blockSize : { 32, 256, 1024 })
        {
            LayerRig rig;
            rig.blockSize = blockSize;
            rig.setLayer ("_host", c.host);
            rig.setLayer ("_rate", 0.5f);
            rig.followHost = c.host == 2.0f;

            while (rig.now + blockSize <= chordAt)
                rig.block();
            for (int p : { 60, 64, 67 })
                rig.press (p, 0.8f, (int) (chordAt - rig.now));
            rig.runFor (40000);

            const double step = c.stepLength > 0.0 ? c.stepLength
                                                   : 48000.0 / (16.0 * (double) rig.layer.getMasterFrequency());
            ASSERT_GE (rig.notes.size(), 3u) << c.mode << " at " << blockSize;
            EXPECT_EQ (rig.notes[0].on, chordAt) << c.mode << " at " << blockSize;
            for (size_t k = 1; k < 3; ++k)
                EXPECT_NEAR ((double) rig.notes[k].on, c.gridStart + (double) k * step, 1.0)
                    << c.mode << " at " << blockSize << ", step " << k;
        }
    }
}

TEST (ZuMidiFX_ArpSeqEngine, ShuffleMovesEverySecondStep)
{
    struct Case { float shuffle; double first, second; };
    // Swing point 1.5 steps at +1, 0.6 at -1; exactly 0 stays straight.
    for (const auto& c : { Case { 1.0f, 9000.0, 3000.0 }, Case { -1.0f, 3600.0, 8400.0 }, Case { 0.0f, 6000.0, 6000.0 } })
    {
        LayerRig rig;
        rig.setLayer ("_shuffle", c.shuffle);
        rig.press (60);
        rig.runFor (48000);
        const auto gaps = rig.startGaps();
        ASSERT_GE (gaps.size(), 4u);
        // The swing map is read from a 512-point table over the 16-step cycle, so a swung
        // step may land up to half a table cell (about 94 samples here) off the exact point;
        // each pair of steps still spans two steps.
        const double tolerance = c.shuffle == 0.0f ? 2.0 : 100.0;
        for (size_t k = 0; k < 4; ++k)
            EXPECT_NEAR ((double) gaps[k], k % 2 == 0 ? c.first : c.second, tolerance) << "shuffle " << c.shuffle << " gap " << k;
        EXPECT_NEAR ((double) (gaps[0] + gaps[1]), 12000.0, 40.0);
    }
}

TEST (ZuMidiFX_ArpSeqEngine, HostClockFollowsThePositionThroughLoopsAndStops)
{
    LayerRig rig;
    rig.setLayer ("_host", 2.0f);
    rig.setLayer ("_hold", 1.0f);
    rig.followHost = true;
    rig.hostStartPpq = 0.1;          // 0.4 of the way into the first sixteenth

    rig.press (60);
    rig.runFor (20000);
    ASSERT_GE (rig.notes.size(), 3u);
    EXPECT_EQ (rig.notes[0].on, 0);
    // Later steps sit on the host's sixteenths: ppq 0.25 is 3600 samples in, then every 6000.
    EXPECT_NEAR ((double) rig.notes[1].on, 3600.0, 2.0);
    EXPECT_NEAR ((double) rig.notes[2].on, 9600.0, 2.0);

    // The host loops back to ppq 0.1: the grid jumps with it, and the next step falls on the
    // next host sixteenth after the jump.
    rig.hostStartPpq = 0.1 - (double) rig.now / 24000.0;
    const long long jump = rig.now;
    const size_t before = rig.notes.size();
    rig.runFor (4000);
    ASSERT_GT (rig.notes.size(), before);
    EXPECT_LT (rig.notes[before].on - jump, 512);

    // Stopping the transport drops the latched chord.
    rig.model.transportStopped[0] = true;
    rig.model.hostPpqPosition = -1.0f;
    rig.followHost = false;
    rig.block();
    EXPECT_EQ (rig.layer.getNumHeldNotes(), 0);
    EXPECT_FALSE (rig.model.transportStopped[0]);
}

//==============================================================================
TEST (ZuMidiFX_ArpSeqEngine, SlideStretchesAndTiesNotes)
{
    // Slide on step 1 with a different next note: the slid note is cut back to 30 % of the
    // next gate after the start of the next step's block.
    LayerRig cut;
    cut.setLayer ("_stepslide1", 1.0f);
    playSteps (cut, { 60, 64 }, 2);
    ASSERT_EQ (cut.pitches(), (std::vector<int> { 60, 64 }));
    const long long nextBlock = (cut.notes[1].on / 512) * 512;
    EXPECT_EQ (cut.notes[0].off, nextBlock + (long long) (5970 * 0.3));

    // Alone, a slid note lasts 1.3 steps.
    LayerRig alone;
    alone.setLayer ("_stepslide1", 1.0f);
    alone.setLayer ("_steponoff2", 0.0f);
    alone.setLayer ("_steponoff3", 0.0f);
    alone.press (60);
    alone.runFor (17000);
    ASSERT_EQ (alone.notes.size(), 1u);
    // Carried through the silent second step by a further step length.
    EXPECT_EQ (alone.notes[0].off, 6000 + 1800 + 6000);

    // Slide into the same pitch: one continuous note lasting the second step's gate.
    LayerRig tie;
    tie.setLayer ("_stepslide1", 1.0f);
    playSteps (tie, { 60 }, 2);
    ASSERT_EQ (tie.notes.size(), 1u);
    tie.runFor (11000);
    ASSERT_EQ (tie.notes.size(), 3u);   // steps 3 and 4 start their own notes
    const long long secondStepBlock = ((long long) 6000 / 512) * 512;
    EXPECT_EQ (tie.notes[0].off, secondStepBlock + 5970);
}

TEST (ZuMidiFX_ArpSeqEngine, ProbabilityAndInputVelocity)
{
    LayerRig chance;
    for (int s = 1; s <= 32; ++s)
    {
        chance.setLayer ("_steponoff" + juce::String (s), 0.0f);
        chance.setLayer ("_stepprob" + juce::String (s), 0.5f);
    }
    chance.press (60);
    chance.runFor (200LL * 6000);
    EXPECT_GT (chance.notes.size(), 60u);
    EXPECT_LT (chance.notes.size(), 140u);

    LayerRig scaled;
    scaled.setLayer ("_velin", 1.0f);
    scaled.press (60, 0.5f);
    scaled.block();
    ASSERT_EQ (scaled.notes.size(), 1u);
    EXPECT_NEAR (scaled.notes[0].velocity, 0.45f, 1e-6f);
}

TEST (ZuMidiFX_ArpSeqEngine, ModulationLaneSendsPressureOrModWheel)
{
    for (int layerIndex : { 0, 1 })
    {
        LayerRig rig (layerIndex);
        (layerIndex == 0 ? rig.global.settings_modsrc1 : rig.global.settings_modsrc2) = 1;
        rig.setLayer ("_stepmod1", 0.5f);
        rig.setLayer ("_stepmod2", 0.5f);
        playSteps (rig, { 60, 64 }, 2);

        int sent = 0;
        for (const auto& m : rig.messages)
        {
            if (layerIndex == 0)
            {
                ASSERT_TRUE (m.message.isChannelPressure());
                EXPECT_EQ (m.message.getChannelPressureValue(), 63);
            }
            else
            {
                ASSERT_TRUE (m.message.isControllerOfType (1));
                EXPECT_EQ (m.message.getControllerValue(), 63);
            }
            ++sent;
        }
        // One at each sounding step, plus one with the note the second step cuts.
        EXPECT_EQ (sent, 3) << "layer " << layerIndex;
    }

    LayerRig off;
    playSteps (off, { 60 }, 2);
    EXPECT_TRUE (off.messages.empty());
}

//==============================================================================
TEST (ZuMidiFX_ArpSeqEngine, KeyRangeTakesKey127AtTheTopAndLeavesNoTriggerRecords)
{
    LayerRig top;     // Note High 127 (the default): key 127 reaches the layer
    top.press (127);
    top.block();
    EXPECT_EQ (top.layer.getNumHeldNotes(), 1);

    LayerRig split;
    split.setLayer ("_inlow", 40.0f);
    split.setLayer ("_inhigh", 100.0f);
    split.press (100);     // the upper bound stays exclusive below the top
    split.press (39);
    split.block();
    EXPECT_EQ (split.layer.getNumHeldNotes(), 0);
    EXPECT_TRUE (split.notes.empty());
    // No trigger record stays behind to end some other note on the key's release.
    EXPECT_TRUE (split.handler.soundingNotes.empty());

    LayerRig swapped;      // low above high: the two are ordered
    swapped.setLayer ("_inlow", 100.0f);
    swapped.setLayer ("_inhigh", 40.0f);
    swapped.press (70);
    swapped.block();
    EXPECT_EQ (swapped.layer.getNumHeldNotes(), 1);
    EXPECT_TRUE (swapped.handler.soundingNotes.empty());

    // Note-offs pass on to the units after the layer.
    swapped.release (70);
    swapped.block();
    EXPECT_EQ (swapped.layer.getNumHeldNotes(), 0);
}

TEST (ZuMidiFX_ArpSeqEngine, RepeatedPitchAndTheReleaseOfTheLastKey)
{
    LayerRig rig;
    rig.press (60);
    rig.block();
    const int renewed = rig.press (60);      // same pitch again without release: one entry, renewed id
    rig.block();
    rig.held.erase (rig.held.begin());
    ASSERT_EQ (rig.layer.getNumHeldNotes(), 1);
    EXPECT_EQ (rig.layer.getHeldNotes()[0].noteId, renewed);

    rig.runFor (3000);
    ASSERT_FALSE (rig.layer.getPlayingNotes().empty());
    const long long releasedAt = rig.now;
    rig.release (60);
    rig.block();
    EXPECT_EQ (rig.model.layers[0].curStep.load(), -1);
    EXPECT_EQ (rig.layer.getStepCounter(), -1);
    for (const auto& n : rig.notes)
    {
        ASSERT_GE (n.off, 0);
        EXPECT_LE (n.off, releasedAt + 256);
    }
}

TEST (ZuMidiFX_ArpSeqEngine, HoldLatchesAndANewChordReplacesIt)
{
    auto heldPitches = [] (const LayerRig& rig)
    {
        std::vector<int> p;
        for (const auto& h : rig.layer.getHeldNotes())
            p.push_back (h.pitch);
        return p;
    };

    // Release everything, then play D: D alone.
    LayerRig rig;
    rig.setLayer ("_hold", 1.0f);
    for (int p : { 60, 64, 67 })
        rig.press (p);
    rig.block();
    for (int p : { 60, 64, 67 })
        rig.release (p);
    rig.block();
    EXPECT_EQ (heldPitches (rig), (std::vector<int> { 60, 64, 67 }));
    rig.press (62);
    rig.block();
    EXPECT_EQ (heldPitches (rig), (std::vector<int> { 62 }));

    // Keep C down, release E and G, play D: C and D.
    LayerRig keep;
    keep.setLayer ("_hold", 1.0f);
    for (int p : { 60, 64, 67 })
        keep.press (p);
    keep.block();
    keep.release (64);
    keep.release (67);
    keep.block();
    keep.press (62);
    keep.block();
    EXPECT_EQ (heldPitches (keep), (std::vector<int> { 60, 62 }));

    // Switching hold off drops the latch.
    keep.setLayer ("_hold", 0.0f);
    keep.block();
    EXPECT_EQ (keep.layer.getNumHeldNotes(), 0);
}

TEST (ZuMidiFX_ArpSeqEngine, SwitchingOffEndsNotesAndLeavesInputAlone)
{
    LayerRig rig;
    rig.press (60);
    rig.runFor (3000);
    const long long offAt = rig.now;
    rig.set ("fx_arp_onoff", 0.0f);
    rig.block();
    for (const auto& n : rig.notes)
        EXPECT_LE (n.off, offAt + 256);
    EXPECT_EQ (rig.layer.getNumHeldNotes(), 0);

    // While off the layer leaves the input to the units after it.
    rig.handler.soundingNotes.clear();
    rig.press (64);
    rig.runUnit (rig.layer);
    EXPECT_EQ (rig.events.size(), 1u);
    EXPECT_EQ (rig.handler.soundingNotes.size(), 1u);
}

TEST (ZuMidiFX_ArpSeqEngine, GuardsTempoEmptyBlocksAndForeignEndedNotes)
{
    LayerRig rig;
    for (double bad : { 0.0, -120.0, (double) NAN, (double) INFINITY })
        rig.layer.setBpm (bad);
    rig.press (60);
    rig.runFor (13000);
    for (auto gap : rig.startGaps())
        EXPECT_NEAR ((double) gap, 6000.0, 2.0);   // 120 BPM stays

    // A block of no samples changes nothing.
    rig.press (64);
    const auto notesBefore = rig.notes.size();
    rig.block (0);
    EXPECT_EQ (rig.notes.size(), notesBefore);
    EXPECT_EQ (rig.layer.getNumHeldNotes(), 1);

    // The note echo's ended-note ids never release held notes, and the lists stay for the
    // chain, which ends the echoes by them.
    EndedNoteList ended { { 60, 0 }, { rig.layer.getHeldNotes()[0].noteId, 3 } };
    OffNoteList offs;
    std::vector<NoteEventRecord> evts { { 60, 60, 0.0f, false, 0, 99, false } };
    rig.layer.processNoteOff (rig.out, evts, offs, ended, rig.held, 1, 512);
    EXPECT_EQ (rig.layer.getNumHeldNotes(), 1);
    EXPECT_EQ (ended.size(), 2u);
    EXPECT_EQ (evts.size(), 1u);
}

TEST (ZuMidiFX_ArpSeqEngine, MoreInputThanRoomNeitherGrowsNorBreaks)
{
    LayerRig rig;
    rig.setLayer ("_hold", 1.0f);
    rig.setLayer ("_mode", (float) ZuMidiFX_ArpSeqEngine::chord);
    rig.events.reserve (400);
    for (int round = 0; round < 3; ++round)
    {
        for (int p = 0; p < 128; ++p)
            rig.press (p, 0.7f);
        rig.block();
    }
    EXPECT_LE (rig.layer.getNumHeldNotes(), ZuMidiFX_ArpSeqEngine::maxHeldNotes);
    EXPECT_LE (rig.layer.getHeldNotes().capacity(), (size_t) ZuMidiFX_ArpSeqEngine::maxHeldNotes);
    rig.runFor (20000);
    EXPECT_LE (rig.layer.getPlayingNotes().capacity(), (size_t) ZuMidiFX_ArpSeqEngine::maxPlayingNotes);
    EXPECT_FALSE (rig.notes.empty());
}
