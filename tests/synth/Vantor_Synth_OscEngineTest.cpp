/*
 * Plays three oscillator engines in index order through common blocks and checks pitch, gain,
 * pulse width, unison, phase, vibrato and stability. Controls go into osc.oscUnits and g,
 * startNote starts the engines, and render gathers each one's output in left and right. Values
 * that live in shared blocks, such as phase, level and LFO, are caught by the callback between
 * engine calls. The pan test goes past the engines and calls fillLevelPan directly. The last test
 * compares two equally seeded sections, one with the vibrato LFO gated.
 */
#include "synth/Vantor_Synth_OscEngine.h"
#include "tests/synth/OscEngineTestRig.h"

#include <gtest/gtest.h>
#include <array>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <numeric>

namespace
{
/** The "3OSC " section of one voice: three engines rendered in index order into the test
    rig's blocks, collected per engine. */
struct ThreeOscSection : OscSectionRig<Vantor_Synth_OscEngine>
{
    explicit ThreeOscSection (double sampleRate = 48000.0) : OscSectionRig (sampleRate) {}

    // All three engines start on the same note and differ only in the index k they are given. It
    // has to run before the first render, and later renders carry the note on.
    void startNote (int note, int origin = -1, double ratio = 1.0)
    {
        for (int k = 0; k < 3; ++k)
            engines[(size_t) k]->startNote (g, note, origin, 1.0f, ratio, k);
    }

    /** Renders `total` samples in blocks of `block`; `afterEach` runs after every engine call.
        With `gateLfo` each block lets the vibrato LFO go unrendered when no oscillator's
        vibrato may read it, as the voice does. */
    void render (int total, int block = 256, std::function<void (int k, int offset, int n)> afterEach = {},
                 bool gateLfo = false)
    {
        renderBlocks (total, block, [&] (int k, Views& v, int done, int n)
        {
            // Decided when the first engine is due and then left alone for the block, so that the
            // three engines cannot disagree on whether the LFO is rendered.
            if (gateLfo && k == 0)
            {
                bool wanted = false;
                // One oscillator that may read the LFO is enough to have it rendered for all; once
                // one says yes, the rest are not asked.
                for (int e = 0; e < 3; ++e)
                    wanted = wanted || engines[(size_t) e]->mayReadVibratoLfo (g, e);
                for (auto& e : engines)
                    e->vibratoLfoWanted = wanted;
            }
            engines[(size_t) k]->process (v.pair[k], v.phase, v.scratch, v.width, v.modA, modB, v.shared, v.lfo,
                                          vibrato, g, glide, 0, n, k);
            // It runs straight after its engine, while the shared blocks still hold that engine's
            // values.
            if (afterEach)
                afterEach (k, done, n);
        });
    }
};

// This comes to 0.35 * 0.7071, about 0.2475.
const float centreGain = 0.35f * std::sqrt (0.5f);    // one lane: unison gain x level curve (1) x pan curve (0.5)

std::vector<float> tailOf (const std::vector<float>& x, size_t from) { return { x.begin() + (long) from, x.end() }; }

double meanOf (const std::vector<float>& x)
{
    // The start value 0.0 makes the sum run in double, which keeps rounding small over tens of
    // thousands of samples. The vector must not be empty.
    return std::accumulate (x.begin(), x.end(), 0.0) / (double) x.size();
}
} // namespace

//==============================================================================
TEST (Vantor_Synth_OscEngineTest, EveryWaveSoundsAtItsPitchAtTheOneLaneGain)
{
    struct Case { int wave; float peak; };
    // Peaks in units of the gain: saw, zero-mean pulse at 50 % (+-1), triangle and sine reach 1.
    const Case cases[] = { { 0, 1.0f }, { 1, 1.0f }, { 2, 1.0f }, { 3, 1.0f } };

    for (const auto& c : cases)
    {
        ThreeOscSection s;
        s.osc.oscUnits[0].synth_oscN_wave = (float) c.wave;
        s.startNote (69);
        s.render (48000);

        // Leaves out the first 0.1 s, so the onset affects neither pitch, peak nor mean.
        const auto x = tailOf (s.left[0], 4800);
        // Half a cent at 440 Hz is about 0.13 Hz.
        EXPECT_NEAR (centsBetween (measureFrequency (x, 48000.0), 440.0), 0.0, 0.5) << c.wave;
        EXPECT_NEAR (peakOf (x), c.peak * centreGain, 0.03f * centreGain) << c.wave;
        EXPECT_NEAR (meanOf (x), 0.0, 0.002) << c.wave;
        // A single lane at centre pan must give both channels the very same samples, not merely
        // close ones.
        EXPECT_EQ (s.left[0], s.right[0]) << c.wave;
        EXPECT_EQ (peakOf (s.left[2]), 0.0f);           // OSC3 is off by default
    }
}

