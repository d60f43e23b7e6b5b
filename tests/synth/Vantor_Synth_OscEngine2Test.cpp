#include "synth/Vantor_Synth_OscEngine2.h"
#include "tests/synth/OscEngineTestRig.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <functional>
#include <memory>

namespace
{
/** The "2OSC + SUB" section of one voice: OSC1, OSC2 and the sub rendered in the voice's
    order into the test rig's blocks, collected per engine. */
struct TwoOscSection : OscSectionRig<Vantor_Synth_OscEngine2>
{
    explicit TwoOscSection (double sampleRate = 48000.0) : OscSectionRig (sampleRate) {}

    void startNote (float note, float origin = -1.0f, double ratio = 1.0)
    {
        for (int k = 0; k < 3; ++k)
            engines[(size_t) k]->startNote (g, note, origin, 1.0f, ratio, k);
    }

    /** Renders `total` samples in blocks of `block`; `afterOsc1` sees the shared block of each
        block right after OSC1 ran (its phases in channel 1). */
    void render (int total, int block = 256, std::function<void (int offset, int n)> afterOsc1 = {})
    {
        renderBlocks (total, block, [&] (int k, Views& v, int done, int n)
        {
            const std::array<bool, 3> syncFlags { false, g.synth_oscsync, false };
            engines[(size_t) k]->process (v.pair[k], v.phase, v.scratch, v.width, v.modA, modB, v.shared, v.lfo,
                                          vibrato, g, glide, 0, n, k, syncFlags[(size_t) k], k == 2);
            if (k == 0 && afterOsc1)
                afterOsc1 (done, n);
        });
    }
};

const float centreGain = 0.3f * std::sqrt (0.5f);     // output scale x level curve (1) x pan curve (0.5)

/** Indices where OSC1's phase wrapped, from its phases in shared channel 1. */
std::vector<int> osc1Wraps (TwoOscSection& s, int total)
{
    std::vector<float> phases ((size_t) total);
    s.render (total, 256, [&] (int offset, int n)
    {
        for (int i = 0; i < n; ++i)
            phases[(size_t) (offset + i)] = s.shared.getSample (1, i);
    });

    std::vector<int> wraps;
    for (int i = 1; i < total; ++i)
        if (phases[(size_t) i] < phases[(size_t) i - 1])
            wraps.push_back (i);
    return wraps;
}

/** True when x falls by more than `drop` between consecutive samples near index i. */
bool fallsNear (const std::vector<float>& x, int i, float drop)
{
    for (int j = i; j <= i + 2 && j < (int) x.size(); ++j)
        if (x[(size_t) j] - x[(size_t) j - 1] < -drop)
            return true;
    return false;
}

/** Number of separate falls (a band-limited edge spreads over two samples). */
int countFalls (const std::vector<float>& x, float drop)
{
    int count = 0;
    bool falling = false;
    for (size_t i = 1; i < x.size(); ++i)
    {
        const bool f = x[i] - x[i - 1] < -drop;
        count += f && ! falling ? 1 : 0;
        falling = f;
    }
    return count;
}
} // namespace

//==============================================================================
TEST (Vantor_Synth_OscEngine2Test, SawSoundsAtItsPitchAtPointThreeOfTheGainCurve)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        TwoOscSection s (rate);
        s.startNote (69.0f);
        const int total = (int) rate;
        s.render (total);

        const std::vector<float> tail (s.left[0].begin() + total / 10, s.left[0].end());
        EXPECT_NEAR (centsBetween (measureFrequency (tail, rate), 440.0), 0.0, 0.5) << rate;
        EXPECT_NEAR (peakOf (tail), centreGain, 0.02f * centreGain) << rate;
        EXPECT_EQ (s.left[0], s.right[0]);
        EXPECT_LT (peakOf (s.left[1]), 1.0e-6f);     // OSC2 at level 0 (its default)
    }
}

