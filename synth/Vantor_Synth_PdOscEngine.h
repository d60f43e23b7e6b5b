#pragma once

#include "dsp/HalfBandOversampler.h"
#include "dsp/Scurve.h"
#include "dsp/VantorTables.h"
#include "dsp/ZuSsePhasor.h"
#include "synth/Vantor_Synth_OscEdges.h"
#include "synth/ZuOscPhasor.h"

#include <juce_dsp/juce_dsp.h>
#include <array>
#include <memory>

class OscData;
class SynthGlobalData;

/** The phase transfer of a phase-distortion cosine: the phase runs along the straight line
    from (0, 0) to the break point (x, y) and on to (1, 1) before the cosine is taken. With y
    above 1 the bent phase overshoots 1 before the break point, so the cosine completes extra
    cycles within one period. */
struct PolyPd
{
    /** Bent phase for phase p in [0, 1) and break point x in (0, 1), y > 0. */
    static float bend (float p, float x, float y) noexcept
    {
        return p < x ? p * y / x : (p - x) * (1.0f - y) / (1.0f - x) + y;
    }

    /** Replaces *phase by cos (2 pi bend (*phase, x, y)), exactly. */
    static void processSample (float* phase, const float& x, const float& y) noexcept;

    /** Replaces n phases by the distorted cosine with per-sample break points: four samples at a
        time through a parabolic cosine (error about 0.001), the remaining one to three exactly. */
    static void processBlock (float* phases, const float* xs, const float* ys, int n) noexcept;
};

/** The "PD OSC" section: two cosine oscillators (PD 1, PD 2 = rows 0 and 1) whose phase is bent
    through one movable break point before the cosine. The break point's x follows
    synth_pdosc_xN, its height follows synth_pdosc_yN times synth_pdoscN_yrange (1..5), both
    gliding over 1.5 ms. Phases and waveshaping run at 4x the sample rate (2x above 480 kHz)
    and are filtered back down by half-band polyphase IIR stages.

    The section's sub is a separate Vantor_Synth_OscEngine2 (index 2). This engine is the first
    of its section, so it renders the voice's vibrato LFO every block, whether or not PD 1 sounds.

    Output per oscillator: 0.3 x the mixer gain curves (level, pan) x the waveform. prepare() and
    the gain-block assignment happen off the audio thread; everything else is audio-thread only
    and allocates nothing. */
class Vantor_Synth_PdOscEngine
{
public:
    /** `voiceNumber` is the owning voice's pool index: the engine of the display voice hands
        its break points to the oscillator display. */
    Vantor_Synth_PdOscEngine (OscData& oscData, int voiceNumber);
    ~Vantor_Synth_PdOscEngine();

    /** Sizes the oversamplers and work buffers for the processing spec (sample rate Hz, maximum block size
        samples); picks the oversampling factor and snaps the break-point smoothers. */
    void prepare (const juce::dsp::ProcessSpec& spec);
    /** The voice's two stereo gain blocks (level, pan), shared by its engines. Blocks with fewer
        than two channels or shorter than the prepared maximum are ignored: the engine then keeps
        the pair it allocated in prepare. */
    void setScratchBlocks (juce::dsp::AudioBlock<float> levelBlock, juce::dsp::AudioBlock<float> panBlock) noexcept;

    /** Note start on `note` (MIDI note) gliding from `glideOrigin` (negative: none) for both PD
        oscillators; `tuningRatio` is the note's microtuning factor. The voice passes index 0. */
    void startNote (SynthGlobalData& globalData, float note, float glideOrigin, float velocity,
                    double tuningRatio, int index) noexcept;
    /** Legato change: new target note and glide origin; phases, break points and vibrato run on. */
    void startNoteChange (SynthGlobalData& globalData, float note, float glideOrigin, float velocity,
                          double tuningRatio, int index) noexcept;
    void stopNote (float, bool) noexcept {}
    void reset() noexcept {}
    void processParamMod() noexcept {}

    /** Renders PD 1 into `out1` and PD 2 into `out2` (two channels each, numSamples from
        startSample). phase: the voice's lane-phase block (channel 0 is used as upsampling input);
        scratch, width: unused; modA: 16 audio-rate sources; modB: 1 x 7 constant sources;
        shared: unused (the engine keeps its own oversampled increment scratch); lfo: receives
        the voice's vibrato waveform of this block. */
    void processOsc12 (juce::dsp::AudioBlock<float>& out1, juce::dsp::AudioBlock<float>& out2,
                       juce::dsp::AudioBlock<float>& phase, juce::dsp::AudioBlock<float>& scratch,
                       juce::dsp::AudioBlock<float>& width, juce::dsp::AudioBlock<float>& modA,
                       juce::dsp::AudioBlock<float>& modB, juce::dsp::AudioBlock<float>& shared,
                       juce::dsp::AudioBlock<float>& lfo, ZuSsePhasor<float>& vibratoPhasor,
                       SynthGlobalData& globalData, float glideAmount, int startSample, int numSamples) noexcept;

