#pragma once

#include "dsp/HalfBandOversampler.h"
#include "dsp/Scurve.h"
#include "dsp/VantorTables.h"
#include "dsp/WaveTableOsc.h"
#include "dsp/ZuSsePhasor.h"
#include "model/SynthGlobalData.h"
#include "synth/Vantor_Synth_OscEdges.h"
#include "synth/ZuOscPhasor.h"

#include <juce_dsp/juce_dsp.h>
#include <array>
#include <memory>
#include <utility>

class OscData;

/** The "Vec OSC" section: four single-cycle wavetable units (the user wavetables of OscData),
    each with its own pitch (octave, tune, fine through its own ZuOscPhasor), level and pan,
    blended by four mix factors that follow a point in the unit square.

    The point comes from the XY pad (vec_xy_xpos / vec_xy_ypos with modulation) or travels along
    the five path points in one-shot, loop or ping-pong order; either may circle around its
    position (rotation motion). Unit 1 owns the corner (0, 1), unit 2 (1, 1), unit 3 (0, 0) and
    unit 4 (1, 0); the centre gives each 0.25. The factors are computed once per block and ramp
    over 3.5 ms.

    The units run at twice the sample rate and are decimated by a half-band polyphase IIR. The
    engine does not sum them: unit u's stereo pair lands in output channels 2u and 2u + 1 as
    0.3 x mix factor x level/pan gain x wave, the gains smoothed by a 500 Hz one-pole. With a
    unit soloed, only its pair is written and the rest are silent.

    prepare() and setScratchBlocks() run off the audio thread; everything else is audio-thread
    only and allocates nothing. */
class Vantor_Synth_VecOscEngine
{
public:
    static constexpr int numUnits = 4;
    static constexpr int numPathPoints = 5;
    static constexpr float outputGain = 0.3f;            // headroom of the four summed units
    static constexpr float mixCoefficient = 1.55038e-5f; // ~1 / 255^2: corner-area weight on the 0..254 grid
    static constexpr float mixRampSeconds = 0.0035f;     // mix-factor ramp
    static constexpr float gainCutoffHz = 500.0f;        // gain-curve smoother
    static constexpr float tinyState = 1.0e-8f;          // smoother states flushed to 0 below this

    explicit Vantor_Synth_VecOscEngine (OscData& oscData);
    ~Vantor_Synth_VecOscEngine();

    /** Sizes every buffer and oversampler for the processing spec's maximum block size (samples) and sample
        rate (Hz); snaps the mix factors and clears the gain smoothers. The only allocating call. */
    void prepare (const juce::dsp::ProcessSpec& spec);
    /** The voice's two stereo gain blocks (level, pan), shared by its engines. Blocks with fewer
        than two channels or shorter than the prepared maximum are ignored: the engine then keeps
        the pair it allocated in prepare. */
    void setScratchBlocks (juce::dsp::AudioBlock<float> levelBlock, juce::dsp::AudioBlock<float> panBlock) noexcept;

    /** Note start on `note` (MIDI note) gliding from `glideOrigin` (negative: none). Sets the
        units' start phases, restarts the path at segment 0 and the rotation at its start phase,
        and in XY mode snaps the mix factors to the pad position. `index` is not read. */
    void startNote (SynthGlobalData& globalData, float note, float glideOrigin, float velocity,
                    double tuningRatio, int index) noexcept;
    /** Legato change: new target note and glide origin; phases and path run on, the mix factors
        snap to the unmodulated pad position. */
    void startNoteChange (SynthGlobalData& globalData, float note, float glideOrigin, float velocity,
                          double tuningRatio, int index) noexcept;
    void stopNote (float, bool) noexcept {}
    void reset() noexcept {}
    void processParamMod() noexcept {}

