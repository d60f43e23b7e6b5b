/*
 * Holds a two-channel ladder filter to worked numbers, to its predicted response and to a second,
 * scalar computation of the same arithmetic. Tests set a filter up through configure, which
 * applies the settings and then derives the coefficients, and often feed it through run, which
 * cuts a signal into blocks. The filter works in place and carries its stage states from block to
 * block, so copies of the input must be taken first. The bit-exact tests advance two computations
 * over the same block lengths and compare samples and stage states after each block.
 */
#include "synth/LadderFilterX2.h"
#include "tests/synth/FilterTestHelpers.h"

#include <gtest/gtest.h>
#include <array>
#include <cmath>
#include <vector>

namespace
{
using Ladder = LadderFilterX2<float>;
using Mode = Ladder::Mode;

/** Runs a stereo signal (the same on both channels) through the ladder in blocks. */
std::vector<float> run (Ladder& f, const std::vector<float>& in, int blockSize = 256, std::vector<float>* right = nullptr)
{
    std::vector<float> l (in), r (in);
    for (size_t start = 0; start < in.size(); start += (size_t) blockSize)
    {
        const auto n = juce::jmin ((size_t) blockSize, in.size() - start);
        float* chans[] = { l.data() + start, r.data() + start };
        juce::dsp::AudioBlock<float> block (chans, 2, n);
        f.processLoopSSE (block, (int) n);
    }
    if (right != nullptr)
        *right = r;
    return l;
}

void configure (Ladder& f, double rate, Mode mode, float hz, float reso, float drive = 1.0f)
{
    f.prepare ({ rate, 512, 2 });
    f.setMode (mode);
    f.setCutoffFrequencyHz (hz);
    f.setResonance (reso);
    f.setDrive (drive);
    // updateCoefs derives the cutoff and resonance coefficients from the values just set, so it
    // has to follow the setters.
    f.updateCoefs();
    f.clearDirty();
}
} // namespace

TEST (LadderFilterX2, CoefficientsFollowTheirWorkedValues)
{
    Ladder f;   // constructed at 1000 Hz, which counts as 8000 Hz
    f.setCutoffFrequencyHz (1000.0f);
    EXPECT_TRUE (f.isDirty());
    f.updateCoefs();
    EXPECT_FLOAT_EQ (f.getCutoffTransform(), std::exp (-6.2831855f * 1000.0f / 8000.0f));
    // The two gains add up to 1 minus the transform, here 0.4185 + 0.1256 = 0.5441, so each stage
    // passes a constant input at a gain of 1: 0.5441 / (1 - 0.4559).
    EXPECT_FLOAT_EQ (f.getB0(), 0.7692308f * (1.0f - f.getCutoffTransform()));
    EXPECT_FLOAT_EQ (f.getB1(), 0.23076923f * (1.0f - f.getCutoffTransform()));

    // A rate of 4000 Hz is below the 8000 Hz floor and leaves the transform at about 0.4559; taken
    // literally it would give 0.2079.
    f.setSampleRate (4000.0f);
    f.updateCoefs();
    EXPECT_FLOAT_EQ (f.getCutoffTransform(), std::exp (-6.2831855f * 1000.0f / 8000.0f));
    f.setSampleRate (96000.0f);
    f.updateCoefs();
    EXPECT_FLOAT_EQ (f.getCutoffTransform(), std::exp (-6.2831855f * 1000.0f / 96000.0f));

    f.setResonance (0.0f);
    f.updateCoefs();
    // With a coefficient of 1 the DC blocker's step, input minus last input plus last output, adds
    // up to the input itself, so nothing is removed at resonance 0. Below 1 it is a high-pass.
    EXPECT_EQ (f.getDcBlockCoef(), 1.0f);
    f.setResonance (1.0f);
    f.updateCoefs();
    EXPECT_FLOAT_EQ (f.getDcBlockCoef(), 0.997f);
    f.setResonance (5.0f);   // read clamped
    f.updateCoefs();
    EXPECT_FLOAT_EQ (f.getDcBlockCoef(), 0.997f);

    f.reset();
    EXPECT_FLOAT_EQ (f.getCutoffTransform(), 1.0e-5f);

    f.setDrive (1.0f);
    EXPECT_NEAR (f.getInputGain(), 1.0006f, 1e-6f);
    EXPECT_FLOAT_EQ (f.getFeedbackDrive(), 1.0f);
    EXPECT_NEAR (f.getFeedbackGain(), 1.0006f, 1e-6f);
    f.setDrive (5.0f);
    EXPECT_FLOAT_EQ (f.getFeedbackDrive(), 1.16f);
    EXPECT_NEAR (f.getInputGain(), 0.6103f * std::pow (5.0f, -2.642f) + 0.3903f, 1e-6f);

    // For an input of 3 the curve forms 3 + 0.18 x 27 = 7.86 and returns 7.86 / sqrt (1 + 7.86 x
    // 7.86), about 0.992.
    EXPECT_NEAR (f.inputSaturation (3.0f), 0.992f, 1e-3f);
    EXPECT_NEAR (f.inputSaturation (-3.0f), -0.992f, 1e-3f);
    EXPECT_NEAR (f.feedbackSaturation (0.01f), 0.01f, 1e-5f);
    EXPECT_NEAR (f.feedbackSaturation (10.0f), 1.0f, 1e-4f);
}

