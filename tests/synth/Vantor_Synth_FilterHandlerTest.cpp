#include "dsp/HalfBandOversampler.h"
#include "model/FilterData.h"
#include "model/SynthGlobalData.h"
#include "synth/Vantor_Synth_FilterHandler.h"
#include "tests/synth/FilterTestHelpers.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
/** One voice's dual filter with the blocks the voice hands it: eight source channels, four
    work channels, four envelopes, sixteen modulation channels and the seven constant sources. */
struct FilterFixture
{
    explicit FilterFixture (double rate = 48000.0, int maxBlock = 512, int voiceIndex = 0)
        : handler (filterData, globalData, voiceIndex), blockSize (maxBlock),
          sourceMem (8 * (size_t) maxBlock), workMem (4 * (size_t) maxBlock), envMem (4 * (size_t) maxBlock),
          modMem (16 * (size_t) maxBlock), rowMem (7, 0.0f)
    {
        for (size_t c = 0; c < 8; ++c) sourcePtrs[c] = sourceMem.data() + c * (size_t) maxBlock;
        for (size_t c = 0; c < 4; ++c) workPtrs[c] = workMem.data() + c * (size_t) maxBlock;
        for (size_t c = 0; c < 4; ++c) envPtrs[c] = envMem.data() + c * (size_t) maxBlock;
        for (size_t c = 0; c < 16; ++c) modPtrs[c] = modMem.data() + c * (size_t) maxBlock;
        rowPtr[0] = rowMem.data();

        filterData.createParamMap();
        set ("synth_filter1_type", 0.0f);
        set ("synth_filter2_type", 0.0f);
        handler.prepare ({ rate, (juce::uint32) maxBlock, 2 });
    }

    void set (const juce::String& id, float value)      { filterData.setParamVal (id, value); }

    void start (int note = 64)
    {
        currentNote = note;
        handler.reset();
        handler.startNote (globalData, note, 1.0f);
    }

    /** Renders `length` samples; `source(s, i)` gives source pair s (both channels) at sample i.
        Returns the left output channel. */
    template <typename SourceFn>
    std::vector<float> render (size_t length, SourceFn&& source)
    {
        std::vector<float> out;
        out.reserve (length);
        for (size_t start = 0; start < length; start += (size_t) blockSize)
        {
            const int n = (int) juce::jmin ((size_t) blockSize, length - start);
            for (int s = 0; s < 4; ++s)
                for (int i = 0; i < n; ++i)
                {
                    const float v = source (s, start + (size_t) i);
                    sourcePtrs[(size_t) (2 * s)][i] = v;
                    sourcePtrs[(size_t) (2 * s + 1)][i] = v + rightSkew * (float) ((start + (size_t) i) % 7);
                }

            juce::dsp::AudioBlock<float> sources (sourcePtrs, 8, (size_t) n), work (workPtrs, 4, (size_t) n),
                envelopes (envPtrs, 4, (size_t) n), mod (modPtrs, 16, (size_t) n), row (rowPtr, 1, 7);
            work.clear();
            handler.process (sources, work, envelopes, mod, row, currentNote, 0, n);
            out.insert (out.end(), workPtrs[0], workPtrs[0] + n);
            if (rightSkew == 0.0f)
            {
                EXPECT_EQ (std::vector<float> (workPtrs[0], workPtrs[0] + n), std::vector<float> (workPtrs[1], workPtrs[1] + n));
            }
        }
        return out;
    }

    Vantor_Synth_FilterEngine& engine (int k)           { return handler.getEngine (k); }

    FilterData filterData;
    SynthGlobalData globalData;
    Vantor_Synth_FilterHandler handler;
    int blockSize;
    int currentNote = 64;
    float rightSkew = 0.0f;   // the right channel of every source is offset by multiples of this
    std::vector<float> sourceMem, workMem, envMem, modMem, rowMem;
    float* sourcePtrs[8] {};
    float* workPtrs[4] {};
    float* envPtrs[4] {};
    float* modPtrs[16] {};
    float* rowPtr[1] {};
};

float normalisedOf (float hz)
{
    return std::log (hz / 20.0f) / std::log (1100.0f);
}

double rms (const std::vector<float>& v, size_t from)
{
    double sum = 0.0;
    for (size_t i = from; i < v.size(); ++i)
        sum += (double) v[i] * v[i];
    return std::sqrt (sum / (double) (v.size() - from));
}

float sine (size_t i, double hz, double rate)
{
    return (float) std::sin (juce::MathConstants<double>::twoPi * hz * (double) i / rate);
}
} // namespace

//==============================================================================
TEST (Vantor_Synth_FilterEngine, CutoffLawSpansTwentyHertzToTheRateCappedTop)
{
    struct Case { double rate; float x; float hz; };
    const Case cases[] = {
        { 48000.0,  0.0f,  20.0f },
        { 48000.0,  0.5f,  20.0f * std::sqrt (1100.0f) },
        { 48000.0,  1.0f,  22000.0f },
        { 48000.0,  -3.0f, 20.0f },
        { 48000.0,  7.0f,  22000.0f },
        { 44100.0,  1.0f,  22000.0f },
        { 22050.0,  1.0f,  11025.0f },
        { 16000.0,  1.0f,  8000.0f },
        { 8000.0,   1.0f,  8000.0f },
        { 192000.0, 1.0f,  22000.0f },
    };

    for (const auto& c : cases)
    {
        FilterFixture f (c.rate);
        EXPECT_NEAR (f.engine (0).cutoffHzOf (c.x), c.hz, c.hz * 2e-3f) << c.rate << " " << c.x;
        EXPECT_EQ (f.engine (0).getLadderSampleRate(), 2.0 * c.rate);
    }
}