    /** Renders one block into channels 0..7 of `output` (the voice's oscillator mix block, at
        least eight channels): unit u's pair in 2u, 2u + 1. `waveOscs` are the voice's four
        wavetable readers, pointed at the user tables; the engine copies each unit's table set
        into them every block. osc1Pair, osc2Pair, phase, scratch and width are not used; modA:
        16 audio-rate sources; modB: 1 x 7 constant sources; shared and lfo are not touched (the
        units run on the engine's own oversampled buffers); vibratoPhasor is advanced at the
        oversampled rate. */
    void processOsc (std::array<WaveTableOsc, numUnits>& waveOscs, juce::dsp::AudioBlock<float>& output,
                     juce::dsp::AudioBlock<float>& osc1Pair, juce::dsp::AudioBlock<float>& osc2Pair,
                     juce::dsp::AudioBlock<float>& phase, juce::dsp::AudioBlock<float>& scratch,
                     juce::dsp::AudioBlock<float>& width, juce::dsp::AudioBlock<float>& modA,
                     juce::dsp::AudioBlock<float>& modB, juce::dsp::AudioBlock<float>& shared,
                     juce::dsp::AudioBlock<float>& lfo, ZuSsePhasor<float>& vibratoPhasor,
                     SynthGlobalData& globalData, float glideAmount, int startSample, int numSamples) noexcept;

    /** Gain curves of unit `unit` (vec_osc<unit+1>_vol / _pan with modulation) into the level
        block, smoothed at 500 Hz; true when any gain exceeds 1e-6. */
    bool prepareVolPan (juce::dsp::AudioBlock<float>& modA, juce::dsp::AudioBlock<float>& levelBlock,
                        juce::dsp::AudioBlock<float>& panBlock, juce::dsp::AudioBlock<float>& modB,
                        SynthGlobalData& globalData, int numSamples, int unit) noexcept;

    //== mixing (once per block)
    /** The mix law: four factors (units 1..4) for a position x, y in 0..1. */
    static std::array<float, numUnits> mixFactors (float x, float y) noexcept;
    /** Snaps the factors to the unmodulated pad position, without rotation (note start, legato). */
    void calcOscMixFactorFromXy (SynthGlobalData& globalData) noexcept;
    /** Pad position with modulation and rotation; new factors become ramp targets. */
    void calcOscMixFactorFromXy (juce::dsp::AudioBlock<float>& modA, juce::dsp::AudioBlock<float>& modB,
                                 SynthGlobalData& globalData, int numSamples) noexcept;
    /** One block of the path: advances the segment, or picks the next one, and applies the law. */
    void processPath (juce::dsp::AudioBlock<float>& modA, juce::dsp::AudioBlock<float>& modB,
                      SynthGlobalData& globalData, int numSamples) noexcept;
    /** Rotation offset (dx, dy) of this block; (0, 0) when rotation is off. */
    void processRotMotion (juce::dsp::AudioBlock<float>& modA, juce::dsp::AudioBlock<float>& modB,
                           SynthGlobalData& globalData, float& dx, float& dy, int numSamples) noexcept;

    /** Segment time in seconds for a 0..1 time control: 0.01 .. 1 before the multiplier. */
    static float segmentTimeCurve (float v) noexcept;

    //== read-only views for the editor and for tests
    float getMixFactor (int unit) const noexcept          { return mixSmoothers[(size_t) juce::jlimit (0, 3, unit)].getCurrentValue(); }
    float getMixTarget (int unit) const noexcept          { return mixSmoothers[(size_t) juce::jlimit (0, 3, unit)].getTargetValue(); }
    int getSegmentIndex() const noexcept                  { return segmentIndex; }
    int getFromPoint() const noexcept                     { return fromPoint; }
    int getToPoint() const noexcept                       { return toPoint; }
    bool isPathBackward() const noexcept                  { return backward; }
    float getSegmentTime() const noexcept                 { return segmentTime; }      // seconds
    float getPathProgress() const noexcept                { return progress.current; } // 0..1
    std::pair<float, float> getLastPosition() const noexcept { return lastPosition; }  // 0..1 each
    /** Start phase (0..1) lane 0 of unit u took at the last note start. */
    float getStartPhase (int unit) const noexcept         { return startPhases[(size_t) juce::jlimit (0, 3, unit)]; }

    std::array<ZuOscPhasor, numUnits> phasors;            // pitch of each unit; the voice writes the tuning ratio

    bool vibratoLfoWanted = true;    // some unit's vibrato may read the LFO this block (voice)

    /** Restarts the random sequences (free start phases, rotation start, drift), so that two
        engines can be made to run alike; the phasors take theirs at the next prepare. */
    void seedRandom (juce::int64 seed) noexcept
    {
        random.setSeed (seed);
        for (size_t u = 0; u < phasors.size(); ++u)
            phasors[u].seedRandom (seed + 1 + (juce::int64) u);
    }

