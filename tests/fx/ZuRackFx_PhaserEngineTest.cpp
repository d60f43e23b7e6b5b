/*
 * Tests the phaser from its parts up to its place in the rack: parameter list and preset tree, the
 * laws that turn knob positions into Hz and gain, the all-pass section by itself, then the whole
 * engine. PhaserUnit ties model, engine and rig together for most engine tests, which set
 * parameters, run a sine, noise or silence through, and measure the result. Notch position and
 * sweep rate are checked against values derived from the laws tested earlier, so a broken law
 * shows up in several tests. The last test reaches the engine through RackFixture and an order
 * string.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <set>
#include "fx/ZuRackFx_PhaserEngine.h"
#include "plugin/Vantor_ParamProfile.h"
#include "tests/fx/FxTestRig.h"
#include "tests/fx/RackFixture.h"

namespace vantor::test
{
namespace
{
// Sets ignore order and drop duplicates, so callers need a separate size check to catch an id
// listed twice.
std::set<juce::String> asSet (const juce::StringArray& a) { return { a.begin(), a.end() }; }

/** RMS of channel ch over [from, to). */
double rms (const juce::AudioBuffer<float>& b, int ch, int from, int to)
{
    double s = 0.0;
    for (int i = from; i < to; ++i)
        s += (double) b.getSample (ch, i) * b.getSample (ch, i);
    // The divisor is at least 1, so an empty range gives 0 instead of a division by zero.
    return std::sqrt (s / juce::jmax (1, to - from));
}

// Member order matters: the engine is built with a reference to the model, so the model has to be
// declared before it. The constructor body runs once all three members exist, and it starts the
// model before the rig attaches the engine.
struct PhaserUnit
{
    explicit PhaserUnit (double rate = 48000.0, int maxBlock = 512) : rig (rate, maxBlock)
    {
        startModel (model);
        rig.attach (engine);
    }
    void set (const char* id, float v) { model.setParamVal (id, v); }

    FxPhaserData model;
    ZuRackFx_PhaserEngine engine { model };
    FxUnitRig rig;
};

//==============================================================================
TEST (FxPhaserData, ListsTheCatalogueFamilyInItsOwnOrder)
{
    FxPhaserData d;
    d.createParamMap();
    // 32 is the switch, five groups of five ids from index 1, the wave at 26, and the depth group
    // at 27 to 31.
    EXPECT_EQ (d.ids.size(), 32);
    EXPECT_EQ (asSet (d.ids), asSet (Vantor_ParamProfile::idsWithPrefixes ({ "fx_phaser_" })));
    EXPECT_EQ (d.unitTree.getType().toString(), "AudioFX_Phaser");

    const std::pair<int, const char*> positions[] { { 0, "fx_phaser_onoff" }, { 1, "fx_phaser_rate" },
        { 6, "fx_phaser_center" }, { 11, "fx_phaser_fb" }, { 16, "fx_phaser_wid" }, { 21, "fx_phaser_mix" },
        { 26, "fx_phaser_wave" }, { 27, "fx_phaser_depth" }, { 31, "fx_phaser_depth_moddep2" } };
    for (auto [index, id] : positions)
        EXPECT_EQ (d.ids[index], id);

    // Records count in list order, so depth (stored third) is record 5.
    EXPECT_EQ (d.getModParam (5), &d.depth);
    EXPECT_EQ (d.getModParam (1), &d.centre);
}

TEST (FxPhaserData, PresetTreeCarriesEachRecordUnderItsOwnId)
{
    FxPhaserData d;
    startModel (d);
    d.setParamVal ("fx_phaser_center", 0.3f);
    // 9.7 must read back as source 9; rounding would give 10.
    d.setParamVal ("fx_phaser_center_modsrc2", 9.7f);
    d.setParamVal ("fx_phaser_depth", 0.8f);
    d.setParamVal ("fx_phaser_depth_moddep1", -0.25f);
    d.setParamVal ("fx_phaser_wave", 1.0f);
    d.updateVtState();

    EXPECT_FLOAT_EQ ((float) (double) d.unitTree["fx_phaser_center"], 0.3f);
    EXPECT_EQ ((int) d.unitTree["fx_phaser_center_modsrc2"], 9);
    EXPECT_FLOAT_EQ ((float) (double) d.unitTree["fx_phaser_depth"], 0.8f);
    EXPECT_FLOAT_EQ ((float) (double) d.unitTree["fx_phaser_depth_moddep1"], -0.25f);
    EXPECT_EQ ((int) d.unitTree["fx_phaser_wave"], 1);
    EXPECT_FALSE (d.unitTree.hasProperty ("fx_phaser_onoff"));
    // The 32 ids less the on/off switch, which the tree leaves out.
    EXPECT_EQ (d.unitTree.getNumProperties(), 31);
}

