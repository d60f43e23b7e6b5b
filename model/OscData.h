#pragma once

#include "model/ZuDataModelBase.h"
#include "model/RelaxedAtomic.h"
#include "model/HandOverFlag.h"
#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>
#include <array>
#include <atomic>
#include <utility>
#include <vector>

/** Parameter mirror of the oscillator sections (analogue-style, phase-distortion and pluck
    controls of oscillators 1-3), the meeting point of the oscillator display hand-offs, and
    the home of the vector section's four user wavetables with their band-limited table sets.

    Parameter fields, and the display values the engines hand back, are relaxed atomics written
    by whichever thread changed them and read by the other. The user wavetables cross threads
    differently: writers fill a source under `modelLock` and then raise the atomic request
    flags (release); the audio thread clears the flags, copies the source under a try-lock and
    rebuilds the tables from the copy (ZuWaveTableBuilder), so it never waits on the editor. */
class OscData : public ZuDataModelBase
{
public:
    static constexpr int numOscUnits = 4;       // records; 0-2 receive parameters, 3 keeps its start values
    static constexpr int numParamOscs = 3;      // oscillators that have parameters
    static constexpr int idsPerOsc = 79;        // IDs listed per oscillator
    static constexpr int numTargetKinds = 14;   // modulatable controls per record
    static constexpr int numUserWaves = 4;      // user wavetables of the vector section
    static constexpr int waveLength = 2048;     // samples of one user cycle and of one table
    static constexpr int maxWaveTables = 20;    // band-limited tables per user wavetable

    /** A modulatable control: its value and two modulation slots. */
    struct ModTarget
    {
        RelaxedAtomic<float> value { 0.0f };      // in the control's own units
        RelaxedAtomic<float> moddep1 { 0.0f };    // slot 1 depth, -1..1
        RelaxedAtomic<float> moddep2 { 0.0f };    // slot 2 depth, -1..1
        RelaxedAtomic<int> modsrc1 { 0 };         // slot 1 source, 0 none, 1-23
        RelaxedAtomic<int> modsrc2 { 0 };         // slot 2 source, 0 none, 1-23
        RelaxedAtomic<bool> modActive { false };  // some slot has a source and a non-zero depth
    };

    /** The controls of one oscillator; "N" in a name is the oscillator number of the record. */
    struct OscUnitData
    {
        RelaxedAtomic<float> synth_oscN_wave { 0.0f };     // waveform 0-3
        RelaxedAtomic<float> synth_oscN_wave2 { 0.0f };    // second waveform 0-2; whole part is the Mod OSC render mode
        RelaxedAtomic<float> synth_oscN_oct { 0.0f };      // octave offset -2..+2
        RelaxedAtomic<bool> synth_oscN_onoff { false };    // oscillator on
        RelaxedAtomic<int> synth_oscN_unison { 0 };        // unison voices beyond the first: 0, 2, 4 or 6
        RelaxedAtomic<float> synth_oscN_phpos { -1.0f };   // start phase 0..1 at note start, -1 random
        RelaxedAtomic<float> synth_oscN_tunerng { 0.0f };  // tune range 0-3
        ModTarget synth_oscN_tune;                         // coarse tune, semitones -12..12
        ModTarget synth_oscN_fine;                         // fine tune, -1..1
        ModTarget synth_oscN_pw { 0.5f };                  // pulse width 0..1
        ModTarget synth_oscN_detune { 0.1f };              // unison detune 0..1
        ModTarget synth_oscN_wid { 0.1f };                 // unison width 0..1
        ModTarget synth_oscN_wmorph;                       // wave morph 0..1
        ModTarget synth_oscN_edge;                         // edge 0..1
        /** Mod OSC graph hand-off: the engine stores the three values below, then raises this
            flag with release; the graph takes the flag down with an acquiring exchange before it
            reads them, so a set raised meanwhile is never lost and never read half-written. */
        std::atomic<bool> modOscDispChanged { true };
        RelaxedAtomic<float> modOscDispPw { 0.5f };        // pulse width the Mod OSC engine last rendered with, 0..1
        RelaxedAtomic<float> modOscDispEdge { 1.0f };      // edge the Mod OSC engine last rendered with, 0..1
        RelaxedAtomic<int> modOscDispWave2 { 0 };          // render mode (whole wave2) the Mod OSC engine last used
        ModTarget synth_pdosc_xN { 0.5f };                 // phase-distortion X 0..1
        ModTarget synth_pdosc_yN { 0.5f };                 // phase-distortion Y 0..1
        RelaxedAtomic<float> pdDispYRange { 1.0f };        // PD display: Y range last used
        RelaxedAtomic<float> pdDispY { 0.5f };             // PD display: Y last used (the range is applied when drawn)
        RelaxedAtomic<float> pdDispX { 0.5f };             // PD display: X last used
        ModTarget synth_pdoscN_yrange;                     // Y multiplier 1..5
        RelaxedAtomic<bool> plk_oscN_aenv { false };       // pluck follows the amplifier envelope
        RelaxedAtomic<float> plk_oscN_vel { 0.0f };        // velocity amount 0..1
        ModTarget plk_oscN_treble { 0.5f };                // treble 0..1
        ModTarget plk_oscN_pos;                            // pick position 0..1
        ModTarget plk_oscN_body { 0.5f };                  // body 0..1
        ModTarget plk_oscN_dec { 0.5f };                   // decay 0..1

