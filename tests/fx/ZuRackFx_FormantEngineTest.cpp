/*
 * Drives the formant unit through a fixture that pairs its data model with its engine and checks
 * the numbers at each stage. Parameter values go into the model by id, and the engine picks them
 * up while audio or silence runs, so every engine reading here follows a run. The static mapping
 * functions are tested on their own first; later tests rely on those values when they measure
 * glides, levels and rendered sines.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "fx/ZuRackFx_FormantEngine.h"
#include "plugin/Vantor_ParamProfile.h"
#include "tests/fx/FxTestRig.h"

namespace vantor::test
{
namespace
{
using FormantFixture = FxUnitFixture<FxFormantData, ZuRackFx_FormantEngine>;

/** Amplitude of one frequency in channel 0 over [start, end), by correlation over whole cycles. */
double amplitudeOver (const juce::AudioBuffer<float>& b, int start, int end, double hz, double rate)
{
    // Correlating with both cosine and sine makes the result independent of the phase. The range
    // must span whole cycles or the sums keep a remainder: 640 Hz over 24000 samples at 48 kHz is
    // exactly 320 cycles.
    double re = 0.0, im = 0.0;
    for (int i = start; i < end; ++i)
    {
        const double p = juce::MathConstants<double>::twoPi * hz * i / rate;
        re += b.getSample (0, i) * std::cos (p);
        im += b.getSample (0, i) * std::sin (p);
    }
    // A sine of amplitude A sums to A * N / 2 over N samples, hence the factor 2 / N. An empty
    // range would divide zero by zero.
    return 2.0 * std::sqrt (re * re + im * im) / (end - start);
}
} // namespace

TEST (FormantData, ListsTheCatalogueRowsInTheEngineOrder)
{
    FxFormantData m;
    startModel (m);
    EXPECT_EQ (m.ids.size(), 22);

    const auto catalogueIds = Vantor_ParamProfile::idsWithPrefixes ({ "fx_formant_" });
    EXPECT_EQ (catalogueIds.size(), m.ids.size());
    for (const auto& id : catalogueIds)
        EXPECT_TRUE (m.ids.contains (id)) << id;

    const std::pair<int, const char*> positions[] { { 0, "fx_formant_onoff" }, { 1, "fx_formant_vowel" },
        { 6, "fx_formant_dw" }, { 11, "fx_formant_smth" }, { 16, "fx_formant_gain" }, { 20, "fx_formant_gain_moddep2" },
        { 21, "fx_formant_char" } };
    for (const auto& [index, id] : positions)
        EXPECT_EQ (m.ids[index], id);

    EXPECT_EQ (m.unitTree.getType().toString(), "AudioFX_Formant");
    EXPECT_FLOAT_EQ (m.dryWet.value, 1.0f);
    EXPECT_FLOAT_EQ (m.smooth.value, 0.5f);
    // isContain stores the value under its id, and the choice is truncated, not rounded: 2.7
    // becomes 2.
    m.isContain ("fx_formant_char", 2.7f);
    EXPECT_EQ (m.character, 2);
    m.updateVtState();
    EXPECT_EQ ((int) m.unitTree.getProperty ("fx_formant_char"), 2);
    EXPECT_FALSE (m.unitTree.hasProperty ("fx_formant_onoff"));
}

TEST (FormantEngine, MappingsReproduceTheWorkedValues)
{
    // The control is cut into five equal parts whose upper edge belongs to the lower vowel: 0.2 is
    // still 0, while 0.2005 is already 1. Values outside 0 to 1 end at the first or last vowel.
    const std::pair<float, int> vowels[] { { 0.0f, 0 }, { 0.2f, 0 }, { 0.2005f, 1 }, { 0.4f, 1 }, { 0.41f, 2 },
                                           { 0.8f, 3 }, { 0.81f, 4 }, { 1.0f, 4 }, { 7.0f, 4 }, { -3.0f, 0 } };
    for (const auto& [x, index] : vowels)
        EXPECT_EQ (ZuRackFx_FormantEngine::vowelIndexFor (x), index) << x;

    EXPECT_EQ (ZuRackFx_FormantEngine::formantsFor (0, 2), (std::array<float, 3> { 850, 1590, 3360 }));
    EXPECT_EQ (ZuRackFx_FormantEngine::formantsFor (2, 0), (std::array<float, 3> { 390, 1990, 2550 }));
    EXPECT_EQ (ZuRackFx_FormantEngine::formantsFor (4, 1), (std::array<float, 3> { 470, 1160, 2680 }));
    EXPECT_EQ (ZuRackFx_FormantEngine::bandLevelsDb (0), (std::array<float, 3> { 0, -1, -10 }));
    EXPECT_EQ (ZuRackFx_FormantEngine::bandLevelsDb (3), (std::array<float, 3> { 0, -2, -17 }));

    const std::pair<float, float> gains[] { { -1.0f, 0.2512f }, { 0.0f, 1.0f }, { 1.0f, 3.981f } };
    for (const auto& [x, factor] : gains)
        EXPECT_NEAR (ZuRackFx_FormantEngine::outputGainFor (x), factor, 1.0e-3f) << x;

    // The glide law has two halves that meet at 30 ms. In the lower half the distance from 1.5 ms
    // grows with (2x)^1.3, so 0.25 gives 1.5 + 28.5 * 0.406, about 13.1 ms.
    const std::pair<float, float> glides[] { { 0.0f, 0.0015f }, { 0.5f, 0.03f }, { 1.0f, 0.6f }, { 0.25f, 0.0015f + 0.0285f * std::pow (0.5f, 1.3f) } };
    for (const auto& [x, seconds] : glides)
        EXPECT_NEAR (BpUnit2::glideSeconds (x), seconds, 1.0e-6f) << x;
}

