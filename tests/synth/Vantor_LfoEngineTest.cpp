#include "model/LfoData.h"
#include "model/SynthGlobalData.h"
#include "synth/Vantor_LfoEngine.h"
#include "synth/zuWavetableHandler.h"
#include "tests/synth/ModEngineTestRig.h"

#include <gtest/gtest.h>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <utility>
#include <vector>

namespace
{
/** One LFO unit (LFO1, the synthesiser's instance, on display) prepared at `rate`. */
struct LfoFixture
{
    explicit LfoFixture (double rate = 10000.0, int maxBlock = 64, int voice = 0)
        : engine (lfoData, globalData, 0, voice), sampleRate (rate), blockSize (maxBlock)
    {
        globalData.currentVoiceIndex = 0;
        unit().lfoN_rate = 0.25f;
        engine.prepare ({ rate, (juce::uint32) maxBlock, 2 });
    }

    LfoData::LfoUnitData& unit() { return lfoData.lfoUnits[0]; }

    /** Prepares again, which takes the current rate without a ramp. */
    void reprepare() { engine.prepare ({ sampleRate, (juce::uint32) blockSize, 2 }); }

    /** Renders `total` samples in calls of `block` samples (the prepared size by default). */
    std::vector<float> render (int total, int block = 0)
    {
        return renderModulation (total, block > 0 ? block : blockSize, [this] (auto& b, int n)
        {
            engine.processBlock (b, 0.0f, true, 0, false, n);
        });
    }

    /** Frequency in Hz of a rising ramp (wave 2), from the spacing of its first and last wrap. */
    double measureRampHz (int total)
    {
        const auto out = render (total);
        int first = -1, last = -1, wraps = 0;

        for (size_t i = 1; i < out.size(); ++i)
        {
            if (out[i] < out[i - 1] - 0.5f)
            {
                if (first < 0)
                    first = (int) i;
                last = (int) i;
                ++wraps;
            }
        }

        return wraps < 2 ? 0.0 : sampleRate * (wraps - 1) / (double) (last - first);
    }

    LfoData lfoData;
    SynthGlobalData globalData;
    Vantor_LfoEngine engine;
    double sampleRate;
    int blockSize;
};
} // namespace

TEST (Vantor_LfoEngine, DefaultBellCyclesEveryFourAndAHalfSeconds)
{
    LfoFixture f;
    const auto out = f.render (200000);   // 20 s

    std::vector<double> rises;   // upward crossings of 0.5, interpolated
    for (size_t i = 1; i < out.size(); ++i)
        if (out[i - 1] < 0.5f && out[i] >= 0.5f)
            rises.push_back ((double) i - 1.0 + (0.5 - out[i - 1]) / (out[i] - out[i - 1]));

    ASSERT_GE (rises.size(), 4u);
    for (size_t k = 1; k < rises.size(); ++k)
        EXPECT_NEAR ((rises[k] - rises[k - 1]) / f.sampleRate, 4.517, 0.002);

    EXPECT_NEAR (*std::min_element (out.begin(), out.end()), 0.0f, 1.0e-3f);
    EXPECT_NEAR (*std::max_element (out.begin(), out.end()), 1.0f, 1.0e-3f);
}

TEST (Vantor_LfoEngine, FreeAndSyncedRates)
{
    struct Case { float rate; int sync; float bpm; double hz; };
    const Case cases[] = {
        { 0.5f, 0, 120.0f, 1.101 },
        { 1.0f, 0, 120.0f, 20.0 },
        { 1.0f, 1, 120.0f, 32.0 },                  // sixty-fourth notes
        { 0.74f, 1, 120.0f, 8.0 },           // sixteenths
        { 0.74f, 1, 90.0f, 6.0 },            // follow the tempo
        { 0.5f, 2, 120.0f, 1.5 },                   // triplet half notes
        { 0.5f, 3, 120.0f, 1.0 / 1.5 },             // dotted half notes
    };

    for (const auto& c : cases)
    {
        LfoFixture f;
        f.globalData.bpm = c.bpm;
        f.unit().lfoN_wave = 2;
        f.unit().lfoN_rate = c.rate;
        f.unit().lfoN_sync = c.sync;
        f.reprepare();
        EXPECT_NEAR (f.measureRampHz (60000), c.hz, c.hz * 2.0e-3) << "rate " << c.rate << " sync " << c.sync;
    }
}

