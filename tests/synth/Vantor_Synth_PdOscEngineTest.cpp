#include "synth/Vantor_Synth_PdOscEngine.h"
#include "tests/synth/OscEngineTestRig.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <functional>
#include <vector>
#include "tests/synth/StoredRender.h"

namespace
{
/** One voice's PD engine in the test rig: PD 1 and PD 2 rendered into pairs 0 and 1. */
struct PdSection : OscEngineTestRig
{
    explicit PdSection (double sampleRate = 48000.0, int voice = 0) : rate (sampleRate)
    {
        engine = std::make_unique<Vantor_Synth_PdOscEngine> (osc, voice);
        engine->prepare (spec (rate));
        engine->setScratchBlocks (level, pan);
        vibrato.prepare (spec (rate));
        g.oscmode = 3;
        for (int k = 0; k < 2; ++k)
            osc.oscUnits[(size_t) k].synth_oscN_phpos = 0.0f;
    }

    void startNote (float note, float origin = -1.0f)
    {
        engine->startNote (g, note, origin, 1.0f, 1.0, 0);
    }

    /** Renders `total` samples in blocks of `block` into left/right of PD 1 and PD 2. */
    void render (int total, int block = 256)
    {
        for (auto* set : { &left, &right })
            for (auto& c : *set)
                c.assign ((size_t) total, 0.0f);

        for (int done = 0; done < total; done += block)
        {
            const int n = std::min (block, total - done);
            auto v = views (n);
            engine->processOsc12 (v.pair[0], v.pair[1], v.phase, v.scratch, v.width, v.modA, modB, v.shared, v.lfo,
                                  vibrato, g, glide, 0, n);
            for (size_t k = 0; k < 2; ++k)
                for (int i = 0; i < n; ++i)
                {
                    left[k][(size_t) (done + i)] = v.pair[k].getSample (0, i);
                    right[k][(size_t) (done + i)] = v.pair[k].getSample (1, i);
                }
        }
    }

    std::vector<float> tail (int k, int skip) const
    {
        return { left[(size_t) k].begin() + skip, left[(size_t) k].end() };
    }

    void setBreakPoint (int k, float x, float y, float range)
    {
        auto& r = osc.oscUnits[(size_t) k];
        r.synth_pdosc_xN.value = x;
        r.synth_pdosc_yN.value = y;
        r.synth_pdoscN_yrange.value = range;
    }

    double rate;
    float glide = 0.0f;
    std::unique_ptr<Vantor_Synth_PdOscEngine> engine;
    std::array<std::vector<float>, 2> left, right;
};

double noteHz (double note) { return 440.0 * std::pow (2.0, (note - 69.0) / 12.0); }

/** Magnitudes of harmonics 1..count of one ideal cycle of the distorted cosine (DFT of 8192 points). */
std::vector<double> idealHarmonics (float x, float y, int count)
{
    constexpr int N = 8192;
    std::vector<double> mags;
    for (int h = 1; h <= count; ++h)
    {
        double re = 0.0, im = 0.0;
        for (int i = 0; i < N; ++i)
        {
            const float p = (float) i / (float) N;
            const double v = std::cos (juce::MathConstants<double>::twoPi * PolyPd::bend (p, x, y));
            const double a = juce::MathConstants<double>::twoPi * h * i / N;
            re += v * std::cos (a);
            im -= v * std::sin (a);
        }
        mags.push_back (2.0 * std::sqrt (re * re + im * im) / N);
    }
    return mags;
}

double db (double ratio) { return 20.0 * std::log10 (std::max (ratio, 1.0e-12)); }
} // namespace

