// The processor's render of the 2OSC + SUB section, with its voices side by side and one at a
// time, compared with stored renders (tests/synth/StoredRender.h): a change to the voices'
// arithmetic (gain curves, mixing, tuning, the filter, the voice's finishing) that moves the
// sound by more than the spread between machines fails on every machine. Where bit-exact prints
// were recorded under this machine's fingerprint they are checked as well.
#include <gtest/gtest.h>
#include "model/FilterData.h"
#include "plugin/PluginProcessor.h"
#include "synth/VantorVoice.h"
#include "synth/Vantor_Synth_FilterEngine.h"
#include "tests/synth/StoredRender.h"

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Processor = VantorAudioProcessor;
using Setting = std::function<void (Processor&)>;
using BlockHook = std::function<void (Processor&, int)>;

/** Every 16th frame is stored: 1,462 frames of each case's 23,380. */
constexpr int storedStep = 16;

void modulate (SynthGlobalData::ModTarget& t, int source, float depth)
{
    t.modsrc[0] = source;
    t.moddep[0] = depth;
    t.modActive = true;
    t.modState = 1;
}

/** Filter 1 as a 24 dB low-pass at a quarter of its range, with resonance and the first
    envelope opening it. */
void lowPassFilter (Processor& p, float cutoff = 0.45f)
{
    auto& f = p.filterData.filter[0];
    f.synth_filterN_type = 1;
    f.synth_filterN_pole = 2;
    f.synth_filterN_cf = cutoff;
    f.synth_filterN_reso = 0.6f;
    f.synth_filterN_modenv = 0.3f;
}

struct Case
{
    const char* name;
    const char* file;   // the stored render's name
    Setting set;
    BlockHook eachBlock = {};
};

const std::vector<Case>& cases()
{
    static const std::vector<Case> list {
        { "initial patch", "processor-initial-patch", [] (Processor&) {} },
        { "levels and pans moved, OSC2, square sub and noise", "processor-levels-pans-sub-noise",
          [] (Processor& p)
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
          } },
        { "quiet noise under a moving level, pans off centre", "processor-quiet-noise",
          [] (Processor& p)
          {
              auto& g = p.synthGlobalData;
              g.synth_mixer_oscpan[0].value = 0.2f;
              g.synth_mixer_osc[2].value = 0.3f;
              g.synth_mixer_oscpan[2].value = 0.9f;
              g.synth_mixer_noise.value = 0.02f;
              modulate (g.synth_mixer_noise, 8, 0.5f);
          } },
        { "glide, OSC2 on and detuned", "processor-glide-detune",
          [] (Processor& p)
          {
              p.synthGlobalData.synth_port.value = 0.3f;
              p.oscData.oscUnits[1].synth_oscN_onoff = true;
              p.oscData.oscUnits[1].synth_oscN_detune.value = 0.9f;
              p.synthGlobalData.synth_mixer_osc[1].value = 0.6f;
          } },
        { "OSC2 synced to OSC1, sync switched on and off", "processor-sync",
          [] (Processor& p)
          {
              p.oscData.oscUnits[1].synth_oscN_onoff = true;
              p.oscData.oscUnits[1].synth_oscN_tune.value = 5.0f;
              p.synthGlobalData.synth_mixer_osc[1].value = 0.8f;
              p.synthGlobalData.synth_oscsync = true;
          },
          [] (Processor& p, int block)
          {
              if (block % 40 == 39)
                  p.synthGlobalData.synth_oscsync = ! p.synthGlobalData.synth_oscsync;
          } },
        // The tune moving under sounding notes: OSC1's pitch is worked out per sample then, by
        // the reciprocal estimate, whose last bits are the processor's own.
        { "OSC1's tune moving under sounding notes", "processor-tune-moving",
          [] (Processor& p) { p.oscData.oscUnits[1].synth_oscN_onoff = true; },
          [] (Processor& p, int block)
          {
              p.oscData.oscUnits[0].synth_oscN_tune.value = (float) (block % 7) - 3.0f;
          } },
        { "filter 1 low-pass with resonance and envelope, OSC2 and noise", "processor-low-pass",
          [] (Processor& p)
          {
              lowPassFilter (p);
              p.oscData.oscUnits[1].synth_oscN_onoff = true;
              p.oscData.oscUnits[1].synth_oscN_tune.value = -12.0f;
              p.synthGlobalData.synth_mixer_osc[1].value = 0.6f;
              p.synthGlobalData.synth_mixer_noise.value = 0.2f;
          } },
    };
    return list;
}

/** Renders 120 blocks of uneven lengths with notes starting, ending and taken over inside
    blocks, `eachBlock` (when set) ahead of every block; the same random start phases, drift
    and noise every run. */