TEST (Vantor_Synth_FilterEngine, CutoffSignalAddsKeyTrackingEnvelopeAndModulationThenClips)
{
    struct Case { float cf, key; int note; float link, envAmount, env, velocity, velDepth; float expected; };
    const Case cases[] = {
        { 0.5f, 1.0f, 64,  0.0f, 0.0f,  0.0f, 0.0f, 0.0f, 0.5f },
        { 0.5f, 1.0f, 76,  0.0f, 0.0f,  0.0f, 0.0f, 0.0f, 0.6f },
        { 0.5f, 0.5f, 40,  0.0f, 0.0f,  0.0f, 0.0f, 0.0f, 0.4f },
        { 0.5f, 0.0f, 127, 0.0f, 0.0f,  0.0f, 0.0f, 0.0f, 0.5f },
        { 0.3f, 0.0f, 64,  0.2f, 0.0f,  0.0f, 0.0f, 0.0f, 0.5f },
        { 0.2f, 0.0f, 64,  0.0f, 1.0f,  0.5f, 0.0f, 0.0f, 0.74f },   // 0.5 * 1.08
        { 0.8f, 0.0f, 64,  0.0f, -1.0f, 0.5f, 0.0f, 0.0f, 0.26f },
        { 0.2f, 0.0f, 64,  0.0f, 0.0f,  0.0f, 0.7f, 1.0f, 0.9f },    // velocity through slot 1 at full depth
        { 0.9f, 1.0f, 127, 0.5f, 1.0f,  1.0f, 0.0f, 0.0f, 1.0f },
        { 0.0f, 0.0f, 64,  0.0f, 0.0f,  0.0f, 0.0f, 0.0f, 1.0e-8f },
        { 0.1f, 1.0f, 0,   -0.5f, -1.0f, 1.0f, 0.0f, 0.0f, 1.0e-8f },
    };

    for (const auto& c : cases)
    {
        FilterFixture f;
        f.set ("synth_filter1_type", 1.0f);
        f.set ("synth_filter1_cf", c.cf);
        f.set ("synth_filter1_key", c.key);
        f.set ("synth_filter_cflink", c.link);
        f.set ("synth_filter1_modenv", c.envAmount);
        f.set ("synth_filter1_envsrc", 2.0f);
        f.set ("synth_filter1_cf_modsrc1", 4.0f);
        f.set ("synth_filter1_cf_moddep1", c.velDepth);
        f.rowMem[3] = c.velocity;
        std::fill (f.envPtrs[2], f.envPtrs[2] + f.blockSize, c.env);

        f.start (c.note);
        f.render (64, [] (int, size_t) { return 0.0f; });
        EXPECT_NEAR (f.engine (0).getCutoffSignal()[10], c.expected, 1e-5f)
            << "cf " << c.cf << " key " << c.key << " note " << c.note << " env " << c.envAmount;
    }
}

TEST (Vantor_Synth_FilterEngine, MeasuredResponseMatchesTheCoefficientsAtSeveralCutoffs)
{
    // Noise through the whole filter (oversampling, ladder, downsampling) against the response
    // the ladder's coefficients predict at twice the host rate, up to 0.4 of the host rate.
    struct Case { double rate; int type, pole; float hz, reso; };
    std::vector<Case> cases;
    for (int typePole : { 10, 11, 12, 20, 30, 32 })
        for (float hz : { 150.0f, 1000.0f, 6000.0f, 15000.0f })
            for (float reso : { 0.0f, 0.7f })
                cases.push_back ({ 48000.0, typePole / 10, typePole % 10, hz, reso });
    for (int typePole : { 12, 20, 31 })
        for (float hz : { 150.0f, 1000.0f, 15000.0f })
            cases.push_back ({ 192000.0, typePole / 10, typePole % 10, hz, 0.7f });
    cases.push_back ({ 22050.0, 1, 2, 3000.0f, 0.7f });
    cases.push_back ({ 384000.0, 3, 0, 500.0f, 0.7f });

    for (const auto& c : cases)
    {
        // Finer analysis at high rates, so narrow resonant peaks are resolved.
        const int fftOrder = 12 + juce::jmax (0, juce::roundToInt (std::log2 (c.rate / 48000.0)));
        const auto in = vantor::test::whiteNoise ((size_t) 1 << (fftOrder + 4), 0.01f);

        FilterFixture f (c.rate);
        f.set ("synth_filter1_type", (float) c.type);
        f.set ("synth_filter1_pole", (float) c.pole);
        f.set ("synth_filter1_cf", normalisedOf (c.hz));
        f.set ("synth_filter1_reso", c.reso);
        f.start();

        const size_t settle = 8192;
        auto out = f.render (in.size() + settle, [&] (int s, size_t i) { return s == 0 && i >= settle ? in[i - settle] : 0.0f; });
        out.erase (out.begin(), out.begin() + (long) settle);

        const auto& ladder = f.engine (0).getLadder();
        const double ladderRate = f.engine (0).getLadderSampleRate();
        ASSERT_EQ (ladderRate, 2.0 * c.rate);
        ASSERT_NEAR (ladder.getCutoffTransform(),
                     std::exp (-juce::MathConstants<double>::twoPi * f.engine (0).cutoffHzOf (normalisedOf (c.hz)) / ladderRate), 1e-6);

        const auto measured = vantor::test::measureMagnitude (in, out, fftOrder);
        const int size = 2 * ((int) measured.size() - 1);
        int compared = 0;
        for (size_t k = 3; k < measured.size(); ++k)
        {
            const double binHz = (double) k * c.rate / size;
            if (binHz > 0.4 * c.rate)
                break;
            const double predicted = vantor::test::predictedMagnitude (ladder, binHz, ladderRate);
            if (vantor::test::toDb (predicted) < -40.0)
                continue;
            ++compared;
            ASSERT_NEAR (vantor::test::toDb (measured[k]), vantor::test::toDb (predicted), 1.0)
                << "rate " << c.rate << " type " << c.type << " pole " << c.pole << " cutoff " << c.hz
                << " reso " << c.reso << " at " << binHz << " Hz";
        }
        EXPECT_GT (compared, 20);
    }
}