TEST (Vantor_Synth_OscEngineTest, SineFollowsTheLanePhase)
{
    ThreeOscSection s;
    s.osc.oscUnits[0].synth_oscN_wave = 3.0f;
    s.osc.oscUnits[0].synth_oscN_phpos = 0.0f;
    s.startNote (60);

    float worst = 0.0f;
    s.render (2048, 256, [&] (int k, int, int n)
    {
        // The later engines reuse the phase block, so phase and output belong together only right
        // after OSC1.
        if (k != 0)
            return;
        for (int i = 0; i < n; ++i)
        {
            const float p = s.phase.getSample (0, i);
            // The sine starts half a cycle in, so phase 0.5 is its rising zero crossing, 0.75 its
            // top and 0.25 its bottom.
            const float expected = centreGain * std::sin (juce::MathConstants<float>::twoPi * p - juce::MathConstants<float>::pi);
            worst = std::max (worst, std::abs (s.out.getSample (0, i) - expected));
        }
    });
    EXPECT_LT (worst, 0.0015f * centreGain);
}

// The width control runs backwards: the high part is 0.94 - 0.88 * pw, so 1 gives 6 % and 0 gives
// 94 %. For a zero mean at 6 % the high level must be 0.94 / 0.06, about 16 times as far from zero
// as the low one.
TEST (Vantor_Synth_OscEngineTest, PulseIsZeroMeanFromSixToNinetyFourPercent)
{
    struct Case { float pw; double highFraction; };
    const Case cases[] = { { 1.0f, 0.06 }, { 0.5f, 0.50 }, { 0.0f, 0.94 } };

    for (const auto& c : cases)
    {
        ThreeOscSection s;
        s.osc.oscUnits[0].synth_oscN_wave = 1.0f;
        s.osc.oscUnits[0].synth_oscN_pw.value = c.pw;
        s.startNote (45);
        s.render (48000);

        const auto x = tailOf (s.left[0], 4800);
        int high = 0;
        // Counting signs measures the width because a zero-mean pulse keeps its high part above
        // zero and its low part below at each width. At note 45 a cycle has about 436 samples, so
        // the edges hardly affect the count.
        for (const float v : x)
            high += v > 0.0f ? 1 : 0;

        EXPECT_NEAR ((double) high / (double) x.size(), c.highFraction, 0.01) << c.pw;
        EXPECT_NEAR (meanOf (x), 0.0, 0.002) << c.pw;
    }
}

TEST (Vantor_Synth_OscEngineTest, LevelZeroOrSwitchedOffRendersZeros)
{
    struct Case { int index; bool on; float level; bool sounds; };
    // Both ways to silence are covered, a level of 0 with the switch on and the switch off at full
    // level, each next to a case that sounds.
    const Case cases[] = { { 0, true, 1.0f, true }, { 0, true, 0.0f, false }, { 1, false, 1.0f, false },
                           { 2, true, 1.0f, true }, { 2, false, 1.0f, false } };

    for (const auto& c : cases)
    {
        ThreeOscSection s;
        s.osc.oscUnits[(size_t) c.index].synth_oscN_onoff = c.on;
        s.g.synth_mixer_osc[c.index].value = c.level;

        // Stale samples in the pair must not survive a silent block.
        s.out.fill (0.5f);
        s.startNote (60);
        s.render (1024);

        // A sounding engine has to pass 0.05, while a silent one must have exact zeros on the
        // right and no more than 0.05 on the left.
        EXPECT_EQ (peakOf (s.left[(size_t) c.index]) > 0.05f, c.sounds) << c.index;
        if (! c.sounds)
        {
            EXPECT_EQ (peakOf (s.right[(size_t) c.index]), 0.0f) << c.index;
        }
    }
}