TEST (LadderFilterX2, ModesSetScaledWeightsAndOnlyAChangeClearsTheStates)
{
    struct Case { Mode mode; std::array<float, 5> weights; float comp; };
    // The weights apply to the stage input and the four stage outputs in turn. The high-pass rows
    // are the coefficients of (1 - H)^n, with H one low-pass stage: 1, -2, 1 for n = 2. They sum
    // to 0, as does the band-pass row 2H - 2H^2, so a constant input, where H is 1, cancels.
    const Case cases[] = {
        { Mode::off,        { 0, 0, 0, 0, 0 },   0.0f },
        { Mode::lowPass6,   { 0, 1, 0, 0, 0 },   0.5f },
        { Mode::lowPass12,  { 0, 0, 1, 0, 0 },   0.5f },
        { Mode::lowPass18,  { 0, 0, 0, 1, 0 },   0.5f },
        { Mode::lowPass24,  { 0, 0, 0, 0, 1 },   0.5f },
        { Mode::highPass6,  { 1, -1, 0, 0, 0 },  0.0f },
        { Mode::highPass12, { 1, -2, 1, 0, 0 },  0.0f },
        { Mode::highPass18, { 1, -3, 3, -1, 0 }, 0.0f },
        { Mode::highPass24, { 1, -4, 6, -4, 1 }, 0.0f },
        { Mode::bandPass12, { 0, 2, -2, 0, 0 },  0.0f },
    };

    for (const auto& c : cases)
    {
        Ladder f;
        f.setMode (c.mode);
        const auto w = f.getOutputWeights();
        for (size_t k = 0; k < 5; ++k)
            EXPECT_FLOAT_EQ (w[k], 1.2f * c.weights[k]) << (int) c.mode << " weight " << k;
        // Compensation restores some of the level that feedback takes from the pass band. For a
        // small signal at drive 1 and resonance 1 the loop gives about (1 + 4 x 0.5) / (1 + 4) =
        // 0.6 of the input, against 0.2 without it.
        EXPECT_EQ (f.getInputCompensation(), c.comp) << (int) c.mode;
    }

    Ladder f;
    configure (f, 96000.0, Mode::lowPass24, 1000.0f, 0.3f);
    run (f, std::vector<float> (64, 0.5f));
    const float held = f.getChannelState (0)[4];
    ASSERT_NE (held, 0.0f);

    // Setting the mode already in use must keep the states, so a repeated call does not interrupt
    // a sounding filter; a different mode empties both channels.
    f.setMode (Mode::lowPass24);
    EXPECT_EQ (f.getChannelState (0)[4], held);
    f.setMode (Mode::highPass12);
    for (size_t ch = 0; ch < 2; ++ch)
        for (float s : f.getChannelState (ch))
            EXPECT_EQ (s, 0.0f);
}