TEST (Vantor_Synth_FilterEngine, ResonanceAndDriveRampsAndPresetLoadJump)
{
    FilterFixture f (48000.0, 64);
    f.set ("synth_filter1_type", 1.0f);
    f.set ("synth_filter1_reso", 0.2f);
    f.start();
    f.render (64 * 4, [] (int, size_t) { return 0.0f; });

    auto& e = f.engine (0);
    EXPECT_EQ (e.getResonanceRamp().length, 14);
    EXPECT_EQ (e.getDriveRamp().length, 4);
    EXPECT_FLOAT_EQ (e.getResonanceRamp().current, 0.2f);

    // A resonance change glides: one step per block while the cutoff is still.
    f.set ("synth_filter1_reso", 0.9f);
    f.render (64, [] (int, size_t) { return 0.0f; });
    EXPECT_EQ (e.getResonanceRamp().steps, 13);
    EXPECT_NEAR (e.getResonanceRamp().current, 0.2f + 0.7f / 14.0f, 1e-6f);
    f.render (64 * 13, [] (int, size_t) { return 0.0f; });
    EXPECT_FLOAT_EQ (e.getResonanceRamp().current, 0.9f);

    // A drive change reaches its target in four blocks.
    f.set ("synth_filter1_drive", 1.0f);
    f.render (64, [] (int, size_t) { return 0.0f; });
    EXPECT_FLOAT_EQ (e.getLadder().getDrive(), 2.0f);
    f.render (64 * 3, [] (int, size_t) { return 0.0f; });
    EXPECT_FLOAT_EQ (e.getLadder().getDrive(), 5.0f);

    // After a preset load the resonance sits at the stored value at once.
    f.set ("synth_filter1_reso", 0.1f);
    f.handler.newPresetLoaded();
    EXPECT_EQ (e.getResonanceRamp().steps, 0);
    EXPECT_FLOAT_EQ (e.getResonanceRamp().current, 0.1f);
}

TEST (Vantor_Synth_FilterEngine, OnlyTheFollowedVoicePublishesAndAnOffFilterKeepsItsRecord)
{
    struct Case { int voice, followed, type; bool publishes; };
    const Case cases[] = { { 3, 3, 1, true }, { 3, -1, 1, true }, { 3, 5, 1, false }, { 3, 3, 0, false } };

    for (const auto& c : cases)
    {
        FilterFixture f (48000.0, 512, c.voice);
        f.globalData.currentVoiceIndex = c.followed;
        f.set ("synth_filter1_type", (float) c.type);
        f.set ("synth_filter1_pole", 2.0f);
        f.set ("synth_filter1_cf", 0.4f);
        f.set ("synth_filter1_reso", 0.3f);
        f.filterData.filter[0].displayState = { 0, 0.4f, 0.0f, 0 };
        f.start();
        f.render (512, [] (int, size_t) { return 0.0f; });

        const auto [mode, cutoff, reso, index] = f.filterData.filter[0].displayState;
        if (c.publishes)
        {
            EXPECT_EQ (mode, 3);
            EXPECT_NEAR (cutoff, 0.4f, 1e-6f);
            EXPECT_FLOAT_EQ (reso, 0.3f);
            EXPECT_EQ (index, 0);
        }
        else
        {
            EXPECT_EQ (mode, 0) << c.voice << " " << c.followed << " " << c.type;
            EXPECT_FLOAT_EQ (reso, 0.0f);
        }
    }
}

//==============================================================================
// The unrolled cutoff smoother must give what the plain one-pole gives, bit for bit: on a
// settled alternating pair, on a pair the state has not reached yet, on a pair broken by its
// last value, on moving input, for block lengths with and without a tail after the unrolled part.
TEST (Vantor_Synth_FilterEngine, CutoffSmootherMatchesThePlainOnePole)
{
    const auto plain = [] (std::vector<float>& x, float& s, float g)
    {
        for (auto& in : x)
        {
            const float v = (in - s) * g;
            const float y = s + v;
            s = y + v;
            in = y;
        }
    };

    const float g = 0.0123f;
    // A state settled on the pair (0.4, 0.4000001) after a long hold.
    std::vector<float> hold (20000);
    for (size_t i = 0; i < hold.size(); ++i)
        hold[i] = (i & 1) != 0 ? 0.4000001f : 0.4f;
    float settled = 0.0f;
    plain (hold, settled, g);

    for (const int n : { 512, 6, 4, 7, 2 })
    {
        for (const int kind : { 0, 1, 2, 3 })
        {
            std::vector<float> x ((size_t) n);
            float start = settled;
            for (int i = 0; i < n; ++i)
                x[(size_t) i] = (i & 1) != 0 ? 0.4000001f : 0.4f;
            if (kind == 1)
                start = 0.3f;                                   // not there yet
            else if (kind == 2)
                x.back() = 0.41f;                               // the pair breaks at the end
            else if (kind == 3)
                for (int i = 0; i < n; ++i)
                    x[(size_t) i] = 0.5f + 0.3f * std::sin (0.01f * (float) i);

            std::vector<float> expected = x;
            float expectedState = start;
            plain (expected, expectedState, g);

            float state = start;
            Vantor_Synth_FilterEngine::smoothCutoff (x.data(), n, state, g);
            EXPECT_EQ (std::memcmp (&state, &expectedState, sizeof (float)), 0) << n << " " << kind;
            for (int i = 0; i < n; ++i)
                ASSERT_EQ (std::memcmp (&x[(size_t) i], &expected[(size_t) i], sizeof (float)), 0) << n << " " << kind << " " << i;
        }
    }
}

