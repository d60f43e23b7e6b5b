/*
 * Checks the simple, reverse and modulated delay engines, first with typed tests common to all
 * three and then one by one. A DelayUnit starts the model, builds the engine on it and attaches it
 * to its rig, so a test only sets parameters and runs buffers. Times set before the first run hold
 * from its start, whereas a later change on the simple delay glides, and on the reverse delay
 * waits for the next segment. Most of the engine-specific tests send clicks and compare the echo
 * positions with times worked out at 48 kHz.
 */
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include "fx/ZuRackFx_DelayEngine.h"
#include "fx/ZuRackFx_ModDelayEngine.h"
#include "fx/ZuRackFx_RevDelayEngine.h"
#include "plugin/Vantor_ParamProfile.h"
#include "tests/fx/FxTestRig.h"

namespace vantor::test
{
namespace
{
/** One delay unit on its started model, wired as the rack wires it. */
template <typename Engine, typename Model>
struct DelayUnit
{
    explicit DelayUnit (double rate = 48000.0, int maxBlock = 512) : rig (rate, maxBlock)
    {
        // The order matters: the prefix is cut from the model's first id, the engine needs the
        // started model, and attaching needs the engine. Parameters set by a test come after
        // attaching.
        startModel (model);
        prefix = model.ids[0].dropLastCharacters (5);   // "<prefix>onoff"
        engine = std::make_unique<Engine> (model);
        rig.attach (*engine);
    }

    // Names are given without the family prefix, so one typed test can drive all three models.
    void set (const char* name, float value)     { model.setParamVal (prefix + name, value); }
    // The tempo and its reciprocal are stored separately and must change together. bpm must not be
    // 0.
    void setTempo (float bpm)                     { model.bpm = bpm; model.invBpm = 1.0f / bpm; }
    void run (juce::AudioBuffer<float>& b, int blockSize = 256)     { rig.run (*engine, b, blockSize); }

    /** Wet only, no repeats and the widest filters: a clean single echo. */
    void singleEcho()
    {
        set ("mix", 1.0f);
        set ("fb", 0.0f);
        set ("lp", 1.0f);
    }

    // The engine is declared last, so it is destroyed first, while the model and the rig still
    // exist.
    FxUnitRig rig;
    Model model;
    juce::String prefix;
    std::unique_ptr<Engine> engine;
};

using SimpleDelay = DelayUnit<ZuRackFx_DelayEngine, FxDelayData>;
using ReverseDelay = DelayUnit<ZuRackFx_RevDelayEngine, FxRevDelayData>;
using ModDelay = DelayUnit<ZuRackFx_ModDelayEngine, FxModDelayData>;

// The range is clamped to the buffer, so windows around an expected echo may reach past either
// end. Equal peaks give the earliest index, and an empty range returns from, so the window must
// start inside the buffer.
int peakIndex (const juce::AudioBuffer<float>& b, int channel, int from, int to)
{
    from = juce::jmax (0, from);
    to = juce::jmin (b.getNumSamples(), to);
    int best = from;
    for (int i = from; i < to; ++i)
        if (std::abs (b.getSample (channel, i)) > std::abs (b.getSample (channel, best)))
            best = i;
    return best;
}

float peakLevel (const juce::AudioBuffer<float>& b, int channel, int from, int to)
{
    return std::abs (b.getSample (channel, peakIndex (b, channel, from, to)));
}

juce::AudioBuffer<float> noiseBuffer (int length, float amplitude, int seed = 7)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> b (2, length);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < length; ++i)
            b.setSample (c, i, amplitude * (2.0f * random.nextFloat() - 1.0f));
    return b;
}

// The largest change between neighbouring samples shows clicks that a level check would miss. The
// loop starts at 1 at the earliest because each sample is compared with the one before it.
float maxStep (const juce::AudioBuffer<float>& b, int channel, int from, int to)
{
    float step = 0.0f;
    for (int i = juce::jmax (1, from); i < juce::jmin (to, b.getNumSamples()); ++i)
        step = juce::jmax (step, std::abs (b.getSample (channel, i) - b.getSample (channel, i - 1)));
    return step;
}
} // namespace

