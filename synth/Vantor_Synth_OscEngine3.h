#pragma once

#include "dsp/Scurve.h"
#include "dsp/VantorTables.h"
#include "dsp/ZuSsePhasor.h"
#include "model/SynthGlobalData.h"
#include "synth/PolyBlep2.h"
#include "synth/PolyBlepEdge.h"
#include "synth/Vantor_Synth_OscEdges.h"
#include "synth/ZuOscPhasor.h"

#include <juce_dsp/juce_dsp.h>
#include <array>

class OscData;

/** One oscillator of the "Mod OSC" section. Index 0 (OSC1) and 1 (OSC2) are edge oscillators
    that morph from a sine into a saw, pulse or triangle (synth_osc<N>_wave2, synth_osc<N>_edge);
    index 2 is the band-limited triangle/square sub-oscillator.

    OSC2 can be cross-modulated (synth_modosc_mode): 0 plain, 1 hard sync to OSC1 or self-sync at
    a ratio of its own pitch, 2 ring modulation by OSC1 or by a cosine of set pitch, 3 FM by OSC1
    (a sine at its phase, or its output), 4 FM by an internal self-feeding sine at OSC1's pitch.

    Call order within a block: OSC1, OSC2, sub. OSC1 always runs its phasor (even when switched
    off) and publishes phase and increment in shared channels 1 and 2 and its raw output in the
    oscillator-1 copy, which it clears when it does not render, so OSC2 never reads stale data.

    Output: 0.3 x the mixer gain curves x the waveform; a shape change fades in over 6 ms.
    prepare() and setScratchBlocks() run off the audio thread; everything else allocates nothing. */
class Vantor_Synth_OscEngine3
{
public:
    Vantor_Synth_OscEngine3 (OscData& oscData, int voiceNumber);

    /** Sample rate (Hz) and maximum block size (samples); rebuilds the ring-pitch curve and snaps
        the width (2 ms), edge (10 ms) and fade (6 ms) smoothers. */
    void prepare (const juce::dsp::ProcessSpec& spec);
    /** The voice's stereo level and pan blocks; ignored when smaller than the prepared block. */
    void setScratchBlocks (juce::dsp::AudioBlock<float> levelBlock, juce::dsp::AudioBlock<float> panBlock) noexcept;
    /** Clears the four stored control values. */
    void reset() noexcept;

    /** Note start on `note` (MIDI), gliding from `lastNote` (negative: none); `index` 0..2. */
    void startNote (SynthGlobalData& globalData, float note, float lastNote, float velocity,
                    double tuningRatio, int index) noexcept;
    /** Legato: new note, glide origin and tuning for the phasor only. */
    void startNoteChange (SynthGlobalData& globalData, float note, float lastNote, float velocity,
                          double tuningRatio, int index) noexcept;
    void stopNote (float, bool) noexcept {}
    void processParamMod() noexcept {}

    /** Replaces the two channels of `outPair` with this oscillator.
        phase: channel 0 receives the phases; scratch: unused; width: one channel of pulse widths;
        modA: 16 audio-rate sources; modB: 1 x 7 constant sources; shared: 8 channels (increments
        in 0, OSC1's phase and increment in 1 and 2, scratch in 3, 4 and 6); lfo: vibrato (written
        by index 0); osc1Pair / osc1Mono: views starting at the same scratch channel, receiving
        OSC1's raw output (index 0) that OSC2 reads. `synced` is true for index 1, `sub` for 2. */
    void process (juce::dsp::AudioBlock<float>& outPair, juce::dsp::AudioBlock<float>& phase,
                  juce::dsp::AudioBlock<float>& scratch, juce::dsp::AudioBlock<float>& width,
                  juce::dsp::AudioBlock<float>& modA, juce::dsp::AudioBlock<float>& modB,
                  juce::dsp::AudioBlock<float>& shared, juce::dsp::AudioBlock<float>& lfo,
                  ZuSsePhasor<float>& vibratoPhasor, juce::dsp::AudioBlock<float>& osc1Pair,
                  juce::dsp::AudioBlock<float>& osc1Mono, SynthGlobalData& globalData, float glideAmount,
                  int startSample, int numSamples, int index, bool synced, bool sub) noexcept;

    /** Gain curves of mixer channel `index` into the level block (no unison gain). */
    bool prepareVolPan (juce::dsp::AudioBlock<float>& modA, juce::dsp::AudioBlock<float>& levelBlock,
                        juce::dsp::AudioBlock<float>& panBlock, juce::dsp::AudioBlock<float>& modB,
                        SynthGlobalData& globalData, int numSamples, int index) noexcept;