// A still cutoff skips the smoother's loop when the state sits on a fixed point; the state
// must then end exactly where the loop would have left it. The stream is the engine's own:
// a host-rate cutoff that holds, jumps, ramps and holds again, upsampled as the engine does.
TEST (Vantor_Synth_FilterEngine, SmootherShortcutLeavesTheLoopsStateOverManyBlocks)
{
    const float g = (float) (std::tan (1036.7256 / 48000.0) / (1.0 + std::tan (1036.7256 / 48000.0)));
    HalfBandOversampler up;
    up.prepare (3, 512);

    const auto bitsOf = [] (float v) { uint32_t b; std::memcpy (&b, &v, sizeof (b)); return b; };
    const auto flush = [] (float& s) { if (std::abs (s) <= 1.0e-8f) s = 0.0f; };
    const auto target = [] (int block)
    {
        if (block < 120) return 0.5f;
        if (block < 200) return 0.0f;                                      // flushed to zero
        if (block < 260) return 0.2f + 0.01f * (float) (block - 200);     // a ramp, one step a block
        return block < 330 ? 0.93f : 1.0e-8f;
    };

    std::vector<float> zeros (512, 0.0f), cutoff (512);
    float loopState = 0.5f, shortState = 0.5f;
    int shortcuts = 0;
    const int lengths[] = { 256, 31, 512, 1, 128 };

    for (int block = 0; block < 400; ++block)
    {
        const int n = lengths[block % 5];
        std::fill (cutoff.begin(), cutoff.begin() + n, target (block));
        const float* inputs[3] { zeros.data(), zeros.data(), cutoff.data() };
        auto upsampled = up.processSamplesUp (inputs, n);
        const int m = (int) upsampled.getNumSamples();

        std::vector<float> a (upsampled.getChannelPointer (2), upsampled.getChannelPointer (2) + m), b = a;
        Vantor_Synth_FilterEngine::smoothCutoff (a.data(), m, loopState, g);
        shortcuts += Vantor_Synth_FilterEngine::advanceCutoffSmoother (b.data(), m, shortState, g) ? 1 : 0;
        flush (loopState);
        flush (shortState);
        ASSERT_EQ (bitsOf (shortState), bitsOf (loopState)) << "block " << block;
    }

    EXPECT_GT (shortcuts, 200);   // the held stretches settle and then skip the loop

    // Cases built by hand: settled on an alternating pair or on zero of either sign, not
    // there yet, a pair broken by its last value, an odd length, a single value.
    struct Case { std::vector<float> x; float state; bool shortcut; };
    float settledPair = 0.0f;
    {
        std::vector<float> hold (20000);
        for (size_t i = 0; i < hold.size(); ++i)
            hold[i] = (i & 1) != 0 ? 0.4000001f : 0.4f;
        Vantor_Synth_FilterEngine::smoothCutoff (hold.data(), (int) hold.size(), settledPair, g);
    }
    const std::vector<float> pair { 0.4f, 0.4000001f, 0.4f, 0.4000001f, 0.4f, 0.4000001f, 0.4f, 0.4000001f, 0.4f };
    auto broken = pair;
    broken.back() = 0.41f;
    const Case cases[] {
        { pair, settledPair, true },
        { { pair.begin(), pair.end() - 1 }, settledPair, true },
        { pair, 0.3f, false },
        { broken, settledPair, false },
        { std::vector<float> (7, 0.0f), -0.0f, false },    // the loop turns the state's -0 into +0
        { std::vector<float> (7, -0.0f), 0.0f, true },
        { { 0.25f }, 0.25f, true },
        { {}, 0.25f, true },
    };

    for (size_t c = 0; c < std::size (cases); ++c)
    {
        auto a = cases[c].x, b = cases[c].x;
        float loop = cases[c].state, shortcut = cases[c].state;
        Vantor_Synth_FilterEngine::smoothCutoff (a.data(), (int) a.size(), loop, g);
        EXPECT_EQ (Vantor_Synth_FilterEngine::advanceCutoffSmoother (b.data(), (int) b.size(), shortcut, g), cases[c].shortcut) << c;
        EXPECT_EQ (bitsOf (shortcut), bitsOf (loop)) << c;
    }
}

// A still block that repeats the last one that ran the loop (same input, start and
// coefficient) takes that block's end state; anything else runs as before. The stream holds a
// cutoff below the flush level (the block-end flush sends the state back to zero each block,
// so the same block comes round again), then moves, holds and drops back there; every block's
// state must be the plain path's, bit for bit.
TEST (Vantor_Synth_FilterEngine, SmootherRecallLeavesThePlainPathsState)
{
    const float g = (float) (std::tan (1036.7256 / 48000.0) / (1.0 + std::tan (1036.7256 / 48000.0)));
    const auto bitsOf = [] (float v) { uint32_t b; std::memcpy (&b, &v, sizeof (b)); return b; };
    const auto flush = [] (float& s) { if (std::abs (s) <= 1.0e-8f) s = 0.0f; };

    Vantor_Synth_FilterEngine::SmootherRecall recall;
    recall.input.assign (512, 0.0f);

    HalfBandOversampler up;
    up.prepare (3, 256);
    std::vector<float> zeros (256, 0.0f), cutoff (256);
    float plainState = 0.0f, recallState = 0.0f;
    int recalled = 0;

    for (int block = 0; block < 300; ++block)
    {
        const float target = block < 60 ? 1.0e-8f : block < 90 ? 0.3f : block < 150 ? 1.0e-8f
                           : block < 200 ? 0.0f : 2.0e-9f * (float) (block % 3);
        const int n = block == 120 ? 100 : 256;   // one short block inside a held stretch
        std::fill (cutoff.begin(), cutoff.begin() + n, target);
        const float* inputs[3] { zeros.data(), zeros.data(), cutoff.data() };
        auto upsampled = up.processSamplesUp (inputs, n);
        const int m = (int) upsampled.getNumSamples();

        std::vector<float> a (upsampled.getChannelPointer (2), upsampled.getChannelPointer (2) + m), b = a;
        Vantor_Synth_FilterEngine::advanceCutoffSmoother (a.data(), m, plainState, g);
        const bool wouldRecall = m == recall.length && bitsOf (recallState) == recall.startBits
                                 && std::memcmp (b.data(), recall.input.data(), sizeof (float) * (size_t) m) == 0;
        Vantor_Synth_FilterEngine::advanceCutoffSmoother (b.data(), m, recallState, g, recall);
        recalled += wouldRecall ? 1 : 0;
        flush (plainState);
        flush (recallState);
        ASSERT_EQ (bitsOf (recallState), bitsOf (plainState)) << "block " << block;
    }

    EXPECT_GT (recalled, 100);   // the stretches below the flush level repeat their block

    // Hand-built: a remembered block, then a settled block that overwrote the stored input; a
    // block with the settled input but the remembered start must not take the remembered end.
    // Then a changed coefficient and a block longer than the recall can hold.
    const std::vector<float> low (16, 1.0e-8f), held (16, 0.25f);
    struct Step { std::vector<float> x; float state; float coef; };
    const Step steps[] {
        { low, 0.0f, g }, { low, 0.0f, g }, { held, 0.25f, g }, { held, 0.0f, g },
        { low, 0.0f, g }, { low, 0.0f, 0.5f * g }, { std::vector<float> (600, 1.0e-8f), 0.0f, g },
    };

    for (size_t k = 0; k < std::size (steps); ++k)
    {
        auto a = steps[k].x, b = steps[k].x;
        float plain = steps[k].state, withRecall = steps[k].state;
        Vantor_Synth_FilterEngine::advanceCutoffSmoother (a.data(), (int) a.size(), plain, steps[k].coef);
        Vantor_Synth_FilterEngine::advanceCutoffSmoother (b.data(), (int) b.size(), withRecall, steps[k].coef, recall);
        EXPECT_EQ (bitsOf (withRecall), bitsOf (plain)) << k;
    }
}