TEST (Vantor_Synth_OscEngine2Test, PulseWidthSpansTenToNinetyPercentAlsoUnderFullModulation)
{
    struct Case { float pw; float depth; float expectedLow; };
    // The constant source 1 (pitch bend) reads 1, so a depth of +-1 pushes the width past its ends.
    const Case cases[] = { { 0.0f, 0.0f, 0.1f }, { 0.5f, 0.0f, 0.5f }, { 1.0f, 0.0f, 0.9f },
                           { 0.0f, -1.0f, 0.1f }, { 1.0f, 1.0f, 0.9f }, { 0.5f, 1.0f, 0.9f } };

    for (const auto& c : cases)
    {
        TwoOscSection s;
        auto& pw = s.osc.oscUnits[0].synth_oscN_pw;
        pw.value = c.pw;
        pw.modsrc1 = 1;
        pw.moddep1 = c.depth;
        pw.modActive = c.depth != 0.0f;
        s.modB.setSample (0, 0, 1.0f);
        s.osc.oscUnits[0].synth_oscN_wmorph.value = 1.0f;
        s.startNote (45.0f);     // 110 Hz: long cycles, so the edges hardly count
        s.render (48000);

        const auto& x = s.left[0];
        int low = 0;
        for (size_t i = 4800; i < x.size(); ++i)
            low += x[i] < 0.0f ? 1 : 0;

        EXPECT_NEAR ((double) low / (double) (x.size() - 4800), c.expectedLow, 0.01) << c.pw << " " << c.depth;
        EXPECT_LE (peakOf (x), 1.05f * centreGain);
    }
}

TEST (Vantor_Synth_OscEngine2Test, NoteStartsOnTheWaveformAtItsStartPhase)
{
    struct Case { float phpos; float morph; float pw; float expected; };
    // Saw: 2 phase - 1; pulse: -1 before the width (0.1 + 0.8 pw), +1 after.
    const Case cases[] = { { 0.25f, 0.0f, 0.5f, -0.5f }, { 0.75f, 0.0f, 0.5f, 0.5f },
                           { 0.30f, 1.0f, 0.0f, 1.0f }, { 0.30f, 1.0f, 1.0f, -1.0f }, { 0.0f, 1.0f, 0.5f, -1.0f } };

    for (const auto& c : cases)
    {
        TwoOscSection s;
        auto& r = s.osc.oscUnits[0];
        r.synth_oscN_phpos = c.phpos;
        r.synth_oscN_wmorph.value = c.morph;
        r.synth_oscN_pw.value = c.pw;
        s.startNote (57.0f);
        s.render (64);

        EXPECT_NEAR (s.left[0][0], c.expected * centreGain, 1.0e-4f) << c.phpos << " " << c.morph << " " << c.pw;
        EXPECT_LE (peakOf (s.left[0]), 1.02f * centreGain);
    }
}

TEST (Vantor_Synth_OscEngine2Test, FreeStartPhaseDiffersFromNoteToNote)
{
    TwoOscSection s;
    s.startNote (60.0f);
    s.render (8);
    const float first = s.left[0][0];
    s.startNote (60.0f);
    s.render (8);
    EXPECT_NE (first, s.left[0][0]);
}

TEST (Vantor_Synth_OscEngine2Test, EachNoteStartsWithUnrampedWidth)
{
    TwoOscSection s;
    std::vector<float> widths;
    auto renderOsc1Widths = [&] (int total)
    {
        widths.assign ((size_t) total, 0.0f);
        s.render (total, 256, [&] (int offset, int n)
        {
            for (int i = 0; i < n; ++i)
                widths[(size_t) (offset + i)] = s.width.getSample (0, i);
        });
    };

    auto& pw = s.osc.oscUnits[0].synth_oscN_pw;
    pw.value = 0.0f;
    s.startNote (60.0f);
    renderOsc1Widths (256);
    EXPECT_FLOAT_EQ (widths[255], 0.1f);

    pw.value = 1.0f;
    s.startNote (62.0f);
    renderOsc1Widths (16);
    EXPECT_FLOAT_EQ (widths[0], 0.9f);                  // no ramp from the previous note

    pw.value = 0.5f;                                    // a change within a note ramps over 2 ms
    renderOsc1Widths (128);
    EXPECT_LT (widths[0], 0.9f);
    EXPECT_GT (widths[0], 0.89f);
    EXPECT_GT (widths[94], 0.5f);
    EXPECT_FLOAT_EQ (widths[95], 0.5f);
}

