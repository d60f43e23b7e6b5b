#include "model/SahData.h"
#include "model/SynthGlobalData.h"
#include "synth/Vantor_SahEngine.h"
#include "tests/synth/ModEngineTestRig.h"

#include <gtest/gtest.h>
#include <cmath>
#include <set>
#include <vector>

namespace
{
constexpr float sixteenths = 0.74f;     // synced rate value of a sixteenth note

/** The synthesiser's S&H instance, on display, at 10 kHz with a fixed random seed. With
    `clocked`, the clock runs in sixteenths at 120 BPM: a new value every 1250 samples. */
struct SahFixture
{
    explicit SahFixture (bool clocked = true, int maxBlock = 64, int voice = 0)
        : engine (sahData, globalData, 0, voice), blockSize (maxBlock)
    {
        globalData.currentVoiceIndex = 0;
        engine.sahRandom.setSeed (1234);
        if (clocked)
        {
            sahData.sah_sync = 1;
            sahData.sah_rate = sixteenths;
        }
        reprepare();
    }

    void reprepare() { engine.prepare ({ 10000.0, (juce::uint32) blockSize, 2 }); }

    std::vector<float> render (int total, int block = 0)
    {
        return renderModulation (total, block > 0 ? block : blockSize, [this] (auto& b, int n)
        {
            engine.processBlock (b, row, row, 0.0f, true, 0, false, n);
        });
    }

    /** Sample indices at which the output changes. */
    static std::vector<int> jumps (const std::vector<float>& out)
    {
        std::vector<int> at;
        for (size_t i = 1; i < out.size(); ++i)
            if (out[i] != out[i - 1])
                at.push_back ((int) i);
        return at;
    }

    SahData sahData;
    SynthGlobalData globalData;
    Vantor_SahEngine engine;
    juce::dsp::AudioBlock<float> row;
    int blockSize;
};
} // namespace

TEST (Vantor_SahEngine, HoldsEachValueForOneClockPeriod)
{
    for (const int block : { 64, 1000, 1 })
    {
        SahFixture f (true, block);
        const auto out = f.render (12400);
        const auto at = SahFixture::jumps (out);

        // After the value drawn at the start, one change per clock cycle, where the clock wraps.
        ASSERT_EQ (at.size(), 9u) << block;
        for (size_t k = 0; k < at.size(); ++k)
            EXPECT_NEAR (at[k], 1250 * (int) (k + 1), 1) << "block " << block;

        std::set<float> values (out.begin(), out.end());
        EXPECT_EQ (values.size(), 10u);
        for (const float v : values)
            EXPECT_TRUE (v >= 0.0f && v < 1.0f);
    }
}

TEST (Vantor_SahEngine, OneShotDrawsOneValuePerNote)
{
    SahFixture f;
    f.sahData.sah_retrig = f.sahData.sah_oneshot = true;

    f.engine.startNote (-1);
    const auto first = f.render (10000);
    EXPECT_TRUE (SahFixture::jumps (first).empty());

    f.engine.startNote (-1);
    const auto second = f.render (10000);
    EXPECT_TRUE (SahFixture::jumps (second).empty());
    EXPECT_NE (first[0], second[0]);
}

TEST (Vantor_SahEngine, GlideReachesEachValueAsTheNextIsDrawn)
{
    SahFixture hold, glide;
    glide.sahData.sah_mode = 1;

    const auto held = hold.render (12400);
    const auto glided = glide.render (12400);

    // A chain of straight segments: no jumps and no bends inside a clock period.
    for (size_t i = 1; i < glided.size(); ++i)
        ASSERT_LT (std::abs (glided[i] - glided[i - 1]), 1.0f / 1250.0f + 1.0e-6f) << i;

    const auto at = SahFixture::jumps (held);
    ASSERT_EQ (at.size(), 9u);
    for (size_t k = 1; k < at.size(); ++k)
    {
        // Just before a draw the glide stands on the value held over the cycle that ends.
        EXPECT_NEAR (glided[(size_t) at[k] - 1], held[(size_t) at[k] - 1], 1.0e-4f) << k;

        // ... and gets there on its last sample, not earlier: the slope holds to the end.
        const auto mid = (size_t) (at[k - 1] + at[k]) / 2;
        const auto end = (size_t) at[k] - 2;    // the step before the glide lands on its target
        EXPECT_NEAR (glided[mid + 1] - glided[mid], glided[mid] - glided[mid - 1], 1.0e-6f) << k;
        EXPECT_NEAR (glided[end] - glided[end - 1], glided[mid] - glided[mid - 1], 1.0e-6f) << k;
    }
}