// Up to eight smoothers run in the lanes of two registers; each must end bit for bit as its own
// loop leaves it, values and state: every count of lanes, blocks of one length and of different
// lengths (odd, shorter than a group of four, empty), coefficients that differ, start states
// around the flush level, below the normal range and at -0, inputs that move, step or sit on
// the cutoff's floor; with denormals kept and with them flushed.
TEST (Vantor_Synth_FilterEngine, SmootherLanesLeaveEachSmoothersOwnLoop)
{
    const float g = (float) (std::tan (1036.7256 / 48000.0) / (1.0 + std::tan (1036.7256 / 48000.0)));
    const auto bitsOf = [] (float v) { uint32_t b; std::memcpy (&b, &v, sizeof (b)); return b; };

    enum Input { sweep, downToFloor, onFloor, step, tiny };
    const auto inputOf = [] (Input kind, int i)
    {
        switch (kind)
        {
            case sweep:       return 0.5f + 0.4f * std::sin (0.013f * (float) i);
            case downToFloor: return std::max (1.0e-8f, 0.02f - 0.0004f * (float) i);
            case onFloor:     return 1.0e-8f;
            case step:        return i < 5 ? 0.9f : 0.1f;
            case tiny:        return 1.0e-38f * (float) (i % 3);
        }
        return 0.0f;
    };

    struct Lane { int n; float state; float coef; Input input; };
    const std::vector<std::vector<Lane>> cases {
        { { 512, 0.5f, g, sweep }, { 512, 0.1f, g, step }, { 512, 0.02f, g, downToFloor }, { 512, 1.0e-8f, g, onFloor } },
        { { 7, 1.0e-8f, g, downToFloor }, { 7, -0.0f, g, onFloor }, { 7, 1.01e-8f, 0.5f * g, step }, { 7, 1.0e-39f, g, tiny } },
        { { 1, 0.99e-8f, g, onFloor }, { 1, -1.0e-8f, 0.9f, sweep } },
        { { 97, 0.3f, g, sweep }, { 3, 0.7f, g, step }, { 256, 1.0e-39f, 0.25f * g, tiny } },
        { { 0, 0.4f, g, sweep }, { 64, 0.4f, g, sweep }, { 65, 0.0f, g, downToFloor }, { 66, 1.0e-8f, g, onFloor } },
        { { 4, 0.2f, g, step }, { 5, 0.2f, g, step }, { 6, 0.2f, g, step }, { 7, 0.2f, g, step } },
        { { 300, 0.99e-8f, g, onFloor } },
        { { 130, 0.6f, g, sweep }, { 131, 0.6f, 2.0f * g, sweep }, { 129, 0.6f, 0.5f * g, sweep } },
        // Two registers: full, with one lane in the second, and with lengths that differ.
        { { 512, 0.5f, g, sweep }, { 512, 0.1f, g, step }, { 512, 0.02f, g, downToFloor }, { 512, 1.0e-8f, g, onFloor },
          { 512, 0.9f, 0.5f * g, sweep }, { 512, -0.0f, g, tiny }, { 512, 1.01e-8f, g, downToFloor }, { 512, 0.3f, 2.0f * g, step } },
        { { 64, 0.4f, g, sweep }, { 64, 0.2f, g, step }, { 64, 0.99e-8f, g, onFloor }, { 64, 0.1f, g, sweep }, { 64, 0.7f, 0.5f * g, sweep } },
        { { 33, 0.4f, g, sweep }, { 200, 0.2f, g, step }, { 37, 1.0e-8f, g, onFloor }, { 35, 1.0e-39f, g, tiny },
          { 34, 0.6f, g, downToFloor }, { 36, 0.5f, 0.25f * g, sweep } },
    };

    for (const bool flushDenormals : { false, true })
    {
        std::unique_ptr<juce::ScopedNoDenormals> noDenormals;
        if (flushDenormals)
            noDenormals = std::make_unique<juce::ScopedNoDenormals>();

        for (size_t c = 0; c < cases.size(); ++c)
        {
            const auto& lanes = cases[c];
            const int count = (int) lanes.size();
            std::vector<std::vector<float>> alone ((size_t) count), together ((size_t) count);
            std::vector<float> aloneState ((size_t) count), togetherState ((size_t) count);
            std::vector<float*> x ((size_t) count), state ((size_t) count);
            std::vector<int> n ((size_t) count);
            std::vector<float> coef ((size_t) count);

            for (size_t k = 0; k < (size_t) count; ++k)
            {
                for (int i = 0; i < lanes[k].n; ++i)
                    alone[k].push_back (inputOf (lanes[k].input, i));
                together[k] = alone[k];
                aloneState[k] = togetherState[k] = lanes[k].state;
                Vantor_Synth_FilterEngine::smoothCutoff (alone[k].data(), lanes[k].n, aloneState[k], lanes[k].coef);

                x[k] = together[k].data();
                state[k] = &togetherState[k];
                n[k] = lanes[k].n;
                coef[k] = lanes[k].coef;
            }

            Vantor_Synth_FilterEngine::smoothCutoffLanes (x.data(), n.data(), state.data(), coef.data(), count);

            for (size_t k = 0; k < (size_t) count; ++k)
            {
                EXPECT_EQ (bitsOf (togetherState[k]), bitsOf (aloneState[k])) << "case " << c << " lane " << k << " ftz " << flushDenormals;
                for (size_t i = 0; i < alone[k].size(); ++i)
                    ASSERT_EQ (bitsOf (together[k][i]), bitsOf (alone[k][i]))
                        << "case " << c << " lane " << k << " value " << i << " ftz " << flushDenormals;
            }
        }
    }
}

