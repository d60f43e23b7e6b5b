// The synthesiser advances the phases of several voices' oscillators and subs (PD, 2OSC + SUB)
// in one register: the processor must sound as it does with every voice rendered on its own,
// to the bit, while notes start, end and are taken over inside blocks, oscillators switch on
// and off, OSC2's sync comes and goes, and the section's voices share blocks with voices of
// another section. What they sound is compared with stored renders (StoredRender.h) on every
// machine, and with bit-exact prints where prints were recorded under this machine's
// fingerprint.
#include <gtest/gtest.h>
#include "plugin/PluginProcessor.h"
#include "synth/VantorVoice.h"
#include "tests/plugin/VoicesSideBySideSupport.h"
#include "tests/synth/StoredRender.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace
{
constexpr int twoOscSection = 0;
constexpr int pdSection = 3;

void prepareSection (VantorAudioProcessor& p, int section)
{
    p.setRateAndBufferSizeDetails (48000.0, 512);
    p.prepareToPlay (48000.0, 512);
    p.synth.voiceCount = VantorSynthesiser::poolSize;     // sixteen notes before a take-over

    auto& g = p.synthGlobalData;
    g.oscmode = section;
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

struct SectionCase
{
    const char* name;
    int section, otherSection;
    const char* file;       // the stored render's name
};

const SectionCase sectionCases[] = {
    { "PD", pdSection, twoOscSection, "voices-pd" },
    { "2OSC + SUB", twoOscSection, pdSection, "voices-2osc" },
};

/** Every 16th frame is stored: 1,948 frames of each case's 31,168. */
constexpr int storedStep = 16;

struct RenderResult
{
    storedrender::Render render;    // side by side, every sample
    float peak = 0.0f;
    int mostSectionVoices = 0, mixedBlocks = 0;
    bool same = true;       // every sample matched
};

using BlockHook = std::function<void (VantorAudioProcessor&, int)>;

/** Renders the same notes side by side and one voice at a time, failing at the first sample
    whose bits differ; `change` (when set) runs on both processors ahead of every block. */
RenderResult renderBothWays (const SectionCase& c, const BlockHook& change = {})
{
    auto sideBySide = std::make_unique<VantorAudioProcessor>();
    auto alone = std::make_unique<VantorAudioProcessor>();
    alone->synth.setVoicesSideBySide (false);
    for (auto* p : { sideBySide.get(), alone.get() })
        prepareSection (*p, c.section);

    const int blockSizes[] = { 256, 97, 512, 1, 300, 3 };
    juce::Random random (23);
    int note = 36;
    RenderResult result;

    for (int block = 0; block < 160; ++block)
    {
        const int n = blockSizes[block % 6];

        // OSC1 or OSC2 off for a while: voices hand out fewer lanes, then all again.
        for (auto* p : { sideBySide.get(), alone.get() })
        {
            p->oscData.oscUnits[0].synth_oscN_onoff = block < 60 || block >= 80;
            p->oscData.oscUnits[1].synth_oscN_onoff = block < 100 || block >= 120;
            // A stretch of notes in another section, sounding beside the section's voices.
            p->synthGlobalData.oscmode = block >= 40 && block < 50 ? c.otherSection : c.section;

            if (c.section == twoOscSection)
            {
                // A synced OSC2 follows OSC1's phases and hands out no lane of its own; with
                // both vibratos at depth 0 the LFO rests and only its phase moves on.
                p->synthGlobalData.synth_oscsync = (block / 25) % 2 == 1;
                const bool vibrato = block < 130 || block >= 145;
                p->synthGlobalData.synth_vib_osc1dep.value = vibrato ? 0.3f : 0.0f;
                p->synthGlobalData.synth_vib_osc2dep.value = vibrato ? 0.6f : 0.0f;
            }
            if (change)
                change (*p, block);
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

        int sectionVoices = 0, otherVoices = 0;
        for (int i = 0; i < sideBySide->synth.getNumVoices(); ++i)
        {
            auto& v = *static_cast<VantorVoice*> (sideBySide->synth.getVoice (i));
            if (v.isVoiceActive())
                ++(v.sectionMode == c.section ? sectionVoices : otherVoices);
        }
        result.mostSectionVoices = std::max (result.mostSectionVoices, sectionVoices);
        result.mixedBlocks += sectionVoices > 0 && otherVoices > 0 ? 1 : 0;

        result.peak = std::max (result.peak, a.getMagnitude (0, 0, n));
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
            {
                const auto bits = bitsOf (a.getSample (ch, i));
                EXPECT_EQ (bits, bitsOf (b.getSample (ch, i))) << c.name << ": block " << block << " channel " << ch
                                                               << " sample " << i;
                if (bits != bitsOf (b.getSample (ch, i)))
                {
                    result.same = false;
                    return result;
                }
            }
        result.render.append (a, n);
    }

    return result;
}
} // namespace

TEST (VoicesSideBySide, SoundBitForBitAsEachVoiceAlone)
{
    for (const auto& c : sectionCases)
    {
        const auto r = renderBothWays (c);
        if (! r.same)
            continue;

        EXPECT_GT (r.peak, 0.01f) << c.name;
        EXPECT_GE (r.mostSectionVoices, 9) << c.name;    // more than two registers' worth of voices
        EXPECT_GT (r.mixedBlocks, 0) << c.name;
    }
}

TEST (VoicesSideBySide, MatchTheirStoredRenders)
{
    if (storedrender::writing() != storedrender::Writing::no)
    {
        std::map<std::string, storedrender::Render> renders;
        for (const auto& c : sectionCases)
            renders[c.file] = renderBothWays (c).render;
        GTEST_SKIP() << storedrender::write (renders, storedStep);
    }

    for (const auto& c : sectionCases)
    {
        const auto result = storedrender::matchesStored (c.file, renderBothWays (c).render);
        EXPECT_TRUE (result) << c.name;
        if (result)
            std::cout << "  " << result.message() << "\n";
    }
}

// The bounds still catch one voice's phase moved by a hundredth of a cycle.
TEST (VoicesSideBySide, StoredRendersCatchOneVoicesPhaseMoved)
{
    const auto& pd = sectionCases[0];
    bool moved = false;
    const auto r = renderBothWays (pd, [&moved] (VantorAudioProcessor& p, int block)
    {
        auto& v = *static_cast<VantorVoice*> (p.synth.getVoice (3));
        if (block == 30 && v.isVoiceActive() && v.sectionMode == pdSection)
        {
            v.pdSection.lanePhases[0][0] = std::fmod (v.pdSection.lanePhases[0][0] + 0.01f, 1.0f);
            moved = true;
        }
    });
    ASSERT_TRUE (moved);
    ASSERT_TRUE (r.same);
    const auto result = storedrender::matchesStored (pd.file, r.render);
    EXPECT_FALSE (result);
    std::cout << "  " << result.message() << "\n";
}

// The extra: the same renders to the bit, where prints were recorded under this machine's
// fingerprint; a visible skip with the fingerprint elsewhere.
TEST (VoicesSideBySide, KeepTheirBitsWherePrintsWereRecorded)
{
    if (storedrender::writing() != storedrender::Writing::no)
        GTEST_SKIP() << "writing mode: the prints are written by the stored-render test";
    if (const auto reason = storedrender::printsDoNotApply())
        GTEST_SKIP() << *reason;

    for (const auto& c : sectionCases)
    {
        const auto recorded = storedrender::recordedPrint (c.file);
        ASSERT_TRUE (recorded.has_value()) << c.file << ": no print under this machine's fingerprint";
        const auto print = renderBothWays (c).render.print();
        EXPECT_EQ (print, *recorded) << c.name << ": 0x" << std::hex << print;
    }
}