    /** Fills `target` (one channel) with control `which` (0 synth_modosc_ctrl, 1 synth_modosc_ctrl2),
        squared `squarings` times, times `scale`, plus its modulation through depth curve
        `curveType` limited to 1e-8..scale, then (when `smooth`) a 15 Hz one-pole whose state is
        `stored`. */
    void handleCtrlParamMod (juce::dsp::AudioBlock<float>& target, juce::dsp::AudioBlock<float>& modA,
                             juce::dsp::AudioBlock<float>& modB, SynthGlobalData& globalData, int numSamples,
                             float& stored, int which, float scale, int curveType, int squarings, bool smooth) noexcept;

    /** Slave/master ratio of self-sync for control x (0..1): 0.125 .. 8, 4.0625 at 0.5. */
    float syncRatio (float x) const noexcept            { return syncRatioCurve.processSample (x); }
    /** Increment (cycles per sample) of the self-ring carrier for control x: MIDI notes 16..130. */
    float ringIncrement (float x) const noexcept        { return ringPitchCurve.processSample (x); }

    static constexpr float outputGain = 0.3f;

    ZuOscPhasor phasor;                     // pitch and phase of the oscillator
    PolyBlepEdge edge;                      // the morphing waveform generator
    double tuningRatio = 1.0;               // microtuning factor, written by the voice before each block
    bool vibratoLfoWanted = true;           // some vibrato of the section may read the LFO this block (voice)

    /** Restarts the random sequences (free start phase, drift), so that two engines can be
        made to run alike; the phasor takes its own at the next prepare. */
    void seedRandom (juce::int64 seed) noexcept     { random.setSeed (seed); phasor.seedRandom (seed + 1); }
    std::array<float, 8> phaseState {};     // element 0: running phase 0..1 (the slave phase under sync)
    std::array<float, 8> incState {};       // element 0: current increment, cycles per sample; 0 silent
    std::array<float, 4> storedCtrl {};     // 15 Hz smoother states: self-sync/feedback, ring depth, ring pitch, FM depth

private:
    using Block = juce::dsp::AudioBlock<float>;

    void renderOscNorm (float* out, const float* phases, const float* incs, const float* widths, int shape, int n) noexcept;
    void renderOscSync (float* out, const float* incs, const float* masterPhases, const float* masterIncs,
                        const float* widths, int shape, int n) noexcept;
    void renderOscSelfSync (float* out, const float* phases, const float* incs, const float* ratios,
                            const float* widths, int shape, int n) noexcept;
    void renderOscSelfRing (float* out, const float* phases, const float* incs, const float* ringIncs,
                            const float* widths, int shape, int n) noexcept;
    void renderOscPm (float* out, const float* incs, const float* masterPhases, const float* masterIncs,
                      const float* widths, const float* depths, int shape, int n) noexcept;
    void renderOscPm2 (float* out, const float* incs, const float* masterOut, const float* masterIncs,
                       const float* widths, const float* depths, int shape, int n) noexcept;
    void renderOscSyncPm (float* out, const float* incs, const float* masterIncs, const float* feedback,
                          const float* widths, const float* depths, int shape, int n) noexcept;
    bool renderModes (float* out, Block& phase, Block& shared, Block& width, Block& modA, Block& modB,
                      const float* osc1Out, SynthGlobalData& g, int shape, int n) noexcept;
    void renderSub (float* out, const float* phases, int wave, int n) noexcept;
    void updateDisplay (int row, int shape, const SynthGlobalData& g) noexcept;

    juce::SharedResourcePointer<VantorTables> tables;
    juce::SharedResourcePointer<Scurve> scurve;
    juce::Random random;
    PolyBlep2 subTriangle;

    OscData& oscData;
    const int voiceNumber;
    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    int lastShape = 0;
    int displayCountdown = 0;
    bool noteStarted = false;
    float ctrlG = 0.0f;                     // 15 Hz one-pole coefficient

    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> widthSmoother { 0.5f };  // 0.1..0.9
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> edgeSmoother { 1.0f };   // morph 0..1
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> fadeLeft { 1.0f }, fadeRight { 1.0f };

    juce::dsp::LookupTableTransform<float> syncRatioCurve, ringPitchCurve;

    vantor::oscedges::GainPair gainPair;   // stereo level and pan curves of the block

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_Synth_OscEngine3)
};
