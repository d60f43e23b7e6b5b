// The voices' filters run side by side: the processor sounds as it does with every voice
// rendered on its own, while notes start, end and are taken over inside blocks.
#include <gtest/gtest.h>
#include "plugin/PluginProcessor.h"
#include "synth/VantorVoice.h"
#include "tests/plugin/VoicesSideBySideSupport.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
struct FilterCase
{
    const char* name;
    int route;
    float reso1, envAmount1, reso2;
    int type2;
    float osc1Pan = 0.5f;    // off the centre, each voice's left and right differ
    float lfoDepth1 = 0.0f;   // LFO 1 on filter 1's cutoff: the cutoff moves in every block
};

void applyCase (VantorAudioProcessor& p, const FilterCase& c)
{
    auto& f = p.filterData;
    f.synth_filter_route = c.route;
    f.filter[0].synth_filterN_type = 1;
    f.filter[0].synth_filterN_pole = 2;
    f.filter[0].synth_filterN_cf = 0.5f;
    f.filter[0].synth_filterN_reso = c.reso1;
    f.filter[0].synth_filterN_modenv = c.envAmount1;
    f.filter[0].synth_filterN_key = 0.7f;
    f.filter[1].synth_filterN_type = c.type2;
    f.filter[1].synth_filterN_cf = 0.3f;
    f.filter[1].synth_filterN_reso = c.reso2;
    p.synthGlobalData.synth_mixer_oscpan[0].value = c.osc1Pan;

    if (c.lfoDepth1 != 0.0f)
    {
        p.lfoData.setParamVal ("lfo1_rate", 0.6f);
        f.setParamVal ("synth_filter1_cf_modsrc1", 8.0f);
        f.setParamVal ("synth_filter1_cf_moddep1", c.lfoDepth1);
    }
}

/** Block `block` of the test phrase: a note starts every third block and an older one ends
    every seventh, inside the block; past the polyphony limit older notes are taken over. */
juce::MidiBuffer phraseBlock (int block, int numSamples, juce::Random& random, int& note)
{
    juce::MidiBuffer midi;
    if (block % 3 == 0)
        midi.addEvent (juce::MidiMessage::noteOn (1, note++, 0.3f + 0.6f * random.nextFloat()), random.nextInt (numSamples));
    if (block % 7 == 6)
        midi.addEvent (juce::MidiMessage::noteOff (1, note - 3), random.nextInt (numSamples));
    return midi;
}

/** A processor prepared for the case, rendering its voices side by side or each alone; every
    processor made here starts its oscillators and noise from the same random phases. */
std::unique_ptr<VantorAudioProcessor> makeProcessor (const FilterCase& c, bool sideBySide)
{
    auto p = std::make_unique<VantorAudioProcessor>();
    p->synth.setVoicesSideBySide (sideBySide);
    p->setRateAndBufferSizeDetails (48000.0, 512);
    p->prepareToPlay (48000.0, 512);
    applyCase (*p, c);

    for (auto& unit : p->oscData.oscUnits)
        unit.synth_oscN_phpos = 0.25f;   // a start phase of its own, not drawn at random
    for (int i = 0; i < p->synth.getNumVoices(); ++i)
    {
        auto& v = *static_cast<VantorVoice*> (p->synth.getVoice (i));
        for (size_t k = 0; k < 3; ++k)
        {
            v.twoOscSection[k].seedRandom (100 * i + (int) k);
            v.threeOscSection[k].seedRandom (100 * i + 10 + (int) k);
            v.modOscSection[k].seedRandom (100 * i + 20 + (int) k);
        }
        for (size_t k = 0; k < 2; ++k)
            v.pdSection.phasors[k].seedRandom (100 * i + 30 + (int) k);
        v.vecOsc.seedRandom (100 * i + 40);
        v.sharedSub.seedRandom (100 * i + 50);
        v.noiseGen.setSeed (100 * i + 60);
    }
    return p;
}
} // namespace