TEST (LadderFilterX2, InputAboveTheClipGivesTheSameStageInputAsThree)
{
    Ladder a, b;
    // Resonance 0 switches off both the feedback and the DC blocker, so a constant input can
    // settle at a constant output; at a higher resonance the blocker would let it die away.
    configure (a, 96000.0, Mode::lowPass24, 2000.0f, 0.0f);
    configure (b, 96000.0, Mode::lowPass24, 2000.0f, 0.0f);

    // 300 samples are about 39 time constants at 2000 Hz and 96 kHz, enough to settle at 1.2 x
    // 1.0006 x 0.992, about 1.191.
    const auto fromTen = run (a, std::vector<float> (300, 10.0f));
    const auto fromThree = run (b, std::vector<float> (300, 3.0f));
    EXPECT_EQ (fromTen, fromThree);
    // Settled low-pass output: the saturated, made-up input times the 1.2 output scale.
    EXPECT_NEAR (fromTen.back(), 1.2f * 1.0006f * a.inputSaturation (3.0f), 2e-3f);
}

TEST (LadderFilterX2, OffModeIsSilentAndChannelsStayApart)
{
    Ladder f;
    configure (f, 96000.0, Mode::off, 1000.0f, 0.5f);
    for (float s : run (f, vantor::test::whiteNoise (500, 1.0f)))
        EXPECT_EQ (s, 0.0f);

    // Leaving off mode empties the states of both channels, so nothing the noise may have left
    // behind can reach the right channel, which has to stay exactly 0.
    configure (f, 96000.0, Mode::lowPass12, 1000.0f, 0.5f);
    std::vector<float> left (500, 0.0f), right (500, 0.0f);
    left[0] = 1.0f;
    float* chans[] = { left.data(), right.data() };
    juce::dsp::AudioBlock<float> block (chans, 2, 500);
    f.processLoopSSE (block, 500);
    EXPECT_GT (juce::FloatVectorOperations::findMaximum (left.data(), 500), 0.0f);
    for (float s : right)
        EXPECT_EQ (s, 0.0f);
}

TEST (LadderFilterX2, MeasuredResponseMatchesTheCoefficientsAcrossModes)
{
    // The ladder on its own at 96 kHz (twice a 48 kHz host); small noise keeps the curves in
    // their linear region.
    constexpr double rate = 96000.0;
    const auto in = vantor::test::whiteNoise (1 << 17, 0.01f);

    for (Mode mode : { Mode::lowPass6, Mode::lowPass12, Mode::lowPass18, Mode::lowPass24, Mode::highPass6,
                       Mode::highPass12, Mode::highPass18, Mode::highPass24, Mode::bandPass12 })
        for (float hz : { 300.0f, 2000.0f, 9000.0f })
            for (float reso : { 0.0f, 0.6f })
            {
                Ladder f;
                configure (f, rate, mode, hz, reso);
                const auto out = run (f, in);
                const auto measured = vantor::test::measureMagnitude (in, out);

                const int size = 2 * ((int) measured.size() - 1);
                for (size_t k = 4; k < measured.size(); ++k)
                {
                    const double binHz = (double) k * rate / size;
                    if (binHz > 0.2 * rate)   // 0.4 of the host rate
                        break;
                    const double predicted = vantor::test::predictedMagnitude (f, binHz, rate);
                    // At a gain of 0.01 the 1 dB tolerance is only about 0.0012 of the input, so
                    // for weaker bins a tiny measuring error would already exceed it.
                    if (vantor::test::toDb (predicted) < -40.0)
                        continue;
                    ASSERT_NEAR (vantor::test::toDb (measured[k]), vantor::test::toDb (predicted), 1.0)
                        << "mode " << (int) mode << " cutoff " << hz << " reso " << reso << " at " << binHz << " Hz";
                }
            }
}