TEST (Vantor_Synth_OscEngine2Test, HardSyncRestartsOsc2AtEveryWrapOfOsc1)
{
    struct Case { bool sync; bool osc1On; };
    for (const auto& c : { Case { true, true }, Case { true, false }, Case { false, true } })
    {
        TwoOscSection s;
        s.g.synth_oscsync = c.sync;
        s.g.synth_mixer_osc[1].value = 1.0f;
        s.osc.oscUnits[0].synth_oscN_onoff = c.osc1On;
        s.osc.oscUnits[1].synth_oscN_tune.value = 7.0f;      // OSC2 a fifth above OSC1
        s.osc.oscUnits[1].synth_oscN_phpos = 0.0f;
        s.startNote (57.0f);                                 // OSC1 at 220 Hz

        const auto wraps = osc1Wraps (s, 48000);
        const auto& osc2 = s.left[1];
        ASSERT_NEAR ((double) wraps.size(), 220.0, 2.0);

        // Wraps in OSC2's first cycle (before it has risen far enough to fall visibly) and in
        // the last samples (whose fall is emitted after the end) are not counted.
        int aligned = 0, counted = 0;
        for (const int i : wraps)
        {
            if (i < 250 || i > 48000 - 3)
                continue;
            ++counted;
            aligned += fallsNear (osc2, i, 0.2f * centreGain) ? 1 : 0;
        }

        if (c.sync)
        {
            // Every OSC1 cycle holds one restart and one own wrap of OSC2 (1.5 cycles of it).
            EXPECT_EQ (aligned, counted) << c.osc1On;
            EXPECT_NEAR (countFalls (osc2, 0.2f * centreGain), 2.0 * (double) wraps.size(), 4.0);
        }
        else
        {
            EXPECT_LT (aligned, counted / 2);
            EXPECT_NEAR (countFalls (osc2, 0.2f * centreGain), 329.6, 3.0);
        }

        EXPECT_EQ (peakOf (s.left[0]) == 0.0f, ! c.osc1On);
    }
}

TEST (Vantor_Synth_OscEngine2Test, Osc2OffIsSilentWhileOsc1AndTheSubPlay)
{
    TwoOscSection s;
    s.osc.oscUnits[1].synth_oscN_onoff = false;
    s.g.synth_mixer_osc[1].value = 1.0f;
    s.g.synth_mixer_osc[2].value = 1.0f;
    s.startNote (60.0f);
    s.render (4096);

    EXPECT_GT (peakOf (s.left[0]), 0.1f);
    EXPECT_GT (peakOf (s.left[2]), 0.1f);
    EXPECT_EQ (peakOf (s.left[1]), 0.0f);
    EXPECT_EQ (peakOf (s.right[1]), 0.0f);
}

TEST (Vantor_Synth_OscEngine2Test, SubFollowsItsSourceOctavesDown)
{
    struct Case { int wave; int oct; int master; float osc1Oct; double expectedHz; };
    const Case cases[] = {
        { 0, 1, 0, 0.0f, 220.0 },       // its own row: one octave below the note
        { 1, 2, 0, 0.0f, 110.0 },       // square, two octaves below
        { 0, 1, 1, 1.0f, 440.0 },       // follows OSC1, which sits an octave up
        { 1, 0, 1, 0.0f, 440.0 },
    };

    for (const auto& c : cases)
    {
        TwoOscSection s;
        s.g.synth_sub_wave = c.wave;
        s.g.synth_sub_oct = c.oct;
        s.g.synth_sub_master = c.master;
        s.osc.oscUnits[0].synth_oscN_oct = c.osc1Oct;
        s.g.synth_mixer_osc[2].value = 1.0f;
        s.g.synth_mixer_oscpan[2].value = 0.999999f;       // hard right
        s.startNote (69.0f);
        s.render (48000);

        const std::vector<float> tail (s.right[2].begin() + 4800, s.right[2].end());
        EXPECT_NEAR (centsBetween (measureFrequency (tail, 48000.0), c.expectedHz), 0.0, 0.5) << c.wave << c.oct << c.master;
        EXPECT_NEAR (peakOf (tail), 0.3f, 0.03f) << c.wave << c.oct << c.master;   // full level, all on the right
        EXPECT_LT (peakOf (s.left[2]), 0.001f);
    }
}