TEST (Vantor_LfoEngine, ShapingStagesActInOrder)
{
    // A plain ramp (wave 2) gives the phase x; each case reshapes the same phases.
    struct Case
    {
        const char* name;
        std::function<void (LfoData::LfoUnitData&)> set;
        std::function<float (float)> expected;
    };
    const Case cases[] = {
        { "inverted, squared", [] (auto& u) { u.lfoN_inv = u.lfoN_squ = true; }, [] (float x) { return (1 - x) * (1 - x); } },
        { "saturated", [] (auto& u) { u.lfoN_sat = true; }, [] (float x) { return std::tanh (1.5f * x) * 1.1047914f; } },
        { "offset 0", [] (auto& u) { u.lfoN_offset = 0.0f; }, [] (float x) { return x - 1; } },
        { "offset 1 clips", [] (auto& u) { u.lfoN_offset = 1.0f; }, [] (float) { return 1.0f; } },
        { "bipolar", [] (auto& u) { u.lfoN_bipolar = true; }, [] (float x) { return 2 * x - 1; } },
        { "bipolar at half level", [] (auto& u) { u.lfoN_bipolar = true; u.lfoN_lev = 0.5f; }, [] (float x) { return x - 0.5f; } },
        { "offset before bipolar", [] (auto& u) { u.lfoN_bipolar = true; u.lfoN_offset = 0.75f; }, [] (float x) { return std::min (1.0f, 2 * x); } },
        { "level 0", [] (auto& u) { u.lfoN_lev = 0.0f; }, [] (float) { return 0.0f; } },
    };

    for (const auto& c : cases)
    {
        LfoFixture plain, shaped;
        for (auto* f : { &plain, &shaped })
        {
            f->unit().lfoN_wave = 2;
            f->unit().lfoN_rate = 0.5f;
        }
        c.set (shaped.unit());

        const auto x = plain.render (20000);
        const auto y = shaped.render (20000);

        float worst = 0.0f;
        for (size_t i = 0; i < x.size(); ++i)
            if (x[i] > 0.01f && x[i] < 0.99f)   // away from the table's wrap-around segment
                worst = std::max (worst, std::abs (y[i] - c.expected (x[i])));

        EXPECT_LT (worst, 2.0e-3f) << c.name;
    }
}

TEST (Vantor_LfoEngine, OneShotHoldsOnlyWhenRetriggered)
{
    LfoFixture f;
    f.unit().lfoN_wave = 2;
    f.unit().lfoN_rate = 1.0f;          // 20 Hz: 500 samples per cycle
    f.unit().lfoN_oneshot = true;
    f.reprepare();

    // Without retrigger the unit keeps cycling.
    auto out = f.render (5000);
    int wraps = 0;
    for (size_t i = 1; i < out.size(); ++i)
        wraps += out[i] < out[i - 1] - 0.5f ? 1 : 0;
    EXPECT_GE (wraps, 9);

    // With it, one cycle after the note the ramp holds its end value until the next note.
    f.unit().lfoN_retrig = true;
    f.engine.startNote (-1);
    out = f.render (5000);
    EXPECT_LT (out[10], 0.1f);
    for (size_t i = 600; i < out.size(); ++i)
        ASSERT_NEAR (out[i], 0.9999f, 1.0e-3f) << i;

    f.engine.startNote (-1);
    EXPECT_LT (f.render (64)[0], 0.1f);
}

TEST (Vantor_LfoEngine, RetriggerRestartsAtThePhaseOffsetAfterTheDelay)
{
    LfoFixture f (10000.0, 1);          // one-sample blocks: the delay is exact
    f.unit().lfoN_wave = 2;
    f.unit().lfoN_rate = 0.5f;
    f.unit().lfoN_retrig = true;
    f.unit().lfoN_delay = 0.5f;         // round (10 x 0.5^6 x 10000) = 1563 samples
    f.unit().lfoN_ph = 0.25f;
    f.render (777);

    f.engine.startNote (-1);
    const auto out = f.render (3000);

    for (int i = 0; i < 1562; ++i)
        ASSERT_EQ (out[(size_t) i], 0.0f) << i;
    EXPECT_NEAR (out[1562], 0.25f, 1.0e-3f);
}