//==============================================================================
// The three units share the skeleton; these checks run on each.

template <typename Unit>
class DelayFamily : public ::testing::Test
{
};

using DelayUnits = ::testing::Types<SimpleDelay, ReverseDelay, ModDelay>;
TYPED_TEST_SUITE (DelayFamily, DelayUnits);

TYPED_TEST (DelayFamily, ModelListsExactlyTheCatalogueIdsInOrder)
{
    TypeParam u;
    const auto& ids = u.model.ids;
    const auto family = Vantor_ParamProfile::idsWithPrefixes ({ u.prefix.toRawUTF8() });
    // The sets show missing or foreign ids but hide repeats, so the sizes are compared as well.
    EXPECT_EQ (std::set<juce::String> (ids.begin(), ids.end()), std::set<juce::String> (family.begin(), family.end()));
    EXPECT_EQ (ids.size(), family.size());

    // Positions fix the stored field: power, sync, cross feedback, then the records.
    EXPECT_EQ (ids[0], u.prefix + "onoff");
    EXPECT_EQ (ids[1], u.prefix + "sync");
    EXPECT_EQ (ids[2], u.prefix + "xfb");
    // Records start at index 3 and take five ids each: the value, two sources and two depths.
    // Record r starts at 3 + 5r, which puts the mix, record 5, at 28 and the ping-pong switch
    // right after it at 33.
    EXPECT_EQ (ids[3], u.prefix + "time");
    EXPECT_EQ (ids[4], u.prefix + "time_modsrc1");
    EXPECT_EQ (ids[7], u.prefix + "time_moddep2");
    EXPECT_EQ (ids[28], u.prefix + "mix");
    EXPECT_EQ (ids[33], u.prefix + "ppong");
    EXPECT_EQ (ids[ids.size() - 1], u.prefix + "mix_exp");

    EXPECT_EQ (u.model.getModParam (0), &u.model.time);
    EXPECT_EQ (u.model.getModParam (5), &u.model.mix);
    EXPECT_EQ (u.model.syncMode, 3);
    EXPECT_FLOAT_EQ (u.model.lowPass.value, 0.7528f);

    // The fractional source 9.7 is stored as 9. A source alone does not activate the modulation;
    // the slot also needs a depth, which may be negative.
    u.set ("fb_modsrc2", 9.7f);
    EXPECT_FALSE (u.model.feedback.active);
    u.set ("fb_moddep2", -0.5f);
    EXPECT_TRUE (u.model.feedback.active);
    EXPECT_EQ (u.model.feedback.source2, 9);
}

TYPED_TEST (DelayFamily, StateTreeLeadsWithTheModesAndOmitsPowerAndMixLaw)
{
    TypeParam u;
    u.set ("sync", 2.0f);
    u.set ("time_moddep1", 0.25f);
    u.model.updateVtState();
    const auto& tree = u.model.unitTree;

    // The tree has its own order, not that of the id list: the three modes lead, although
    // ping-pong comes late among the ids, and each source is followed directly by its depth.
    EXPECT_EQ (tree.getPropertyName (0).toString(), u.prefix + "sync");
    EXPECT_EQ (tree.getPropertyName (1).toString(), u.prefix + "xfb");
    EXPECT_EQ (tree.getPropertyName (2).toString(), u.prefix + "ppong");
    EXPECT_FALSE (tree.hasProperty (u.prefix + "onoff"));
    EXPECT_FALSE (tree.hasProperty (u.prefix + "mix_exp"));
    EXPECT_EQ ((int) tree[u.prefix + "sync"], 2);
    EXPECT_DOUBLE_EQ ((double) tree[u.prefix + "time_moddep1"], 0.25);
    // Per record: value, then source and depth of slot 1, then of slot 2.
    int t = 0;
    // The record's position is searched for instead of fixed, so only the order inside the record
    // is tested.
    while (t < tree.getNumProperties() && tree.getPropertyName (t).toString() != u.prefix + "time")
        ++t;
    EXPECT_EQ (tree.getPropertyName (t + 1).toString(), u.prefix + "time_modsrc1");
    EXPECT_EQ (tree.getPropertyName (t + 2).toString(), u.prefix + "time_moddep1");
}

