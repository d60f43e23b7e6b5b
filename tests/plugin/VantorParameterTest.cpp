// The catalogue's own parameter class against the parameter tree's float parameter it stands
// in for: the same values, texts, steps and attributes for every row, and no value the
// engine could not use.
#include <gtest/gtest.h>
#include "plugin/PluginProcessor.h"
#include "plugin/VantorParameter.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
using TreeParameter = juce::AudioProcessorValueTreeState::Parameter;

// Built on the first call and kept for the rest of the run, so the references the helpers take
// from it stay valid.
const Vantor_ParamProfile& table()
{
    static const Vantor_ParamProfile profile;
    return profile;
}

// A parameter that belongs to no processor, so its values and texts can be tried alone. The
// catalogue lists the rows that are not automatable, hence the negation in the last argument.
std::unique_ptr<VantorParameter> ownParameter (int i)
{
    const auto& t = table();
    return std::make_unique<VantorParameter> (juce::ParameterID { t.getParamID (i), 1 }, t.getParamName (i), t.getValRange (i),
                                              t.getDefVal (i), t.discreteIndices.contains (i), ! t.notAutomatableIndices.contains (i));
}

// Takes the same row facts as ownParameter, so a mismatch comes from the classes and not from
// their inputs. A fact added to one helper must be added to the other.
std::unique_ptr<TreeParameter> treeParameter (int i)
{
    const auto& t = table();
    const auto attributes = juce::AudioProcessorValueTreeStateParameterAttributes()
                                .withDiscrete (t.discreteIndices.contains (i))
                                .withAutomatable (! t.notAutomatableIndices.contains (i));
    return std::make_unique<TreeParameter> (juce::ParameterID { t.getParamID (i), 1 }, t.getParamName (i), t.getValRange (i),
                                            t.getDefVal (i), attributes);
}

