#include "plugin/PluginProcessor.h"
#include "synth/VantorSound.h"
#include "synth/VantorSynthesiser.h"
#include "synth/VantorVoice.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr int maxBlock = 256;

/** A processor for its data models and synthesiser, with one voice prepared by hand and
    given shared blocks the test owns. The amplifier envelope opens at once to full sustain,
    and only oscillator 1 of the default section sounds. */
struct VantorVoiceTest : ::testing::Test
{
    void SetUp() override
    {
        for (auto& r : p->envData.envelopes)
            r = {};
        auto& amp = p->envData.envelopes[0];
        amp.atk = 0.0f;
        amp.dec = 0.0f;
        amp.sus = 1.0f;
        amp.rel = 0.2f;

        auto& g = p->synthGlobalData;
        g.oscmode = 0;
        g.synth_mixer_osc[0].value = 1.0f;
        g.synth_mixer_osc[1].value = 0.0f;
        g.synth_mixer_osc[2].value = 0.0f;
        g.currentVoiceIndex = -1;
        g.engineMonoFlags.fill (false);

        globalMod = juce::dsp::AudioBlock<float> (globalMemory, 11, maxBlock);
        globalMod.clear();
        row = juce::dsp::AudioBlock<float> (rowMemory, 1, 7);
        row.clear();

        // The vector section plays the user wavetables: build their default ramps as the
        // processor's first block would.
        p->waveTableBuilder.rebuildChangedTables (p->waveImportBuffer);

        for (int i = 0; i < 2; ++i)
        {
            auto& v = voice (i);
            v.prepare ({ rate, (juce::uint32) maxBlock, 2 });
            v.setSharedBlocks (globalMod, row);
            v.setUserWaveBlocks (p->userWaveBlocks);
        }
    }

    VantorVoice& voice (int index)
    {
        return *dynamic_cast<VantorVoice*> (p->synth.getVoice (index));
    }

    /** Renders `total` samples of one voice in host blocks of `block`, into a fresh buffer. */
    juce::AudioBuffer<float> render (VantorVoice& v, int total, int block = maxBlock)
    {
        juce::AudioBuffer<float> out (2, total);
        out.clear();
        for (int done = 0; done < total; done += block)
            v.renderNextBlock (out, done, std::min (block, total - done));
        return out;
    }

    std::unique_ptr<VantorAudioProcessor> p = std::make_unique<VantorAudioProcessor>();
    juce::SynthesiserSound::Ptr sound = new VantorSound();
    juce::HeapBlock<char> globalMemory, rowMemory;
    juce::dsp::AudioBlock<float> globalMod, row;
};

float peakOf (const juce::AudioBuffer<float>& b, int channel, int from, int to)
{
    float peak = 0.0f;
    for (int i = from; i < to; ++i)
        peak = std::max (peak, std::abs (b.getSample (channel, i)));
    return peak;
}
} // namespace

TEST_F (VantorVoiceTest, IdleUntrackedVoiceLeavesBufferUntouched)
{
    juce::AudioBuffer<float> out (2, maxBlock);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (out.getWritePointer (c), 0.25f, maxBlock);

    voice (0).renderNextBlock (out, 0, maxBlock);

    EXPECT_EQ (out.findMinMax (0, 0, maxBlock), juce::Range<float> (0.25f, 0.25f));
    EXPECT_EQ (out.findMinMax (1, 0, maxBlock), juce::Range<float> (0.25f, 0.25f));
}

TEST_F (VantorVoiceTest, NoteSoundsAtItsPitchScaledByPointEight)
{
    auto& v = voice (0);
    v.startNote (69, 1.0f, sound.get(), 8192);
    EXPECT_EQ (v.currentNote, 69);
    EXPECT_DOUBLE_EQ (v.tuningRatio, 1.0);

    const auto out = render (v, 48000);

    int crossings = 0;
    for (int i = 24000; i < 48000; ++i)
        if (out.getSample (0, i - 1) < 0.0f && out.getSample (0, i) >= 0.0f)
            ++crossings;

    EXPECT_NEAR (crossings, 220, 1);                              // 440 Hz over half a second
    // OSC1's saw at level 1, centre pan (0.3 x sqrt 0.5), through the open low-pass and the
    // voice's DC blocker, scaled by 0.8.
    EXPECT_NEAR (peakOf (out, 0, 24000, 48000), 0.225f, 0.015f);
    for (int i = 0; i < 48000; i += 97)
        EXPECT_FLOAT_EQ (out.getSample (0, i), out.getSample (1, i));
}