TEST (Vantor_Synth_OscEngine2Test, BandLimitedSawAliasesFarLessThanANaiveSaw)
{
    // A saw close to 1 kHz: at exactly 48000 / 48 Hz every folded partial would land on a
    // harmonic and could not be measured; at 48000 / 47.5 Hz they fall midway between.
    const double rate = 48000.0, f = rate / 47.5;
    TwoOscSection s (rate);
    s.osc.oscUnits[0].synth_oscN_phpos = 0.0f;
    s.startNote (69.0f, -1.0f, f / 440.0);
    s.render (48000 + 4800);
    const std::vector<float> saw (s.left[0].begin() + 4800, s.left[0].end());

    std::vector<float> naive (saw.size());
    double p = 0.0;
    for (auto& v : naive)
    {
        v = (float) (2.0 * p - 1.0);
        p += f / rate;
        p -= std::floor (p);
    }

    // Over the whole band the strongest fold is the first one, just below Nyquist, where a
    // two-point correction attenuates least; below 10 kHz the folds are far weaker.
    const double bandLimited = strongestAliasDb (saw, f, rate);
    const double naiveDb = strongestAliasDb (naive, f, rate);
    const double bandLimitedLow = strongestAliasDb (saw, f, rate, 10000.0);
    const double naiveLow = strongestAliasDb (naive, f, rate, 10000.0);
    std::printf ("[ figures  ] strongest alias of a %.1f Hz saw at 48 kHz, relative to the fundamental: "
                 "band-limited %.1f dB, naive %.1f dB; below 10 kHz: band-limited %.1f dB, naive %.1f dB\n",
                 f, bandLimited, naiveDb, bandLimitedLow, naiveLow);
    ::testing::Test::RecordProperty ("alias_db_band_limited", std::to_string (bandLimited));
    ::testing::Test::RecordProperty ("alias_db_naive", std::to_string (naiveDb));

    EXPECT_LT (naiveDb, -20.0);
    EXPECT_GT (naiveDb, -35.0);
    EXPECT_LT (bandLimited, naiveDb - 8.0);
    EXPECT_LT (bandLimitedLow, naiveLow - 20.0);
}

TEST (Vantor_Synth_OscEngine2Test, StaysFiniteAndBoundedUnderExtremeRandomAutomation)
{
    juce::Random rnd (7);
    TwoOscSection s;
    ExtremeAutomation automation (rnd);
    auto extreme = [&automation] { return automation.extreme(); };
    auto randomSlots = [&automation] (OscData::ModTarget& t) { automation.randomSlots (t); };

    for (int round = 0; round < 400; ++round)
    {
        for (int k = 0; k < 3; ++k)
        {
            auto& r = s.osc.oscUnits[(size_t) k];
            r.synth_oscN_onoff = rnd.nextBool();
            r.synth_oscN_oct = (float) rnd.nextInt ({ -2, 3 });
            r.synth_oscN_phpos = rnd.nextBool() ? -1.0f : rnd.nextFloat();
            for (auto* t : { &r.synth_oscN_pw, &r.synth_oscN_wmorph, &r.synth_oscN_tune, &r.synth_oscN_fine, &r.synth_oscN_detune })
                randomSlots (*t);
            s.g.synth_mixer_osc[k].value = extreme();
            s.g.synth_mixer_oscpan[k].value = rnd.nextFloat();
            s.g.synth_mixer_osc[k].modActive = rnd.nextBool();
            s.g.synth_mixer_osc[k].modState = rnd.nextInt (4);
            s.g.synth_mixer_osc[k].modsrc[0] = rnd.nextInt (25);
            s.g.synth_mixer_osc[k].moddep[0] = rnd.nextFloat() * 2.0f - 1.0f;
        }
        s.g.synth_oscsync = rnd.nextBool();
        s.g.synth_sub_wave = rnd.nextInt (2);
        s.g.synth_sub_oct = rnd.nextInt (3);
        s.g.synth_sub_master = rnd.nextInt (3);
        randomPitchGlobals (s.g, rnd, true);
        s.glide = rnd.nextBool() ? 0.0f : rnd.nextFloat();

        s.fillModulation (extreme, [&rnd] { return rnd.nextFloat() * 2.0f - 1.0f; });

        if (round % 5 == 0)
            s.startNote ((float) rnd.nextInt (128), rnd.nextBool() ? -1.0f : (float) rnd.nextInt (128), 0.5 + rnd.nextDouble() * 1.5);

        s.render (1 + rnd.nextInt (OscEngineTestRig::maxBlock), 1 + rnd.nextInt (OscEngineTestRig::maxBlock));

        // 0.3 x the largest gain x a waveform whose edges may stack up (a few per sample at
        // Nyquist with a narrow pulse and sync): bounded, never runaway.
        for (int k = 0; k < 3; ++k)
        {
            for (const auto* ch : { &s.left[(size_t) k], &s.right[(size_t) k] })
                for (const float v : *ch)
                    ASSERT_TRUE (std::isfinite (v) && std::abs (v) <= 1.2f) << round << " " << k << " " << v;

            const float ph = s.engines[(size_t) k]->lanePhases[0];
            ASSERT_TRUE (ph >= 0.0f && ph < 1.0f) << round << " " << k << " " << ph;
        }
    }
}

