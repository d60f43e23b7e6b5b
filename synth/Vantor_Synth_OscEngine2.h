#pragma once

#include "dsp/Scurve.h"
#include "dsp/VantorTables.h"
#include "dsp/ZuSsePhasor.h"
#include "synth/Vantor_Synth_OscEdges.h"
#include "synth/PolyBlep2.h"
#include "synth/PolyBlepSawPulse.h"
#include "synth/ZuOscPhasor.h"

#include <juce_dsp/juce_dsp.h>
#include <array>

class OscData;
class SynthGlobalData;

/** An analogue-style oscillator of the "2OSC + SUB" section, and the sub-oscillator of every
    section that has one.

    Index 0 and 1 (OSC1, OSC2) are band-limited saws that morph into a pulse (synth_osc<N>_wmorph)
    with a pulse width of 10 % .. 90 % (synth_osc<N>_pw); OSC2 can be hard-synced to OSC1, which
    then restarts OSC2 at every wrap of OSC1's phase. The sub (sub flag) is a band-limited triangle
    or square that follows OSC1, OSC2 or its own row, one or two octaves down (ZuOscPhasor).

    Call order within a block: OSC1, OSC2, sub. OSC1 publishes its phases and increments in
    shared channels 1 and 2, and keeps doing so while it is switched off, so a synced OSC2 keeps
    following it. Index 0 also renders the voice's vibrato LFO.

    Output: 0.3 x the mixer gain curves (level, pan) x the waveform. prepare() and the gain-block
    assignment happen off the audio thread; everything else is audio-thread only and allocates
    nothing. */
class Vantor_Synth_OscEngine2
{
public:
    explicit Vantor_Synth_OscEngine2 (OscData& oscData);

    /** Sizes the engine for the processing spec (sample rate in Hz, maximum block size in samples) and
        snaps the pulse-width (2 ms ramp) and morph (8 ms ramp) smoothers. */
    void prepare (const juce::dsp::ProcessSpec& spec);
    /** The voice's two stereo gain blocks (level, pan), shared by its engines. Blocks with fewer
        than two channels or shorter than the prepared maximum are ignored: the engine then keeps
        the pair it allocated in prepare. */
    void setScratchBlocks (juce::dsp::AudioBlock<float> levelBlock, juce::dsp::AudioBlock<float> panBlock) noexcept;

    /** Note start on `note` (MIDI note), gliding from `glideOrigin` (negative: none);
        `tuningRatio` is the note's microtuning factor, `index` 0 OSC1, 1 OSC2, 2 sub. */
    void startNote (SynthGlobalData& globalData, float note, float glideOrigin, float velocity,
                    double tuningRatio, int index) noexcept;
    /** Legato change: new target note and glide origin; phase, edges and smoothers run on. */
    void startNoteChange (SynthGlobalData& globalData, float note, float glideOrigin, float velocity,
                          double tuningRatio, int index) noexcept;
    /** Restarts the random sequences (free start phase, drift), so that two engines can be
        made to run alike. */
    void seedRandom (juce::int64 seed) noexcept         { random.setSeed (seed); phasor.seedRandom (seed + 1); }
    void stopNote (float, bool) noexcept {}
    void reset() noexcept {}
    void processParamMod() noexcept {}

    /** Replaces the two channels of `outPair` (numSamples from startSample) with the oscillator.
        phase: 8 channels of lane phases; scratch: unused; width: receives the pulse-width curve;
        modA: 16 audio-rate sources; modB: 1 x 7 constant sources; shared: 8 channels (increments
        in 0, OSC1's phases and increments in 1 and 2, vibrato scratch in 7); lfo: the vibrato
        waveform (written when index is 0). `sync` hard-syncs to OSC1 (OSC2 only), `sub` renders
        the sub-oscillator. */
    void process (juce::dsp::AudioBlock<float>& outPair, juce::dsp::AudioBlock<float>& phase,
                  juce::dsp::AudioBlock<float>& scratch, juce::dsp::AudioBlock<float>& width,
                  juce::dsp::AudioBlock<float>& modA, juce::dsp::AudioBlock<float>& modB,
                  juce::dsp::AudioBlock<float>& shared, juce::dsp::AudioBlock<float>& lfo,
                  ZuSsePhasor<float>& vibratoPhasor, SynthGlobalData& globalData, float glideAmount,
                  int startSample, int numSamples, int index, bool sync, bool sub) noexcept;