TYPED_TEST (DelayFamily, FiniteAndBoundedAtBothEndsWithFullModulation)
{
    for (double rate : { 22050.0, 192000.0 })
        for (float end : { 0.0f, 1.0f })
            for (float amplitude : { 1.0f, 100000.0f })
            {
                // Two rates, two ends and two levels give eight runs per engine, each on a new
                // unit so that no state carries over.
                TypeParam u (rate, 512);
                for (const auto& id : u.model.ids)
                {
                    // Power stays on; at end 0 the unit would be switched off and the bound would
                    // say nothing about the engine.
                    if (id.endsWith ("onoff"))
                        continue;
                    if (id.endsWith ("_modsrc1"))
                        u.model.setParamVal (id, 8.0f);         // LFO1: a full-scale signal
                    else if (id.endsWith ("_modsrc2"))
                        u.model.setParamVal (id, 1.0f);         // pitch bend: a constant
                    else if (id.contains ("_moddep"))
                        u.model.setParamVal (id, end > 0.5f ? 1.0f : -1.0f);
                    else if (id.endsWith ("sync"))
                        u.model.setParamVal (id, 3.0f * end);
                    else
                        u.model.setParamVal (id, end);
                }
                u.setTempo (end > 0.5f ? 300.0f : 20.0f);
                // The sources change sign together with the depths, so source times depth is +1 at
                // both ends: 1 x 1 at the top and -1 x -1 at the bottom.
                u.rig.setSource (8, end > 0.5f ? 1.0f : -1.0f);
                u.rig.setSource (1, end > 0.5f ? 1.0f : -1.0f);

                auto b = noiseBuffer ((int) (1.5 * rate), amplitude);
                u.run (b, 512);
                EXPECT_TRUE (finiteAndBounded (b, 8.0f * amplitude)) << "rate " << rate << " end " << end << " amplitude " << amplitude;
            }
}

TYPED_TEST (DelayFamily, SwitchingOffFadesToTheDryInputOver50ms)
{
    TypeParam u;
    auto b = sineBuffer (220.0, 48000.0, 48000);
    u.run (b);                                  // echoes running

    u.set ("onoff", 0.0f);
    // The test input covers the 2400-sample fade and 4800 samples beyond it. Filling the delay
    // beforehand gives the fade some effect signal to remove.
    const auto input = sineBuffer (220.0, 48000.0, 2400 + 4800, 0.3f);
    auto out = input;
    u.run (out);

    // The first fade samples still carry the effect; after 50 ms the input passes untouched.
    EXPECT_GT (std::abs (out.getSample (0, 5) - input.getSample (0, 5)), 1.0e-4f);
    for (int c = 0; c < 2; ++c)
        for (int i = 2400 + 256; i < out.getNumSamples(); ++i)
            ASSERT_EQ (out.getSample (c, i), input.getSample (c, i)) << c << " " << i;

    // The fade itself is gradual: no jump from the processed to the dry level.
    EXPECT_LT (maxStep (out, 0, 1, 2400), 0.1f);
}

TYPED_TEST (DelayFamily, PreparingAgainGivesAFreshUnit)
{
    TypeParam used;
    used.set ("time", 0.3f);
    used.set ("sync", 0.0f);
    auto warmup = noiseBuffer (30000, 0.5f, 3);
    used.run (warmup);
    // Attaching again must clear the echoes and smoothers but leave the model's settings, which is
    // why the fresh unit is given the same time and sync.
    used.rig.attach (*used.engine);             // as the rack does when the type is added again

    TypeParam fresh;
    fresh.set ("time", 0.3f);
    fresh.set ("sync", 0.0f);

    auto a = noiseBuffer (40000, 0.5f, 11);
    auto b = a;
    used.run (a);
    fresh.run (b);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < a.getNumSamples(); ++i)
            ASSERT_EQ (a.getSample (c, i), b.getSample (c, i)) << c << " " << i;
}

//==============================================================================
// Simple delay

