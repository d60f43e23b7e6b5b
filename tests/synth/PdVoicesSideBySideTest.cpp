// The synthesiser advances the phases of several voices' PD oscillators and subs in one
// register: the processor must sound as it does with every voice rendered on its own, and as
// the build did that advanced each voice's phases within the voice, to the bit, while notes
// start, end and are taken over inside blocks, oscillators switch on and off, and PD voices
// share blocks with voices of another section.
#include <gtest/gtest.h>
#include "plugin/PluginProcessor.h"
#include "synth/VantorVoice.h"
#include "MathsLibraryPrint.h"
#include "tests/plugin/VoicesSideBySideSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

namespace
{
constexpr int pdSection = 3;

void preparePd (VantorAudioProcessor& p)
{
    p.setRateAndBufferSizeDetails (48000.0, 512);
    p.prepareToPlay (48000.0, 512);
    p.synth.voiceCount = VantorSynthesiser::poolSize;     // sixteen notes before a take-over

    auto& g = p.synthGlobalData;
    g.oscmode = pdSection;
    g.synth_vib_osc1dep.value = 0.3f;
    g.synth_vib_osc2dep.value = 0.6f;
    for (int k = 0; k < 3; ++k)
    {
        auto& r = p.oscData.oscUnits[(size_t) k];
        r.synth_oscN_onoff = true;
        r.synth_oscN_phpos = 0.1f + 0.3f * (float) k;     // the engine's own start phase is random
        r.synth_oscN_tune.value = 7.0f * (float) k;
        r.synth_pdosc_xN.value = 0.2f + 0.3f * (float) k;
        r.synth_pdosc_yN.value = 0.7f;
        r.synth_pdoscN_yrange.value = 2.5f;
        g.synth_mixer_osc[k].value = 0.8f;
    }

    // Both processors draw the same drift and noise.
    for (int i = 0; i < p.synth.getNumVoices(); ++i)
    {
        auto& v = *static_cast<VantorVoice*> (p.synth.getVoice (i));
        for (size_t k = 0; k < 2; ++k)
        {
            v.pdSection.phasors[k].seedRandom (100 * i + 10 * (int) k);
            v.twoOscSection[k].seedRandom (100 * i + 20 + (int) k);
        }
        v.twoOscSection[2].seedRandom (100 * i + 30);
        v.sharedSub.seedRandom (100 * i + 50);
        v.noiseGen.setSeed (100 * i + 60);
    }
}

uint32_t bitsOf (float v)
{
    uint32_t b;
    std::memcpy (&b, &v, sizeof (b));
    return b;
}
} // namespace

TEST (PdVoicesSideBySide, SoundBitForBitAsEachVoiceAlone)
{
    auto sideBySide = std::make_unique<VantorAudioProcessor>();
    auto alone = std::make_unique<VantorAudioProcessor>();
    alone->synth.setVoicesSideBySide (false);
    for (auto* p : { sideBySide.get(), alone.get() })
        preparePd (*p);

    const int blockSizes[] = { 256, 97, 512, 1, 300, 3 };
    juce::Random random (23);
    int note = 36;
    float peak = 0.0f;
    int mostPdVoices = 0, mixedBlocks = 0;
    uint64_t print = 14695981039346656037ull;

    for (int block = 0; block < 160; ++block)
    {
        const int n = blockSizes[block % 6];

        // PD 1 or PD 2 off for a while: voices hand out one lane, then two again.
        for (auto* p : { sideBySide.get(), alone.get() })
        {
            p->oscData.oscUnits[0].synth_oscN_onoff = block < 60 || block >= 80;
            p->oscData.oscUnits[1].synth_oscN_onoff = block < 100 || block >= 120;
            // A stretch of notes in another section, sounding beside the PD voices.
            p->synthGlobalData.oscmode = block >= 40 && block < 50 ? 0 : pdSection;
        }

        juce::MidiBuffer midi;
        // Notes start and end inside blocks; past sixteen notes older ones are taken over.
        if (block % 2 == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, note++, 0.3f + 0.6f * random.nextFloat()), random.nextInt (n));
        if (block % 5 == 4)
            midi.addEvent (juce::MidiMessage::noteOff (1, note - 4), random.nextInt (n));
        if (note > 96)
            note = 36;

        const auto [a, b] = sidebyside::renderBoth (*sideBySide, *alone, midi, n);

        int pdVoices = 0, otherVoices = 0;
        for (int i = 0; i < sideBySide->synth.getNumVoices(); ++i)
        {
            auto& v = *static_cast<VantorVoice*> (sideBySide->synth.getVoice (i));
            if (v.isVoiceActive())
                ++(v.sectionMode == pdSection ? pdVoices : otherVoices);
        }
        mostPdVoices = std::max (mostPdVoices, pdVoices);
        mixedBlocks += pdVoices > 0 && otherVoices > 0 ? 1 : 0;

        peak = std::max (peak, a.getMagnitude (0, 0, n));
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
            {
                const auto bits = bitsOf (a.getSample (ch, i));
                ASSERT_EQ (bits, bitsOf (b.getSample (ch, i))) << "block " << block << " channel " << ch << " sample " << i;
                for (int k = 0; k < 4; ++k)
                    print = (print ^ ((bits >> (8 * k)) & 0xffu)) * 1099511628211ull;
            }
    }

    EXPECT_GT (peak, 0.01f);
    EXPECT_GE (mostPdVoices, 9);    // more than two registers' worth of voices
    EXPECT_GT (mixedBlocks, 0);

    // Recorded from the build whose voices each advanced their own phases.
    if (mathsLibraryPrint() == recordedMathsLibraryPrint)
    {
        EXPECT_EQ (print, 0xcb2da3d3abd34f11ull) << std::hex << print;
    }
}