    /** processOsc12 in two steps, so that a caller can advance the phases of several voices'
        oscillators side by side: beginOsc12 renders the vibrato LFO, the gain curves and the
        oversampled increments of every sounding oscillator and writes its phase lanes (at most
        numOscs) to `lanes`, returning how many; once the caller has advanced them
        (ZuOscPhasor::accumulateLanes), finishOsc12 shapes the phases and brings them down
        into the blocks beginOsc12 was given, which must stay as they are in between. */
    int beginOsc12 (juce::dsp::AudioBlock<float>& out1, juce::dsp::AudioBlock<float>& out2,
                    juce::dsp::AudioBlock<float>& phase, juce::dsp::AudioBlock<float>& scratch,
                    juce::dsp::AudioBlock<float>& width, juce::dsp::AudioBlock<float>& modA,
                    juce::dsp::AudioBlock<float>& modB, juce::dsp::AudioBlock<float>& shared,
                    juce::dsp::AudioBlock<float>& lfo, ZuSsePhasor<float>& vibratoPhasor,
                    SynthGlobalData& globalData, float glideAmount, int startSample, int numSamples,
                    ZuOscPhasor::PhaseLane* lanes) noexcept;
    void finishOsc12 (juce::dsp::AudioBlock<float>& modA, juce::dsp::AudioBlock<float>& modB,
                      SynthGlobalData& globalData) noexcept;

    /** Updates the break-point targets of oscillator `osc` (0, 1) from its row and modulation,
        and hands them to the display when this voice is shown. */
    void prepareXY (juce::dsp::AudioBlock<float>& modA, juce::dsp::AudioBlock<float>& modB,
                    SynthGlobalData& globalData, int numSamples, int osc) noexcept;

    /** Gain curves of mixer channel `index` into the level block (no unison gain); true when
        any gain exceeds 1e-6. */
    bool prepareVolPan (juce::dsp::AudioBlock<float>& modA, juce::dsp::AudioBlock<float>& levelBlock,
                        juce::dsp::AudioBlock<float>& panBlock, juce::dsp::AudioBlock<float>& modB,
                        SynthGlobalData& globalData, int numSamples, int index) noexcept;

    /** 4 up to 480 kHz, 2 above. */
    int getOverSampFactor() const noexcept          { return factor; }
    /** Break-point x (0.018..0.982) and height y x range (0.001..5) smoother targets of oscillator k. */
    float getXTarget (int k) const noexcept         { return xSmoother[(size_t) (k & 1)].getTargetValue(); }
    float getYTarget (int k) const noexcept         { return ySmoother[(size_t) (k & 1)].getTargetValue(); }
    /** Break-point ramp length, oversampled samples (1.5 ms). */
    int getRampLength() const noexcept              { return rampLength; }

    static constexpr float outputGain = 0.3f;       // headroom of the section's three sources
    static constexpr int numOscs = 2;

    std::array<ZuOscPhasor, numOscs> phasors;       // pitch and phase of PD 1 and PD 2 (oversampled)
    double tuningRatio = 1.0;                       // microtuning factor, written by the voice before each block
    std::array<std::array<float, 8>, numOscs> lanePhases {};   // lane 0: running phase 0..1
    std::array<std::array<float, 8>, numOscs> laneIncs {};     // lane 0: first-sample increment, cycles per sample

private:
    static constexpr int maxStages = 2;             // two-times stages at most (four times oversampling)
    /** A chain of two-times stages, stage 0 at the host rate. */
    using OversamplerChain = std::array<HalfBandOversampler, maxStages>;
    using Linear = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    /** Oscillator k's oversampled increments into its pair of incScratch; the phase lane to
        advance, or one with no samples when the top stage's buffer is too short. */
    ZuOscPhasor::PhaseLane prepareIncrements (int k, juce::dsp::AudioBlock<float>& modA,
                                              juce::dsp::AudioBlock<float>& modB, juce::dsp::AudioBlock<float>& lfoUp,
                                              SynthGlobalData& globalData, float glideAmount, int n) noexcept;
    /** Oscillator k from its advanced phases: break points, shaping, the way down and its gains. */
    void renderOsc (int k, juce::dsp::AudioBlock<float>& out, juce::dsp::AudioBlock<float>& modA,
                    juce::dsp::AudioBlock<float>& modB, SynthGlobalData& globalData, int n) noexcept;

    juce::SharedResourcePointer<VantorTables> tables;
    juce::SharedResourcePointer<Scurve> scurve;
    juce::Random random;

    OscData& oscData;
    const int voiceNumber;
    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    int factor = 4;                                 // oversampling factor
    float invFactor = 0.25f;
    int rampLength = 0;                             // break-point ramp, oversampled samples
    bool newNote = false;                           // the next block jumps the break points

    std::array<int, numOscs> displayCountdown {};  // blocks until the next display hand-off
    std::array<Linear, numOscs> xSmoother;          // break-point x
    std::array<Linear, numOscs> ySmoother;          // break-point height y x range

    int numStages = 2;                              // two-times stages in use: log2 (factor)
    bool oversamplersReady = false;                 // set once prepare has sized the chains
    // Oscillators render straight into the top stage's buffer, so only the way down filters.
    std::array<OversamplerChain, numOscs> oversamplers;   // one channel each: result down
    OversamplerChain lfoOversampler;                // one channel: the vibrato LFO brought up

    /** What beginOsc12 leaves for finishOsc12; n = 0: nothing to finish. */
    struct PendingBlock
    {
        std::array<juce::dsp::AudioBlock<float>, numOscs> outs;
        std::array<bool, numOscs> sounding {};
        int n = 0;                                  // samples rendered
        int numSamples = 0;                         // samples asked for (the rest is cleared)
    };
    PendingBlock pending;

    juce::HeapBlock<char> workMemory, incMemory, gainMemory;
    juce::dsp::AudioBlock<float> work;              // 2 channels x factor x max block: x curve, y curve
    // 2 channels an oscillator x factor x max block: increments, vibrato ratio. Both
    // oscillators' increments are ready before their phases advance side by side.
    juce::dsp::AudioBlock<float> incScratch;
    juce::dsp::AudioBlock<float> gainStash;         // 2 channels an oscillator x max block: its level curves
    vantor::oscedges::GainPair gainPair;   // stereo level and pan curves of the block

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_Synth_PdOscEngine)
};
