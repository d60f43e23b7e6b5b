#include <gtest/gtest.h>
#include <cmath>
#include "fx/Zu3BandEQ.h"
#include "fx/ZuRackFx_FormantEngine.h"
#include "fx/ZuRackFx_SvfEngine.h"
#include "tests/fx/FxTestRig.h"
#include "tests/fx/RackFixture.h"

namespace vantor::test
{
// What the state-variable filter, the formant filter and the three-band EQ share with every
// rack unit: the power crossfade, bounded output at the ends of every range, and a prepare
// that leaves a used unit as a fresh one.

namespace
{
template <typename Engine, typename Model>
struct Unit
{
    using EngineType = Engine;
    using ModelType = Model;
};

using SvfUnit = Unit<ZuRackFx_SvfEngine, FxSvfData>;
using FormantUnit = Unit<ZuRackFx_FormantEngine, FxFormantData>;
using EqUnit = Unit<Zu3BandEQ, EqData>;

/** A setting under which each unit audibly changes a 1 kHz sine. */
template <typename Model> void colour (Model&);
template <> void colour (FxSvfData& m)       { m.isContain ("fx_svf_cf", 0.3f); }
template <> void colour (FxFormantData&)     {}
template <> void colour (EqData& m)          { m.isContain ("fx_eq3_midgain", 1.0f); }

template <typename U>
struct FilterFxCommon : public ::testing::Test
{
    typename U::ModelType model;
};

using Units = ::testing::Types<SvfUnit, FormantUnit, EqUnit>;
TYPED_TEST_SUITE (FilterFxCommon, Units);

/** Sets every listed parameter to its catalogue minimum (which = 0) or maximum (1), and every
    modulation slot to a signal source at full depth of the given sign. */
template <typename Model>
void setEnds (Model& m, int which, float depth)
{
    for (const auto& id : m.ids)
    {
        if (id.endsWith ("_onoff"))
            continue;
        if (id.contains ("_modsrc"))
            m.setParamVal (id, id.endsWith ("1") ? 8.0f : 3.0f);
        else if (id.contains ("_moddep"))
            m.setParamVal (id, depth);
        else
        {
            const int index = catalogue().getParamIndexFromString (id);
            ASSERT_GE (index, 0) << id;
            m.setParamVal (id, which == 0 ? catalogue().getMinVal (index) : catalogue().getMaxVal (index));
        }
    }
}
} // namespace

TYPED_TEST (FilterFxCommon, PowerOffFadesToDryOverFiftyMillisecondsThenPassesTheInput)
{
    constexpr double rate = 48000.0;
    startModel (this->model);
    colour (this->model);
    FxUnitRig rig (rate, 256);
    typename TypeParam::EngineType engine (this->model);
    rig.attach (engine);

    auto warm = sineBuffer (1000.0, rate, 9600);
    rig.run (engine, warm);

    this->model.isContain (this->model.ids[0], 0.0f);
    const int fade = (int) std::floor (0.05 * rate);
    const int length = fade + 4800;
    auto out = sineBuffer (1000.0, rate, length, 0.5f);
    // Continue the sine's phase from the warm-up so the filters see one continuous tone.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < length; ++i)
            out.setSample (c, i, 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 * (i + 9600) / rate));
    const auto dry = out;
    rig.run (engine, out);

    // Early in the fade the unit is still heard; from the end of the fade on, the input passes.
    double early = 0.0;
    for (int i = 0; i < 256; ++i)
        early = std::max (early, (double) std::abs (out.getSample (0, i) - dry.getSample (0, i)));
    EXPECT_GT (early, 0.01);
    const int passFrom = ((fade + 255) / 256) * 256;    // the first block after the fade
    for (int c = 0; c < 2; ++c)
        for (int i = passFrom; i < length; ++i)
            ASSERT_EQ (out.getSample (c, i), dry.getSample (c, i)) << c << " " << i;
    for (int i = 0; i < fade; ++i)
        ASSERT_TRUE (std::isfinite (out.getSample (0, i)));
}