TEST (Vantor_SahEngine, ShapingRangesAndOffset)
{
    struct Case { const char* name; bool bipolar; float lev; float offset; float lo; float hi; };
    const Case cases[] = {
        { "unipolar", false, 1.0f, 0.5f, 0.0f, 1.0f },
        { "bipolar", true, 1.0f, 0.5f, -1.0f, 1.0f },
        { "bipolar at quarter level", true, 0.25f, 0.5f, -0.25f, 0.25f },
        { "offset 1 unipolar is 1", false, 1.0f, 1.0f, 1.0f, 1.0f },
        { "offset 0 unipolar floors", false, 1.0f, 0.0f, 1.0e-8f, 1.0e-8f },
        { "offset 0 bipolar", true, 1.0f, 0.0f, -1.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SahFixture f;
        f.sahData.sah_bipolar = c.bipolar;
        f.sahData.sah_lev = c.lev;
        f.sahData.sah_offset = c.offset;
        const auto out = f.render (12500);

        const auto [lo, hi] = std::minmax_element (out.begin(), out.end());
        EXPECT_GE (*lo, c.lo) << c.name;
        EXPECT_LE (*hi, c.hi) << c.name;
        if (c.lo == c.hi)
            EXPECT_EQ (*lo, *hi) << c.name;
        else
            EXPECT_GT (*hi - *lo, 0.3f * (c.hi - c.lo)) << c.name;
    }
}

TEST (Vantor_SahEngine, DelayAndFadeAfterARetriggeredNote)
{
    SahFixture f;
    f.sahData.sah_retrig = true;
    f.sahData.sah_offset = 1.0f;            // constant 1 shows the gain
    f.sahData.sah_delay = 1.0f;             // 10 s
    f.sahData.sah_fade = 0.5f;              // 1562 samples

    f.engine.startNote (-1);
    const auto out = f.render (103000);

    // The block in which the delay runs out (samples 99968-100031) already sounds.
    for (size_t i = 0; i < 99968; ++i)
        ASSERT_EQ (out[i], 0.0f) << i;
    EXPECT_NEAR (out[99968], 1.0f / 1562.0f, 1.0e-5f);
    EXPECT_NEAR (out[99968 + 780], 781.0f / 1562.0f, 1.0e-4f);
    EXPECT_EQ (out.back(), 1.0f);
}

TEST (Vantor_SahEngine, SmoothingSlewsAndZeroPassesChangesAtOnce)
{
    SahFixture raw (false), smooth (false);     // a slow free clock: one value for the test
    for (auto* f : { &raw, &smooth })
        f->sahData.sah_retrig = true;
    smooth.sahData.sah_smth = 1.0f;             // 0.6 s

    raw.engine.startNote (-1);
    smooth.engine.startNote (-1);
    const auto target = raw.render (6000);
    const auto slewed = smooth.render (6000);

    const float v = target[0];
    ASSERT_GT (v, 0.05f);
    EXPECT_NEAR (slewed[5999] / v, 1.0f - std::exp (-1.0f), 0.01f);   // one time constant

    // Turned off, the next change passes unsmoothed.
    smooth.sahData.sah_smth = 0.0f;
    smooth.engine.startNote (-1);
    const auto after = smooth.render (64);
    EXPECT_EQ (after[0], after[63]);
    EXPECT_GT (after[0], 0.0f);
}

TEST (Vantor_SahEngine, PublishesThroughTheDisplayedInstanceOnly)
{
    SahFixture shown (true, 64, 2), hidden (true, 64, 5);
    for (auto* f : { &shown, &hidden })
    {
        f->globalData.currentVoiceIndex = 2;
        f->globalData.srcDisplayValues[9] = -5.0f;
        f->sahData.sah_bipolar = true;
    }

    const auto out = shown.render (64);
    hidden.render (64);
    EXPECT_EQ (shown.globalData.srcDisplayValues[9], out[0]);
    EXPECT_FLOAT_EQ (shown.sahData.displayValue.load(), (out[63] + 1.0f) * 0.5f);
    EXPECT_EQ (hidden.globalData.srcDisplayValues[9], -5.0f);
    EXPECT_EQ (hidden.sahData.displayValue.load(), 0.0f);

    // Switched off: zeros, and the display keeps its last value.
    const float shownBefore = shown.sahData.displayValue.load();
    shown.sahData.sah_onoff = false;
    EXPECT_EQ (shown.render (64)[0], 0.0f);
    EXPECT_EQ (shown.globalData.srcDisplayValues[9], out[0]);
    EXPECT_EQ (shown.sahData.displayValue.load(), shownBefore);
}

TEST (Vantor_SahEngine, ExtremeSettingsStayFiniteAndBounded)
{
    const float values[] = { -100000.0f, 0.0f, 0.5f, 1.0f, 100000.0f };
    const int choices[] = { -5, 0, 1, 3, 99 };

    int run = 0;
    for (const float v : values)
    {
        for (const int c : choices)
        {
            SahFixture f (false, 32);
            auto& d = f.sahData;
            d.sah_rate = d.sah_offset = d.sah_lev = d.sah_smth = v;
            d.sah_delay = d.sah_fade = std::abs (v) > 1.0f ? v : 0.0f;
            d.sah_mode = d.sah_sync = d.sah_trig = c;
            d.sah_bipolar = (run & 1) != 0;
            d.sah_retrig = d.sah_oneshot = (run & 2) != 0;
            f.globalData.bpm = (run & 4) != 0 ? 100000.0f : 0.0f;
            f.globalData.hostPpqPosition = (run & 8) != 0 ? 100000.0f : -1.0f;
            ++run;

            const auto out = renderPastTheLimits (f, 3000);

            for (const float s : out)
                ASSERT_TRUE (std::isfinite (s) && std::abs (s) <= 1.0f) << "value " << v << " choice " << c;
        }
    }
}
