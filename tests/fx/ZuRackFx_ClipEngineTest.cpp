/*
 * Checks the clipper from its data model to its sound: parameter order and saved state, the static
 * curves and gain laws, then the running engine. Curves and gain laws are called as static
 * functions with worked numbers, while the engine tests run buffers through a fixture at 44.1 kHz
 * unless a rate is given. Steady inputs expose the settled level, sines the averaging at the
 * doubled rate, and long buffers the ramps and fades. The display tests rely on a pending flag
 * that the engine raises and the test clears by hand.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "fx/ZuRackFx_ClipEngine.h"
#include "plugin/Vantor_ParamProfile.h"
#include "tests/fx/FxTestRig.h"

namespace vantor::test
{
namespace
{
using ClipFixture = FxUnitFixture<FxClipData, ZuRackFx_ClipEngine, 44100.0>;

// A constant in both channels lets the settled output be compared directly with a curve or gain
// value.
juce::AudioBuffer<float> constantBuffer (float v, int length)
{
    juce::AudioBuffer<float> b (2, length);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (b.getWritePointer (c), v, length);
    return b;
}
} // namespace

TEST (ClipData, ListsTheCatalogueRowsInTheEngineOrder)
{
    FxClipData m;
    startModel (m);
    EXPECT_EQ (m.ids.size(), 17);
    // Equal counts plus containment in one direction show that model and catalogue list the same
    // ids, as long as neither repeats one. The positions below then pin the order.
    const auto catalogueIds = Vantor_ParamProfile::idsWithPrefixes ({ "fx_clip_" });
    EXPECT_EQ (catalogueIds.size(), m.ids.size());
    for (const auto& id : catalogueIds)
        EXPECT_TRUE (m.ids.contains (id)) << id;
    const std::pair<int, const char*> positions[] { { 0, "fx_clip_onoff" }, { 1, "fx_clip_thresh" },
        { 6, "fx_clip_out" }, { 11, "fx_clip_dw" }, { 16, "fx_clip_mode" } };
    for (const auto& [index, id] : positions)
        EXPECT_EQ (m.ids[index], id);
    EXPECT_EQ (m.unitTree.getType().toString(), "AudioFX_Clip");
    EXPECT_TRUE (m.displayPending.load());
    EXPECT_EQ (m.displayMode.load(), 0);

    m.isContain ("fx_clip_mode", 3.0f);
    // The output record becomes active once a source and a depth are both stored, here in its
    // second slot.
    m.isContain ("fx_clip_out_modsrc2", 4.0f);
    m.isContain ("fx_clip_out_moddep2", 0.25f);
    EXPECT_TRUE (m.output.active);
    m.updateVtState();
    EXPECT_EQ ((int) m.unitTree.getProperty ("fx_clip_mode"), 3);
    EXPECT_DOUBLE_EQ ((double) m.unitTree.getProperty ("fx_clip_out_moddep2"), 0.25);
    // The on/off switch is left out of the saved state.
    EXPECT_FALSE (m.unitTree.hasProperty ("fx_clip_onoff"));
}

TEST (ClipEngine, CurvesMatchTheWorkedValues)
{
    // The curves are plain functions of one sample, so a function pointer per row is enough. Cubic
    // is flat outside its range: 1 and -4 both give a magnitude of 0.7333. Sin is not monotonic: 1
    // gives 1 but 3 gives -0.094, so a loud input can come out with the opposite sign.
    struct Case { float (*curve) (float); float x; float y; float tol; };
    const Case cases[] {
        { ZuRackFx_ClipEngine::softClip, 1.0f, 0.6666667f, 1e-7f },
        { ZuRackFx_ClipEngine::softClip, 0.5f, 0.4444444f, 1e-7f },
        { ZuRackFx_ClipEngine::softClip, 3.0f, 0.9230769f, 1e-7f },
        { ZuRackFx_ClipEngine::softClip, 0.0f, 0.0f, 0.0f },
        { ZuRackFx_ClipEngine::cubicClip, 0.5f, 0.50416672f, 1e-7f },
        { ZuRackFx_ClipEngine::cubicClip, 1.0f, 0.73333335f, 0.0f },
        { ZuRackFx_ClipEngine::cubicClip, -4.0f, -0.73333335f, 0.0f },
        { ZuRackFx_ClipEngine::sinClip, 1.0f, 1.0f, 1e-6f },
        { ZuRackFx_ClipEngine::sinClip, 3.0f, -0.0943349f, 1e-6f },
        { ZuRackFx_ClipEngine::sinClip, -3.0f, 0.09433488f, 0.0f },
        { ZuRackFx_ClipEngine::sinClip, 0.0f, 0.0f, 0.0f },
    };
    // For Soft at x = 3 the result 0.923 means a root of 3.25 where the true one is 3.162, so the
    // curve errs on the quiet side.
    for (const auto& k : cases)
        EXPECT_NEAR (k.curve (k.x), k.y, k.tol) << k.x;

    // The root estimate is never below the true root: Soft stays inside x / sqrt (1 + x^2).
    for (float x = -20.0f; x <= 20.0f; x += 0.013f)
        ASSERT_LE (std::abs (ZuRackFx_ClipEngine::softClip (x)), std::abs (x) / std::sqrt (1.0f + x * x) * (1.0f + 1e-6f)) << x;
}

TEST (ClipEngine, GainLawsAtTheirEnds)
{
    EXPECT_NEAR (ZuRackFx_ClipEngine::driveForThreshold (1.0f), 1.0000028f, 1e-6f);
    // A drive of 15.85 is 24 dB, the counterpart of the 24 dB ends of the output control. An
    // output value of -5 lands on the same gain as the lower end.
    EXPECT_NEAR (ZuRackFx_ClipEngine::driveForThreshold (0.0f), 15.848932f, 1e-3f);
    EXPECT_NEAR (juce::Decibels::gainToDecibels (ZuRackFx_ClipEngine::outputGainFor (1.0f)), 23.99998f, 1e-3f);
    EXPECT_NEAR (juce::Decibels::gainToDecibels (ZuRackFx_ClipEngine::outputGainFor (-5.0f)), -23.99998f, 1e-3f);

    ClipFixture f;
    f.set ("fx_clip_thresh", 0.0f);
    // Silence is enough here, because one processed block makes the engine compute its targets. At
    // threshold 0 the makeup is then about 0.063, the reciprocal of the drive.
    auto b = constantBuffer (0.0f, 256);
    f.rig.run (f.engine, b);
    EXPECT_NEAR (f.engine.getDriveTarget() * f.engine.getMakeupTarget(), 1.0f, 1e-6f);
}

TEST (ClipEngine, HardSettlesAtTheClampedInput)
{
    // The limit 0.9999972 is the reciprocal of the drive 1.0000028 found for threshold 1, so a
    // full-scale clip returns just under 1. An input of 0.5 stays inside and passes unchanged.
    for (const auto& [in, out] : { std::pair { 2.0f, 0.9999972f }, std::pair { 0.5f, 0.5f }, std::pair { -3.0f, -0.9999972f } })
    {
        ClipFixture f;
        auto b = constantBuffer (in, 4096);
        f.rig.run (f.engine, b);
        // Reads the last sample, once the averaging in Hard has converged on the constant.
        EXPECT_NEAR (b.getSample (0, 4095), out, 2e-5f) << in;
        EXPECT_NEAR (b.getSample (1, 4095), out, 2e-5f) << in;
    }
}

TEST (ClipEngine, HardAveragesAtTheDoubledRate)
{
    // Inside +-1, Hard is y[n] = (x[n] + y[n-1]) / 2 at 88.2 kHz: a quarter of the base rate
    // comes out about 3.4 dB lower.
    ClipFixture f;
    // 11025 Hz is an eighth of 88.2 kHz, where the averager's power gain is 0.25 / (1.25 - cos
    // 45°) = 0.46, or -3.37 dB. At 200 Hz it is close to 1.
    auto b = sineBuffer (11025.0, 44100.0, 16384, 0.5f);
    f.rig.run (f.engine, b);
    // Skips the first half of the buffer so the start-up does not count.
    const double db = juce::Decibels::gainToDecibels (rmsFrom (b, 8192) / (0.5 / std::sqrt (2.0)));
    EXPECT_NEAR (db, -3.37, 0.5);

    ClipFixture low;
    auto l = sineBuffer (200.0, 44100.0, 16384, 0.5f);
    low.rig.run (low.engine, l);
    EXPECT_NEAR (rmsFrom (l, 8192), 0.5 / std::sqrt (2.0), 0.005);
}

TEST (ClipEngine, DisplayFollowsTheModeInUse)
{
    ClipFixture f;
    auto b = constantBuffer (0.1f, 256);
    f.model.displayPending.store (false);
    f.rig.run (f.engine, b);
    EXPECT_FALSE (f.model.displayPending.load());      // Hard was already on display

    // The shown mode goes 0, 3, 0, 3, 1, so it changes at each step and the flag must rise again.
    // Modes outside 0 to 3 are clamped: -1 shows 0 and 7 shows 3.
    for (const auto& [mode, shown] : { std::pair { 3, 3 }, std::pair { -1, 0 }, std::pair { 7, 3 }, std::pair { 1, 1 } })
    {
        // Written straight to the field so that out-of-range values reach the engine.
        f.model.mode = mode;
        f.model.displayPending.store (false);
        f.rig.run (f.engine, b);
        EXPECT_TRUE (f.model.displayPending.load()) << mode;
        EXPECT_EQ (f.model.displayMode.load(), shown) << mode;
        EXPECT_FLOAT_EQ (f.model.displayScale.load(), 1.0f);
    }
}

TEST (ClipEngine, MixRampsFromWhereTheOutputIsWithoutAJump)
{
    // Wet at -24 dB against a loud dry: dropping the dry share in one step would jump.
    ClipFixture f;
    f.set ("fx_clip_out", -1.0f);
    auto b = constantBuffer (0.5f, 256 * 40);
    juce::dsp::AudioBlock<float> all (b);
    const float mixes[] { 1.0f, 0.5f, 1.0f, 0.7f };
    for (int k = 0; k < 40; ++k)
    {
        // A new mix every 2560 samples, about 58 ms, leaves room for the ramp to finish before the
        // next change.
        if (k % 10 == 0)
            f.set ("fx_clip_dw", mixes[k / 10]);
        auto sub = all.getSubBlock ((size_t) k * 256, 256);
        f.engine.process (juce::dsp::ProcessContextReplacing<float> (sub));
    }
    float maxJump = 0.0f;
    // Starts at sample 200 to leave the initial rise out. Going from full wet to half in one step
    // would jump by about 0.23, far above the limit of 0.02.
    for (int i = 200; i < b.getNumSamples(); ++i)
        maxJump = juce::jmax (maxJump, std::abs (b.getSample (0, i) - b.getSample (0, i - 1)));
    EXPECT_LT (maxJump, 0.02f);
    // Wet 0.7 * 0.5 * 0.063 = 0.022 plus dry 0.15 gives 0.172.
    EXPECT_NEAR (b.getSample (0, b.getNumSamples() - 1), 0.7f * 0.5f * 0.0630957f + 0.3f * 0.5f, 1e-3f);
}

TEST (ClipEngine, FiniteAndBoundedAtBothEndsAndFullModulation)
{
    for (double rate : { 22050.0, 192000.0 })
        for (float end : { 0.0f, 1.0f })
            for (int mode = 0; mode < 4; ++mode)
            {
                ClipFixture f (rate, 512);
                f.set ("fx_clip_mode", (float) mode);
                for (const char* id : { "fx_clip_thresh", "fx_clip_out", "fx_clip_dw" })
                {
                    // The output control runs from -1 to 1 and the others from 0 to 1, so the end
                    // is rescaled for it alone.
                    f.set (id, id == juce::String ("fx_clip_out") ? end * 2.0f - 1.0f : end);
                    // Modulation pushes in the same direction as the end already set, so the sum
                    // lies beyond the control's range and must be limited.
                    modulate (f, id, 1, 20.0f, end > 0.5f ? 1.0f : -1.0f);
                }
                f.rig.setSource (20, 1.0f);
                // Names the rate, end and mode in failures reported from inside the shared helper.
                SCOPED_TRACE (::testing::Message() << rate << " " << end << " " << mode);
                expectFiniteUnderAbuse (f, rate, 4096, 1.0e5f, 20.0f);
            }
}

TEST (ClipEngine, PowerOffFadesToDryThenPassesUntouched)
{
    ClipFixture f (48000.0, 256);
    // A low threshold raises the drive, so the clipped signal differs clearly from the dry one
    // that the fade must reach.
    f.set ("fx_clip_thresh", 0.2f);
    f.set ("fx_clip_onoff", 0.0f);
    expectFadeToDry (f);
}

TEST (ClipEngine, RePrepareKeepsTheOversampler)
{
    ClipFixture f;
    // Compares the pointer itself: attaching again must keep the same object, not build an equal
    // one.
    const auto* first = f.engine.getOversampler();
    f.rig.attach (f.engine);
    EXPECT_EQ (f.engine.getOversampler(), first);
    EXPECT_EQ (first->getOversamplingFactor(), 2u);
}
} // namespace vantor::test