namespace
{
/** The section as the voice runs it: every engine's pitch first (increments in shared channel
    3 + k, phases in phase channel k), the phases of all three side by side, then the
    waveforms; the vibrato LFO rendered only when a vibrato may read it. */
void renderSideBySide (TwoOscSection& s, int total, int block)
{
    s.renderBlocks (total, block, [&] (int k, OscEngineTestRig::Views& v, int, int n)
    {
        if (k != 0)
            return;   // the whole section runs with engine 0's turn; the rig copies each pair after

        const std::array<bool, 3> syncFlags { false, s.g.synth_oscsync, false };
        const bool lfoWanted = s.engines[0]->phasor.mayReadVibratoLfo (s.g, 0, 1) || s.engines[1]->phasor.mayReadVibratoLfo (s.g, 1, 1);
        std::array<ZuOscPhasor::PhaseLane, 3> lanes {};
        int count = 0;
        for (int e = 0; e < 3; ++e)
        {
            s.engines[(size_t) e]->vibratoLfoWanted = lfoWanted;
            const auto lane = s.engines[(size_t) e]->beginBlock (v.pair[e], v.phase, v.width, v.modA, s.modB, v.shared, v.lfo,
                                                                 s.vibrato, s.g, s.glide, 0, n, e, syncFlags[(size_t) e],
                                                                 e == 2, 3 + e, e);
            if (lane.phaseOut != nullptr)
                lanes[(size_t) count++] = lane;
        }
        ZuOscPhasor::accumulateLanes (lanes.data(), count);
        for (int e = 0; e < 3; ++e)
            s.engines[(size_t) e]->finishBlock (v.pair[e], v.phase, v.width, v.modA, s.modB, v.shared, s.g, 0, n, e, e == 2);
    });
}
} // namespace

// The section's side-by-side arrangement renders what one engine after the other renders, to
// the bit: plain, synced, OSC1 switched off under sync, vibrato coming and going, a sub wave
// change, glide, odd block lengths.
TEST (Vantor_Synth_OscEngine2Test, SideBySidePhasesRenderWhatOneAfterTheOtherRenders)
{
    struct Case { const char* name; bool sync; bool osc1On; float vibrato; int subWave; int block; };
    const Case cases[] {
        { "plain", false, true, 0.0f, 0, 256 },
        { "synced", true, true, 0.0f, 1, 100 },
        { "osc1 off under sync", true, false, 0.0f, 0, 256 },
        { "vibrato", false, true, 0.6f, 1, 67 },
    };

    const auto bitsOf = [] (float v) { uint32_t b; std::memcpy (&b, &v, sizeof (b)); return b; };

    for (const auto& c : cases)
    {
        TwoOscSection oneByOne, sideBySide;
        for (auto* s : { &oneByOne, &sideBySide })
        {
            s->g.synth_mixer_osc[1].value = 1.0f;
            s->g.synth_mixer_osc[2].value = 1.0f;
            s->g.synth_oscsync = c.sync;
            s->g.synth_sub_wave = c.subWave;
            s->osc.oscUnits[0].synth_oscN_onoff = c.osc1On;
            s->osc.oscUnits[1].synth_oscN_tune.value = 7.0f;
            for (int k = 0; k < 3; ++k)
            {
                auto& e = *s->engines[(size_t) k];
                e.seedRandom (100 + k);
                e.prepare (s->spec (s->rate));
                e.setScratchBlocks (s->level, s->pan);
            }
            s->startNote (45.0f, 40.0f);
            s->glide = 0.2f;
        }

        const int total = 48000 / 4;
        for (int part = 0; part < 3; ++part)
        {
            // The vibrato depth comes in for the middle part and leaves again.
            for (auto* s : { &oneByOne, &sideBySide })
                s->g.synth_vib_osc1dep.value = part == 1 ? c.vibrato : 0.0f;

            oneByOne.render (total, c.block);
            renderSideBySide (sideBySide, total, c.block);

            for (size_t k = 0; k < 3; ++k)
                for (size_t i = 0; i < (size_t) total; ++i)
                    ASSERT_TRUE (bitsOf (oneByOne.left[k][i]) == bitsOf (sideBySide.left[k][i])
                                 && bitsOf (oneByOne.right[k][i]) == bitsOf (sideBySide.right[k][i]))
                        << c.name << " part " << part << " engine " << k << " sample " << i;
        }

        // Not silence compared with silence.
        EXPECT_GT (std::abs (*std::max_element (sideBySide.left[2].begin(), sideBySide.left[2].end())), 0.01f) << c.name;
    }
}