TEST (Vantor_Synth_OscEngineTest, UnisonLanesCarryTheUnisonGainAndSpreadWithWidth)
{
    struct Case { int unison; float width; float laneGain; bool stereo; };
    // The setting counts extra lanes, so 0, 2 and 6 mean 1, 3 and 7 lanes. The unison gain falls
    // with the square root of the lane count: 0.35 / sqrt (3) = 0.2021 and 0.35 / sqrt (7) =
    // 0.1323, each then multiplied by 1.21.
    const Case cases[] = {
        { 0, 1.0f, 0.35f, false },
        { 2, 1.0f, 0.20207259f * 1.21f, true },
        { 6, 1.0f, 0.13228758f * 1.21f, true },
        { 6, 0.0f, 0.13228758f * 1.21f, false },     // width 0 pulls every lane to the centre
    };

    for (const auto& c : cases)
    {
        ThreeOscSection s;
        auto& r = s.osc.oscUnits[0];
        r.synth_oscN_unison = c.unison;
        r.synth_oscN_wid.value = c.width;
        r.synth_oscN_detune.value = 1.0f;
        s.startNote (57);
        float osc1Gain = 0.0f;      // the gain pair is shared: read it right after OSC1
        s.render (9600, 256, [&] (int k, int, int) { if (k == 0) osc1Gain = s.level.getSample (0, 0); });

        // The factor sqrt (0.5) is the centre pan gain. With three lanes the expected value is
        // 0.2445 * 0.7071, about 0.173.
        EXPECT_NEAR (osc1Gain, c.laneGain * std::sqrt (0.5f), 1.0e-4f) << c.unison;
        // The lanes differ in pitch and phase, so spreading them must make the channels differ,
        // and width 0 must make them equal sample for sample.
        EXPECT_EQ (s.left[0] != s.right[0], c.stereo) << c.unison << " " << c.width;
        EXPECT_EQ (s.engines[0]->laneCount, c.unison + 1);

        // Lanes sum at most in phase; the pan gains never exceed 1.
        const float bound = c.laneGain * std::sqrt (0.5f) * 1.1f * (float) (c.unison + 1);
        EXPECT_LE (peakOf (s.left[0]), bound);
        EXPECT_GT (peakOf (s.left[0]), 0.5f * c.laneGain);
    }
}

TEST (Vantor_Synth_OscEngineTest, PhasePositionStartsLaneZeroOnTheSawZeroCrossing)
{
    ThreeOscSection s;
    auto& r = s.osc.oscUnits[0];
    r.synth_oscN_phpos = 0.0f;
    r.synth_oscN_unison = 6;
    s.startNote (48);
    float firstPhases[7] {};
    // A single one-sample block, so the callback sees the first phase of the note for each lane.
    s.render (1, 1, [&] (int k, int, int)
    {
        if (k == 0)
            for (int lane = 0; lane < 7; ++lane)
                firstPhases[lane] = s.phase.getSample (lane, 0);
    });

    const float inc = s.engines[0]->laneIncs[0];
    // Lane 0 starts at phase 0 and is advanced before its first sample is written, so that sample
    // already holds one increment.
    EXPECT_NEAR (firstPhases[0], inc, 1.0e-6f);
    for (int lane = 1; lane < 7; ++lane)
    {
        // The other lanes start anywhere inside their own band. The extra 0.01 at the top makes
        // room for the first step, about 0.0027 at this note.
        const auto& band = Vantor_Synth_OscEngine::laneStartBands[(size_t) lane];
        EXPECT_GE (firstPhases[lane], band[0]) << lane;
        EXPECT_LE (firstPhases[lane], band[1] + 0.01f) << lane;
    }
}

TEST (Vantor_Synth_OscEngineTest, WaveChangeWithinANoteKeepsThePhase)
{
    ThreeOscSection s;
    s.startNote (60);
    s.render (512);
    // Read after the render, this is the phase of the last sample, and the next one must lie
    // exactly one increment further. A restart caused by the new wave would break that.
    const float before = s.engines[0]->lanePhases[0];
    s.osc.oscUnits[0].synth_oscN_wave = 2.0f;
    float firstPhase = 0.0f;
    s.render (64, 64, [&] (int k, int, int) { if (k == 0) firstPhase = s.phase.getSample (0, 0); });
    EXPECT_NEAR (firstPhase, before + s.engines[0]->laneIncs[0], 1.0e-5f);
}

// OSC2 is switched off to show that a silent engine between the first and the third leaves the LFO
// block intact.
TEST (Vantor_Synth_OscEngineTest, FirstEngineWritesTheVibratoWaveForTheOthers)
{
    ThreeOscSection s;
    s.g.vibRateHz = 6.0f;
    s.osc.oscUnits[1].synth_oscN_onoff = false;
    s.startNote (60);
    std::vector<float> lfo;
    s.render (48000, 500, [&] (int k, int, int n)
    {
        if (k == 2)
            for (int i = 0; i < n; ++i)
                lfo.push_back (s.lfo.getSample (0, i));
    });

    EXPECT_NEAR (peakOf (lfo), 1.0f, 0.01f);
    // At 6 Hz one cycle has 8000 samples, so the 38000 that remain hold almost five cycles for the
    // measurement.
    EXPECT_NEAR (measureFrequency (tailOf (lfo, 10000), 48000.0), 6.0, 0.05);    // after the rate ramp
}