    /** process in two halves, so that a section can advance its oscillators' phases side by
        side in between (ZuOscPhasor::accumulateLanes). beginBlock renders (or skips) the
        vibrato LFO at index 0 and writes the increments into shared channel `incChannel`
        (0..6) instead of 0; it returns the lane whose phases the block needs in phase channel
        `phaseChannel`, or one without a phaseOut when it needs none. finishBlock, once that
        lane is advanced, publishes OSC1's phases and increments and renders. With channels
        0 and 0 and the lane advanced alone, the two make exactly process. */
    ZuOscPhasor::PhaseLane beginBlock (juce::dsp::AudioBlock<float>& outPair, juce::dsp::AudioBlock<float>& phase,
                                       juce::dsp::AudioBlock<float>& width, juce::dsp::AudioBlock<float>& modA,
                                       juce::dsp::AudioBlock<float>& modB, juce::dsp::AudioBlock<float>& shared,
                                       juce::dsp::AudioBlock<float>& lfo, ZuSsePhasor<float>& vibratoPhasor,
                                       SynthGlobalData& globalData, float glideAmount, int startSample, int numSamples,
                                       int index, bool sync, bool sub, int incChannel, int phaseChannel) noexcept;
    void finishBlock (juce::dsp::AudioBlock<float>& outPair, juce::dsp::AudioBlock<float>& phase,
                      juce::dsp::AudioBlock<float>& width, juce::dsp::AudioBlock<float>& modA,
                      juce::dsp::AudioBlock<float>& modB, juce::dsp::AudioBlock<float>& shared,
                      SynthGlobalData& globalData, int startSample, int numSamples, int index, bool sub) noexcept;

    /** Gain curves of mixer channel `index` into the level block (no unison gain); true when
        any gain exceeds 1e-6. */
    bool prepareVolPan (juce::dsp::AudioBlock<float>& modA, juce::dsp::AudioBlock<float>& levelBlock,
                        juce::dsp::AudioBlock<float>& panBlock, juce::dsp::AudioBlock<float>& modB,
                        SynthGlobalData& globalData, int numSamples, int index) noexcept;

    static constexpr float outputGain = 0.3f;        // headroom of the section's three sources

    ZuOscPhasor phasor;                 // pitch and phase of the oscillator
    double tuningRatio = 1.0;           // microtuning factor, written by the voice before each block
    bool vibratoLfoWanted = true;       // some vibrato of the section may read the LFO this block (voice)
    std::array<float, 8> lanePhases {}; // lane 0: running phase 0..1
    std::array<float, 8> laneIncs {};   // lane 0: first-sample increment, cycles per sample

private:
    void renderSawPulse (float* out, const float* phases, const float* incs, const float* masterPhases,
                         const float* masterIncs, const float* widths, int n) noexcept;
    void renderSub (float* out, const float* phases, int wave, int n) noexcept;
    /** left = wave x gainLeft x outputGain, right likewise; a gain is a constant or a curve. */
    template <typename Gain>
    static void applyGains (const float* wave, float* left, float* right, Gain gainLeft, Gain gainRight, int n) noexcept;

    juce::SharedResourcePointer<VantorTables> tables;
    juce::SharedResourcePointer<Scurve> scurve;
    juce::Random random;
    PolyBlep2 triangle;                 // the sub's band-limited triangle
    PolyBlepSawPulse edges;             // OSC1/OSC2 saw-to-pulse edges

    OscData& oscData;
    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> widthSmoother { 0.5f };   // pulse width 0.1..0.9
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> morphSmoother;            // saw 0 .. pulse 1

    vantor::oscedges::GainPair gainPair;   // stereo level and pan curves of the block

    /** What beginBlock decided, for finishBlock: the parameters are read once per block. */
    struct BlockPlan
    {
        int n = 0;                      // samples to render
        bool usable = false;            // the blocks handed over are large enough
        bool on = false;                // renders (the sub always does)
        bool syncSource = false;        // OSC1: publishes its phases and increments
        bool synced = false;            // OSC2 restarted by OSC1: no phases of its own
        int incChannel = 0;             // shared channel holding the increments
        int phaseChannel = 0;           // phase channel holding the phases
    };
    BlockPlan plan;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_Synth_OscEngine2)
};