TEST (SimpleDelay, EchoComesAtTheWorkedTimes)
{
    struct Case { int sync; float time; float bpm; float seconds; };
    // At 120 BPM a beat lasts 0.5 s, so an eighth is 0.25 s, dotted 0.375 s and triplet 0.1667 s.
    // The dotted bar at 60 BPM would be 4 x 1.5 = 6 s, which is why it is limited.
    const Case cases[] {
        { 3, 0.55f, 120.0f, 0.375f },     // the defaults: dotted 1/8 at 120 BPM
        { 0, 0.0f, 120.0f, 0.0301f },     // free times
        { 0, 0.55f, 120.0f, 0.2064f },
        { 0, 1.0f, 120.0f, 1.0f },
        { 1, 0.55f, 120.0f, 0.25f },      // straight 1/8
        { 2, 0.55f, 120.0f, 0.1666668f }, // triplet 1/8
        { 3, 1.0f, 60.0f, 1.0f },         // a dotted bar at 60 BPM is held at 1 s
    };

    for (const auto& k : cases)
    {
        SimpleDelay u;
        u.setTempo (k.bpm);
        u.set ("sync", (float) k.sync);
        u.set ("time", k.time);
        // No silence is run first, so the time must be right from the first sample. The buffer is
        // longer than the longest delay of 48000 samples.
        auto b = impulseBuffer (60000);
        u.run (b);

        EXPECT_NEAR (u.engine->getTimeL(), k.seconds, 0.00015f) << k.sync << " " << k.time;
        // For the defaults this gives 0.375 x 48000 = 18000. The searches start at 64 so that the
        // dry impulse at sample 0 is not taken for the echo.
        const int expected = (int) std::lround (k.seconds * 48000.0f);
        EXPECT_NEAR (peakIndex (b, 0, 64, 60000), expected, 2) << k.sync << " " << k.time;
        EXPECT_NEAR (peakIndex (b, 1, 64, 60000), expected, 2) << k.sync << " " << k.time;
    }
}

TEST (SimpleDelay, DefaultsRepeatEvery375msAt120Bpm)
{
    SimpleDelay u;          // catalogue defaults, feedback 0.5, mix 0.25
    u.setTempo (120.0f);
    auto b = impulseBuffer (4 * 18000 + 1000);
    u.run (b);
    // Each echo is searched only within 500 samples of its multiple of 18000, so the louder dry
    // impulse and earlier echoes stay outside the window.
    for (int k = 1; k <= 3; ++k)
        EXPECT_NEAR (peakIndex (b, 0, k * 18000 - 500, k * 18000 + 500), k * 18000, 2) << "echo " << k;
    EXPECT_GT (peakLevel (b, 0, 17500, 18500), peakLevel (b, 0, 35500, 36500));
}

TEST (SimpleDelay, RightTimeFollowsTheRatio)
{
    struct Case { float lr; float factor; };
    // The ratio is exactly 1 at the centre and steps away from it unevenly, to 0.93 just below and
    // 1.04 just above. With a left echo near 9907 samples, the right one is due near 9214 or
    // 10303.
    for (const auto& k : { Case { 0.5f, 1.0f }, Case { 0.49f, 0.93f }, Case { 0.51f, 1.04f } })
    {
        SimpleDelay u;
        u.singleEcho();
        u.set ("sync", 0.0f);
        u.set ("time", 0.55f);
        u.set ("lr", k.lr);
        auto b = impulseBuffer (20000);
        u.run (b);
        const int left = peakIndex (b, 0, 64, 20000);
        const int right = peakIndex (b, 1, 64, 20000);
        EXPECT_NEAR ((float) right / (float) left, k.factor, 0.01f) << k.lr;
    }
}