TEST (Vantor_Synth_OscEngineTest, StaysFiniteAndBoundedUnderExtremeRandomAutomation)
{
    // The automation helper holds a reference to this same generator, so all draws form one
    // sequence; adding or moving one changes what follows it.
    juce::Random rnd (11);
    ThreeOscSection s;
    ExtremeAutomation automation (rnd);
    auto extreme = [&automation] { return automation.extreme(); };
    auto randomSlots = [&automation] (OscData::ModTarget& t) { automation.randomSlots (t); };

    for (int round = 0; round < 300; ++round)
    {
        for (int k = 0; k < 3; ++k)
        {
            auto& r = s.osc.oscUnits[(size_t) k];
            r.synth_oscN_onoff = rnd.nextInt (4) != 0;
            r.synth_oscN_wave = (float) rnd.nextInt (4);
            // Gives 0, 2, 4 or 6 extra lanes, so the lane count is always odd.
            r.synth_oscN_unison = 2 * rnd.nextInt (4);
            // The upper end is exclusive, so this draws -2 to 2.
            r.synth_oscN_oct = (float) rnd.nextInt ({ -2, 3 });
            r.synth_oscN_phpos = rnd.nextBool() ? -1.0f : rnd.nextFloat();
            for (auto* t : { &r.synth_oscN_pw, &r.synth_oscN_wid, &r.synth_oscN_tune, &r.synth_oscN_fine, &r.synth_oscN_detune })
                randomSlots (*t);
            auto& lv = s.g.synth_mixer_osc[k];
            lv.value = extreme();
            lv.modActive = rnd.nextBool();
            lv.modState = rnd.nextInt (4);
            lv.modsrc[0] = rnd.nextInt (25);
            lv.modsrc[1] = rnd.nextInt (25);
            lv.moddep[0] = rnd.nextFloat() * 2.0f - 1.0f;
            lv.moddep[1] = rnd.nextFloat() * 2.0f - 1.0f;
            auto& pn = s.g.synth_mixer_oscpan[k];
            pn.value = rnd.nextFloat();
            pn.modActive = rnd.nextBool();
            pn.modState = rnd.nextInt (4);
            pn.modsrc[0] = rnd.nextInt (25);
            pn.moddep[0] = rnd.nextFloat() * 2.0f - 1.0f;
        }
        randomPitchGlobals (s.g, rnd, false);
        s.glide = rnd.nextBool() ? 0.0f : rnd.nextFloat();

        s.fillModulation (extreme, [&rnd] { return rnd.nextFloat() * 2.0f - 1.0f; });

        // Round 0 qualifies, so a note is playing before the first render. The four rounds after
        // each start change the settings within the note.
        if (round % 5 == 0)
            s.startNote (rnd.nextInt (128), rnd.nextBool() ? -1 : rnd.nextInt (128), 0.5 + rnd.nextDouble() * 1.5);

        // Total and block size are drawn separately: a block larger than the total gives one short
        // block, a smaller one gives several.
        s.render (1 + rnd.nextInt (OscEngineTestRig::maxBlock), 1 + rnd.nextInt (OscEngineTestRig::maxBlock));

        for (int k = 0; k < 3; ++k)
            for (const auto* ch : { &s.left[(size_t) k], &s.right[(size_t) k] })
                for (const float v : *ch)
                    ASSERT_TRUE (std::isfinite (v) && std::abs (v) <= 2.0f) << round << " " << k << " " << v;
    }
}