    /** Whether a unit's vibrato may read the vibrato LFO in the next block (see
        Vibrator::mayReadLfo); while none may, the voice lets the LFO go unrendered. */
    bool mayReadVibratoLfo (const SynthGlobalData& globalData) const noexcept;
    std::array<std::array<float, 8>, numUnits> lanePhases {};  // lane 0: running phase 0..1 per unit
    std::array<std::array<float, 8>, numUnits> laneIncs {};    // lane 0: first-sample increment per unit

private:
    /** A linear ramp whose length can be re-spread mid-way (the path progress). */
    struct Ramp
    {
        float current = 0.0f;   // 0..1
        float step = 0.0f;      // per sample
        int samplesLeft = 0;
    };

    /** First-order TPT lowpass over two gain channels. */
    struct GainSmoother
    {
        float coefficient = 0.0f;       // g / (1 + g), g = tan (pi fc / fs)
        std::array<float, 2> state {};
    };

    void applyMixLaw (float x, float y) noexcept;
    void appendTrail (float x, float y) noexcept;
    /** Value plus its two slots (block maximum of an audio-rate source), unclamped. */
    float modulated (const SynthGlobalData::ModTarget& target, juce::dsp::AudioBlock<float>& modA,
                     juce::dsp::AudioBlock<float>& modB, int numSamples) const noexcept;
    float computeSegmentTime (SynthGlobalData& globalData, juce::dsp::AudioBlock<float>* modA,
                              juce::dsp::AudioBlock<float>* modB, int numSamples) const noexcept;
    void startSegment (SynthGlobalData& globalData, int point, bool closing, juce::dsp::AudioBlock<float>* modA,
                       juce::dsp::AudioBlock<float>* modB, int numSamples) noexcept;
    void updatePathTime (SynthGlobalData& globalData, juce::dsp::AudioBlock<float>& modA,
                         juce::dsp::AudioBlock<float>& modB, int numSamples) noexcept;
    void positionFromPath (juce::dsp::AudioBlock<float>& modA, juce::dsp::AudioBlock<float>& modB,
                           SynthGlobalData& globalData, float progressValue, int numSamples) noexcept;
    void renderVibrato (ZuSsePhasor<float>& vibratoPhasor, const SynthGlobalData& globalData, int numOsSamples) noexcept;

    juce::SharedResourcePointer<VantorTables> tables;
    juce::SharedResourcePointer<Scurve> scurve;
    juce::Random random;
    OscData& oscData;
    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    float sampleRate = 44100.0f;        // Hz
    float overSampRatio = 1.0f;         // 0.5 once prepared: increments per oversampled sample

    // Mixing and path
    std::array<juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>, numUnits> mixSmoothers;
    int fromPoint = 0, toPoint = 1;     // path points 0..4 of the running segment
    int segmentIndex = 0;               // -1 closing segment (4 -> 0), 0..4
    bool backward = false;              // ping-pong: travelling towards point 0
    int timeIndex = 0;                  // 0..4: time control of the running segment
    float segmentTime = 0.0f;           // seconds
    Ramp progress;                      // 0..1 along the segment
    std::pair<float, float> lastPosition { 0.5f, 0.5f };

    // Rotation
    ZuSsePhasor<float> rotationPhasor;
    juce::HeapBlock<char> rotationMemory;
    juce::dsp::AudioBlock<float> rotationBlock;     // 1 x 2 max block: rotation phases

    // Rendering
    std::array<GainSmoother, numUnits> gainSmoothers;
    std::array<float, numUnits> startPhases {};
    juce::HeapBlock<char> workMemory, osMemory;
    juce::dsp::AudioBlock<float> work;              // 8 x max block: unit pairs in 0..7
    juce::dsp::AudioBlock<float> osLfo;             // 1 x 2 max block: oversampled vibrato sine
    juce::dsp::AudioBlock<float> osShared;          // 2 per unit x 2 max block: the phasors' increment scratch
    vantor::oscedges::GainPair gainPair;   // stereo level and pan curves of the block
    // One lane per unit; the units render straight into the upsampled buffer, so only the way
    // down filters, all sounding units in one pass.
    HalfBandOversampler oversampler;
    bool oversamplersReady = false;     // set once prepare has sized it
    juce::HeapBlock<char> gainStashMemory;
    juce::dsp::AudioBlock<float> gainStash;         // 8 x max block: each unit's left and right gain curves

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_Synth_VecOscEngine)
};