TEST (Vantor_LfoEngine, FadeInRampsLinearlyFromTheNoteStart)
{
    LfoFixture f;
    f.unit().lfoN_offset = 1.0f;        // constant 1, so the output is the fade gain itself
    f.unit().lfoN_retrig = true;
    f.unit().lfoN_fade = 0.5f;          // trunc (10000 x 10 x 0.5^6) = 1562 samples

    f.engine.startNote (-1);
    const auto out = f.render (3000);

    for (int k : { 0, 100, 781, 1500, 1560 })
        EXPECT_NEAR (out[(size_t) k], (float) (k + 1) / 1562.0f, 1.0e-4f) << k;
    for (size_t k = 1561; k < out.size(); ++k)
        ASSERT_EQ (out[k], 1.0f) << k;

    // A later note without fade leaves the signal untouched.
    f.unit().lfoN_fade = 0.0f;
    f.engine.startNote (-1);
    EXPECT_EQ (f.render (64)[0], 1.0f);
}

TEST (Vantor_LfoEngine, SubBlocksOfOneHostBlockStayOnTheSyncedPhase)
{
    // A host block split by note events hands the same song position to each sub-block.
    LfoFixture whole, split;
    for (auto* f : { &whole, &split })
    {
        f->unit().lfoN_wave = 2;
        f->unit().lfoN_sync = 1;
        f->unit().lfoN_rate = 0.56f;     // quarter notes: 2 Hz at 120 BPM
        f->globalData.hostPpqPosition = 0.25f;  // a quarter of a cycle into the song
        f->reprepare();
    }

    const auto a = whole.render (64, 64);
    const auto b = split.render (64, 20);

    EXPECT_NEAR (a[0], 0.25f + 2.0f / 10000.0f, 1.0e-4f);
    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_NEAR (a[i], b[i], 1.0e-6f) << i;

    // A new position puts the phase there again.
    whole.globalData.hostPpqPosition = 1.0f;
    EXPECT_NEAR (whole.render (1)[0], 0.0f + 2.0f / 10000.0f, 1.0e-4f);
}

TEST (Vantor_LfoEngine, DisplayAndTraceComeFromTheDisplayedInstanceOnly)
{
    LfoFixture shown (10000.0, 64, 3), hidden (10000.0, 64, 4);
    for (auto* f : { &shown, &hidden })
    {
        f->globalData.currentVoiceIndex = 3;
        f->globalData.srcDisplayValues[7] = -5.0f;
        f->lfoData.traceRecording = true;
        f->unit().lfoN_offset = 1.0f;
    }

    shown.render (64);
    hidden.render (64);
    EXPECT_EQ (shown.globalData.srcDisplayValues[7], 1.0f);
    EXPECT_EQ (shown.unit().phaseTrace.size(), 1u);
    EXPECT_EQ (hidden.globalData.srcDisplayValues[7], -5.0f);
    EXPECT_TRUE (hidden.unit().phaseTrace.empty());

    // Mono trigger: whichever instance runs is shown.
    hidden.unit().lfoN_trig = 1;
    hidden.render (64);
    EXPECT_EQ (hidden.globalData.srcDisplayValues[7], 1.0f);

    // Switched off: zeros, and the phase still goes to the trace.
    shown.unit().lfoN_onoff = false;
    const auto out = shown.render (64);
    EXPECT_EQ (out[0], 0.0f);
    EXPECT_EQ (shown.globalData.srcDisplayValues[7], 0.0f);
    EXPECT_EQ (shown.unit().phaseTrace.size(), 2u);

    // A trace handed to the editor is not written, and a full one never grows.
    shown.unit().traceReady = true;
    shown.render (64);
    EXPECT_EQ (shown.unit().phaseTrace.size(), 2u);
    shown.unit().traceReady = false;
    const auto capacity = shown.unit().phaseTrace.capacity();
    shown.render (64 * ((int) capacity + 10));
    EXPECT_EQ (shown.unit().phaseTrace.size(), capacity);
    EXPECT_EQ (shown.unit().phaseTrace.capacity(), capacity);
}