namespace
{
/** Voices sharing one set of filter settings, each with its own handler and the blocks its
    voice hands the handler. */
struct VoiceRow
{
    struct Voice
    {
        Voice (FilterData& f, SynthGlobalData& g, int index, int maxBlock)
            : handler (f, g, index), mem (32 * (size_t) maxBlock), row (7, 0.0f)
        {
            for (size_t c = 0; c < 32; ++c)
                ptrs[c] = mem.data() + c * (size_t) maxBlock;
            rowPtr[0] = row.data();
            handler.prepare ({ 48000.0, (juce::uint32) maxBlock, 2 });
        }

        // Channels: 0-7 sources, 8-11 work, 12-15 envelopes, 16-31 modulation.
        Vantor_Synth_FilterHandler::Job job (int note, int n)
        {
            return { &handler, juce::dsp::AudioBlock<float> (ptrs, 8, (size_t) n), juce::dsp::AudioBlock<float> (ptrs + 8, 4, (size_t) n),
                     juce::dsp::AudioBlock<float> (ptrs + 12, 4, (size_t) n), juce::dsp::AudioBlock<float> (ptrs + 16, 16, (size_t) n),
                     juce::dsp::AudioBlock<float> (rowPtr, 1, 7), note, n };
        }

        Vantor_Synth_FilterHandler handler;
        std::vector<float> mem, row;
        float* ptrs[32] {};
        float* rowPtr[1] {};
    };

    VoiceRow (int count, int maxBlock)
    {
        filterData.createParamMap();
        for (int v = 0; v < count; ++v)
            voices.push_back (std::make_unique<Voice> (filterData, globalData, v, maxBlock));
    }

    void set (const juce::String& id, float value)      { filterData.setParamVal (id, value); }

    FilterData filterData;
    SynthGlobalData globalData;
    std::vector<std::unique_ptr<Voice>> voices;
};
} // namespace

// Side by side, the voices' cutoff smoothers run in lanes while their cutoffs move; every
// voice must sound exactly as it does filtered alone, and its smoother end where it does. One to nine voices (full passes and
// passes with lanes to spare), cutoffs held, swept, and moving only now and then (so a held
// one starts from a state it has not settled on), sweeps down to the cutoff's floor at the
// smoother's flush level, block lengths that leave parts of groups and of chunks, and voices
// restarted (their state cleared) while the others go on.
TEST (Vantor_Synth_FilterHandler, VoicesSideBySideSoundAsEachAloneWhileCutoffsMove)
{
    const int blockLengths[] = { 256, 97, 1, 512, 33, 300, 7 };
    constexpr int maxBlock = 512;

    for (int count = 1; count <= 9; ++count)
    {
        VoiceRow rows[2] { VoiceRow (count, maxBlock), VoiceRow (count, maxBlock) };   // side by side, alone
        for (auto& row : rows)
        {
            row.set ("synth_filter_route", 0.0f);
            row.set ("synth_filter1_type", 1.0f);
            row.set ("synth_filter1_pole", 2.0f);
            row.set ("synth_filter1_cf", 0.55f);
            row.set ("synth_filter1_reso", 0.3f);
            row.set ("synth_filter1_modenv", -0.8f);   // a full envelope takes the cutoff to its floor
            row.set ("synth_filter1_key", 0.5f);
            row.set ("synth_filter2_type", 3.0f);      // high-pass, from the floor where its envelope is 0
            row.set ("synth_filter2_cf", 0.0f);
            row.set ("synth_filter2_modenv", 0.4f);
            row.set ("synth_filter2_envsrc", 1.0f);
        }

        size_t time = 0;
        std::vector<float> peaks ((size_t) count, 0.0f);

        for (int block = 0; block < 60; ++block)
        {
            const int n = blockLengths[block % 7];
            std::vector<Vantor_Synth_FilterHandler::Job> jobs;

            for (int r = 0; r < 2; ++r)
                for (int v = 0; v < count; ++v)
                {
                    auto& voice = *rows[r].voices[(size_t) v];
                    const int note = 40 + 5 * v;
                    if (block == 0 || block == 10 + 3 * v)
                    {
                        voice.handler.reset();
                        voice.handler.startNote (rows[r].globalData, note, 1.0f);
                    }

                    for (int i = 0; i < n; ++i)
                    {
                        const auto t = time + (size_t) i;
                        for (size_t s = 0; s < 4; ++s)
                        {
                            voice.ptrs[2 * s][i] = 0.4f * sine (t, 70.0 * (double) (v + 1) * (double) (s + 1), 48000.0);
                            voice.ptrs[2 * s + 1][i] = voice.ptrs[2 * s][i] + (v % 2 == 0 ? 0.0f : 0.01f * (float) (t % 5));
                        }

                        // Voice kinds: held, swept to the floor and back, and every fourth block a
                        // drop to the floor that holds to the block's end, held otherwise. Filter 2 of
                        // the held kind sits on the floor: after a start its smoother climbs from 0 and
                        // ends its moving first block below the flush level.
                        const float sweep = 0.5f + 0.5f * sine (t, 3.0 + (double) v, 48000.0);
                        const float ramp = block % 4 == 0 ? std::min (1.0f, 0.3f + 0.05f * (float) i) : 0.3f;
                        voice.ptrs[12][i] = v % 3 == 0 ? 0.2f + 0.05f * (float) v : v % 3 == 1 ? sweep : ramp;
                        voice.ptrs[13][i] = v % 3 == 0 ? 0.0f : v % 3 == 1 ? sweep : ramp;
                    }

                    for (size_t c = 8; c < 12; ++c)
                        std::fill (voice.ptrs[c], voice.ptrs[c] + n, 0.0f);
                    jobs.push_back (voice.job (note, n));
                }

            Vantor_Synth_FilterHandler::processVoices (jobs.data(), count);
            for (int v = 0; v < count; ++v)
            {
                auto& j = jobs[(size_t) (count + v)];
                j.handler->process (j.sources, j.work, j.envelopes, j.modBlock, j.sourceRow, j.note, 0, j.numSamples);
            }

            for (int v = 0; v < count; ++v)
                for (int k = 0; k < 2; ++k)
                {
                    const float a = rows[0].voices[(size_t) v]->handler.getEngine (k).getCutoffSmootherState();
                    const float b = rows[1].voices[(size_t) v]->handler.getEngine (k).getCutoffSmootherState();
                    ASSERT_EQ (std::memcmp (&a, &b, sizeof (float)), 0)
                        << count << " voices, block " << block << ", voice " << v << ", filter " << k + 1 << ": " << a << " " << b;
                }

            for (int v = 0; v < count; ++v)
                for (size_t c = 8; c < 10; ++c)
                {
                    const float* a = rows[0].voices[(size_t) v]->ptrs[c];
                    const float* b = rows[1].voices[(size_t) v]->ptrs[c];
                    ASSERT_EQ (std::memcmp (a, b, sizeof (float) * (size_t) n), 0)
                        << count << " voices, block " << block << ", voice " << v << ", channel " << c - 8;
                    for (int i = 0; i < n; ++i)
                        peaks[(size_t) v] = std::max (peaks[(size_t) v], std::abs (a[i]));
                }

            time += (size_t) n;
        }

        for (int v = 0; v < count; ++v)
            EXPECT_GT (peaks[(size_t) v], 0.01f) << count << " voices, voice " << v;
    }
}

