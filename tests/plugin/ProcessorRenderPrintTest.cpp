// The processor's render of the 2OSC + SUB section, checked against prints recorded from an
// earlier build: any change to the voices' arithmetic (gain curves, mixing, the voice's
// finishing) that moves one bit of one sample changes the print.
#include <gtest/gtest.h>
#include "plugin/PluginProcessor.h"
#include "synth/VantorVoice.h"
#include "tests/synth/MathsLibraryPrint.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>

namespace
{
/** FNV-1a over the bits of every sample. */
uint64_t fingerprint (const float* x, int n, uint64_t h)
{
    // The caller passes the running hash in and gets it back, so a print can be carried on over
    // several buffers. With n at 0 the hash comes back unchanged.
    for (int i = 0; i < n; ++i)
    {
        uint32_t b;
        // Copying the bits lets values that compare equal still differ: 0.0f and -0.0f give
        // different prints.
        std::memcpy (&b, x + i, sizeof (b));
        // Bytes are taken by shifting, lowest first, so the print doesn't depend on the machine's
        // byte order. 1.0f is 0x3f800000 and feeds in 00, 00, 80, 3f.
        for (int k = 0; k < 4; ++k)
            h = (h ^ ((b >> (8 * k)) & 0xffu)) * 1099511628211ull;
    }
    return h;
}

// Fills only the target's first modulation slot and sets its active flags by hand, as the write
// goes straight to the engine's data. The target's base value stays as it was.
void modulate (SynthGlobalData::ModTarget& t, int source, float depth)
{
    t.modsrc[0] = source;
    t.moddep[0] = depth;
    t.modActive = true;
    t.modState = 1;
}

/** Renders 120 blocks of uneven lengths with notes starting, ending and taken over inside
    blocks, `eachBlock` (when set) ahead of every block; returns the print of both output
    channels and leaves the loudest sample in peak. */
uint64_t renderPrint (VantorAudioProcessor& p, float& peak, const std::function<void (VantorAudioProcessor&, int)>& eachBlock)
{
    // One round of six blocks is 1,169 frames, so 120 blocks render 23,380. No size may exceed the
    // 512 that the processor is prepared with.
    const int blockSizes[] = { 256, 97, 512, 1, 300, 3 };
    juce::Random random (23);
    int note = 40;
    uint64_t h = 14695981039346656037ull;

    for (int block = 0; block < 120; ++block)
    {
        const int n = blockSizes[block % 6];
        juce::MidiBuffer midi;
        // Blocks 0, 3, 6 and so on start 40 different notes, 40 to 79. An event's position is
        // below n, so in the one-sample block it can only be 0.
        if (block % 3 == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, note++, 0.3f + 0.6f * random.nextFloat()), random.nextInt (n));
        // The note counter has already moved past the newest note. By block 9 notes 40 to 43 have
        // started and the counter is 44, so 40 is released; block 4 asks for 38, which never
        // started. With fewer releases than starts, held notes pile up.
        if (block % 5 == 4)
            midi.addEvent (juce::MidiMessage::noteOff (1, note - 4), random.nextInt (n));

        // Calling an empty std::function throws, hence the test. The hook runs before the block
        // renders, so its change already applies to that block.
        if (eachBlock)
            eachBlock (p, block);

        juce::AudioBuffer<float> out (2, n);
        // JUCE doesn't clear a newly sized buffer, so without this the processor would be handed
        // arbitrary samples.
        out.clear();
        p.processBlock (out, midi);
        // The maximum is taken with the caller's value, so peak must be set before the call.
        peak = std::max (peak, out.getMagnitude (0, n));
        // The left channel's n samples are hashed before the right's, block by block. The block
        // sizes are thus part of the print: other sizes would change it even if the sound were the
        // same.
        for (int ch = 0; ch < 2; ++ch)
            h = fingerprint (out.getReadPointer (ch), n, h);
    }
    return h;
}
} // namespace