//==============================================================================
TEST (PolyPd, TransferMeetsTheBreakPointAndEnds)
{
    struct Case { float x, y, p, bent; };
    const Case cases[] {
        { 0.5f, 0.5f, 0.3f, 0.3f },         // on the diagonal: no distortion
        { 0.25f, 0.75f, 0.25f, 0.75f },     // at the break point
        { 0.25f, 0.75f, 0.125f, 0.375f },   // half way up the first line
        { 0.25f, 0.75f, 0.625f, 0.875f },   // half way along the second line
        { 0.5f, 4.995f, 0.5f, 4.995f },     // y 0.999 x range 5: about five cycles before the break point
        { 0.5f, 4.995f, 0.75f, 2.9975f },   // and falling back to 1 after it
        { 0.018f, 0.001f, 0.999999f, 1.0f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (PolyPd::bend (c.p, c.x, c.y), c.bent, 1.0e-5f) << c.x << " " << c.y << " " << c.p;
}

TEST (PolyPd, EveryBlockLengthMatchesTheExactCosine)
{
    // Lengths around the SIMD width: the four-at-a-time part stays within the parabola's error,
    // the one to three left over are exact.
    juce::Random rnd (7);
    for (int n = 1; n <= 11; ++n)
    {
        std::vector<float> ph ((size_t) n), xs ((size_t) n), ys ((size_t) n), expected ((size_t) n);
        for (int i = 0; i < n; ++i)
        {
            ph[(size_t) i] = rnd.nextFloat();
            xs[(size_t) i] = 0.018f + 0.964f * rnd.nextFloat();
            ys[(size_t) i] = 0.001f + 4.995f * rnd.nextFloat();
            expected[(size_t) i] = std::cos (juce::MathConstants<float>::twoPi * PolyPd::bend (ph[(size_t) i], xs[(size_t) i], ys[(size_t) i]));
        }
        PolyPd::processBlock (ph.data(), xs.data(), ys.data(), n);
        for (int i = 0; i < n; ++i)
        {
            const float tol = i < (n / 4) * 4 ? 0.0015f : 1.0e-6f;
            EXPECT_NEAR (ph[(size_t) i], expected[(size_t) i], tol) << "n " << n << " sample " << i;
        }
    }
}

//==============================================================================
TEST (Vantor_Synth_PdOscEngine, OversamplingFactorFollowsTheSampleRate)
{
    struct Case { double rate; int factor; };
    for (const auto& c : { Case { 44100.0, 4 }, Case { 48000.0, 4 }, Case { 480000.0, 4 }, Case { 768000.0, 2 } })
    {
        PdSection s (c.rate);
        EXPECT_EQ (s.engine->getOverSampFactor(), c.factor) << c.rate;
        // The break point glides over 1.5 ms of oversampled time.
        EXPECT_EQ (s.engine->getRampLength(), (int) std::floor (c.factor * 0.0015 * c.rate)) << c.rate;
    }
}

TEST (Vantor_Synth_PdOscEngine, NotesSoundAtTheirPitchAtEveryRate)
{
    struct Case { double rate; float note; int block; };
    const Case cases[] { { 44100.0, 69.0f, 256 }, { 48000.0, 57.0f, 7 }, { 96000.0, 81.0f, 13 },
                         { 192000.0, 45.0f, 512 }, { 768000.0, 69.0f, 130 } };
    for (const auto& c : cases)
    {
        PdSection s (c.rate);
        s.setBreakPoint (1, 0.2f, 0.8f, 3.0f);
        s.g.synth_mixer_osc[1].value = 1.0f;
        s.startNote (c.note);
        const int total = (int) (0.25 * c.rate);
        s.render (total, c.block);

        const auto f = measureFrequency (s.tail (0, total / 5), c.rate);
        EXPECT_NEAR (centsBetween (f, noteHz (c.note)), 0.0, 2.0) << c.rate << " " << c.note;

        // PD 2 is bent: its fundamental is still the note's.
        const WindowedSignal w2 (s.tail (1, total / 5), c.rate);
        const double fund = w2.magnitudeAt (noteHz (c.note));
        EXPECT_GT (fund, w2.magnitudeAt (noteHz (c.note) * 1.5) * 30.0) << c.rate;
    }
}

TEST (Vantor_Synth_PdOscEngine, DefaultBreakPointGivesAPlainCosine)
{
    // x 0.5 maps to 0.964 x 0.5 + 0.018 = 0.5: the break point lies on the diagonal. Odd block
    // lengths leave one to three samples beyond the SIMD width in every block.
    for (const int block : { 256, 7, 13, 130 })
    {
        PdSection s;
        s.startNote (57.0f);
        s.render (24000, block);
        EXPECT_FLOAT_EQ (s.engine->getXTarget (0), 0.5f);
        EXPECT_FLOAT_EQ (s.engine->getYTarget (0), 0.5f);

        const WindowedSignal w (s.tail (0, 4800), 48000.0);
        const double fund = w.magnitudeAt (220.0);
        // Level: 0.3 x level curve (1) x pan curve (0.5) = 0.3 x sqrt (0.5).
        EXPECT_NEAR (fund, 0.3 * std::sqrt (0.5), 0.01) << block;
        for (int h = 2; h <= 6; ++h)
            EXPECT_LT (db (w.magnitudeAt (220.0 * h) / fund), -50.0) << "block " << block << " harmonic " << h;
    }
}

TEST (Vantor_Synth_PdOscEngine, BreakPointShapesTheSpectrumAsThePhaseTransferPredicts)
{
    struct Case { float x, y, range; };
    const Case cases[] { { 0.2f, 0.5f, 1.0f }, { 0.8f, 0.3f, 1.0f }, { 0.5f, 0.999f, 5.0f },
                         { 0.1f, 0.9f, 2.5f }, { 0.0f, 1.0f, 1.0f } };
    for (const auto& c : cases)
    {
        PdSection s;
        s.setBreakPoint (0, c.x, c.y, c.range);
        s.startNote (45.0f);    // 110 Hz: twelve harmonics lie far below the filters' edge
        s.render (48000);

        const float xs = 0.964f * juce::jlimit (1.0e-6f, 0.999999f, c.x) + 0.018f;
        const float ys = juce::jlimit (0.001f, 0.999f, c.y) * c.range;
        const auto ideal = idealHarmonics (xs, ys, 12);
        const WindowedSignal w (s.tail (0, 9600), 48000.0);
        const double level = 0.3 * std::sqrt (0.5);

        for (int h = 1; h <= 12; ++h)
        {
            const double got = w.magnitudeAt (110.0 * h) / level;
            const double want = ideal[(size_t) h - 1];
            if (want > 0.03)
                EXPECT_NEAR (db (got), db (want), 0.5) << c.x << " " << c.y << " " << c.range << " harmonic " << h;
            else
                EXPECT_LT (got, 0.04) << c.x << " " << c.y << " " << c.range << " harmonic " << h;
        }
    }
}

TEST (Vantor_Synth_PdOscEngine, BreakPointGlidesDuringANoteButJumpsAtItsStart)
{
    PdSection s;
    s.setBreakPoint (0, 0.9f, 0.2f, 4.0f);
    s.startNote (60.0f);
    s.render (64, 64);
    // Rendered straight at the new point: no glide from the previous values.
    EXPECT_FLOAT_EQ (s.engine->getXTarget (0), 0.964f * 0.9f + 0.018f);
    EXPECT_FLOAT_EQ (s.engine->getYTarget (0), 0.8f);

    // A change mid-note glides over 288 oversampled samples (72 here): compared with a note
    // that had the new point from its start, the first block after the change still differs,
    // and two blocks later the two agree.
    PdSection a, b;
    a.setBreakPoint (0, 0.9f, 0.2f, 4.0f);
    b.setBreakPoint (0, 0.1f, 0.9f, 1.0f);
    a.startNote (60.0f);
    b.startNote (60.0f);
    a.render (64, 64);
    b.render (64, 64);

    a.setBreakPoint (0, 0.1f, 0.9f, 1.0f);
    double during = 0.0, after = 0.0;
    for (int blockNo = 0; blockNo < 3; ++blockNo)
    {
        a.render (64, 64);
        b.render (64, 64);
        for (size_t i = 0; i < 64; ++i)
        {
            const double d = std::abs (a.left[0][i] - b.left[0][i]);
            if (blockNo == 0 && i >= 8 && i < 32)
                during = std::max (during, d);
            if (blockNo == 2)
                after = std::max (after, d);
        }
    }
    EXPECT_GT (during, 0.05);
    EXPECT_LT (after, 0.01);
}

TEST (Vantor_Synth_PdOscEngine, SilentOrSwitchedOffOscillatorsRenderZerosButTheLfoRuns)
{
    PdSection s;
    s.osc.oscUnits[0].synth_oscN_onoff = false;            // PD 1 off
    s.osc.oscUnits[1].synth_oscN_onoff = true;
    s.g.synth_mixer_osc[1].value = 0.0f;                   // PD 2 silent
    s.g.vibRateHz = 5.0f;
    s.startNote (60.0f);
    s.render (4800, 480);

    for (size_t k = 0; k < 2; ++k)
        for (const auto* ch : { &s.left[k], &s.right[k] })
            for (const float v : *ch)
                ASSERT_EQ (v, 0.0f);

    // The vibrato waveform of the voice is still written (5 Hz: the last block is not flat).
    float lo = 1.0f, hi = -1.0f;
    for (int i = 0; i < 480; ++i)
    {
        lo = std::min (lo, s.lfo.getSample (0, i));
        hi = std::max (hi, s.lfo.getSample (0, i));
    }
    EXPECT_GT (hi - lo, 0.05f);
}

TEST (Vantor_Synth_PdOscEngine, PdTwoVibratesWhilePdOneIsOff)
{
    PdSection s;
    s.osc.oscUnits[0].synth_oscN_onoff = false;
    s.osc.oscUnits[1].synth_oscN_onoff = true;
    s.g.synth_mixer_osc[1].value = 1.0f;
    s.g.vibRateHz = 4.0f;
    s.g.synth_vib_osc2dep.value = 1.0f;
    s.startNote (69.0f);
    s.render (48000);

    // Depth 1 swings the pitch by +-15 %: count the zero-crossing rate in 20 ms windows.
    const auto& x = s.left[1];
    double lo = 1.0e9, hi = 0.0;
    for (int w = 2; w < 48; ++w)
    {
        const std::vector<float> part (x.begin() + w * 960, x.begin() + (w + 1) * 960);
        const double f = measureFrequency (part, 48000.0);
        lo = std::min (lo, f);
        hi = std::max (hi, f);
    }
    EXPECT_LT (lo, 440.0 * 0.9);
    EXPECT_GT (hi, 440.0 * 1.1);
}

TEST (Vantor_Synth_PdOscEngine, VibratoDelayIsTimedInRealTime)
{
    // Delay d gives 10 d^6 s; d = 0.01^(1/6) is 100 ms, however fast the phasor runs.
    PdSection s;
    s.g.vibRateHz = 8.0f;
    s.g.synth_vib_osc1dep.value = 1.0f;
    s.g.synth_vib_delay.value = (float) std::pow (0.01, 1.0 / 6.0);
    s.startNote (69.0f);
    s.render (14400, 240);   // 300 ms

    auto window = [&] (int from, int to)
    { return measureFrequency ({ s.left[0].begin() + from, s.left[0].begin() + to }, 48000.0); };

    // Steady for the first 90 ms, swinging afterwards.
    for (int w = 0; w < 4; ++w)
        EXPECT_NEAR (window (w * 960, (w + 1) * 960 + 48), 440.0, 2.0) << w;

    double swing = 0.0;
    for (int w = 6; w < 14; ++w)
        swing = std::max (swing, std::abs (window (w * 960, (w + 1) * 960) - 440.0));
    EXPECT_GT (swing, 20.0);
}

TEST (Vantor_Synth_PdOscEngine, DisplayVoiceHandsItsBreakPointsToTheEditor)
{
    PdSection shown (48000.0, 3), hidden (48000.0, 4);
    for (auto* s : { &shown, &hidden })
    {
        s->g.currentVoiceIndex = 3;
        s->setBreakPoint (0, 0.3f, 0.6f, 2.0f);
        s->osc.pdDispChanged = false;
        s->startNote (60.0f);
        s->render (64, 64);
    }
    EXPECT_TRUE (shown.osc.pdDispChanged);
    EXPECT_FLOAT_EQ (shown.osc.oscUnits[0].pdDispX, 0.3f);
    EXPECT_FLOAT_EQ (shown.osc.oscUnits[0].pdDispY, 0.6f);
    EXPECT_FLOAT_EQ (shown.osc.oscUnits[0].pdDispYRange, 2.0f);
    EXPECT_FALSE (hidden.osc.pdDispChanged);

    // Unchanged values raise no flag at the next hand-off (four blocks on).
    shown.osc.pdDispChanged = false;
    shown.render (64 * 8, 64);
    EXPECT_FALSE (shown.osc.pdDispChanged);
}

TEST (Vantor_Synth_PdOscEngine, ExtremeSettingsAndRandomAutomationStayFiniteAndBounded)
{
    juce::Random rnd (2024);
    PdSection s;
    auto extreme = [&rnd]
    {
        const float picks[] { 0.0f, 1.0f, -100000.0f, 100000.0f, 1.0e-30f, -1.0f };
        return rnd.nextBool() ? picks[rnd.nextInt (6)] : rnd.nextFloat() * 2.0f - 1.0f;
    };
    auto randomSlots = [&] (OscData::ModTarget& t)
    {
        t.value = extreme();
        t.modActive = rnd.nextBool();
        t.modsrc1 = rnd.nextInt (25);
        t.modsrc2 = rnd.nextInt (25);
        t.moddep1 = rnd.nextFloat() * 2.0f - 1.0f;
        t.moddep2 = rnd.nextFloat() * 2.0f - 1.0f;
    };

    for (int round = 0; round < 150; ++round)
    {
        for (int k = 0; k < 2; ++k)
        {
            auto& r = s.osc.oscUnits[(size_t) k];
            r.synth_oscN_onoff = rnd.nextInt (4) != 0;
            r.synth_oscN_oct = (float) rnd.nextInt ({ -2, 3 });
            r.synth_oscN_phpos = rnd.nextBool() ? -1.0f : rnd.nextFloat();
            for (auto* t : { &r.synth_pdosc_xN, &r.synth_pdosc_yN, &r.synth_pdoscN_yrange,
                             &r.synth_oscN_tune, &r.synth_oscN_fine })
                randomSlots (*t);
            s.g.synth_mixer_osc[k].value = extreme();
            s.g.synth_mixer_oscpan[k].value = rnd.nextFloat();
        }
        randomPitchGlobals (s.g, rnd, true);
        s.glide = rnd.nextBool() ? 0.0f : rnd.nextFloat();

        s.fillModulation (extreme, extreme);

        if (round % 5 == 0)
            s.startNote ((float) rnd.nextInt (128), rnd.nextBool() ? -1.0f : (float) rnd.nextInt (128));

        s.render (1 + rnd.nextInt (OscEngineTestRig::maxBlock), 1 + rnd.nextInt (OscEngineTestRig::maxBlock));

        // 0.3 x a gain of at most 1 x a cosine; a bent cosine near the host's Nyquist rings the
        // sharp decimation filters by up to about half again: bounded, never runaway.
        for (size_t k = 0; k < 2; ++k)
            for (const auto* ch : { &s.left[k], &s.right[k] })
                for (const float v : *ch)
                    ASSERT_TRUE (std::isfinite (v) && std::abs (v) <= 0.6f) << round << " " << k << " " << v;
    }
}

namespace
{
/** Both oscillators with vibrato, a glide and moving break points, in blocks of uneven length;
    then PD 1 off and on again. Frames of PD 1's and PD 2's left and right, the same drift
    every run; `change` (when set) runs before the first note. */
storedrender::Render renderBothPhases (const std::function<void (PdSection&)>& change = {})
{
    PdSection s;
    for (size_t k = 0; k < 2; ++k)
        s.engine->phasors[k].seedRandom (5 + (juce::int64) k);
    s.engine->prepare (s.spec (s.rate));
    for (int k = 0; k < 2; ++k)
    {
        s.osc.oscUnits[(size_t) k].synth_oscN_onoff = true;
        s.g.synth_mixer_osc[(size_t) k].value = 0.8f;
        s.setBreakPoint (k, 0.2f + 0.4f * (float) k, 0.7f, 2.5f);
    }
    s.g.vibRateHz = 5.0f;
    s.g.synth_vib_osc1dep.value = 0.3f;
    s.g.synth_vib_osc2dep.value = 0.6f;
    s.glide = 0.4f;
    if (change)
        change (s);
    s.startNote (45.0f);
    s.startNote (64.0f, 45.0f);

    storedrender::Render r { 4, {} };
    const auto keep = [&s, &r]
    {
        for (size_t i = 0; i < s.left[0].size(); ++i)
            for (size_t k = 0; k < 2; ++k)
            {
                r.samples.push_back (s.left[k][i]);
                r.samples.push_back (s.right[k][i]);
            }
    };
    for (const int block : { 256, 37, 200 })
    {
        s.render (2400, block);
        keep();
        s.setBreakPoint (0, 0.1f * (float) block / 37.0f, 0.4f, 1.5f);
    }
    s.osc.oscUnits[0].synth_oscN_onoff = false;
    s.render (1000, 128);
    keep();
    s.osc.oscUnits[0].synth_oscN_onoff = true;
    s.render (1000, 128);
    keep();
    return r;
}

constexpr const char* pdEngineRender = "pd-engine-both-phases";
} // namespace

// Compared with a stored render on every machine: every 8th of its 9,200 frames.
TEST (Vantor_Synth_PdOscEngine, RenderMatchesItsStoredRender)
{
    const auto r = renderBothPhases();
    if (storedrender::writing() != storedrender::Writing::no)
        GTEST_SKIP() << storedrender::write ({ { pdEngineRender, r } }, 8);

    float loudest[2] {};
    for (int f = 0; f < 7200; ++f)
        for (int k = 0; k < 2; ++k)
            loudest[k] = std::max (loudest[k], r.samples[(size_t) (4 * f + 2 * k)]);
    EXPECT_GT (loudest[0], 0.05f);     // both sound
    EXPECT_GT (loudest[1], 0.05f);

    const auto result = storedrender::matchesStored (pdEngineRender, r);
    EXPECT_TRUE (result);
    if (result)
        std::cout << "  " << result.message() << "\n";

    // A cent of detune lies outside the bounds.
    const auto detuned = storedrender::matchesStored (pdEngineRender, renderBothPhases ([] (PdSection& s) { s.g.synth_fine = 1.0f; }));
    EXPECT_FALSE (detuned);
    std::cout << "  a cent of detune: " << detuned.message() << "\n";
}

// The extra: the same render to the bit where a print was recorded under this machine's
// fingerprint; a visible skip with the fingerprint elsewhere.
TEST (Vantor_Synth_PdOscEngine, RenderKeepsItsBitsWhenBothPhasesRunTogether)
{
    if (storedrender::writing() != storedrender::Writing::no)
        GTEST_SKIP() << "writing mode: the print is written by the stored-render test";
    if (const auto reason = storedrender::printsDoNotApply())
        GTEST_SKIP() << *reason;

    const auto recorded = storedrender::recordedPrint (pdEngineRender);
    ASSERT_TRUE (recorded.has_value()) << "no print under this machine's fingerprint";
    const auto print = renderBothPhases().print();
    EXPECT_EQ (print, *recorded) << std::hex << print;
}