// Bit-for-bit equality, so that a document written from either holds the same text.
::testing::AssertionResult same (float a, float b)
{
    // Comparing bytes tells 0.0 from -0.0, which == would call equal, and accepts a NaN with the
    // same bits, which == would refuse.
    if (std::memcmp (&a, &b, sizeof (float)) == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " != " << b;
}

// Builds each row both ways and asks both objects the same questions. No answer is expected for
// itself, only agreement. The first failed ASSERT ends the test, so later rows then go unchecked.
TEST (VantorParameter, BehavesLikeTheTreeParameterOnEveryRow)
{
    // Both ends, values a hair inside them and fractions between, so that rounding and snapping to
    // steps are compared too.
    const float normalised[] = { 0.0f, 1.0e-7f, 0.1f, 0.25f, 0.3333333f, 0.5f, 0.6180339f, 0.75f, 0.9999999f, 1.0f };
    const char* texts[] = { "0", "-1", "0.5", "1", "2.75", "12", "100", "-24.5", "20000", "abc", "" };

    for (int i = 0; i < Vantor_ParamProfile::numParams; ++i)
    {
        SCOPED_TRACE (table().getParamID (i));
        auto own = ownParameter (i);
        auto refParameter = treeParameter (i);
        juce::RangedAudioParameter* ref = refParameter.get();   // its overrides are reached through the base

        // Read before anything is set, so this covers the value a new parameter starts with.
        ASSERT_TRUE (same (own->getValue(), ref->getValue()));
        ASSERT_TRUE (same (own->getDefaultValue(), ref->getDefaultValue()));
        ASSERT_EQ (own->getNumSteps(), ref->getNumSteps());
        ASSERT_EQ (own->isDiscrete(), ref->isDiscrete());
        ASSERT_EQ (own->isBoolean(), ref->isBoolean());
        ASSERT_EQ (own->isAutomatable(), ref->isAutomatable());
        ASSERT_EQ (own->isMetaParameter(), ref->isMetaParameter());
        ASSERT_EQ (own->isOrientationInverted(), ref->isOrientationInverted());
        ASSERT_EQ (own->getCategory(), ref->getCategory());
        ASSERT_EQ (own->getLabel(), ref->getLabel());
        ASSERT_EQ (own->getName (1024), ref->getName (1024));
        ASSERT_EQ (own->getName (4), ref->getName (4));
        ASSERT_EQ (own->getVersionHint(), ref->getVersionHint());
        ASSERT_EQ (own->getCurrentValueAsText(), ref->getCurrentValueAsText());
        ASSERT_EQ (own->getAllValueStrings(), ref->getAllValueStrings());

        for (const float v : normalised)
        {
            // Asked before v is set, so the text must come from the argument: on the second pass
            // 1.0e-7 is asked for while the parameters still hold what 0 left.
            ASSERT_EQ (own->getText (v, 0), ref->getText (v, 0)) << v;
            ASSERT_EQ (own->getText (v, 3), ref->getText (v, 3)) << v;
            own->setValue (v);
            ref->setValue (v);
            ASSERT_TRUE (same (own->getValue(), ref->getValue())) << v;
            ASSERT_TRUE (same (own->get(), refParameter->get())) << v;
        }

        for (const char* text : texts)
            ASSERT_TRUE (same (own->getValueForText (text), ref->getValueForText (text))) << text;
    }
}

TEST (VantorParameter, KeepsNoValueOutsideItsRange)
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // Where isDefault is true, expected is ignored. Finite overshoot goes to the nearer end while
    // infinity goes to the default: 1.0e30 gives 1, but inf does not count as a very large number.
    const struct { float in; bool isDefault; float expected; } cases[] = {
        { nan, true, 0.0f }, { -nan, true, 0.0f }, { inf, true, 0.0f }, { -inf, true, 0.0f },
        { -0.5f, false, 0.0f }, { -1.0e30f, false, 0.0f }, { 1.5f, false, 1.0f }, { 1.0e30f, false, 1.0f },
    };

    // A continuous row, a stepped one and a switch.
    for (const int i : { 79, 39, table().getParamIndexFromString ("byp_audiofx") })
    {
        // Names the row in a failure, since 79 and 39 are bare positions that shift when a row is
        // inserted before them.
        SCOPED_TRACE (table().getParamID (i));
        auto own = ownParameter (i);
        for (const auto& c : cases)
        {
            // Moves the value off the previous case's result. On a continuous row, -1.0e30 would
            // otherwise pass after -0.5 even if it were ignored, as both expect 0.
            own->setValue (0.5f);
            own->setValue (c.in);
            const float expected = c.isDefault ? own->getDefaultValue() : c.expected;
            EXPECT_FLOAT_EQ (own->getValue(), expected) << c.in;
            EXPECT_TRUE (std::isfinite (own->get())) << c.in;
            EXPECT_GE (own->get(), table().getMinVal (i));
            EXPECT_LE (own->get(), table().getMaxVal (i));
        }
    }
}

// Through the host's path a non-finite value reaches the tree, the engine and the document
// as the default, and the host reads the default back.
TEST (VantorParameter, AHostsNonFiniteValueArrivesEverywhereAsTheDefault)
{
    VantorAudioProcessor p;
    const int i = p.profile.getParamIndexFromString ("synth_mastervol");
    auto* param = p.parameters.getParameter (p.paramIds[i]);
    // Also fails on a null pointer, which guards the uses of param below.
    ASSERT_NE (dynamic_cast<VantorParameter*> (param), nullptr);

    for (const float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity() })
    {
        SCOPED_TRACE (bad);
        // Starting from the maximum shows that the bad value moved the parameter, provided the
        // row's default lies elsewhere.
        p.setValueToValueTree (i, p.profile.getMaxVal (i));
        // JUCE calls setValue first and then hands listeners the raw argument, so a listener must
        // read the parameter back rather than use the number it is given.
        param->setValueNotifyingHost (bad);

        EXPECT_FLOAT_EQ (param->getValue(), param->getDefaultValue());
        // The checks from here on run straight after the call, with no block rendered and no
        // message loop run, so the default must have arrived by then.
        float plain = -1.0f;
        p.getValueFromValueTree (plain, i);
        EXPECT_FLOAT_EQ (plain, p.profile.getDefVal (i));
        EXPECT_FLOAT_EQ ((float) p.synthGlobalData.synth_mastervol, p.profile.getDefVal (i));
        // The fallback of -1.0 stands in when the attribute is absent, so a missing entry does not
        // read as 0.
        EXPECT_FLOAT_EQ ((float) p.getXmlStateForSaveingPreset().getDoubleAttribute (p.paramIds[i], -1.0), p.profile.getDefVal (i));
    }
}
} // namespace