TEST (ProcessorRenderPrint, TwoOscSectionKeepsItsBits)
{
    if (! mathsLibraryIsKnown())
        GTEST_SKIP() << "this machine's maths library (print 0x" << std::hex << mathsLibraryPrint()
                     << ") answers differently from those the prints were checked with";

    struct Case
    {
        const char* name;
        std::function<void (VantorAudioProcessor&)> set;
        RecordedPrints print;
        std::function<void (VantorAudioProcessor&, int)> eachBlock = {};
    };

    // Each setting writes engine data directly, after the processor has been prepared, and changes
    // only what it names; the rest stays at the initial patch.
    const Case cases[] = {
        { "initial patch", [] (VantorAudioProcessor&) {}, { 0xa7e03356530d7e79ull, 0xd7707f72e079b789ull } },
        { "levels and pans moved, OSC2, square sub and noise",
          [] (VantorAudioProcessor& p)
          {
              auto& g = p.synthGlobalData;
              p.oscData.oscUnits[1].synth_oscN_onoff = true;
              p.oscData.oscUnits[1].synth_oscN_tune.value = 7.0f;
              g.synth_mixer_osc[1].value = 0.7f;
              g.synth_mixer_osc[2].value = 0.5f;
              g.synth_sub_wave = 1;
              g.synth_mixer_noise.value = 0.3f;
              modulate (g.synth_mixer_osc[0], 8, 0.6f);        // LFO1
              modulate (g.synth_mixer_oscpan[1], 9, -0.5f);    // LFO2
              modulate (g.synth_mixer_osc[2], 9, 0.4f);
              modulate (g.synth_mixer_oscpan[2], 8, 0.7f);
              modulate (g.synth_mixer_noisepan, 8, 0.3f);
          },
          { 0x6c96ba8fbae55028ull, 0x315bc680bfc7ffb8ull } },
        { "quiet noise under a moving level, pans off centre",
          [] (VantorAudioProcessor& p)
          {
              auto& g = p.synthGlobalData;
              g.synth_mixer_oscpan[0].value = 0.2f;
              g.synth_mixer_osc[2].value = 0.3f;
              g.synth_mixer_oscpan[2].value = 0.9f;
              g.synth_mixer_noise.value = 0.02f;
              modulate (g.synth_mixer_noise, 8, 0.5f);
          },
          { 0xc8598b52d84794c3ull, 0x71a625ed3465da29ull } },
        { "glide, OSC2 on and detuned",
          [] (VantorAudioProcessor& p)
          {
              p.synthGlobalData.synth_port.value = 0.3f;
              p.oscData.oscUnits[1].synth_oscN_onoff = true;
              p.oscData.oscUnits[1].synth_oscN_detune.value = 0.9f;
              p.synthGlobalData.synth_mixer_osc[1].value = 0.6f;
          },
          { 0x6bbaa85aa0228739ull, 0xf0499fb1208ce625ull } },
        { "OSC2 synced to OSC1, sync switched on and off",
          [] (VantorAudioProcessor& p)
          {
              p.oscData.oscUnits[1].synth_oscN_onoff = true;
              p.oscData.oscUnits[1].synth_oscN_tune.value = 5.0f;
              p.synthGlobalData.synth_mixer_osc[1].value = 0.8f;
              p.synthGlobalData.synth_oscsync = true;
          },
          { 0x9e9636d4ebcd6a8dull, 0x6a4d0fd2cdb2fc5dull },
          [] (VantorAudioProcessor& p, int block)
          {
              // Sync starts on and flips ahead of blocks 39, 79 and 119: on for 0 to 38, off for
              // 39 to 78, on again to 118, off for the last.
              if (block % 40 == 39)
                  p.synthGlobalData.synth_oscsync = ! p.synthGlobalData.synth_oscsync;
          } },
    };

    for (const auto& c : cases)
    {
        // Both ways of running the voices are held to the same recorded prints.
        for (const bool sideBySide : { true, false })
        {
            auto p = std::make_unique<VantorAudioProcessor>();
            p->synth.setVoicesSideBySide (sideBySide);
            p->setRateAndBufferSizeDetails (48000.0, 512);
            p->prepareToPlay (48000.0, 512);
            c.set (*p);

            // The same random start phases, drift and noise every run.
            for (int i = 0; i < p->synth.getNumVoices(); ++i)
            {
                auto& v = *static_cast<VantorVoice*> (p->synth.getVoice (i));
                // Every generator gets a seed of its own: voice 3 uses 300, 301 and 302 here, then
                // 350 and 360 below. The seeds must be set before the first block draws on them.
                for (size_t k = 0; k < 3; ++k)
                    v.twoOscSection[k].seedRandom (100 * i + (int) k);
                v.sharedSub.seedRandom (100 * i + 50);
                v.noiseGen.setSeed (100 * i + 60);
            }

            float peak = 0.0f;
            const auto h = renderPrint (*p, peak, c.eachBlock);
            EXPECT_GT (peak, 0.05f) << c.name;     // not silence compared with silence
            EXPECT_TRUE (matchesARecording (h, c.print)) << c.name << (sideBySide ? ", side by side" : ", one voice at a time")
                                   << ": 0x" << std::hex << h;
        }
    }
}