//==============================================================================
TEST (PhaserLaws, WorkedValues)
{
    struct Case { const char* what; double got, want, tol; };
    // The centre values fit 80 x 81.25^p: p = 0.5 gives 80 x 9.014 = 721.1 Hz. The rate values fit
    // 0.05 x 400^p: p = 0.5 gives 0.05 x 20 = 1 Hz. The end rows use clamped positions, so they
    // land just inside the nominal limits.
    const Case cases[] {
        { "centre 0 (clamped 0.0001)", ZuRackFx_PhaserEngine::centreToHz (0.0001), 80.04, 0.01 },
        { "centre 0.5", ZuRackFx_PhaserEngine::centreToHz (0.5), 721.1, 0.05 },
        { "centre 1 (clamped 0.9999)", ZuRackFx_PhaserEngine::centreToHz (0.9999), 6497.0, 0.5 },
        { "rate 0 (clamped)", ZuRackFx_PhaserEngine::rateToHz (0.00001), 0.050003, 1e-6 },
        { "rate 0.5", ZuRackFx_PhaserEngine::rateToHz (0.5), 1.0, 1e-7 },
        { "rate 1 (clamped)", ZuRackFx_PhaserEngine::rateToHz (0.999999), 19.9999, 1e-4 },
        { "feedback 0 (clamped 0.001)", ZuRackFx_PhaserEngine::feedbackGain (0.001f), 0.1068, 1e-4 },
        { "feedback 1 (clamped 0.9999)", ZuRackFx_PhaserEngine::feedbackGain (0.9999f), 0.9499, 1e-4 },
        { "sweep at phase 0", ZuRackFx_PhaserEngine::sweepShapeAt (0.0f), -1.0, 1e-6 },
        { "sweep at phase 0.5", ZuRackFx_PhaserEngine::sweepShapeAt (0.5f), 1.0, 1e-6 },
        { "sweep at phase 1", ZuRackFx_PhaserEngine::sweepShapeAt (1.0f), -1.0, 1e-6 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (c.got, c.want, c.tol) << c.what;

    // Counts the share of evenly spaced phases with a negative sweep. A symmetric triangle or sine
    // would give about 0.5.
    int negative = 0;
    for (int i = 0; i < 10000; ++i)
        negative += ZuRackFx_PhaserEngine::sweepShapeAt ((float) i / 10000.0f) < 0.0f ? 1 : 0;
    EXPECT_NEAR (negative / 10000.0, 0.79, 0.01) << "the sweep spends most of its cycle low";
}

TEST (PhaserLaws, CutoffStaysBelowHalfTheSampleRate)
{
    for (double fs : { 1000.0, 8000.0, 22050.0, 26200.0, 44100.0, 48000.0, 192000.0 })
    {
        // Rates below 4410 Hz are held to the bound for 4410, so at 1000 Hz the cap has only to
        // stay under 2205.
        const float cap = ZuRackFx_PhaserEngine::maxCutoff (fs);
        EXPECT_LT (cap, 0.5 * juce::jmax (fs, 4410.0)) << fs;
        EXPECT_LE (cap, 18000.0f);
    }
    EXPECT_FLOAT_EQ (ZuRackFx_PhaserEngine::maxCutoff (48000.0), 18000.0f);

    FxOnePole lp;
    // 13500 Hz is above half of 22050, so setCutoff has to lower it for the checks below to hold.
    lp.setCutoff (13500.0f, 22050.0f, false);
    EXPECT_LT (lp.cutoffHz, 11025.0f);
    EXPECT_GT (lp.coef, 0.0f);
    EXPECT_LT (lp.coef, 1.0f) << "a coefficient above 1 makes the one-pole diverge";
}

//==============================================================================
/** Gain and phase (degrees, unwrapped to 0..360) of a section at a frequency, measured
    from a steady sine by correlation. */
std::pair<double, double> measureSection (TwoPole_Alp<float>& s, double hz, double fs)
{
    // The first second lets the transient die away and only the next one is summed. With whole
    // cycles in the sum, sine and cosine do not leak into each other. The caller resets the
    // section beforehand.
    const int n = (int) fs;         // one second: whole cycles for integer frequencies
    double c = 0, q = 0, in = 0;
    for (int i = 0; i < 2 * n; ++i)
    {
        const double ph = juce::MathConstants<double>::twoPi * hz * i / fs;
        const float y = s.processSample ((float) std::sin (ph), 0);
        if (i >= n)
        {
            c += y * std::sin (ph);
            q += y * std::cos (ph);
            in += std::sin (ph) * std::sin (ph);
        }
    }
    const double gain = std::sqrt (c * c + q * q) / in;
    // The result is the lag behind the input, hence the minus sign. An output lagging by 90
    // degrees is -cos, so q is negative, c is 0 and the angle reads 90. A lag of 270 first reads
    // -90 and is wrapped up by the next step.
    double deg = -std::atan2 (q, c) * 180.0 / juce::MathConstants<double>::pi;
    if (deg < 0) deg += 360.0;
    return { gain, deg };
}

TEST (TwoPole_Alp, PassesEveryFrequencyWithTheAllPassPhase)
{
    const double fs = 48000.0;
    TwoPole_Alp<float> s;
    s.prepare ({ fs, 512, 2 });
    s.setQ (0.707f);
    s.setCutoff (1000.0f);

    struct Case { double hz, phaseDeg, tol; };
    // A second-order all-pass lags almost nothing far below its cutoff, 180 degrees at the cutoff
    // whatever the Q, and nearly 360 far above. The gain must stay 1 at each of them.
    const Case cases[] { { 20.0, 2.3, 2.0 }, { 1000.0, 180.0, 1.0 }, { 20000.0, 360.0, 20.0 } };
    for (const auto& c : cases)
    {
        s.reset();
        const auto [gain, deg] = measureSection (s, c.hz, fs);
        EXPECT_NEAR (gain, 1.0, 1e-3) << c.hz;
        EXPECT_NEAR (deg, c.phaseDeg, c.tol) << c.hz;
    }

    TwoPole_Alp<double> d;
    d.prepare ({ fs, 512, 2 });
    d.setQ (0.18f);
    d.setCutoff (500.0f);
    // An impulse rings in channel 0 only. The first output of channel 1 must then be exactly 0,
    // which fails if the channels share filter state.
    for (int i = 0; i < 100; ++i)
        d.processSample (i == 0 ? 1.0 : 0.0, 0);
    EXPECT_NEAR (d.processSample (0.0, 1), 0.0, 0.0) << "channel 1 is untouched by channel 0";
}

TEST (TwoPole_Alp, PassesInputUntilCoefficientsAndClearsOnReset)
{
    TwoPole_Alp<float> s;
    s.prepare ({ 44100.0, 64, 2 });
    for (float x : { 0.5f, -1.0f, 0.25f })
        EXPECT_EQ (s.processSample (x, 0), x);

    s.setCutoff (3000.0f);
    s.setQ (0.18f);
    // Loads channel 1 with a constant, so that state surviving the next prepare would be heard as
    // a non-zero answer to silence.
    for (int i = 0; i < 50; ++i)
        s.processSample (1.0f, 1);
    s.prepare ({ 44100.0, 64, 2 });     // same rate: still clears
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (s.processSample (0.0f, 1), 0.0f);
}

//==============================================================================
TEST (ZuRackFx_PhaserEngine, MixZeroPassesTheInput)
{
    PhaserUnit u;
    u.set ("fx_phaser_mix", 0.0f);
    auto buffer = sineBuffer (440.0, 48000.0, 48000);
    const auto input = buffer;
    u.rig.run (u.engine, buffer);
    // The comparison starts after 100 ms, which leaves the mix time to settle at 0.
    for (int i = 4800; i < buffer.getNumSamples(); i += 97)
        EXPECT_NEAR (buffer.getSample (0, i), input.getSample (0, i), 1e-6);
}

TEST (ZuRackFx_PhaserEngine, NotchSitsWhereEachSectionTurnsNinetyDegrees)
{
    // Depth 0 holds the cutoff at fc + 100 Hz (+-1 %); full mix adds equal parts of phased
    // and dry signal. Two sections give 180 degrees where each gives 90: at 0.174 x cutoff
    // for Q 0.18; at the cutoff itself the chain turns 360 degrees and the tone passes.
    const double fs = 48000.0;
    const double cutoff = ZuRackFx_PhaserEngine::centreToHz (0.5) + 100.0;
    const double q = ZuRackFx_PhaserEngine::sectionQ;
    // One section turns 90 degrees where x / (Q (1 - x^2)) = 1, with x the frequency over the
    // cutoff. Solving x^2 + x / Q - 1 = 0 for Q = 0.18 gives x = 0.1745, so a cutoff of 821.1 Hz
    // puts the notch near 143 Hz.
    const double notch = cutoff * (std::sqrt (1.0 / (q * q) + 4.0) - 1.0 / q) / 2.0;

    // Each tone gets a new unit, so no filter state carries over. Only the second half second is
    // measured, relative to the RMS of a sine of amplitude 0.5.
    const auto gainAt = [&] (double hz)
    {
        PhaserUnit u (fs);
        u.set ("fx_phaser_depth", 0.0f);
        u.set ("fx_phaser_fb", 0.0f);
        u.set ("fx_phaser_mix", 1.0f);
        auto b = sineBuffer (hz, fs, (int) fs);
        u.rig.run (u.engine, b);
        return rms (b, 0, (int) fs / 2, (int) fs) / (0.5 / std::sqrt (2.0));
    };

    EXPECT_LT (juce::Decibels::gainToDecibels (gainAt (notch)), -20.0) << "notch at " << notch << " Hz";
    EXPECT_GT (juce::Decibels::gainToDecibels (gainAt (cutoff)), -1.5);
    EXPECT_GT (juce::Decibels::gainToDecibels (gainAt (notch * 2.5)), -6.0) << "well off the notch";
}

TEST (ZuRackFx_PhaserEngine, SweepRepeatsAtTheSetRate)
{
    // A tone near the centre swells and dips as the notches pass; the envelope's period is
    // the sweep's period. Rate 0.75 is 0.05 x 400^0.75 = 4.47 Hz.
    const double fs = 48000.0;
    PhaserUnit u (fs);
    u.set ("fx_phaser_rate", 0.75f);
    u.set ("fx_phaser_fb", 0.0f);
    auto b = sineBuffer (721.0, fs, 3 * (int) fs);
    u.rig.run (u.engine, b);

    const int hop = 96;     // envelope at 500 Hz
    std::vector<double> env;
    for (int i = (int) fs; i + hop <= b.getNumSamples(); i += hop)
        env.push_back (rms (b, 0, i, i + hop));
    // Without the mean removed, the constant level would dominate the products and hide the
    // periodic part.
    double mean = 0;
    for (double e : env) mean += e;
    mean /= (double) env.size();

    int bestLag = 0;
    double best = -1e9;
    for (int lag = 50; lag < 250; ++lag)        // 2 .. 10 Hz
    {
        double s = 0;
        // The sum is not divided by its number of terms, so longer lags add up fewer products.
        // This favours the first period over its double, which also lies in the searched range.
        for (size_t i = 0; i + (size_t) lag < env.size(); ++i)
            s += (env[i] - mean) * (env[i + (size_t) lag] - mean);
        if (s > best) { best = s; bestLag = lag; }
    }
    // 4.47 Hz is a period of 111.8 hops. Lag 112 reads as 4.464 Hz, and one hop either way still
    // falls within the tolerance of 0.05.
    const double measuredHz = fs / (hop * (double) bestLag);
    EXPECT_NEAR (measuredHz, ZuRackFx_PhaserEngine::rateToHz (0.75), 0.05);
}

TEST (ZuRackFx_PhaserEngine, StaysFiniteAtTheExtremes)
{
    for (double fs : { 22050.0, 192000.0 })
        for (float v : { 0.0f, 1.0f })
        {
            PhaserUnit u (fs);
            for (const char* id : { "fx_phaser_rate", "fx_phaser_center", "fx_phaser_depth",
                                    "fx_phaser_fb", "fx_phaser_wid", "fx_phaser_mix" })
            {
                const juce::String s (id);
                u.set (id, v);
                // Source 8 pushes each parameter further towards the end it is already set to,
                // while source 2 pushes upwards in both cases. At the low end the two therefore
                // pull against each other.
                u.model.setParamVal (s + "_modsrc1", 8.0f);
                u.model.setParamVal (s + "_moddep1", v > 0.5f ? 1.0f : -1.0f);
                u.model.setParamVal (s + "_modsrc2", 2.0f);
                u.model.setParamVal (s + "_moddep2", 1.0f);
            }
            u.rig.setSource (8, 1.0f);
            u.rig.setSource (2, 1.0f);

            juce::AudioBuffer<float> b (2, (int) fs);
            juce::Random r (7);
            for (int i = 0; i < b.getNumSamples(); ++i)
                for (int c = 0; c < 2; ++c)
                    b.setSample (c, i, (i / 1000) % 2 ? 100000.0f * (r.nextFloat() - 0.5f) : 0.0f);
            // Blocks of 173 do not divide the buffer evenly, so the last one is shorter.
            u.rig.run (u.engine, b, 173);
            EXPECT_TRUE (finiteAndBounded (b, 1.0e6f)) << fs << " " << v;
        }
}

TEST (ZuRackFx_PhaserEngine, SilenceAfterLoudInputEndsInExactZero)
{
    PhaserUnit u;
    u.set ("fx_phaser_fb", 1.0f);
    auto loud = sineBuffer (300.0, 48000.0, 24000, 1.0f);
    u.rig.run (u.engine, loud);
    // Full feedback, a gain of about 0.95, makes the tail long, so four seconds are allowed.
    // Equality with 0 means that even a minute residue circulating in the loop fails.
    juce::AudioBuffer<float> quiet (2, 48000 * 4);
    quiet.clear();
    u.rig.run (u.engine, quiet);
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ (quiet.getSample (c, quiet.getNumSamples() - 1), 0.0f);
}

TEST (ZuRackFx_PhaserEngine, SwitchedOffFadesToDryThenPassesInput)
{
    PhaserUnit u;
    auto warm = sineBuffer (500.0, 48000.0, 4800);
    // Gets the phaser running first, so that switching off starts from a wet signal.
    u.rig.run (u.engine, warm);

    u.set ("fx_phaser_onoff", 0.0f);
    auto b = sineBuffer (500.0, 48000.0, 9600);
    const auto input = b;
    u.rig.run (u.engine, b, 256);

    // 50 ms = 2400 samples of fade; the first block after it resets and passes through.
    EXPECT_GT (std::abs (b.getSample (0, 100) - input.getSample (0, 100)), 1e-4f) << "still fading";
    // The fade ends at sample 2400, inside the tenth block of 256 (2304 to 2559). Sample 2560
    // opens the first block after it, and from there the output must equal the input bit for bit.
    for (int i = 2560; i < b.getNumSamples(); ++i)
        ASSERT_EQ (b.getSample (0, i), input.getSample (0, i)) << i;
}

TEST (ZuRackFx_PhaserEngine, PrepareAgainGivesAFreshUnit)
{
    FxPhaserData model;
    startModel (model);
    model.setParamVal ("fx_phaser_rate", 0.9f);
    // Both engines read one model, so their settings cannot differ. Any mismatch below must come
    // from state that the second attach left in the used engine.
    ZuRackFx_PhaserEngine fresh (model), used (model);
    FxUnitRig rig;

    rig.attach (used);
    auto noise = sineBuffer (1234.0, 48000.0, 12000, 0.9f);
    rig.run (used, noise);
    rig.attach (used);
    rig.attach (fresh);

    auto a = sineBuffer (321.0, 48000.0, 9000);
    auto b = a;
    rig.run (fresh, a);
    rig.run (used, b);
    for (int i = 0; i < a.getNumSamples(); i += 7)
        ASSERT_EQ (a.getSample (1, i), b.getSample (1, i)) << i;
}

TEST (ZuRackFx_PhaserEngine, RunsAsTypeTwentyTwoInTheRack)
{
    RackFixture f;
    f.allUnitsOff();
    // Goes after allUnitsOff, which would otherwise leave the phaser switched off and let the
    // input through untested.
    f.phaser.onOff = true;
    // Decoding drops the last digit, so 220 names type 22.
    f.chain.setFxOrderStr ("FxChain:220");
    const auto out = f.run (48000, 256);
    ASSERT_EQ (f.rack.getChainTypes(), (std::vector<int> { 22 }));
    EXPECT_TRUE (finiteAndBounded (out, 2.0f));
    // A constant passes the all-passes unchanged, and the feedback's high-pass lets it go.
    EXPECT_NEAR (out.getSample (0, 47999), 1.0f, 1e-3f);
}
} // namespace
} // namespace vantor::test