// An unmodulated pan takes the block-constant path; with a pan row flagged as modulated but
// adding nothing, the per-sample path must give the same gains bit for bit, for modulated and
// steady levels, centred and off-centre pans, and a pan that is not finite.
TEST (Vantor_Synth_OscEngineTest, SteadyPanGainsMatchThePerSampleCurves)
{
    // The pointer shares one table object and keeps it alive, so the curve references stay valid
    // to the end of the test.
    juce::SharedResourcePointer<VantorTables> tables;
    const auto& levelCurve = tables->table[VantorTables::pow165];
    const auto& panCurve = tables->table[VantorTables::sqrtCurve];
    constexpr int n = 64;

    for (const bool levelModulated : { false, true })
        for (const float panValue : { 0.5f, 0.0f, 0.13f, 0.91f, 1.0f, std::numeric_limits<float>::quiet_NaN() })
        {
            // Both calls get the same level row and differ only in the pan row's modActive flag,
            // so that flag alone picks the path being compared.
            SynthGlobalData::ModTarget lv, steadyPan, flaggedPan;
            lv.value = 0.7f;
            lv.modActive = levelModulated;
            steadyPan.value = flaggedPan.value = panValue;
            flaggedPan.modActive = true;

            // The buffers are not cleared here, so the comparison relies on fillLevelPan writing
            // all n samples of both channels.
            juce::AudioBuffer<float> levelA (2, n), panA (2, n), levelB (2, n), panB (2, n);
            juce::dsp::AudioBlock<float> la (levelA), pa (panA), lb (levelB), pb (panB);
            // The level row gets a ramp of modulation; the pan rows get none.
            const auto slots = [&lv] (const SynthGlobalData::ModTarget& row, float* channel)
            {
                // Rows are told apart by address. The level's ramp climbs from -0.4 to 0.3875 at
                // sample 63, while a pan row gets nothing added even when flagged.
                if (&row == &lv)
                    for (int i = 0; i < n; ++i)
                        channel[i] += -0.4f + 0.8f * (float) i / (float) n;
            };
            vantor::oscedges::fillLevelPan (levelCurve, panCurve, lv, steadyPan, la, pa, n, 0.8f, slots);
            vantor::oscedges::fillLevelPan (levelCurve, panCurve, lv, flaggedPan, lb, pb, n, 0.8f, slots);

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < n; ++i)
                {
                    // NaN never equals NaN, so the case with a pan that is not finite passes only
                    // if both paths turn it into ordinary, equal gains.
                    ASSERT_EQ (levelA.getSample (c, i), levelB.getSample (c, i)) << "pan " << panValue << ", level channel " << c << ", sample " << i;
                    ASSERT_EQ (panA.getSample (c, i), panB.getSample (c, i)) << "pan " << panValue << ", pan channel " << c << ", sample " << i;
                }
        }
}

// Letting the vibrato LFO go unrendered while no vibrato may read it renders what the section
// renders with the LFO every block, to the bit, with one lane and in unison, while a depth
// comes and goes.
TEST (Vantor_Synth_OscEngineTest, UnrenderedVibratoLfoChangesNothing)
{
    // Reads the bit pattern, since a float comparison would take 0 and -0 as equal.
    const auto bitsOf = [] (float v) { uint32_t b; std::memcpy (&b, &v, sizeof (b)); return b; };

    for (const int unison : { 0, 6 })
    {
        ThreeOscSection always, gated;
        for (auto* s : { &always, &gated })
        {
            for (int k = 0; k < 3; ++k)
            {
                auto& e = *s->engines[(size_t) k];
                // Equal seeds in both sections make the random lane phases match. Each engine is
                // prepared again after seeding and then gets its scratch blocks back, in the
                // constructor's order.
                e.seedRandom (90 + k);
                e.prepare (s->spec (s->rate));
                e.setScratchBlocks (s->level, s->pan);
                s->osc.oscUnits[(size_t) k].synth_oscN_onoff = true;
                s->g.synth_mixer_osc[(size_t) k].value = 1.0f;
            }
            // Only OSC2 gets the extra lanes, and it is also the one whose vibrato depth changes
            // below.
            s->osc.oscUnits[1].synth_oscN_unison = unison;
            s->startNote (48);
        }

        // One note runs through all three parts. The depth is 0, then 0.6, then 0 again, so the
        // gated section has to pick the LFO up at the right point and may let go only when the
        // result no longer depends on it.
        for (int part = 0; part < 3; ++part)
        {
            for (auto* s : { &always, &gated })
                s->g.synth_vib_osc2dep.value = part == 1 ? 0.6f : 0.0f;
            always.render (9000, 150);
            gated.render (9000, 150, {}, true);
            for (size_t k = 0; k < 3; ++k)
                for (size_t i = 0; i < 9000; ++i)
                    ASSERT_TRUE (bitsOf (always.left[k][i]) == bitsOf (gated.left[k][i])
                                 && bitsOf (always.right[k][i]) == bitsOf (gated.right[k][i]))
                        << "unison " << unison << " part " << part << " engine " << k << " sample " << i;
        }
        // Confirms that the LFO was indeed left out at the end, without which equal output would
        // say nothing about the gate.
        EXPECT_FALSE (gated.engines[0]->vibratoLfoWanted) << unison;
    }
}