        /** The target of a kind number (0 tune .. 13 dec), or nullptr outside 0-13. */
        ModTarget* target (int kind) noexcept;
        const ModTarget* target (int kind) const noexcept;
    };

    /** One band-limited table of a set. */
    struct WaveTableInfo
    {
        double topFreq = 0.0;   // highest phase increment (cycles per sample) the table serves
        int length = 0;         // samples, at most 2,048
    };

    /** One user wavetable: its single cycle and the descriptors of its band-limited set.
        The samples of the set live in the matching view of `userWaveUnits`. */
    struct UserWaveStore
    {
        juce::AudioBuffer<double> sourceWave;           // 1 x 2,048 samples, nominally -1..1; guarded by modelLock
        int numTables = 0;                              // valid tables of the set, 0..maxTables
        int maxTables = maxWaveTables;                  // capacity of the set
        std::array<WaveTableInfo, maxWaveTables> tableInfo;
    };

    OscData();

    void createParamMap() override;
    void setParamValAt (int position, float value) override;
    using ZuDataModelBase::updateModActiveStates;
    void updateModActiveStates (int kind, int osc) override;

    //==============================================================================
    // User wavetables. Every n is 0..3; anything else throws std::out_of_range.

    /** Writes the rising ramp from -1 into all four sources and requests rebuild and display. */
    void initWavetables();

    /** Stores a new cycle into source n and requests its rebuild (message thread). */
    void setWavetableData (const std::array<double, waveLength>& wave, int n);

    /** Copies source n out under the lock (display timers). */
    void getWavetableData (std::array<double, waveLength>& out, int n) const;

    /** Copies source n into 2,048 doubles without locking: the caller holds `modelLock`.
        Does nothing for a null pointer. */
    void getWavetableData (double* out, int n) const;

    /** Source n as base-64 text of its 16,384 native-order bytes. */
    void getWaveTableDataStr (juce::String& text, int n) const;

    /** Restores source n from base-64 text; text that does not hold exactly 16,384 bytes loads
        silence. Either way the wave is marked for display and rebuild. */
    void setWaveTableDataStr (const juce::String& text, int n);

    /** Appends one table to the set of user wavetable n: its descriptor, its samples and a guard
        copy of sample 0 after the last. Returns false, changing nothing, when the set is full,
        the length is outside 1..2,048, the samples are missing, or no storage is attached. */
    bool AddWaveTable (int length, const float* samples, double topFreq, int n);

    /** In-place forward complex transform of n points (a power of two), unscaled. */
    static void fft (int n, double* re, double* im) noexcept;

    //==============================================================================
    std::array<int, 4> unisonTable { 0, 2, 4, 6 };     // unison setting 0-3 -> extra voices
    std::array<OscUnitData, numOscUnits> oscUnits;      // index n is oscillator n + 1
    RelaxedAtomic<bool> pdDispChanged { false };  // PD display hand-off for records 0 and 1

    std::array<UserWaveStore, numUserWaves> userWaves;
    /** Band-limited tables of user wavetable k: a view of the processor-owned block
        (20 channels of 2,049 samples, the last one a guard copy of the first). */
    std::array<juce::dsp::AudioBlock<float>, numUserWaves> userWaveUnits;
    std::array<std::atomic<bool>, numUserWaves> rebuildPending {};   // source n changed; tables are stale
    std::array<std::atomic<bool>, numUserWaves> displayPending {};   // source n changed; the editor has not shown it
    std::atomic<bool> anyRebuildPending { false };                   // some rebuildPending is set

    std::vector<std::pair<float, float>> vecXyTrace;    // XY positions (0..1) of the vector oscillator in one block
    // Audio thread and editor take turns on vecXyTrace: the audio side touches it only while
    // vecTraceReady is down, the editor only while it is up, and each side's writes reach the
    // other through the flag.
    HandOverFlag vecTraceReady { false };               // vecXyTrace holds a finished block
    HandOverFlag vecTraceRecording { false };           // the vector engine appends while set

private:
    /** Raises the rebuild request of wave n after its source was written. */
    void requestRebuild (int n) noexcept;

    JUCE_DECLARE_NON_COPYABLE (OscData)
};
