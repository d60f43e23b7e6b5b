// Behaviour every unit of the dynamics and reverb group shares: its model covers exactly the
// catalogue's IDs, it stays finite at both ends of every control with full modulation, it
// fades to the dry input over 50 ms when switched off, and preparing it again makes it fresh.

#include <gtest/gtest.h>
#include <random>
#include "fx/ZuRackFx_CompEngine.h"
#include "fx/ZuRackFx_GateEngine.h"
#include "fx/ZuRackFx_EnvShaperEngine.h"
#include "fx/ZuRackFx_ReverbEngine.h"
#include "plugin/Vantor_ParamProfile.h"
#include "tests/fx/FxTestRig.h"

namespace vantor::test
{
namespace
{
// Compile-time description of one unit, read by the typed tests through TypeParam. Each derived
// struct adds the ID prefix and makeAudible.
template <typename M, typename E, int numIds, int limit>
struct Unit
{
    using Model = M;
    using Engine = E;
    static constexpr int idCount = numIds;
    static constexpr float bound = (float) limit;   // largest output magnitude allowed
};

struct CompUnit : Unit<FxCompData, ZuRackFx_CompEngine, 33, 1000>
{
    // Ends in an underscore, because the tests append "onoff" to it to name the power switch and
    // also pick the family from the catalogue with it.
    static constexpr const char* prefix = "fx_comp_";
    // At its defaults (0 dB threshold) the compressor leaves a quiet signal alone.
    static void makeAudible (FxCompData& m)        { m.setParamVal ("fx_comp_thresh", 0.0f); }
};
struct GateUnit : Unit<FxGateData, ZuRackFx_GateEngine, 31, 4>
{
    static constexpr const char* prefix = "fx_ngate_";
    static void makeAudible (FxGateData&)          {}
};
struct EnvUnit : Unit<FxEnvShaperData, ZuRackFx_EnvShaperEngine, 16, 50>
{
    static constexpr const char* prefix = "fx_envshaper_";
    static void makeAudible (FxEnvShaperData&)     {}
};
struct ReverbUnit : Unit<FxReverbData, ZuRackFx_ReverbEngine, 47, 50>
{
    static constexpr const char* prefix = "fx_reverb_";
    static void makeAudible (FxReverbData&)        {}
};

template <typename T>
class DynamicsReverbUnit : public ::testing::Test {};

using Units = ::testing::Types<CompUnit, GateUnit, EnvUnit, ReverbUnit>;
TYPED_TEST_SUITE (DynamicsReverbUnit, Units);

// Uniform noise from a fixed seed, so two calls with equal arguments return identical samples; the
// re-prepare test relies on that. Both channels draw from one generator in turn, which makes left
// and right differ.
juce::AudioBuffer<float> noiseBuffer (int length, float amplitude, unsigned seed = 7)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> dist (-amplitude, amplitude);
    juce::AudioBuffer<float> b (2, length);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < length; ++i)
            b.setSample (c, i, dist (rng));
    return b;
}

bool endsWith (const juce::String& s, const char* tail) { return s.endsWith (tail); }

/** Every plain control to x, every record's first slot to source 8 at the given depth. */
template <typename Model>
void setAll (Model& model, float x, float depth)
{
    for (const auto& id : model.ids)
    {
        // The switch keeps its value, since x = 0 would turn the unit off and leave nothing to
        // test. The second slots stay as the model had them.
        if (id.endsWith ("_onoff") || endsWith (id, "_modsrc2") || endsWith (id, "_moddep2"))
            continue;
        if (endsWith (id, "_modsrc1"))
            model.setParamVal (id, 8.0f);
        else if (endsWith (id, "_moddep1"))
            model.setParamVal (id, depth);
        else
            model.setParamVal (id, x);
    }
}

TYPED_TEST (DynamicsReverbUnit, ModelListsExactlyTheCatalogueIds)
{
    typename TypeParam::Model model;
    model.createParamMap();
    EXPECT_EQ (model.ids.size(), TypeParam::idCount);
    EXPECT_EQ (model.ids[0], juce::String (TypeParam::prefix) + "onoff");

    // Sorting both lists makes the comparison independent of order while still catching a missing,
    // extra or repeated ID.
    auto catalogueIds = Vantor_ParamProfile::idsWithPrefixes ({ TypeParam::prefix });
    auto listed = model.ids;
    catalogueIds.sort (false);
    listed.sort (false);
    EXPECT_EQ (listed, catalogueIds);
    EXPECT_TRUE (passCatalogueDefaults (model).isEmpty());

    model.updateVtState();
    // The power switch is left out of the stored state, so a model with 33 IDs writes 32
    // properties.
    EXPECT_FALSE (model.unitTree.hasProperty (juce::Identifier (juce::String (TypeParam::prefix) + "onoff")));
    EXPECT_EQ (model.unitTree.getNumProperties(), TypeParam::idCount - 1);
}