TEST_F (VantorVoiceTest, ReleaseWithTailEndsInTheBlockWhereEnv1BecomesIdle)
{
    auto& v = voice (0);
    p->synth.noteOn (1, 60, 1.0f);
    ASSERT_TRUE (v.isVoiceActive());
    render (v, 4 * maxBlock);

    v.stopNote (0.0f, true);
    EXPECT_EQ (v.tailOff, 1.0);
    EXPECT_TRUE (v.isVoiceActive());

    int blocks = 0;
    juce::AudioBuffer<float> out (2, maxBlock);
    while (v.currentNote >= 0 && blocks < 1000)
    {
        v.renderNextBlock (out, 0, maxBlock);
        ++blocks;
        if (v.currentNote >= 0)
        {
            EXPECT_FALSE (v.isAmpEnvIdle());     // never idle while the note is still held
        }
    }

    EXPECT_TRUE (v.isAmpEnvIdle());
    EXPECT_FALSE (v.isVoiceActive());       // the framework sees the voice free again
    EXPECT_EQ (v.tailOff, 0.0);
    EXPECT_GT (blocks * maxBlock, (int) (0.05 * rate));
    EXPECT_LT (blocks * maxBlock, (int) (0.4 * rate));
}

TEST_F (VantorVoiceTest, StopWithoutTailFreesAtOnceAndFadesIn50ms)
{
    // Started through the synthesiser, so the framework tracks the voice's note.
    auto& v = voice (0);
    p->synth.noteOn (1, 60, 1.0f);
    ASSERT_TRUE (v.isVoiceActive());
    render (v, 4 * maxBlock);

    v.stopNote (0.0f, false);
    EXPECT_FALSE (v.isVoiceActive());
    EXPECT_TRUE (v.isQuickReleasing());

    const auto out = render (v, 4096);
    EXPECT_GT (peakOf (out, 0, 0, 512), 0.1f);                  // still fading
    EXPECT_GT (peakOf (out, 0, 2000, 2300), 0.0f);
    EXPECT_EQ (peakOf (out, 0, 2560, 4096), 0.0f);              // silent after 50 ms plus a block
    EXPECT_EQ (v.currentNote, -1);
}

TEST_F (VantorVoiceTest, LegatoStartAndStopLeaveEnvelopesRunning)
{
    auto& v = voice (0);
    v.voiceMode = 2;
    v.startNote (60, 1.0f, sound.get(), 8192);
    render (v, 2 * maxBlock);
    const float level = v.getAmpEnvLevel();
    const int stage = v.getAmpEnvStage();

    p->synth.legatoActive = true;
    v.startNote (64, 0.3f, sound.get(), 8192);
    EXPECT_EQ (v.getAmpEnvLevel(), level);
    EXPECT_EQ (v.getAmpEnvStage(), stage);
    EXPECT_EQ (v.currentNote, 64);

    v.stopNote (0.0f, true);
    EXPECT_EQ (v.tailOff, 0.0);
    EXPECT_EQ (v.getAmpEnvStage(), stage);
    p->synth.legatoActive = false;
}

TEST_F (VantorVoiceTest, GlideTimeIsLatchedAtNormalStartAndKeptByLegato)
{
    auto& v = voice (0);
    auto& port = p->synthGlobalData.synth_port;
    port = {};

    port.value = 0.000005f;
    v.startNote (60, 1.0f, sound.get(), 8192);
    render (v, maxBlock);
    EXPECT_EQ (v.glideSmoother.getTargetValue(), 0.0f);

    port.value = 0.4f;
    v.startNote (62, 1.0f, sound.get(), 8192);
    render (v, maxBlock);
    EXPECT_FLOAT_EQ (v.glideSmoother.getTargetValue(), 0.4f);

    v.voiceMode = 2;
    p->synth.legatoActive = true;
    port.value = 0.9f;
    v.startNote (64, 1.0f, sound.get(), 8192);
    render (v, maxBlock);
    EXPECT_FLOAT_EQ (v.glideSmoother.getTargetValue(), 0.4f);
    p->synth.legatoActive = false;
}

