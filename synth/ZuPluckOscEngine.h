#pragma once

#include "dsp/Scurve.h"
#include "dsp/VantorTables.h"
#include "dsp/ZuHighShelf.h"
#include "dsp/ZuSsePhasor.h"
#include "synth/Vantor_Synth_OscEdges.h"
#include "synth/ZuOscPhasor.h"
#include "synth/ZuPluckPosFilter.h"
#include "synth/ZuPluckResonator.h"

#include <juce_dsp/juce_dsp.h>
#include <array>

class OscData;
class SynthGlobalData;

/** One string of the "Pluck OSC" section; a voice owns two (index 0 OSC1, 1 OSC2).

    noise exciter -> 20 Hz DC blocker -> treble shelf (2 kHz, 0..10 dB) -> pick-position comb
    -> string loop -> body shelf (400 Hz, 0..6 dB) -> release fade -> mono to stereo ->
    velocity and level/pan gain.

    The exciter is a 10 ms burst of white noise that fades linearly to silence (a pluck) or,
    with plk_osc<N>_aenv on, continuous noise shaped by the voice's amplitude envelope (a bowed
    or blown string). The string's pitch comes from note, octave, transposition, tune and fine
    alone; glide, pitch bend, vibrato and microtuning do not reach it. The oscillator phasor
    runs alongside as in the other sections (index 0 publishes its phases for a synced
    oscillator and renders the voice's vibrato LFO).

    The string decays in 0.5 .. 4 s (plk_osc<N>_dec) to -60 dB; its loudness comes from the
    excitation and the decay, so the voice does not apply its amplitude envelope to it.

    prepare() and the gain-block assignment happen off the audio thread; everything else is
    audio-thread only and allocates nothing. */
class ZuPluckOscEngine
{
public:
    explicit ZuPluckOscEngine (OscData& oscData);

    /** Sizes string, comb, shelves and phasor for the processing spec (sample rate Hz, maximum block size). */
    void prepare (const juce::dsp::ProcessSpec& spec);
    /** The voice's two stereo gain blocks (level, pan), shared by its engines. Blocks with fewer
        than two channels or shorter than the prepared maximum are ignored: the engine then keeps
        the pair it allocated in prepare. */
    void setScratchBlocks (juce::dsp::AudioBlock<float> levelBlock, juce::dsp::AudioBlock<float> panBlock) noexcept;
    /** Clears both shelves. */
    void reset() noexcept;

    /** Note start: a new burst on a cleared string tuned to `note` (MIDI) plus transposition and
        octave; `velocity` 0..1; `index` 0 OSC1, 1 OSC2. */
    void startNote (SynthGlobalData& globalData, float note, float glideOrigin, float velocity,
                    double tuningRatio, int index) noexcept;
    /** Legato change: the string is retuned and cleared, no new burst starts. */
    void startNoteChange (SynthGlobalData& globalData, float note, float glideOrigin, float velocity,
                          double tuningRatio, int index) noexcept;
    /** Fades the string out over `releaseSeconds` (0: at once) and keeps it silent until the
        next note start. The first two arguments are not read. */
    void stopNote (float, bool, float releaseSeconds) noexcept;

    /** Evaluates treble, tune, fine, pick position, decay and body with their modulation once
        for the block and sets the shelves, the comb and the string. */
    void processParamMod (juce::dsp::AudioBlock<float>& modB, juce::dsp::AudioBlock<float>& modA,
                          int index, int numSamples) noexcept;

    /** Replaces the two channels of `outPair` (numSamples from startSample) with the string.
        phase: 8 channels; scratch and width: unused; modA: 16 audio-rate sources; modB: 1 x 7
        constant sources; shared: 8 channels (the phasor's work); lfo: the vibrato waveform
        (written when index is 0); ampEnv: the voice's amplitude envelope in channel 0.
        `incrementsOnly` and `sub` go to the phasor (the voice passes false for both). */
    void process (juce::dsp::AudioBlock<float>& outPair, juce::dsp::AudioBlock<float>& phase,
                  juce::dsp::AudioBlock<float>& scratch, juce::dsp::AudioBlock<float>& width,
                  juce::dsp::AudioBlock<float>& modA, juce::dsp::AudioBlock<float>& modB,
                  juce::dsp::AudioBlock<float>& shared, juce::dsp::AudioBlock<float>& lfo,
                  ZuSsePhasor<float>& vibratoPhasor, juce::dsp::AudioBlock<float>& ampEnv,
                  SynthGlobalData& globalData, float glideAmount, int startSample, int numSamples,
                  int index, bool incrementsOnly, bool sub) noexcept;

