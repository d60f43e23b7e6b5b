#pragma once

#include "dsp/Scurve.h"
#include "dsp/VantorTables.h"
#include "dsp/ZuSsePhasor.h"
#include "synth/Vantor_Synth_OscEdges.h"
#include "synth/ZuOscPhasor.h"

#include <juce_dsp/juce_dsp.h>
#include <array>

class OscData;
class SynthGlobalData;

/** One oscillator of the "3OSC " section: a band-limited saw, pulse, triangle or sine with up
    to seven detuned unison lanes spread across the stereo field. A voice owns three, playing
    oscillators 1, 2 and 3 (index 0, 1, 2).

    Pitch, glide, drift, unison detune and vibrato come from the engine's ZuOscPhasor; level
    and pan, with their modulation, become two per-sample gain curves (prepareVolPan), which
    every analogue-style engine shares through the static helpers below. The first engine of
    a section (index 0) also renders the voice's vibrato LFO for the others.

    prepare() and the gain-block assignment happen off the audio thread; everything else is
    audio-thread only and allocates nothing. */
class Vantor_Synth_OscEngine
{
public:
    static constexpr int maxLanes = 7;

    explicit Vantor_Synth_OscEngine (OscData& oscData);

    /** Sizes the engine for the processing spec (sample rate in Hz, maximum block size in samples) and
        snaps the stereo-width (0.2 ms ramp) and pulse-width (2 ms ramp) smoothers. */
    void prepare (const juce::dsp::ProcessSpec& spec);
    /** The voice's two stereo gain blocks (level, pan), shared by its engines. Blocks with fewer
        than two channels or shorter than the prepared maximum are ignored: the engine then
        keeps the pair it allocated in prepare. */
    void setScratchBlocks (juce::dsp::AudioBlock<float> levelBlock, juce::dsp::AudioBlock<float> panBlock) noexcept;

    /** Note start on `note` (MIDI note), gliding from `glideOrigin` (-1: none);
        `tuningRatio` is the microtuning factor of the note, `index` 0..2 the oscillator. */
    void startNote (SynthGlobalData& globalData, int note, int glideOrigin, float velocity,
                    double tuningRatio, int index) noexcept;
    /** Legato change: moves pitch and glide without restarting phases, smoothers or vibrato. */
    void startNoteChange (SynthGlobalData& globalData, float note, float glideOrigin, float velocity,
                          double tuningRatio, int index) noexcept;
    void stopNote (float, bool) noexcept {}
    void reset() noexcept {}
    void processParamMod() noexcept {}

    /** Replaces the two channels of `outPair` (numSamples from their start) with the oscillator.
        phase: 8 channels of lane phases; scratch, width: one channel each, free during the
        call; modA: 16 audio-rate sources; modB: 1 x 7 constant sources; shared: 8 channels of
        increments; lfo: the voice's vibrato waveform (written here when index is 0). */
    void process (juce::dsp::AudioBlock<float>& outPair, juce::dsp::AudioBlock<float>& phase,
                  juce::dsp::AudioBlock<float>& scratch, juce::dsp::AudioBlock<float>& width,
                  juce::dsp::AudioBlock<float>& modA, juce::dsp::AudioBlock<float>& modB,
                  juce::dsp::AudioBlock<float>& shared, juce::dsp::AudioBlock<float>& lfo,
                  ZuSsePhasor<float>& vibratoPhasor, SynthGlobalData& globalData, float glideAmount,
                  int startSample, int numSamples, int index) noexcept;

    /** Fills the level block with the left and right gain curves of mixer channel `index`
        (level curve x pan curve x this engine's unison gain). True when any gain exceeds 1e-6. */
    bool prepareVolPan (juce::dsp::AudioBlock<float>& modA, juce::dsp::AudioBlock<float>& levelBlock,
                        juce::dsp::AudioBlock<float>& panBlock, juce::dsp::AudioBlock<float>& modB,
                        SynthGlobalData& globalData, int numSamples, int index) noexcept;

    /** Per-lane left/right gains (stored in laneGains) from synth_osc<N>_wid and its modulation. */
    void calcWidFactor (juce::dsp::AudioBlock<float>& modA, juce::dsp::AudioBlock<float>& modB,
                        int lanes, int numSamples, int index) noexcept;

    //==============================================================================
    // Shared by every analogue-style engine.