TEST (LadderFilterX2, ExtremeSettingsStayFiniteAndSilenceFlushesToZero)
{
    const auto loud = vantor::test::whiteNoise (4096, 100000.0f);

    for (Mode mode : { Mode::lowPass24, Mode::highPass24, Mode::bandPass12, Mode::highPass6 })
        for (double rate : { 1000.0, 44100.0, 384000.0 })
            for (float hz : { 0.0f, 20.0f, 22000.0f, 1.0e6f })
                for (float reso : { 0.0f, 1.0f })
                    for (float drive : { 1.0f, 5.0f })
                    {
                        Ladder f;
                        configure (f, rate, mode, hz, reso, drive);
                        std::vector<float> right;
                        const auto out = run (f, loud, 128, &right);
                        // The limit follows from the arithmetic. In highPass24 at drive 1 and
                        // resonance 1 the stage input stays within about 1 + 4 = 5, the DC blocker
                        // can at most double that to 10, and the weights add up to 1.2 x (5 + 15 x
                        // 10) = 186. Both channels get the same input, so they must agree exactly.
                        for (size_t i = 0; i < out.size(); ++i)
                            ASSERT_TRUE (std::isfinite (out[i]) && std::abs (out[i]) < 200.0f && out[i] == right[i])
                                << (int) mode << " " << rate << " " << hz << " " << reso << " " << drive;

                    }

    // A slow decay into silence ends at zero rather than creeping through denormals.
    Ladder f;
    configure (f, 384000.0, Mode::lowPass24, 20.0f, 0.0f);
    run (f, std::vector<float> (4096, 1.0f));
    // Each step keeps about 0.99967 of a stage's value, so 524288 silent samples are some 171 time
    // constants. The states fall below the 1e-20 flush limit long before the end; without the
    // flush, rounding could hold a tiny value in place.
    run (f, std::vector<float> (1 << 19, 0.0f), 512);
    for (size_t ch = 0; ch < 2; ++ch)
        for (float s : f.getChannelState (ch))
            EXPECT_EQ (s, 0.0f);
}

namespace
{
/** The ladder's arithmetic one channel and one sample at a time, step for step as the filter
    defines it, with JUCE's table transforms for the curves. The block loop keeps both channels
    in SSE lanes and reads the curves through its own tables; it must match this bit for bit. */
struct ReferenceLadder
{
    juce::dsp::LookupTableTransform<float> inputCurve, feedbackCurve;
    // Per channel, the stage input and then the four stage outputs of the previous sample. They
    // outlive a call to process, as the filter's states outlive a block.
    std::array<std::array<float, 5>, 2> s {};
    std::array<float, 2> hpIn {}, hpOut {};

    // Adds a cubic lift, then squashes the result to between -1 and 1. With a cubic of 0.21 an
    // input of 1 becomes 1.21 / sqrt (1 + 1.4641), about 0.771.
    static float curve (float x, float cubic)
    {
        const float b = x + cubic * x * x * x;
        return b / std::sqrt (1.0f + b * b);
    }

    ReferenceLadder()
    {
        // This table spans -5 to 5 while process clips the argument to 3, so the unchecked lookup
        // stays inside it. The feedback argument has no such clip; the call operator used for it
        // limits the value to the table's range.
        inputCurve.initialise ([] (float x) { return curve (x, 0.18f); }, -5.0f, 5.0f, 256);
        feedbackCurve.initialise ([] (float x) { return curve (x, 0.21f); }, -10.0f, 10.0f, 256);
    }

