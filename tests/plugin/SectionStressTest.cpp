// Every oscillator section, with every parameter thrown around at random while notes play,
// keeps the output finite and free of runaway levels.
#include <gtest/gtest.h>
#include "plugin/PluginProcessor.h"

namespace
{
TEST (SectionStress, RandomAutomationOfEveryParameterStaysFiniteAndBounded)
{
    // The fixed seed makes a failing run repeatable. The generator is shared by all sections, so
    // each section gets a different stretch of the sequence.
    juce::Random random (20261212);

    for (int section = 0; section <= 5; ++section)
    {
        VantorAudioProcessor p;
        p.setRateAndBufferSizeDetails (48000.0, 128);
        p.prepareToPlay (48000.0, 128);

        const int oscMode = p.profile.getParamIndexFromString ("oscmode");
        auto* params = &p.getParameters();
        juce::AudioBuffer<float> buffer (2, 128);
        float peak = 0.0f;

        for (int block = 0; block < 200; ++block)
        {
            // Random normalised values for forty random parameters, the section held.
            for (int k = 0; k < 40; ++k)
                (*params)[random.nextInt (params->size())]->setValueNotifyingHost (random.nextFloat());
            // Set after the random writes, since one of them may have hit oscmode and moved the
            // block to another section.
            p.setValueToValueTree (oscMode, (float) section);

            juce::MidiBuffer midi;
            // Notes start in blocks 0, 10, 20 and so on, and are released seven blocks later.
            // Velocity starts at 1 because a note-on with velocity 0 counts as a note-off.
            if (block % 10 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 24 + random.nextInt (84), (juce::uint8) (1 + random.nextInt (127))), random.nextInt (128));
            if (block % 10 == 7)
                midi.addEvent (juce::MidiMessage::allNotesOff (1), random.nextInt (128));
            p.processBlock (buffer, midi);

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 128; ++i)
                {
                    const float x = buffer.getSample (c, i);
                    // Checked before the peak is updated: std::max (peak, NaN) returns peak, so a
                    // NaN would otherwise go unnoticed.
                    ASSERT_TRUE (std::isfinite (x)) << "section " << section << " block " << block;
                    peak = std::max (peak, std::abs (x));
                }
        }

        // Silence would pass both the finite check and the upper bound.
        EXPECT_GT (peak, 0.01f) << "section " << section << " was heard at all";
        EXPECT_LT (peak, 20.0f) << "section " << section;
    }
}
} // namespace