TYPED_TEST (FilterFxCommon, StaysFiniteAndBoundedAtTheEndsOfEveryRange)
{
    for (double rate : { 22050.0, 192000.0 })
        for (int which : { 0, 1 })
            for (float depth : { -1.0f, 1.0f })
            {
                typename TypeParam::ModelType m;
                startModel (m);
                setEnds (m, which, depth);
                FxUnitRig rig (rate, 512);
                typename TypeParam::EngineType engine (m);
                rig.attach (engine);

                // Signal sources swinging full scale; constant sources at their ends.
                for (size_t c = 0; c < 16; ++c)
                    for (int i = 0; i < 512; ++i)
                        rig.modSignal.setSample ((int) c, i, (i / 64) % 2 == 0 ? 1.0f : -1.0f);
                for (int s = 1; s <= 7; ++s)
                    rig.setSource (s, depth);

                juce::AudioBuffer<float> b (2, (int) rate / 2);
                juce::Random random (17);
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < b.getNumSamples(); ++i)
                        b.setSample (c, i, i % 4000 == 0 ? 100000.0f * (random.nextBool() ? 1.0f : -1.0f)
                                                           : random.nextFloat() * 2.0f - 1.0f);
                rig.run (engine, b, 512);
                EXPECT_TRUE (finiteAndBounded (b, 1.0e6f)) << rate << " " << which << " " << depth;

                // And silence afterwards stays far below the input: no filter runs away on its own.
                juce::AudioBuffer<float> tail (2, (int) rate);
                tail.clear();
                rig.run (engine, tail, 512);
                EXPECT_TRUE (finiteAndBounded (tail, 1.0e6f));
                EXPECT_LT (tail.getMagnitude (0, tail.getNumSamples() - 4096, 4096), 1.0f) << rate << " " << which;
            }
}

TYPED_TEST (FilterFxCommon, PreparingAgainGivesTheSameOutputAsAFreshUnit)
{
    constexpr double rate = 44100.0;
    typename TypeParam::ModelType m;
    startModel (m);
    colour (m);

    FxUnitRig rigA (rate, 256), rigB (rate, 256);
    typename TypeParam::EngineType used (m), fresh (m);
    rigA.attach (used);

    // Use the unit with other settings first, then bring the model back and re-prepare.
    setEnds (m, 1, 0.0f);
    auto noise = sineBuffer (3000.0, rate, 22050, 0.8f);
    rigA.run (used, noise);
    startModel (m);
    colour (m);
    rigA.attach (used);
    rigB.attach (fresh);

    auto a = sineBuffer (700.0, rate, 8192);
    auto b = a;
    rigA.run (used, a);
    rigB.run (fresh, b);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < a.getNumSamples(); ++i)
            ASSERT_EQ (a.getSample (c, i), b.getSample (c, i)) << c << " " << i;
}

TEST (FilterFxInRack, TheThreeFiltersRunInAChainAndAgainAfterARebuild)
{
    RackFixture f;
    f.svf.isContain ("fx_svf_cf", 0.4f);
    f.eq.isContain ("fx_eq3_midgain", 1.0f);
    f.chain.setFxOrderStr ("FxChain: 150 160 170");
    f.run (48000, 256);             // fades out, builds the chain, fades in

    const auto first = f.run (9600, 256, 0.5f);
    EXPECT_TRUE (finiteAndBounded (first, 20.0f));
    EXPECT_GT (std::abs (first.getSample (0, 9599) - 0.5f), 0.01f) << "the chain changes the signal";

    // Out and back in: the units built again settle where the first ones did.
    f.chain.setFxOrderStr ("FxChain: 150");
    f.run (48000, 256);
    f.chain.setFxOrderStr ("FxChain: 150 160 170");
    f.run (48000, 256);
    const auto again = f.run (9600, 256, 0.5f);
    EXPECT_NEAR (again.getSample (0, 9599), first.getSample (0, 9599), 1.0e-3f);
}
} // namespace vantor::test