storedrender::Render render (const Case& c, bool sideBySide, const Setting& change = {}, const BlockHook& changeEachBlock = {})
{
    auto p = std::make_unique<Processor>();
    p->synth.setVoicesSideBySide (sideBySide);
    p->setRateAndBufferSizeDetails (48000.0, 512);
    p->prepareToPlay (48000.0, 512);
    c.set (*p);
    if (change)
        change (*p);

    for (int i = 0; i < p->synth.getNumVoices(); ++i)
    {
        auto& v = *static_cast<VantorVoice*> (p->synth.getVoice (i));
        for (size_t k = 0; k < 3; ++k)
            v.twoOscSection[k].seedRandom (100 * i + (int) k);
        v.sharedSub.seedRandom (100 * i + 50);
        v.noiseGen.setSeed (100 * i + 60);
    }

    const int blockSizes[] = { 256, 97, 512, 1, 300, 3 };
    juce::Random random (23);
    int note = 40;
    storedrender::Render r;

    for (int block = 0; block < 120; ++block)
    {
        const int n = blockSizes[block % 6];
        juce::MidiBuffer midi;
        if (block % 3 == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, note++, 0.3f + 0.6f * random.nextFloat()), random.nextInt (n));
        if (block % 5 == 4)
            midi.addEvent (juce::MidiMessage::noteOff (1, note - 4), random.nextInt (n));

        if (c.eachBlock)
            c.eachBlock (*p, block);
        if (changeEachBlock)
            changeEachBlock (*p, block);

        juce::AudioBuffer<float> out (2, n);
        out.clear();
        p->processBlock (out, midi);
        r.append (out, n);
    }
    return r;
}
} // namespace

TEST (ProcessorRenderReference, TwoOscSectionMatchesItsStoredRenders)
{
    if (storedrender::writing() != storedrender::Writing::no)
    {
        std::map<std::string, storedrender::Render> renders;
        for (const auto& c : cases())
            renders[c.file] = render (c, true);
        GTEST_SKIP() << storedrender::write (renders, storedStep);
    }

    for (const auto& c : cases())
        for (const bool sideBySide : { true, false })
        {
            const auto r = render (c, sideBySide);
            EXPECT_GT (r.peak(), 0.05f) << c.name;     // not silence compared with silence
            const auto result = storedrender::matchesStored (c.file, r);
            EXPECT_TRUE (result) << c.name << (sideBySide ? ", side by side" : ", one voice at a time");
            if (result)
                std::cout << "  " << result.message() << (sideBySide ? ", side by side" : ", one voice at a time") << "\n";
        }
}

// The bounds are no wider than a small real change: each of these fails against the stored render.
TEST (ProcessorRenderReference, BoundsCatchASmallChange)
{
    const auto& initial = cases()[0];
    const auto& filtered = cases().back();

    // The cutoff's position moves the filter's frequency exponentially over its range.
    const float partInAThousand = std::log (1.001f) / std::log (Vantor_Synth_FilterEngine::maxCutoffHz / Vantor_Synth_FilterEngine::minCutoffHz);

    bool phaseMoved = false;
    struct Change
    {
        const char* name;
        const Case& base;
        Setting set;
        BlockHook eachBlock = {};
    };
    const Change changes[] {
        { "a cent of detune", initial, [] (Processor& p) { p.synthGlobalData.synth_fine = 1.0f; } },
        { "the filter's frequency a part in a thousand higher", filtered,
          [partInAThousand] (Processor& p) { lowPassFilter (p, 0.45f + partInAThousand); } },
        { "one voice's phase a hundredth of a cycle on", initial, {},
          [&phaseMoved] (Processor& p, int block)
          {
              auto& v = *static_cast<VantorVoice*> (p.synth.getVoice (0));
              if (block == 40 && v.isVoiceActive())
              {
                  v.twoOscSection[0].lanePhases[0] = std::fmod (v.twoOscSection[0].lanePhases[0] + 0.01f, 1.0f);
                  phaseMoved = true;
              }
          } },
    };

    for (const auto& change : changes)
    {
        const auto result = storedrender::matchesStored (change.base.file, render (change.base, true, change.set, change.eachBlock));
        EXPECT_FALSE (result) << change.name;
        std::cout << "  " << change.name << ": " << result.message() << "\n";
    }
    EXPECT_TRUE (phaseMoved);
}

// The extra: the same renders to the bit, where prints were recorded under this machine's
// fingerprint; a visible skip with the fingerprint elsewhere.
TEST (ProcessorRenderPrint, TwoOscSectionKeepsItsBits)
{
    if (storedrender::writing() != storedrender::Writing::no)
        GTEST_SKIP() << "writing mode: the prints are written by the stored-render test";
    if (const auto reason = storedrender::printsDoNotApply())
        GTEST_SKIP() << *reason;

    for (const auto& c : cases())
    {
        const auto recorded = storedrender::recordedPrint (c.file);
        ASSERT_TRUE (recorded.has_value()) << c.file << ": no print under this machine's fingerprint";
        for (const bool sideBySide : { true, false })
        {
            const auto print = render (c, sideBySide).print();
            EXPECT_EQ (print, *recorded) << c.name << (sideBySide ? ", side by side" : ", one voice at a time")
                                         << ": 0x" << std::hex << print;
        }
    }
}