// A ladder whose two channels are alike runs its left channel alone and copies it across; its
// left output must be what the left lane gives beside a different right one, bit for bit, with
// still and moving cutoffs, with and without resonance, in low- and high-pass modes, over block
// lengths that leave partial chunks.
TEST (Vantor_Synth_FilterEngine, AlikeChannelsFilterAsTheLeftLaneOfAStereoPair)
{
    struct Case { float type, pole, cutoff, reso; int block; };
    const Case cases[] { { 1.0f, 2.0f, 0.5f, 0.0f, 256 }, { 1.0f, 2.0f, 0.3f, 0.7f, 97 },
                         { 2.0f, 1.0f, 0.6f, 0.4f, 512 }, { 3.0f, 0.0f, 0.45f, 0.0f, 1 } };
    auto source = [] (int s, size_t i) { return 0.3f * (float) (s + 1) * sine (i, 110.0 * (s + 1), 48000.0); };

    for (size_t c = 0; c < std::size (cases); ++c)
    {
        std::vector<float> out[2];
        for (int variant = 0; variant < 2; ++variant)
        {
            FilterFixture f (48000.0, cases[c].block);
            f.rightSkew = variant == 0 ? 0.0f : 0.01f;
            f.set ("synth_filter1_type", cases[c].type);
            f.set ("synth_filter1_pole", cases[c].pole);
            f.set ("synth_filter1_cf", cases[c].cutoff);
            f.set ("synth_filter1_reso", cases[c].reso);
            f.start();
            out[variant] = f.render (1500, source);
            f.set ("synth_filter1_cf", cases[c].cutoff + 0.2f);   // the cutoff moves: chunked filtering
            const auto moving = f.render (1500, source);
            out[variant].insert (out[variant].end(), moving.begin(), moving.end());
        }

        ASSERT_EQ (out[0].size(), out[1].size());
        EXPECT_EQ (std::memcmp (out[0].data(), out[1].data(), sizeof (float) * out[0].size()), 0) << "case " << c;
    }
}

TEST (Vantor_Synth_FilterHandler, SerialRoutingFiltersOnlyFilterOnesSelection)
{
    auto source = [] (int s, size_t i) { return 0.1f * (float) (s + 1) * sine (i, 300.0 * (s + 1), 48000.0); };

    // No selection: both filters run on silence and every source arrives dry and on time.
    FilterFixture dry;
    for (auto id : { "osc1in", "osc2in", "osc3in", "noizin" })
        dry.set (juce::String ("synth_filter1_") + id, 0.0f);
    dry.set ("synth_filter1_type", 1.0f);
    dry.set ("synth_filter2_type", 3.0f);
    dry.start();
    const auto out = dry.render (2000, source);
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_NEAR (out[i], source (0, i) + source (1, i) + source (2, i) + source (3, i), 1e-6f);

    // Filter 2's selectors change nothing in serial mode.
    std::vector<float> results[2];
    for (int variant = 0; variant < 2; ++variant)
    {
        FilterFixture f;
        f.set ("synth_filter1_osc2in", 0.0f);
        f.set ("synth_filter1_type", 1.0f);
        f.set ("synth_filter1_cf", 0.3f);
        f.set ("synth_filter2_type", 3.0f);
        f.set ("synth_filter2_cf", 0.1f);
        for (auto id : { "osc1in", "osc2in", "osc3in", "noizin" })
            f.set (juce::String ("synth_filter2_") + id, (float) variant);
        f.start();
        results[variant] = f.render (4000, source);
    }
    EXPECT_EQ (results[0], results[1]);
}