// The four-phase table read and the one-pass tail of the shaping give what a JUCE lookup table
// of the same waveform and one vector operation per stage give, bit for bit, for every waveform
// and stage setting, on phases that include both ends and a block with a scalar tail.
TEST (Vantor_LfoEngine, ShapingMatchesTableLookupAndOneStageAtATime)
{
    constexpr std::array<int, Vantor_LfoEngine::numWaves> shapes { 0, 2, 6, 9, 7, 10, 14, 18 };
    juce::SharedResourcePointer<zuWavetableHandler> handler;
    juce::dsp::LookupTableTransform<float> saturation;
    saturation.initialise ([] (float v) { return std::tanh (1.5f * v) * 1.1047914f; }, -1.0f, 1.0f, Vantor_LfoEngine::tablePoints);

    constexpr int n = 203;
    std::vector<float> phase ((size_t) n);
    std::mt19937 rng (3);
    std::uniform_real_distribution<float> dist (0.0f, 1.0f);
    for (auto& p : phase)
        p = dist (rng);
    phase[0] = 0.0f;
    phase[1] = 1.0f;
    phase[2] = 126.5f / 127.0f;
    phase[n - 1] = 1.0f;

    LfoFixture f;
    auto& u = f.unit();
    for (int wave = 0; wave < Vantor_LfoEngine::numWaves; ++wave)
    {
        juce::dsp::LookupTableTransform<float> table;
        table.initialise (handler->getWavetableFunc (shapes[(size_t) wave]), 0.0f, 1.0f, Vantor_LfoEngine::tablePoints);

        for (int flags = 0; flags < 16; ++flags)
        {
            for (const auto& [offsetParam, levelParam] : { std::pair { 0.5f, 1.0f }, std::pair { 0.8f, 0.3f }, std::pair { 0.1f, 0.77f } })
            {
                u.lfoN_wave = wave;
                u.lfoN_inv = (flags & 1) != 0;
                u.lfoN_squ = (flags & 2) != 0;
                u.lfoN_sat = (flags & 4) != 0;
                u.lfoN_bipolar = (flags & 8) != 0;
                u.lfoN_offset = offsetParam;
                u.lfoN_lev = levelParam;

                std::vector<float> expected ((size_t) n), actual ((size_t) n);
                float* e = expected.data();
                table.processUnchecked (phase.data(), e, (size_t) n);
                if (u.lfoN_inv)
                {
                    juce::FloatVectorOperations::negate (e, e, n);
                    juce::FloatVectorOperations::add (e, 1.0f, n);
                }
                if (u.lfoN_squ)
                    juce::FloatVectorOperations::multiply (e, e, n);
                if (u.lfoN_sat)
                    saturation.process (e, e, (size_t) n);
                const float offset = 2.0f * offsetParam - 1.0f;
                if (offset != 0.0f)
                    juce::FloatVectorOperations::add (e, offset, n);
                if (u.lfoN_bipolar)
                {
                    juce::FloatVectorOperations::add (e, -0.5f, n);
                    juce::FloatVectorOperations::multiply (e, 2.0f, n);
                }
                if (levelParam != 1.0f)
                    juce::FloatVectorOperations::multiply (e, levelParam, n);
                juce::FloatVectorOperations::clip (e, e, -1.0f, 1.0f, n);

                for (const int length : { n, 3 })
                {
                    f.engine.renderShape (u, phase.data(), actual.data(), length);
                    for (int i = 0; i < length; ++i)
                        ASSERT_EQ (std::memcmp (&actual[(size_t) i], &expected[(size_t) i], sizeof (float)), 0)
                            << "wave " << wave << " flags " << flags << " sample " << i << ": " << actual[(size_t) i] << " vs " << expected[(size_t) i];
                }
            }
        }
    }
}

TEST (Vantor_LfoEngine, ExtremeSettingsStayFiniteAndBounded)
{
    const float values[] = { -100000.0f, -1.0f, 0.0f, 0.5f, 1.0f, 100000.0f };
    const int choices[] = { -5, 0, 1, 3, 7, 99 };
    const double rates[] = { 22050.0, 192000.0 };

    int run = 0;
    for (const double sr : rates)
    {
        for (const float v : values)
        {
            for (const int c : choices)
            {
                LfoFixture f (sr, 32);
                auto& u = f.unit();
                u.lfoN_rate = u.lfoN_ph = u.lfoN_offset = u.lfoN_lev = v;
                u.lfoN_delay = u.lfoN_fade = std::abs (v) > 1.0f ? v : 0.0f;
                u.lfoN_wave = u.lfoN_sync = u.lfoN_trig = c;
                u.lfoN_inv = u.lfoN_squ = u.lfoN_bipolar = (run & 1) != 0;
                u.lfoN_sat = u.lfoN_retrig = u.lfoN_oneshot = (run & 2) != 0;
                f.globalData.bpm = (run & 4) != 0 ? 100000.0f : 0.0f;
                f.globalData.hostPpqPosition = (run & 8) != 0 ? 100000.0f : -1.0f;
                ++run;

                const auto out = renderPastTheLimits (f, 2000);

                for (const float s : out)
                    ASSERT_TRUE (std::isfinite (s) && std::abs (s) <= 1.0f) << "value " << v << " choice " << c << " rate " << sr;
            }
        }
    }
}