TEST_F (VantorVoiceTest, SourceRowSharesOrFreezesNoteSources)
{
    auto& v = voice (0);
    auto* shared = row.getChannelPointer (0);

    for (const int perVoice : { 0, 1 })
    {
        p->synthGlobalData.settings_modsrcmpstate[3] = perVoice;
        shared[3] = 0.9f;     // V of this voice's note
        shared[1] = 0.3f;     // MW
        v.startNote (60, 0.9f, sound.get(), 8192);
        render (v, maxBlock);

        shared[3] = 0.2f;     // a newer note's velocity
        shared[1] = 0.6f;
        render (v, maxBlock);

        EXPECT_FLOAT_EQ (v.getSourceRow().getSample (0, 3), perVoice == 1 ? 0.9f : 0.2f) << perVoice;
        EXPECT_FLOAT_EQ (v.getSourceRow().getSample (0, 1), 0.6f);   // MW is always shared
    }
}

TEST_F (VantorVoiceTest, PolyphonicPressureOverridesChannelPressureForThisVoiceOnly)
{
    auto& a = voice (0);
    auto& b = voice (1);
    row.getChannelPointer (0)[2] = 0.2f;      // channel pressure
    a.startNote (60, 1.0f, sound.get(), 8192);
    b.startNote (64, 1.0f, sound.get(), 8192);

    // What the synthesiser does on polyphonic aftertouch for voice a.
    a.polyPressureSmoother.setCurrentAndTargetValue (0.0f);
    a.polyPressureSmoother.setTargetValue (0.5f);

    for (int k = 0; k < 8; ++k)
    {
        render (a, maxBlock);
        render (b, maxBlock);
    }

    EXPECT_FLOAT_EQ (a.getSourceRow().getSample (0, 2), 0.5f);
    EXPECT_FLOAT_EQ (b.getSourceRow().getSample (0, 2), 0.2f);
}

TEST_F (VantorVoiceTest, MonoUnitsAndMacrosAreCopiedFromTheGlobalBlock)
{
    auto& v = voice (0);
    for (int i = 0; i < maxBlock; ++i)
    {
        globalMod.setSample (0, i, (float) i / maxBlock);           // LFO1
        globalMod.setSample (7, i, 0.25f);                          // MACRO2
    }
    p->synthGlobalData.engineMonoFlags[0] = true;
    p->lfoData.lfoUnits[1].lfoN_onoff = false;                      // a switched-off unit writes 0
    v.startNote (60, 1.0f, sound.get(), 8192);
    render (v, maxBlock);

    const auto& mod = v.getModBlock();
    for (int i = 0; i < maxBlock; i += 17)
    {
        EXPECT_FLOAT_EQ (mod.getSample (0, i), (float) i / maxBlock);
        EXPECT_FLOAT_EQ (mod.getSample (13, i), 0.25f);
        EXPECT_FLOAT_EQ (mod.getSample (1, i), 0.0f);               // LFO2 runs in the voice, not copied
    }
}

TEST_F (VantorVoiceTest, TrackedSilentVoiceKeepsItsUnitsRunningButWritesNothing)
{
    auto& v = voice (1);
    p->synthGlobalData.currentVoiceIndex = 1;
    p->synthGlobalData.engineMonoFlags[0] = true;
    juce::FloatVectorOperations::fill (globalMod.getChannelPointer (0), 0.7f, maxBlock);
    p->synthGlobalData.srcDisplayValues[13] = 0.5f;

    const auto out = render (v, maxBlock);

    EXPECT_FLOAT_EQ (v.getModBlock().getSample (0, maxBlock - 1), 0.7f);
    EXPECT_EQ (peakOf (out, 0, 0, maxBlock), 0.0f);
    EXPECT_EQ (p->synthGlobalData.srcDisplayValues[13], 0.0f);      // ENV display cleared once
    EXPECT_FALSE (v.envDisplayPending);
}

TEST_F (VantorVoiceTest, LongHostBlocksAndOddOffsetsRenderSeamlessly)
{
    // A sine from a fixed start phase: the two voices differ only by their own slow pitch
    // drift (a quarter cent at most), far below what a seam between stretches would show.
    p->synthGlobalData.oscmode = 1;
    p->oscData.oscUnits[0].synth_oscN_wave = 3.0f;
    p->oscData.oscUnits[0].synth_oscN_phpos = 0.0f;

    auto& chunked = voice (0);
    auto& whole = voice (1);
    chunked.startNote (69, 1.0f, sound.get(), 8192);
    whole.startNote (69, 1.0f, sound.get(), 8192);

    const auto a = render (chunked, 3000, 1000);     // each call is longer than the prepared maximum
    const auto b = render (whole, 3000, 100);

    for (int i = 0; i < 3000; ++i)
        ASSERT_NEAR (a.getSample (0, i), b.getSample (0, i), 5e-3f) << i;
}