TEST (SimpleDelay, PingPongAlternatesLeftRightLeft)
{
    SimpleDelay u;
    u.set ("ppong", 1.0f);
    u.set ("mix", 1.0f);
    u.set ("sync", 0.0f);
    u.set ("time", 0.55f);
    const int t = (int) std::lround (0.2064f * 48000.0f);
    auto b = impulseBuffer (3 * t + 2000);
    u.run (b);

    for (int k = 1; k <= 3; ++k)
    {
        // Odd echoes must come from the left and even ones from the right, at least 20 times
        // louder than on the other side. The added 0.001 keeps two silent channels from passing.
        const float l = peakLevel (b, 0, k * t - 200, k * t + 200);
        const float r = peakLevel (b, 1, k * t - 200, k * t + 200);
        if (k % 2 == 1)
            EXPECT_GT (l, 20.0f * r + 1.0e-3f) << "echo " << k;
        else
            EXPECT_GT (r, 20.0f * l + 1.0e-3f) << "echo " << k;
    }
}

TEST (SimpleDelay, TimeChangeGlidesWithoutAJump)
{
    SimpleDelay u;
    u.singleEcho();
    u.set ("sync", 0.0f);
    u.set ("time", 0.55f);
    auto before = sineBuffer (300.0, 48000.0, 48000);
    u.run (before);
    // The reference is measured from sample 12000 on, because the echo only sets in near 9907 and
    // its onset is not part of the steady tone.
    const float steadyStep = maxStep (before, 0, 12000, 48000);

    u.set ("time", 0.2f);
    // 300 Hz completes 300 whole cycles in 48000 samples, so this buffer continues the previous
    // one without a kink. A phase break in the input would come back as an echo and look like a
    // jump of the tap.
    auto after = sineBuffer (300.0, 48000.0, 48000);
    u.run (after);
    const float t0 = u.engine->getTimeL();

    // The tap moves smoothly (a little Doppler and the duck's block steps), never jumps; the
    // new time is reached gradually.
    EXPECT_LT (maxStep (after, 0, 1, 48000), 2.0f * steadyStep);
    EXPECT_LT (t0, 0.2064f);

    // A click after the glide has settled is echoed at the new time.
    auto silence = juce::AudioBuffer<float> (2, 4 * 48000);
    silence.clear();
    // Four seconds of silence empty the line of the tone, so the click's echo is the only peak
    // left to find.
    u.run (silence);
    auto click = impulseBuffer (20000);
    u.run (click);
    EXPECT_NEAR (peakIndex (click, 0, 64, 20000), (int) std::lround (t0 * 48000.0f), 3);
}

TEST (SimpleDelay, NoEarlierEchoAfterBeingSwitchedOffAndOn)
{
    SimpleDelay u;
    u.set ("fb", 0.9f);
    auto b = sineBuffer (220.0, 48000.0, 24000);
    u.run (b);
    u.set ("onoff", 0.0f);
    // The 4800 samples of silence are twice the length of the fade, so the unit is fully off
    // before it is switched on again. With feedback at 0.9 anything left in the line would still
    // be heard, and the result must be exactly 0.
    auto quiet = juce::AudioBuffer<float> (2, 4800);
    quiet.clear();
    u.run (quiet);
    u.set ("onoff", 1.0f);
    auto out = juce::AudioBuffer<float> (2, 48000);
    out.clear();
    u.run (out);
    EXPECT_EQ (out.getMagnitude (0, out.getNumSamples()), 0.0f);
}

TEST (SimpleDelay, StableTopLowPassAt22kHz)
{
    SimpleDelay u (22050.0, 256);
    // The low-pass is set to its top and pushed further up by a constant source at full depth,
    // with feedback at its maximum. A filter that went unstable at this low rate would grow past
    // the bound within three seconds.
    u.set ("lp", 1.0f);
    u.set ("lp_modsrc1", 1.0f);
    u.set ("lp_moddep1", 1.0f);
    u.rig.setSource (1, 1.0f);
    u.set ("fb", 1.0f);
    auto b = noiseBuffer (22050 * 3, 1.0f);
    u.run (b);
    EXPECT_TRUE (finiteAndBounded (b, 6.0f));
}

//==============================================================================
// Reverse delay