TEST (ProcessorVoicesSideBySide, SoundAsEachVoiceAlone)
{
    // Settings that make the voices differ (key tracking, an envelope sweeping one cutoff, an
    // LFO sweeping it in every block, resonance at 0 beside resonance above it) in both
    // routings, with each voice's channels alike and, oscillator 1 panned, unlike.
    const FilterCase cases[] = {
        { "serial, filter 1 sweeping", 0, 0.3f, 0.6f, 0.0f, 3 },
        { "serial, still cutoffs", 0, 0.3f, 0.0f, 0.0f, 0 },
        { "parallel", 1, 0.0f, 0.4f, 0.7f, 2 },
        { "serial, oscillator 1 panned", 0, 0.3f, 0.6f, 0.0f, 3, 0.15f },
        { "parallel, oscillator 1 panned", 1, 0.0f, 0.4f, 0.7f, 2, 0.8f },
        { "serial, filter 1 swept by LFO 1", 0, 0.3f, 0.0f, 0.0f, 3, 0.5f, 0.5f },
        { "parallel, filter 1 swept by LFO 1 down to its floor", 1, 0.0f, 0.3f, 0.5f, 1, 0.5f, -0.9f },
    };
    const int blockSizes[] = { 256, 97, 512, 1, 300 };
    float largest = 0.0f;

    for (const auto& c : cases)
    {
        auto sideBySide = makeProcessor (c, true);
        auto alone = makeProcessor (c, false);

        juce::Random random (17);
        int note = 40;
        float peak = 0.0f;
        int mostVoices = 0;
        int movingBlocks = 0;   // blocks in which a sounding voice's filter-1 cutoff moved

        for (int block = 0; block < 80; ++block)
        {
            const int n = blockSizes[block % 5];
            const auto [a, b] = sidebyside::renderBoth (*sideBySide, *alone, phraseBlock (block, n, random, note), n);

            peak = std::max (peak, a.getMagnitude (0, 0, n));
            for (int i = 0; i < sideBySide->synth.getNumVoices(); ++i)
            {
                auto& v = *static_cast<VantorVoice*> (sideBySide->synth.getVoice (i));
                const auto range = juce::FloatVectorOperations::findMinAndMax (v.filterHandler.getEngine (0).getCutoffSignal(), n);
                if (v.isVoiceActive() && range.getLength() > 1.0e-4f)
                {
                    ++movingBlocks;
                    break;
                }
            }
            mostVoices = std::max (mostVoices, sideBySide->synth.getActiveVoiceNumber());
            largest = std::max (largest, sidebyside::largestDifference (a, b));
            ASSERT_LE (largest, 1.0e-6f) << c.name << ", block " << block;
        }

        EXPECT_GT (peak, 0.01f) << c.name;
        EXPECT_GE (mostVoices, 6) << c.name;
        if (c.lfoDepth1 != 0.0f)
        {
            EXPECT_GE (movingBlocks, 60) << c.name;   // of the 64 blocks longer than one sample
        }
    }

    RecordProperty ("largestDifference", juce::String (largest, 12).toStdString());
}

// A host that switches the oscillator section, a filter's type or the voice mode while notes
// sound: the voices side by side still sound exactly as each voice rendered alone, so the
// switch makes no click the voices alone would not make.
TEST (ProcessorVoicesSideBySide, SwitchesWhileNotesSoundAsEachVoiceAlone)
{
    const FilterCase start { "serial, filter 1 sweeping", 0, 0.3f, 0.6f, 0.0f, 3 };
    auto sideBySide = makeProcessor (start, true);
    auto alone = makeProcessor (start, false);

    // From block 12 on, one switch every 12 blocks, in turn, while earlier notes still sound.
    const struct { const char* id; float value; } switches[] = {
        { "oscmode", 3.0f },            // PD
        { "synth_filter1_type", 2.0f },
        { "oscmode", 1.0f },            // 3OSC
        { "synth_voicemode", 1.0f },    // mono
        { "oscmode", 4.0f },            // vector
        { "synth_voicemode", 0.0f },    // poly again
        { "synth_filter1_type", 0.0f },
        { "oscmode", 0.0f },            // 2OSC + SUB
    };
    const int blockSizes[] = { 256, 97, 512, 1, 300 };
    juce::Random random (23);
    int note = 45;
    float peak = 0.0f;

    for (int block = 0; block < 12 * ((int) std::size (switches) + 1); ++block)
    {
        if (block > 0 && block % 12 == 0)
        {
            const auto& s = switches[(size_t) (block / 12 - 1)];
            for (auto* p : { sideBySide.get(), alone.get() })
            {
                const int index = p->profile.getParamIndexFromString (s.id);
                ASSERT_GE (index, 0) << s.id;
                p->setValueToValueTree (index, s.value);
                float now = -1.0f;
                p->getValueFromValueTree (now, index);
                ASSERT_EQ (now, s.value) << s.id;
            }
            if (juce::String (s.id) == "oscmode")
            {
                ASSERT_EQ ((float) sideBySide->synthGlobalData.oscmode, s.value);
            }
        }

        const int n = blockSizes[block % 5];
        const auto [a, b] = sidebyside::renderBoth (*sideBySide, *alone, phraseBlock (block, n, random, note), n);
        peak = std::max (peak, a.getMagnitude (0, 0, n));
        ASSERT_LE (sidebyside::largestDifference (a, b), 1.0e-6f) << "block " << block;
    }
    EXPECT_GT (peak, 0.01f);
}