TEST_F (VantorVoiceTest, OscModeChangeWaitsForTheNextNote)
{
    auto& v = voice (0);
    v.startNote (69, 1.0f, sound.get(), 8192);
    p->synthGlobalData.oscmode = 6;      // a section that would be silent
    const auto out = render (v, 4 * maxBlock);

    EXPECT_EQ (v.sectionMode, 0);
    EXPECT_GT (peakOf (out, 0, 2 * maxBlock, 4 * maxBlock), 0.15f);
}

TEST_F (VantorVoiceTest, EverySectionSoundsAndUnknownSectionIsSilent)
{
    for (const int section : { 0, 1, 2, 3, 4, 5, 6 })
    {
        auto& v = voice (0);
        p->synthGlobalData.oscmode = section;
        v.startNote (69, 1.0f, sound.get(), 8192);
        const auto out = render (v, 4 * maxBlock);
        v.stopNote (0.0f, false);
        render (v, 4096);

        if (section <= 5)
            EXPECT_GT (peakOf (out, 0, 2 * maxBlock, 4 * maxBlock), 0.15f) << section;
        else
            EXPECT_EQ (peakOf (out, 0, 0, 4 * maxBlock), 0.0f) << section;
    }
}

TEST_F (VantorVoiceTest, MonoHostSpecStillRendersStereo)
{
    auto& v = voice (0);
    v.prepare ({ rate, (juce::uint32) maxBlock, 1 });
    v.setSharedBlocks (globalMod, row);
    v.startNote (69, 1.0f, sound.get(), 8192);

    const auto out = render (v, 4 * maxBlock);
    EXPECT_GT (peakOf (out, 1, 2 * maxBlock, 4 * maxBlock), 0.15f);
}

// The default user wavetables are band-limited while the processor is prepared, on the
// preparing thread, so no transform is left for the first audio block.
TEST (VantorVoiceWaveTables, PreparingBuildsThePendingSetsBeforeTheFirstBlock)
{
    auto p = std::make_unique<VantorAudioProcessor>();
    ASSERT_TRUE (p->oscData.anyRebuildPending.load());

    p->prepareToPlay (48000.0, 256);
    EXPECT_FALSE (p->oscData.anyRebuildPending.load());
    for (const auto& store : p->oscData.userWaves)
        EXPECT_GT (store.numTables, 0);
    EXPECT_EQ (p->waveTableBuilder.rebuildChangedTables (p->waveImportBuffer), 0);
}

// A voice writes into a buffer still marked clear as the buffer's own add would: its samples
// as they are, a negative zero included; into a buffer of zeros it adds, and 0 + -0 is +0.
TEST_F (VantorVoiceTest, WritesIntoAClearedBufferAsTheBuffersOwnAddDoes)
{
    p->envData.envelopes[0].sus = 0.0f;      // held at 0: every sample is the wave times 0
    p->oscData.oscUnits[0].synth_oscN_phpos = 0.6f;

    const auto bitsOf = [] (float v) { uint32_t b; std::memcpy (&b, &v, sizeof (b)); return b; };
    juce::AudioBuffer<float> cleared (2, maxBlock), zeros (2, maxBlock);
    cleared.clear();
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::clear (zeros.getWritePointer (c), maxBlock);
    ASSERT_FALSE (zeros.hasBeenCleared());

    for (int k = 0; k < 2; ++k)
    {
        auto& v = voice (k);
        for (size_t e = 0; e < 3; ++e)
            v.twoOscSection[e].seedRandom (7 + (int) e);
        v.startNote (57, 1.0f, sound.get(), 8192);
        v.renderNextBlock (k == 0 ? cleared : zeros, 0, maxBlock);
    }

    int negativeZeros = 0;
    for (int c = 0; c < 2; ++c)
    {
        for (int i = 0; i < maxBlock; ++i)
        {
            const float x = cleared.getSample (c, i), y = zeros.getSample (c, i);
            ASSERT_EQ (x, y) << c << " " << i;
            if (bitsOf (x) != bitsOf (y))
            {
                ASSERT_TRUE (x == 0.0f && std::signbit (x) && ! std::signbit (y)) << c << " " << i;
                ++negativeZeros;
            }
        }
    }
    EXPECT_GT (negativeZeros, 0);
}