TEST (ReverseDelay, ImpulseComesBackReversedOneDelayLater)
{
    ReverseDelay u;
    u.singleEcho();
    u.set ("sync", 0.0f);
    u.set ("time", 1.0f);           // 1 s: segments of 48000 samples, chunks of 24000
    // The impulse lies 6000 samples into the first chunk of 24000. Reversed, it plays in the next
    // chunk at 24000 + (24000 - 6000) = 42000, which is s - k, and the delay moves it to 90000. A
    // forward echo would appear at 54000.
    const int s = 48000, k = 6000;
    juce::AudioBuffer<float> b (2, 2 * s + 2000);
    b.clear();
    b.setSample (0, k, 1.0f);
    b.setSample (1, k, 1.0f);
    u.run (b);

    EXPECT_EQ (u.engine->getSegmentLength(), s);
    // Mirrored inside the next chunk (s - k), then delayed by s; a forward echo at s + k is absent.
    const int at = peakIndex (b, 0, 0, b.getNumSamples());
    EXPECT_NEAR (at, 2 * s - k, 3);
    EXPECT_GT (peakLevel (b, 0, at - 3, at + 4), 0.2f);
    // Everything up to 200 samples before the expected echo must stay below a thousandth of its
    // peak, which rules out a forward copy.
    EXPECT_LT (peakLevel (b, 0, 0, 2 * s - k - 200), 1.0e-3f * peakLevel (b, 0, at - 3, at + 4));
    EXPECT_NEAR (peakIndex (b, 1, 0, b.getNumSamples()), 2 * s - k, 3);
}

TEST (ReverseDelay, ChunksFollowHalfTheDelayTime)
{
    // A steady tone reversed chunk by chunk: the window zeros every half segment silence the
    // reversed stream, so its level dips at multiples of the chunk length.
    ReverseDelay u;
    u.singleEcho();
    u.set ("sync", 0.0f);
    u.set ("time", 0.55f);          // 0.2064 s
    auto b = sineBuffer (1000.0, 48000.0, 48000);
    u.run (b);
    // 0.2064 x 48000 is 9907.2, so the segment is about 9907 samples long.
    const int seg = u.engine->getSegmentLength();
    EXPECT_NEAR (seg, (int) std::floor (0.2064f * 48000.0f), 2);

    // Changing only the L/R ratio keeps the chunk length.
    u.set ("lr", 0.8f);
    auto more = sineBuffer (1000.0, 48000.0, 24000);
    u.run (more);
    EXPECT_EQ (u.engine->getSegmentLength(), seg);

    // A new time applies at the next segment start.
    u.set ("time", 1.0f);
    // This one short block stays inside the segment that is already running, so the old length
    // must still be reported. The next run is longer than a whole segment, so it has to cross a
    // segment start, where the new length of 48000 takes over.
    auto next = sineBuffer (1000.0, 48000.0, 256);
    u.run (next);
    EXPECT_EQ (u.engine->getSegmentLength(), seg);
    auto rest = sineBuffer (1000.0, 48000.0, seg + 256);
    u.run (rest);
    EXPECT_EQ (u.engine->getSegmentLength(), 48000);
}

//==============================================================================
// Modulated delay

namespace
{
/** Clicks every 0.1 s; per channel and click the delay of its echo divided by that
    channel's base time. */
std::array<std::vector<float>, 2> echoFactors (ModDelay& u, std::array<float, 2> baseSeconds, float maxFactor, int clicks)
{
    // The spacing must be wider than the search window in echoFactors, or a neighbouring click's
    // echo could be picked. With a base of 18000 and a factor of 1.08 the window is 1440 + 60 =
    // 1500 samples, well under 4800.
    const int spacing = 4800;
    const int longest = (int) std::lround (juce::jmax (baseSeconds[0], baseSeconds[1]) * 48000.0f * maxFactor);
    juce::AudioBuffer<float> b (2, clicks * spacing + longest + 1000);
    b.clear();
    for (int k = 0; k < clicks; ++k)
        for (int c = 0; c < 2; ++c)
            b.setSample (c, k * spacing, 1.0f);
    u.run (b);

    std::array<std::vector<float>, 2> factors;
    for (int c = 0; c < 2; ++c)
    {
        const int base = (int) std::lround (baseSeconds[(size_t) c] * 48000.0f);
        for (int k = 0; k < clicks; ++k)
        {
            // The window opens 20 samples early to allow for rounding and ends 40 samples past the
            // longest permitted echo. An echo 18900 samples after its click, on a base of 18000,
            // is stored as 1.05.
            const int from = k * spacing + base - 20;
            const int at = peakIndex (b, c, from, from + (int) ((float) base * (maxFactor - 1.0f)) + 60);
            factors[(size_t) c].push_back ((float) (at - k * spacing) / (float) base);
        }
    }
    return factors;
}
} // namespace