    static float flushed (float v) { return std::abs (v) < 1.0e-20f ? 0.0f : v; }

    void process (const Ladder& f, float* const* chans, int n)
    {
        const auto w = f.getOutputWeights();
        const float k = -4.0f * f.getResonance();
        for (size_t c = 0; c < 2; ++c)
        {
            auto& st = s[c];
            for (int i = 0; i < n; ++i)
            {
                float x = juce::jlimit (-3.0f, 3.0f, chans[c][i] * f.getDrive());
                x = inputCurve.processSampleUnchecked (x) * f.getInputGain();
                // Feedback comes from the last stage's previous output, since this sample's value
                // is not known until e is worked out below.
                const float fb = feedbackCurve (f.getFeedbackDrive() * st[4]);
                const float a = x + k * (f.getFeedbackGain() * fb - f.getInputCompensation() * x);
                const float h = a - hpIn[c] + f.getDcBlockCoef() * hpOut[c];
                hpIn[c] = a;
                hpOut[c] = h;
                // st still holds the previous sample here, so each stage mixes old and new values
                // of the one before it. st[0] is a, taken before the DC blocker, while the new
                // input h comes after it; using h for both would change the result once resonance
                // is above 0.
                const float b = f.getB1() * st[0] + f.getCutoffTransform() * st[1] + f.getB0() * h;
                const float cc = f.getB1() * st[1] + f.getCutoffTransform() * st[2] + f.getB0() * b;
                const float d = f.getB1() * st[2] + f.getCutoffTransform() * st[3] + f.getB0() * cc;
                const float e = f.getB1() * st[3] + f.getCutoffTransform() * st[4] + f.getB0() * d;
                st = { a, b, cc, d, e };
                chans[c][i] = w[0] * a + w[1] * b + w[2] * cc + w[3] * d + w[4] * e;
            }
            // Flushing happens once per call, not per sample, so the reference can match only when
            // given the same block lengths as the filter.
            for (auto& v : st)
                v = flushed (v);
            hpIn[c] = flushed (hpIn[c]);
            hpOut[c] = flushed (hpOut[c]);
        }
    }
};
} // namespace

TEST (LadderFilterX2, BlockLoopMatchesTheReferenceArithmeticBitForBit)
{
    juce::Random random (11);
    const int blockSizes[] = { 1, 3, 64, 255, 512 };

    for (Mode mode : { Mode::lowPass24, Mode::lowPass6, Mode::highPass18, Mode::bandPass12 })
        for (float reso : { 0.0f, 0.7f, 1.0f })
            for (float drive : { 1.0f, 4.2f })
                for (float level : { 0.05f, 2.5f })
                {
                    Ladder f;
                    ReferenceLadder ref;
                    configure (f, 96000.0, mode, 19900.0f, reso, drive);

                    for (int block = 0; block < 40; ++block)
                    {
                        const int n = blockSizes[block % 5];
                        std::vector<float> l ((size_t) n), r ((size_t) n);
                        for (int i = 0; i < n; ++i)
                        {
                            l[(size_t) i] = level * (2.0f * random.nextFloat() - 1.0f);
                            // From block 31 on the right channel is silent while the left plays
                            // on, so one lane decays beside a busy one.
                            r[(size_t) i] = block > 30 ? 0.0f : level * (2.0f * random.nextFloat() - 1.0f);
                        }
                        auto l2 = l, r2 = r;
                        float* chans[] = { l.data(), r.data() };
                        float* refChans[] = { l2.data(), r2.data() };

                        juce::dsp::AudioBlock<float> view (chans, 2, (size_t) n);
                        f.processLoopSSE (view, n);
                        ref.process (f, refChans, n);

                        for (int i = 0; i < n; ++i)
                            ASSERT_TRUE (l[(size_t) i] == l2[(size_t) i] && r[(size_t) i] == r2[(size_t) i])
                                << "mode " << (int) mode << " reso " << reso << " drive " << drive << " block " << block
                                << " sample " << i << ": " << l[(size_t) i] << " / " << l2[(size_t) i];
                        for (size_t c = 0; c < 2; ++c)
                            ASSERT_EQ (f.getChannelState (c), ref.s[c]);

                        // The cutoff moves between blocks as the engine steps it.
                        f.setCutoffFrequencyHz (200.0f + 15000.0f * random.nextFloat());
                        // The reference reads its coefficients from f, so they may change only
                        // after both computations have finished the block.
                        f.updateCoefs();
                        f.clearDirty();
                    }
                }
}