// Lanes side by side advance as each alone does, to the bit; lengths and increments the
// shared register cannot take go lane by lane. Many lanes (those of several voices) fill one
// register after another, with a short lane or one with a large increment among them.
TEST (Vantor_Synth_OscEngine2Test, PhaseLanesSideBySideMatchOneLaneAtATime)
{
    const auto bitsOf = [] (float v) { uint32_t b; std::memcpy (&b, &v, sizeof (b)); return b; };
    struct Case { int count; int shortLane; float bigIncrement; int bigLane = 2; };
    const Case cases[] { { 3, -1, 0.0f }, { 4, -1, 0.0f }, { 2, -1, 0.0f }, { 1, -1, 0.0f }, { 5, -1, 0.0f },
                         { 3, 1, 0.0f }, { 3, -1, 1.5f }, { 16, -1, 0.0f }, { 19, -1, 0.0f }, { 9, 4, 0.0f },
                         { 13, 6, 1.5f, 9 }, { 32, 31, 1.0f, 0 } };

    for (const auto& c : cases)
    {
        std::vector<std::vector<float>> incs, outA, outB;
        std::vector<float> phaseA, phaseB;
        const float starts[] = { 0.25f, 3.75f, -0.5f, std::numeric_limits<float>::quiet_NaN(), 0.999999f, 1.0f, 0.0f };
        for (int k = 0; k < c.count; ++k)
        {
            const int n = k == c.shortLane ? 200 : 301;
            std::vector<float> x ((size_t) n);
            for (int i = 0; i < n; ++i)
                x[(size_t) i] = 0.575f * (1.0f - 0.08f * (float) (k % 7)) * std::abs (std::sin (0.11f * (float) (i + 37 * k)));
            if (c.bigIncrement > 0.0f && k == c.bigLane)
                x[150] = c.bigIncrement;
            incs.push_back (x);
            outA.emplace_back ((size_t) n);
            outB.emplace_back ((size_t) n);
            phaseA.push_back (starts[k % 7]);
            phaseB.push_back (starts[k % 7]);
        }

        std::vector<ZuOscPhasor::PhaseLane> lanes;
        for (int k = 0; k < c.count; ++k)
        {
            ZuOscPhasor::accumulateSingle (outA[(size_t) k].data(), incs[(size_t) k].data(), phaseA[(size_t) k], (int) incs[(size_t) k].size());
            lanes.push_back ({ outB[(size_t) k].data(), incs[(size_t) k].data(), &phaseB[(size_t) k], (int) incs[(size_t) k].size() });
        }
        ZuOscPhasor::accumulateLanes (lanes.data(), c.count);

        for (int k = 0; k < c.count; ++k)
        {
            EXPECT_EQ (bitsOf (phaseB[(size_t) k]), bitsOf (phaseA[(size_t) k])) << c.count << " lane " << k;
            for (size_t i = 0; i < outA[(size_t) k].size(); ++i)
                ASSERT_EQ (bitsOf (outB[(size_t) k][i]), bitsOf (outA[(size_t) k][i])) << c.count << " lane " << k << " sample " << i;
        }
    }
}