TEST (FormantEngine, ChildVowelASitsOnItsFormants)
{
    FormantFixture f;
    f.set ("fx_formant_char", 2.0f);
    f.set ("fx_formant_vowel", 0.0f);
    // One second of silence is over thirty times the 30 ms glide, so the gliding frequencies have
    // settled on their targets before they are compared.
    f.runSilenceFor (48000);

    const float expected[] { 850.0f, 1590.0f, 3360.0f };
    const float levelsDb[] { 0.0f, -1.0f, -10.0f };
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_FLOAT_EQ (f.engine.getFormantHz (k), expected[k]);
        EXPECT_NEAR (f.engine.getGlidedHz (k), expected[k], 0.1f);
        EXPECT_NEAR (f.engine.getBandLevel (k), std::pow (10.0f, levelsDb[k] / 20.0f), 1.0e-6f);
    }
    EXPECT_FLOAT_EQ (f.engine.getGlideSeconds(), 0.03f);
}

TEST (FormantEngine, SineAtTheFirstFormantComesOutAtTwoPointSixTimes)
{
    // Adult male A: F1 640 Hz. Band 1 peaks at 2.6; the skirts of bands 2 and 3 add a little.
    FormantFixture f;
    // The silence settles the filters and controls. The sine is then measured only in its second
    // half, which keeps its onset out of the gain.
    f.runSilenceFor (9600);
    auto b = sineBuffer (640.0, 48000.0, 48000, 0.1f);
    f.rig.run (f.engine, b);
    const double gain = amplitudeOver (b, 24000, 48000, 640.0, 48000.0) / 0.1;
    EXPECT_NEAR (gain, 2.6, 0.35);

    // Between the formants the response is far lower than on them.
    auto between = sineBuffer (5000.0, 48000.0, 48000, 0.1f);
    f.rig.run (f.engine, between);
    EXPECT_LT (amplitudeOver (between, 24000, 48000, 5000.0, 48000.0) / 0.1, 0.5);
}

TEST (FormantEngine, VowelChangesGlideAtTheSetSpeedAndReachTheEditorOnce)
{
    FormantFixture f;
    f.set ("fx_formant_smth", 0.0f);
    f.runSilenceFor (24000);
    // takeNewVowel hands over a changed index once and then returns -1 until the next change.
    EXPECT_EQ (f.model.takeNewVowel(), -1);     // vowel 0 is what the model already shows

    f.set ("fx_formant_vowel", 0.5f);           // index 2, "I": F2 1990 Hz
    f.runSilenceFor (256);
    EXPECT_EQ (f.model.takeNewVowel(), 2);
    EXPECT_EQ (f.model.takeNewVowel(), -1);
    // With the block before it this makes 1280 samples, nearly 18 halvings of 1.5 ms, which
    // shrinks the 800 Hz step to a few thousandths of a hertz.
    f.runSilenceFor (256 * 4);                     // ~26 ms: the 1.5 ms glide has long arrived
    EXPECT_NEAR (f.engine.getGlidedHz (1), 1990.0f, 1.0f);
    EXPECT_EQ (f.model.takeNewVowel(), -1);

    // Smoothing 1: 600 ms per halving, so 600 ms after a change half the distance remains.
    f.set ("fx_formant_smth", 1.0f);
    f.runSilenceFor (256 * 50);                    // the glide control ramps over 48 blocks
    f.set ("fx_formant_vowel", 0.0f);           // F2 back to 1190 Hz
    f.runSilenceFor (28800);
    EXPECT_NEAR (f.engine.getGlidedHz (1), 1190.0f + 0.5f * 800.0f, 20.0f);
}

TEST (FormantEngine, DryWetAndGainScaleTheTwoPaths)
{
    FormantFixture f;
    f.set ("fx_formant_dw", 0.0f);
    f.runSilenceFor (4800);
    auto b = sineBuffer (5000.0, 48000.0, 4800, 0.5f);
    const auto in = sineBuffer (5000.0, 48000.0, 4800, 0.5f);
    f.rig.run (f.engine, b);
    for (int i = 0; i < 4800; ++i)
        ASSERT_NEAR (b.getSample (0, i), in.getSample (0, i), 1.0e-6f) << i;

    f.set ("fx_formant_dw", 1.0f);
    f.set ("fx_formant_gain", 1.0f);
    f.runSilenceFor (4800);
    // Full wet stops one millionth short of 1, and the dry path keeps that remainder, so the two
    // levels still add up to 1.
    EXPECT_NEAR (f.engine.getWetLevel(), 0.999999f, 1.0e-7f);
    EXPECT_NEAR (f.engine.getDryLevel(), 1.0e-6f, 1.0e-7f);
    EXPECT_NEAR (f.engine.getOutGain(), 3.981f, 1.0e-3f);
}
} // namespace vantor::test
