// Modulation reaches its destination through the processor, the models and the voice: a
// macro on a cutoff slot opens the filter, and a depth of zero leaves it alone.
#include <gtest/gtest.h>
#include "plugin/PluginProcessor.h"

namespace
{
float renderedRms (const std::vector<std::pair<const char*, float>>& settings)
{
    VantorAudioProcessor p;
    p.setRateAndBufferSizeDetails (48000.0, 256);
    p.prepareToPlay (48000.0, 256);

    for (auto [id, value] : settings)
        p.setValueToValueTree (p.profile.getParamIndexFromString (id), value);

    juce::AudioBuffer<float> buffer (2, 256);
    double sum = 0.0;
    for (int block = 0; block < 120; ++block)
    {
        juce::MidiBuffer midi;
        if (block == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 48, 0.8f), 0);
        p.processBlock (buffer, midi);

        if (block >= 40)   // past the attack and the cutoff smoothing
            for (int i = 0; i < 256; ++i)
                sum += (double) buffer.getSample (0, i) * buffer.getSample (0, i);
    }
    return (float) std::sqrt (sum / (80.0 * 256.0));
}

TEST (ModulationRouting, AMacroOnACutoffSlotOpensTheFilter)
{
    const std::vector<std::pair<const char*, float>> closed { { "synth_filter1_cf", 0.15f } };

    auto withMacro = closed;
    withMacro.insert (withMacro.end(), { { "synth_filter1_cf_modsrc1", 20.0f },    // MACRO1
                                         { "synth_filter1_cf_moddep1", 1.0f },
                                         { "macro1", 1.0f } });

    auto withoutDepth = withMacro;
    withoutDepth[2].second = 0.0f;

    const float base = renderedRms (closed);
    const float modulated = renderedRms (withMacro);
    const float zeroDepth = renderedRms (withoutDepth);

    EXPECT_GT (base, 1.0e-4f);
    EXPECT_GT (modulated, 1.5f * base) << "the macro opens the low-pass";
    EXPECT_NEAR (zeroDepth, base, 0.05f * base) << "a slot with no depth changes nothing";
}
} // namespace