TYPED_TEST (DynamicsReverbUnit, FiniteAndBoundedAtBothEndsWithFullModulation)
{
    for (const double rate : { 22050.0, 192000.0 })
        for (const float x : { 0.0f, 1.0f })
            for (const float depth : { -1.0f, 1.0f })
            {
                typename TypeParam::Model model;
                startModel (model);
                setAll (model, x, depth);
                typename TypeParam::Engine engine (model);
                FxUnitRig rig (rate, 512);
                rig.attach (engine);
                // Attached blocks are views of the rig's memory, so a source set after attach
                // still reaches the engine.
                rig.setSource (8, 1.0f);

                // Half a second: at 192 kHz that is 96000 samples, with the impulse at 57600 and
                // zeros from there to the end.
                auto buffer = noiseBuffer ((int) (rate * 0.5), 1.0f);
                // A loud impulse and a stretch of silence after the noise.
                for (int i = (int) (rate * 0.3); i < buffer.getNumSamples(); ++i)
                    for (int c = 0; c < 2; ++c)
                        buffer.setSample (c, i, i == (int) (rate * 0.3) ? 1.0f : 0.0f);
                rig.run (engine, buffer, 512);
                EXPECT_TRUE (finiteAndBounded (buffer, TypeParam::bound))
                    << "rate " << rate << " controls " << x << " depth " << depth;
            }
}

TYPED_TEST (DynamicsReverbUnit, SwitchingOffFadesToDryOver50msThenPassesInput)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 256;
    // Twin units get the same input and settings, and one stays on. Its output serves as the wet
    // signal from which the expected crossfade is computed.
    typename TypeParam::Model offModel, onModel;
    startModel (offModel);
    startModel (onModel);
    TypeParam::makeAudible (offModel);
    TypeParam::makeAudible (onModel);
    typename TypeParam::Engine offUnit (offModel), onUnit (onModel);
    FxUnitRig offRig (rate, blockSize), onRig (rate, blockSize);
    offRig.attach (offUnit);
    onRig.attach (onUnit);

    // Quiet noise, so that the gate (threshold -30 dB) is closed and every unit alters it.
    auto input = noiseBuffer (190 * blockSize, 0.02f, 3);
    auto offOut = input, onOut = input;
    juce::dsp::AudioBlock<float> offAll (offOut), onAll (onOut);

    // Forty blocks are 10240 samples, about 213 ms of running before the switch. The fade covers
    // 2400 samples and ends at 12640, 96 samples into a block, so the change to dry has to work
    // inside a block too.
    const int switchAt = 40 * blockSize;
    const int fadeLength = (int) (0.05 * rate);
    for (int start = 0; start < input.getNumSamples(); start += blockSize)
    {
        // The switch changes between blocks, so the fade is expected to start at the first sample
        // of this one.
        if (start == switchAt)
            offModel.setParamVal (juce::String (TypeParam::prefix) + "onoff", 0.0f);
        auto a = offAll.getSubBlock ((size_t) start, blockSize);
        auto b = onAll.getSubBlock ((size_t) start, blockSize);
        offUnit.process (juce::dsp::ProcessContextReplacing<float> (a));
        onUnit.process (juce::dsp::ProcessContextReplacing<float> (b));
    }

    double wetDiff = 0.0;
    for (int i = 0; i < fadeLength; ++i)
    {
        const int n = switchAt + i;
        // The weight is already below 1 at the first sample (2399/2400) and reaches 0 at the last
        // one, i = 2399, which must therefore match the input within the tolerance.
        const float w = 1.0f - (float) (i + 1) / (float) fadeLength;
        for (int c = 0; c < 2; ++c)
        {
            const float expected = w * onOut.getSample (c, n) + (1.0f - w) * input.getSample (c, n);
            ASSERT_NEAR (offOut.getSample (c, n), expected, 1e-4f) << "sample " << i;
            wetDiff += std::abs (onOut.getSample (c, n) - input.getSample (c, n));
        }
    }
    // Without this a unit that does nothing would pass the fade check, because wet and dry would
    // be the same.
    EXPECT_GT (wetDiff, 1e-3) << "the unit should alter the test signal";

    // Equality is exact here: after the fade the input has to come through with no tiny wet
    // remainder.
    for (int n = switchAt + fadeLength; n < input.getNumSamples(); ++n)
        for (int c = 0; c < 2; ++c)
            ASSERT_EQ (offOut.getSample (c, n), input.getSample (c, n)) << "sample " << n;
}

TYPED_TEST (DynamicsReverbUnit, PreparingAgainLeavesAFreshUnit)
{
    const auto render = [] (typename TypeParam::Engine& unit, FxUnitRig& rig)
    {
        auto b = noiseBuffer (24000, 0.3f, 11);
        rig.run (unit, b, 256);
        return b;
    };

    typename TypeParam::Model freshModel, usedModel;
    startModel (freshModel);
    startModel (usedModel);
    typename TypeParam::Engine fresh (freshModel), used (usedModel);
    FxUnitRig freshRig, usedRig;
    freshRig.attach (fresh);
    usedRig.attach (used);

    // Runs the unit with other settings and half a second of noise, so that there is history for
    // the second attach to clear. The rendered buffer itself is not needed.
    setAll (usedModel, 0.9f, 0.0f);
    render (used, usedRig);
    // The defaults return before attach, so prepare runs with the same model values as for the
    // fresh unit.
    startModel (usedModel);
    usedRig.attach (used);

    const auto a = render (fresh, freshRig);
    const auto b = render (used, usedRig);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < a.getNumSamples(); ++i)
            ASSERT_EQ (a.getSample (c, i), b.getSample (c, i)) << "channel " << c << " sample " << i;
}
} // namespace
} // namespace vantor::test