    /** Gain curves of mixer channel `index` (0..2) times `sectionGain`: level channel 0 left,
        channel 1 right. The pan block is scratch. True when any gain exceeds 1e-6. */
    static bool fillGainCurves (const VantorTables& tables, const Scurve& scurve,
                                juce::dsp::AudioBlock<float>& modA, juce::dsp::AudioBlock<float>& levelBlock,
                                juce::dsp::AudioBlock<float>& panBlock, juce::dsp::AudioBlock<float>& modB,
                                SynthGlobalData& globalData, int numSamples, int index, float sectionGain) noexcept;

    /** fillGainCurves without the peak search, for a caller that does not ask whether the
        curves are audible. False when the blocks cannot take the curves (nothing written). */
    static bool fillGainCurvesOnly (const VantorTables& tables, const Scurve& scurve,
                                    juce::dsp::AudioBlock<float>& modA, juce::dsp::AudioBlock<float>& levelBlock,
                                    juce::dsp::AudioBlock<float>& panBlock, juce::dsp::AudioBlock<float>& modB,
                                    SynthGlobalData& globalData, int numSamples, int index, float sectionGain) noexcept;

    /** Adds one modulation slot to every channel of `target`: a constant source (1..7) as
        depth x its value, an audio-rate source (8..23) sample by sample from channel
        source - 8 + j of modA into channel j. Source 0 or depth 0 adds nothing. */
    static void addModSig (juce::dsp::AudioBlock<float>& target, juce::dsp::AudioBlock<float>& modB,
                           juce::dsp::AudioBlock<float>& modA, int source, float depth) noexcept;

    /** The vibrato LFO of a voice's block: the vibrato phasor at |rate| Hz through the sine table. */
    static void renderVibratoLfo (const VantorTables& tables, juce::dsp::AudioBlock<float>& lfo,
                                  ZuSsePhasor<float>& vibratoPhasor, const SynthGlobalData& globalData,
                                  int numSamples) noexcept;
    /** The vibrato phasor moved on over the block exactly as renderVibratoLfo moves it, for a
        block in which no vibrato reads the LFO. */
    static void skipVibratoLfo (const juce::dsp::AudioBlock<float>& lfo, ZuSsePhasor<float>& vibratoPhasor,
                                const SynthGlobalData& globalData, int numSamples) noexcept;

    /** 0.35 / sqrt (lanes), and x 1.21 above one lane: the per-lane gain of a unison count. */
    static float unisonGain (int lanes) noexcept;

    //==============================================================================
    ZuOscPhasor phasor;                         // pitch and phases of the seven lanes
    double tuningRatio = 1.0;                   // microtuning factor, written by the voice before each block
    bool vibratoLfoWanted = true;               // some vibrato of the section may read the LFO this block (voice)

    /** Whether this oscillator's vibratos (one lane, or all seven in unison) may read the
        vibrato LFO in the next block (see Vibrator::mayReadLfo). */
    bool mayReadVibratoLfo (const SynthGlobalData& globalData, int index) const noexcept;

    /** Restarts the random sequences (free start phases, drift), so that two engines can be
        made to run alike; the phasor takes its own at the next prepare. */
    void seedRandom (juce::int64 seed) noexcept         { random.setSeed (seed); phasor.seedRandom (seed + 1); }
    int laneCount = 1;                          // lanes rendered by the last block, 1..7
    std::array<float, 8> lanePhases {};         // running phase of each lane, 0..1
    std::array<float, 8> laneIncs {};           // first-sample increment of each lane, cycles per sample
    std::array<float, 8> laneLeft {}, laneRight {};   // lane gains; lane 0 is mixed at unity

    /** Pan position of each lane at full stereo width, 0 left .. 1 right. */
    static constexpr std::array<float, maxLanes> lanePositions { 0.5f, 0.663333f, 0.336667f, 0.826666f,
                                                                 0.173334f, 0.989999f, 0.010001f };
    /** Start-phase band (low, high) of each lane, so unison lanes begin apart. */
    static constexpr std::array<std::array<float, 2>, maxLanes> laneStartBands { { { 0.0f, 0.138f }, { 0.14f, 0.278f },
        { 0.28f, 0.418f }, { 0.42f, 0.558f }, { 0.56f, 0.698f }, { 0.70f, 0.838f }, { 0.84f, 0.981f } } };

private:
    void renderLane (float* dest, const float* phases, const float* pulseWidth, float dt, int wave, int n) noexcept;

    juce::SharedResourcePointer<VantorTables> tables;
    juce::SharedResourcePointer<Scurve> scurve;
    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    juce::Random random;

    OscData& oscData;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> widthSmoother;       // stereo width 0..1
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> pulseWidthSmoother { 0.5f };  // duty 0.06..0.94

    vantor::oscedges::GainPair gainPair;   // stereo level and pan curves of the block

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_Synth_OscEngine)
};