TEST (ModDelay, BumpWaveLengthensTheTimeByUpTo7PercentOfDepth)
{
    struct Case { float depth; float top; };     // top = 1 + 0.07 d, d = depth^2.9
    // For depth 0.5, d is 0.5^2.9, about 0.134, and 0.07 x 0.134 gives the top of 1.0094.
    for (const auto& k : { Case { 0.5f, 1.0094f }, Case { 1.0f, 1.07f } })
    {
        ModDelay u;
        u.singleEcho();
        u.setTempo (120.0f);                        // 0.375 s
        u.set ("mdep", k.depth);
        u.set ("mrate", 0.5f);                      // 0.5 Hz: one cycle per 20 clicks
        // 30 clicks cover one and a half cycles of the wave. They sample it only every twentieth
        // of a cycle and may miss its crest, so the highest reading needs to reach just 85 percent
        // of the range. The lowest must sit at 1, since this wave only lengthens the time.
        const auto f = echoFactors (u, { 0.375f, 0.375f }, 1.08f, 30)[0];
        const float lo = *std::min_element (f.begin(), f.end());
        const float hi = *std::max_element (f.begin(), f.end());
        EXPECT_NEAR (lo, 1.0f, 0.0005f) << k.depth;
        EXPECT_LE (hi, k.top + 0.0005f) << k.depth;
        EXPECT_GE (hi, 1.0f + 0.85f * (k.top - 1.0f)) << k.depth;
    }
}

TEST (ModDelay, RandomWaveIsTheSameOnBothChannelsAndBumpWaveIsNot)
{
    for (int wave : { 0, 1 })
    {
        ModDelay u;
        u.singleEcho();
        u.setTempo (120.0f);
        u.set ("mdep", 1.0f);
        u.set ("mrate", 0.75f);                     // about 1.6 Hz
        u.set ("mwave", (float) wave);
        u.set ("lr", 0.6f);                         // each channel reads its own row
        auto warm = juce::AudioBuffer<float> (2, 256);
        warm.clear();
        // One block is run so that getTimeL and getTimeR reflect the settings made above before
        // they serve as base times.
        u.run (warm);
        const auto f = echoFactors (u, { u.engine->getTimeL(), u.engine->getTimeR() }, 1.16f, 40);

        float largestGap = 0.0f, largest = 0.0f;
        for (size_t i = 0; i < f[0].size(); ++i)
        {
            largestGap = juce::jmax (largestGap, std::abs (f[0][i] - f[1][i]));
            largest = juce::jmax (largest, f[0][i]);
        }
        EXPECT_LE (largest, 1.141f) << wave;
        // The right echo is read about 27 ms after the left one, while the random line moves
        // by at most 0.14 per period (0.63 s): the same wave differs by less than 0.012 there.
        if (wave == 1)
        {
            // The line can move by about 0.14 x 27 / 630 = 0.006 between the two reads, half of
            // what is allowed. The second check makes sure the wave moves at all, since two still
            // channels would also agree.
            EXPECT_LT (largestGap, 0.012f);
            EXPECT_GT (largest, 1.01f);
        }
        else
        {
            EXPECT_GT (largestGap, 0.03f);
        }
    }
}

TEST (ModDelay, ZeroDepthLeavesTheTimeAlone)
{
    ModDelay u;
    u.singleEcho();
    u.setTempo (120.0f);
    u.set ("mdep", 0.0f);
    const auto f = echoFactors (u, { 0.375f, 0.375f }, 1.01f, 20)[0];
    // On a base of 18000 samples the tolerance of 0.0002 is 3.6 samples, enough for rounding but
    // not for audible modulation.
    for (float x : f)
        EXPECT_NEAR (x, 1.0f, 0.0002f);
}
} // namespace vantor::test