    /** Gain curves of mixer channel `index` into the level block (section gain 1); true when
        any gain exceeds 1e-6. */
    bool prepareVolPan (juce::dsp::AudioBlock<float>& modA, juce::dsp::AudioBlock<float>& levelBlock,
                        juce::dsp::AudioBlock<float>& panBlock, juce::dsp::AudioBlock<float>& modB,
                        SynthGlobalData& globalData, int numSamples, int index) noexcept;

    // Read-only views for the voice and for tests.
    const ZuPluckResonator& getResonator() const noexcept   { return resonator; }
    const ZuPluckPosFilter& getPosFilter() const noexcept   { return posFilter; }
    float getStringDelay() const noexcept                   { return stringDelay; }     // samples
    float getDecaySeconds() const noexcept                  { return decaySeconds; }    // to -60 dB
    float getTrebleDb() const noexcept                      { return trebleDb; }
    float getBodyDb() const noexcept                        { return bodyDb; }
    bool isReleasing() const noexcept                       { return releasing; }
    /** Gain of the pluck burst for the next exciter sample, 1 at note start .. 0 at its end. */
    float getBurstLevel() const noexcept                    { return burst.getCurrentValue(); }
    bool isBurstRunning() const noexcept                    { return burst.isSmoothing(); }

    static constexpr double burstSeconds = 0.01;     // length of the pluck's noise burst
    static constexpr float sustainNoiseGain = 0.25f; // level of the enveloped noise exciter

    ZuOscPhasor phasor;                 // runs alongside; its pitch does not reach the string
    double tuningRatio = 1.0;           // microtuning factor, written by the voice before each block
    bool vibratoLfoWanted = true;       // some vibrato of the section may read the LFO this block (voice)
    std::array<float, 8> lanePhases {}; // lane 0: running phase 0..1
    std::array<float, 8> laneIncs {};   // lane 0: first-sample increment, cycles per sample

private:
    /** Writes n exciter samples; returns how many from the start may be non-zero (the rest
        are +0). */
    int renderExciter (float* out, const float* env, int envLength, bool enveloped, int n) noexcept;
    /** The 20 Hz DC blocker over n samples in place; `active` samples from the start may be
        non-zero, the rest are +0. */
    void runDcBlocker (float* data, int active, int n) noexcept;
    void runShelf (ZuHighShelf<float>& shelf, float* data, int n) noexcept;

    juce::SharedResourcePointer<VantorTables> tables;
    juce::SharedResourcePointer<Scurve> scurve;
    juce::Random random;
    juce::uint64 noteSerial = 0;        // mixed into the exciter seed of every note

    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    float stringDelay = 0.0f;           // samples, the string's current delay length
    bool releasing = false;
    float velocity = 1.0f;              // 0..1
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> burst { 1.0f };        // exciter fade
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> releaseRamp { 1.0f };  // release fade
    float masterFine = 0.0f;            // semitones, synth_fine / 100 at note start
    float decaySeconds = 0.5f;          // to -60 dB, last block
    float trebleDb = 0.0f, bodyDb = 0.0f;

    ZuPluckPosFilter posFilter;
    ZuPluckResonator resonator;
    ZuHighShelf<float> trebleShelf, bodyShelf;
    // 20 Hz highpass, a first-order TPT section inline: gain G = g / (1 + g), g = tan (pi fc / fs).
    float dcGain = 0.0f;
    float dcState = 0.0f;

    OscData& oscData;
    vantor::oscedges::GainPair gainPair;   // stereo level and pan curves of the block

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuPluckOscEngine)
};