TEST (LadderFilterX2, LanesSideBySideMatchEachLadderAloneBitForBit)
{
    // Two ladders with their own mode, cutoff, resonance (one at 0, so the feedback path runs
    // for both) and drive, in every lane layout the voices use: both pairs, a pair and one
    // channel, a single channel.
    struct Layout { int lanesOfB; bool withA; };
    const Layout layouts[] = { { 2, true }, { 1, true }, { 0, true }, { 1, false } };
    juce::Random random (5);

    for (const auto& layout : layouts)
        for (float resoA : { 0.0f, 0.8f })
        {
            Ladder a, b, aAlone, bAlone;
            configure (a, 96000.0, Mode::lowPass24, 900.0f, resoA, 1.0f);
            configure (aAlone, 96000.0, Mode::lowPass24, 900.0f, resoA, 1.0f);
            configure (b, 96000.0, Mode::bandPass12, 3100.0f, 0.95f, 3.0f);
            configure (bAlone, 96000.0, Mode::bandPass12, 3100.0f, 0.95f, 3.0f);

            for (int block = 0; block < 12; ++block)
            {
                const int n = block % 3 == 0 ? 1 : 128 + block;
                std::array<std::vector<float>, 4> x;
                for (auto& channel : x)
                {
                    channel.resize ((size_t) n);
                    for (auto& v : channel)
                        v = 1.5f * (2.0f * random.nextFloat() - 1.0f);
                }
                auto alone = x;

                // A lane names a ladder, one of its channels and the samples to work on in place.
                // The four layouts give 4, 3, 2 and 1 lanes.
                std::vector<Ladder::Lane> lanes;
                if (layout.withA)
                    lanes.insert (lanes.end(), { { &a, 0, x[0].data() }, { &a, 1, x[1].data() } });
                for (size_t c = 0; c < (size_t) layout.lanesOfB; ++c)
                    lanes.push_back ({ &b, c, x[2 + c].data() });
                Ladder::processLanes (lanes.data(), (int) lanes.size(), n);

                float* pa[] = { alone[0].data(), alone[1].data() };
                float* pb[] = { alone[2].data(), alone[3].data() };
                juce::dsp::AudioBlock<float> blockA (pa, 2, (size_t) n), blockB (pb, 2, (size_t) n);
                if (layout.withA)
                    aAlone.processLoopSSE (blockA, n);
                if (layout.lanesOfB > 0)
                    bAlone.processLoopSSE (blockB, n);

                if (layout.withA)
                {
                    EXPECT_EQ (x[0], alone[0]);
                    EXPECT_EQ (x[1], alone[1]);
                    EXPECT_EQ (a.getChannelState (0), aAlone.getChannelState (0));
                    EXPECT_EQ (a.getChannelState (1), aAlone.getChannelState (1));
                }
                // bAlone runs both channels even when the layout has only one lane of B. The
                // second channel of b then stays unprocessed, so just the channels that had a lane
                // are compared.
                for (size_t c = 0; c < (size_t) layout.lanesOfB; ++c)
                {
                    EXPECT_EQ (x[2 + c], alone[2 + c]) << "lanes of B " << layout.lanesOfB << " block " << block;
                    EXPECT_EQ (b.getChannelState (c), bAlone.getChannelState (c));
                }
            }
        }
}