TEST (Vantor_Synth_FilterHandler, ParallelBalanceScalesFilterOneBySquareRootAndFilterTwoByBalance)
{
    // Both filters off, so each passes its input through the oversampler unchanged in level.
    struct Case { bool f1Osc1, f2Osc1; float balance; double expectedGain; };
    const Case cases[] = {
        { true,  false, 0.5f,  std::sqrt (0.5) },
        { false, true,  0.5f,  0.5 },             // only filter 2 takes it: not added dry
        { true,  true,  0.5f,  std::sqrt (0.5) + 0.5 },
        { false, false, 0.5f,  1.0 },             // neither takes it: dry
        { true,  false, 0.0f,  1.0 },
        { false, true,  1.0f,  1.0 },
        { false, true,  0.25f, 0.25 },
    };

    for (const auto& c : cases)
    {
        FilterFixture f;
        f.set ("synth_filter_route", 1.0f);
        f.set ("synth_filter_parabal", c.balance);
        f.set ("synth_filter1_osc1in", c.f1Osc1 ? 1.0f : 0.0f);
        f.set ("synth_filter2_osc1in", c.f2Osc1 ? 1.0f : 0.0f);
        f.start();
        const auto out = f.render (24000, [] (int s, size_t i) { return s == 0 ? sine (i, 1000.0, 48000.0) : 0.0f; });
        EXPECT_NEAR (rms (out, 12000) / std::sqrt (0.5), c.expectedGain, 0.01)
            << c.f1Osc1 << c.f2Osc1 << " balance " << c.balance;
    }

    FilterFixture f;
    f.set ("synth_filter_route", 1.0f);
    f.start();
    f.render (1024, [] (int, size_t) { return 0.0f; });
    // Gliding over 50 ms from the initial 0.5: filter 1's gain steps once per sample, filter
    // 2's twice (its gain is applied twice).
    EXPECT_EQ (f.handler.getBalanceGains()[0].length, 2400);
    EXPECT_EQ (f.handler.getBalanceGains()[0].steps, 2400 - 1024);
    EXPECT_EQ (f.handler.getBalanceGains()[1].steps, 2400 - 2048);
}

TEST (Vantor_Synth_FilterHandler, SerialSourceOnlyFilterTwoSelectsArrivesDryAndUnknownRouteIsSilent)
{
    FilterFixture f;
    f.set ("synth_filter1_osc3in", 0.0f);
    f.set ("synth_filter2_osc3in", 1.0f);
    for (auto id : { "osc1in", "osc2in", "noizin" })
        f.set (juce::String ("synth_filter1_") + id, 0.0f);
    f.set ("synth_filter1_type", 1.0f);
    f.set ("synth_filter1_cf", 0.0f);
    f.start();
    auto source = [] (int s, size_t i) { return s == 2 ? sine (i, 5000.0, 48000.0) : 0.0f; };
    const auto out = f.render (1000, source);
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_FLOAT_EQ (out[i], source (2, i));

    f.set ("synth_filter_route", 2.0f);
    for (float s : f.render (1000, source))
        ASSERT_EQ (s, 0.0f);
}

TEST (Vantor_Synth_FilterHandler, ExtremeSettingsStayFiniteAndBounded)
{
    juce::Random random (99);

    for (double rate : { 22050.0, 44100.0, 96000.0, 192000.0 })
        for (int route : { 0, 1 })
            for (int type = 0; type <= 3; ++type)
                for (float extreme : { 0.0f, 1.0f })
                {
                    FilterFixture f (rate, 256);
                    f.set ("synth_filter_route", (float) route);
                    for (auto prefix : { "synth_filter1_", "synth_filter2_" })
                    {
                        const juce::String p (prefix);
                        f.set (p + "type", (float) type);
                        f.set (p + "pole", extreme * 2.0f);
                        f.set (p + "cf", extreme);
                        f.set (p + "reso", 1.0f);
                        f.set (p + "drive", extreme);
                        f.set (p + "key", 1.0f);
                        f.set (p + "modenv", extreme * 2.0f - 1.0f);
                        f.set (p + "cf_modsrc1", 8.0f);
                        f.set (p + "cf_moddep1", 1.0f);
                        f.set (p + "reso_modsrc1", 9.0f);
                        f.set (p + "reso_moddep1", -1.0f);
                    }
                    f.set ("synth_filter_parabal", extreme);
                    f.set ("synth_filter_parabal_modsrc1", 10.0f);
                    f.set ("synth_filter_parabal_moddep1", 1.0f);
                    f.set ("synth_filter_cflink", extreme * 2.0f - 1.0f);

                    for (size_t c = 0; c < 16; ++c)
                        for (int i = 0; i < 256; ++i)
                            f.modPtrs[c][i] = 2.0f * random.nextFloat() - 1.0f;
                    for (size_t c = 0; c < 4; ++c)
                        std::fill (f.envPtrs[c], f.envPtrs[c] + 256, extreme);

                    f.start (extreme > 0.0f ? 127 : 0);
                    const auto out = f.render (8192, [&] (int, size_t i) {
                        return i < 4096 ? (random.nextBool() ? 100000.0f : -100000.0f) : 0.0f; });

                    const float bound = type == 0 ? 1.0e6f : 1000.0f;
                    for (float s : out)
                        ASSERT_TRUE (std::isfinite (s) && std::abs (s) < bound)
                            << "rate " << rate << " route " << route << " type " << type << " extreme " << extreme << " " << s;
                }
}

TEST (Vantor_Synth_FilterHandler, LatencyFollowsTheFiltersInTheSignalPath)
{
    FilterFixture f;
    const float one = f.engine (0).getLatencySamples();
    EXPECT_GT (one, 0.0f);
    f.set ("synth_filter_route", 0.0f);
    EXPECT_EQ (f.handler.getLatencySamples(), juce::roundToInt (2.0f * one));
    f.set ("synth_filter_route", 1.0f);
    EXPECT_EQ (f.handler.getLatencySamples(), juce::roundToInt (one));
}
