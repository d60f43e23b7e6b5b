// Parameters set from two host threads at once while the instance renders.
#include <gtest/gtest.h>
#include "tests/plugin/ParamThreadStress.h"

#include <cmath>
#include <limits>

namespace
{
// The processor's final clip. It turns a NaN into its bound, so a sample at the bound counts
// as a fault as much as one beyond it or a non-finite one.
constexpr float clipLevel = 30.0f;

// At least 50 blocks, and on until each thread has set every parameter twice, so that every
// parameter changes under both threads while blocks render however the threads are scheduled.
TEST (ProcessorParamThreads, TwoThreadsSettingEveryParameterKeepOutputAndValuesInRange)
{
    VantorAudioProcessor p;
    juce::AudioBuffer<float> buffer;
    param_thread_stress::prepare (p, buffer);

    int blocks = 0, badSamples = 0, firstBadBlock = -1;
    float firstBadValue = 0.0f;
    const auto sets = param_thread_stress::run (p, buffer, 50, 2, 20261212, [&] (const juce::AudioBuffer<float>& b)
    {
        for (int c = 0; c < b.getNumChannels(); ++c)
            for (int i = 0; i < b.getNumSamples(); ++i)
            {
                const float x = b.getSample (c, i);
                if (std::abs (x) < clipLevel)   // false for NaN too
                    continue;
                if (badSamples++ == 0)
                {
                    firstBadBlock = blocks;
                    firstBadValue = x;
                }
            }
        ++blocks;
    });

    EXPECT_GE (sets, 2 * 2 * (std::int64_t) p.getParameters().size() * 99 / 100);   // two sweeps of two threads
    EXPECT_EQ (badSamples, 0) << "first in block " << firstBadBlock << " of " << blocks << ": " << firstBadValue;

    // Each parameter's normalised value, and the plain value the engine side reads for it.
    for (auto* param : p.getParameters())
    {
        const auto& id = dynamic_cast<juce::AudioProcessorParameterWithID&> (*param).paramID;
        const auto& range = dynamic_cast<juce::RangedAudioParameter&> (*param).getNormalisableRange();
        const float normalised = param->getValue();
        float plain = std::numeric_limits<float>::quiet_NaN();
        p.getValueFromValueTree (plain, p.profile.getParamIndexFromString (id));
        EXPECT_TRUE (normalised >= 0.0f && normalised <= 1.0f) << id << " holds " << normalised;
        EXPECT_TRUE (plain >= range.start && plain <= range.end) << id << " reads " << plain;
    }
}
} // namespace
