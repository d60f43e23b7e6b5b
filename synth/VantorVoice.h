#pragma once

#include "dsp/Scurve.h"
#include "dsp/StereoDcBlocker.h"
#include "dsp/VantorTables.h"
#include "dsp/WaveTableOsc.h"
#include "dsp/ZuSsePhasor.h"
#include "synth/Vantor_LfoEngine.h"
#include "synth/Vantor_MathEngine.h"
#include "synth/Vantor_SahEngine.h"
#include "synth/Vantor_StepSeqEngine.h"
#include "synth/Vantor_Synth_EnvEngine.h"
#include "synth/Vantor_Synth_FilterHandler.h"
#include "synth/Vantor_Synth_NoiseGen.h"
#include "synth/Vantor_Synth_OscEngine.h"
#include "synth/Vantor_Synth_OscEngine2.h"
#include "synth/Vantor_Synth_OscEngine3.h"
#include "synth/Vantor_Synth_PdOscEngine.h"
#include "synth/Vantor_Synth_VecOscEngine.h"
#include "synth/ZuPluckOscEngine.h"
#include "synth/ZuMod_MpeEngine.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>
#include <algorithm>
#include <array>

class VantorSynthesiser;
class SynthGlobalData;
class OscData;
class FilterData;
class EnvData;
class LfoData;
class StepSeqData;
class SahData;
class MathData;
class MTSClient;

/** One voice of the synthesiser. Twenty exist for the processor's whole life; each owns a
    whole signal chain (oscillator section, noise, dual filter, four envelopes, its own
    modulation units and math unit) and the blocks they exchange, all sized in prepare.

    The amplifier envelope (ENV1) decides the voice's life: a note start opens it, and the
    render clears the voice once it is idle again. Audio thread only after prepare. */
class VantorVoice : public juce::SynthesiserVoice
{
public:
    static constexpr int numModChannels = 16;       // modulation block: LFO1..MACRO4
    static constexpr int numSourceValues = 7;       // PB, MW, PS, V, KT, A, R

    VantorVoice (int voiceIndex, VantorSynthesiser& synth, SynthGlobalData& globalData, OscData& oscData,
                 FilterData& filterData, EnvData& envData, LfoData& lfoData, StepSeqData& stepSeqData,
                 SahData& sahData, MathData& mathData, MTSClient* tuning);
    ~VantorVoice() override = default;

    /** Sizes every block and engine for the processing spec's maximum block size; the voice always
        runs in stereo, whatever channel count the processing spec gives. The only allocating call. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Views of the synthesiser's shared blocks: the global modulation block (11 channels:
        LFO1, LFO2, SAH, SEQMENV1-3, MACRO1-4) and the constant-source row (7 values).
        Called after prepare; an empty view reads as silence. */
    void setSharedBlocks (juce::dsp::AudioBlock<float> globalModBlock, juce::dsp::AudioBlock<float> noteSourceRow) noexcept;
    /** Points the vector section's four wavetable units at the band-limited user tables. */
    void setUserWaveBlocks (const std::array<juce::dsp::AudioBlock<float>, 4>& waveBlocks) noexcept;

    bool canPlaySound (juce::SynthesiserSound* sound) override   { return sound != nullptr; }
    void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound*, int currentPitchWheelPosition) override;
    void stopNote (float velocity, bool allowTailOff) override;
    using juce::SynthesiserVoice::renderNextBlock;
    void pitchWheelMoved (int) override {}
    void controllerMoved (int, int) override {}
    void renderNextBlock (juce::AudioBuffer<float>& buffer, int startSample, int numSamples) override;

    /** The three steps of a render of n <= the prepared maximum samples, for a synthesiser
        that runs its voices' filters side by side: `beginChunk` renders up to the filters and
        returns false when the voice has nothing to filter (it is then done for this chunk),
        `filterJob` is the filter call the voice would make, and `finishChunk` completes the
        voice's output and adds it into buffer from startSample on. */
    bool beginChunk (int n);

    /** beginChunk in two steps, so that the synthesiser can advance the oscillators' phases of
        several voices side by side: `beginChunkToPhases` stops, in the PD and 2OSC + SUB
        sections, once the increments of their oscillators and sub are ready, and writes their
        phase lanes (at most maxPhaseLanes) to `lanes` and their count to `numLanes`; once
        they are advanced (ZuOscPhasor::accumulateLanes), `completeChunk` renders the rest up
        to the filters. Other sections hand out no lanes and are done after the first step;
        completeChunk is then a no-op. Returns what beginChunk returns. */
    bool beginChunkToPhases (int n, ZuOscPhasor::PhaseLane* lanes, int& numLanes);
    void completeChunk();
    // PD 1, PD 2 and the sub; OSC1, OSC2 and the sub.
    static constexpr int maxPhaseLanes = std::max (Vantor_Synth_PdOscEngine::numOscs + 1, 3);
    Vantor_Synth_FilterHandler::Job filterJob() noexcept;
    void finishChunk (juce::AudioBuffer<float>& buffer, int startSample);

    /** Between filterJob and finishChunk: runs two voices' DC blockers in one pass, so their
        finishChunk skips that step. Both must hold chunks of the same length. */
    static void blockDcSideBySide (VantorVoice& a, VantorVoice& b) noexcept;

    /** Every envelope falls to 0 in 50 ms; nothing else changes (the synthesiser adds this
        to a stop request when it takes a voice over). */
    /** Voice stealing: ENV1 falls in 50 ms, and the strings fade with it so a stolen pluck
        voice does not click off. */
    void quickRelease() noexcept;

    bool isAmpEnvIdle() const noexcept                  { return envEngine.isAmpEnvIdle(); }
    /** ENV1 is in a quick release: the voice is fading after being taken over. */
    bool isQuickReleasing() const noexcept              { return envEngine.isAmpEnvQuickReleasing(); }
    int getAmpEnvStage() const noexcept                 { return envEngine.envStages[0]; }
    float getAmpEnvLevel() const noexcept               { return envEngine.envLevels[0]; }
    /** The modulation block (16 channels x maximum block size) of the last rendered block. */
    const juce::dsp::AudioBlock<float>& getModBlock() const noexcept { return modBlock; }
    /** This voice's constant sources (PB, MW, PS, V, KT, A, R) as of the last rendered block. */
    const juce::dsp::AudioBlock<float>& getSourceRow() const noexcept { return sourceRow; }
    /** Delay the voice adds to its output, samples. */
    int getLatencySamples() const noexcept              { return filterHandler.getLatencySamples(); }

private:
    juce::SharedResourcePointer<VantorTables> tables;
    juce::SharedResourcePointer<Scurve> scurve;

public:
    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    double tailOff = 0.0;               // 1 while the voice releases with a tail after a stop request
    int currentNote = -1;               // MIDI note of the voice, -1 when it has ended
    const int voiceIndex;               // pool index 0..19
    bool envDisplayPending = true;      // ENV1-4 display values must be cleared when this voice ends
    int voiceMode = 0;                  // 0 poly, 1 mono, 2 legato; written by the synthesiser
    bool glideLatchPending = false;     // a normal start asks the next render to latch the glide time
    int sectionMode = 0;                // oscillator section of the current note (oscmode at its start)
    float polyPressureValue = -1.0f;    // raw polyphonic aftertouch 0..1, -1 none
    double tuningRatio = 1.0;           // retuning factor of currentNote
    int serial = 0;                     // synthesiser's note-on serial at the note's start (age order)

    VantorSynthesiser& synth;
    SynthGlobalData& globalData;
    OscData& oscData;
    LfoData& lfoData;
    MTSClient* tuning;

    Vantor_Synth_EnvEngine envEngine;
    Vantor_Synth_NoiseGen noiseGen;
    std::array<Vantor_Synth_OscEngine2, 3> twoOscSection;   // "2OSC + SUB": oscillators 1, 2 and the sub
    Vantor_Synth_OscEngine2 sharedSub;                      // sub-oscillator of the PD and Pluck sections
    std::array<Vantor_Synth_OscEngine, 3> threeOscSection;  // "3OSC ": oscillators 1, 2 and 3
    std::array<Vantor_Synth_OscEngine3, 3> modOscSection;   // "Mod OSC": oscillators 1, 2 and the sub
    Vantor_Synth_PdOscEngine pdSection;                     // "PD OSC": PD 1 and PD 2 (the sub is sharedSub)
    Vantor_Synth_VecOscEngine vecOsc;                       // "Vec OSC": four wavetable units
    std::array<ZuPluckOscEngine, 2> pluckSection;           // "Pluck OSC": strings 1 and 2 (the sub is sharedSub)

    Vantor_Synth_FilterHandler filterHandler;

    Vantor_LfoEngine lfo1, lfo2;
    Vantor_StepSeqEngine stepSeq1, stepSeq2, stepSeq3;
    ZuMod_MpeEngine mpe1, mpe2, mpe3;
    Vantor_SahEngine sah;
    Vantor_MathEngine math;
    /** The ten unit engines, not owning: LFO1, LFO2, S&H, SEQ1-3, MENV1-3, MATH. */
    std::array<Vantor_ModEngineBase*, 10> voiceEngines;

    ZuSsePhasor<float> vibratoPhasor;                   // vibrato phase, advanced by the section's first engine
    juce::SmoothedValue<float> glideSmoother;           // target: glide time 0..1 latched at the last normal start
    juce::SmoothedValue<float> polyPressureSmoother;    // polyphonic aftertouch, -1 when none received
    std::array<float, numSourceValues> noteStartSources {};                    // source row at the last note start
    static constexpr std::array<int, 6> engineOrder { 0, 1, 3, 4, 5, 2 };       // unit (= channel) render order
    static constexpr std::array<int, 4> envDisplaySlots { 13, 14, 15, 16 };    // srcDisplayValues of ENV1-4
    std::array<WaveTableOsc, 4> wavetables;             // the vector section's wavetable units

private:
    void renderChunk (juce::AudioBuffer<float>& buffer, int startSample, int n);
    void updateModulationUnits (juce::dsp::AudioBlock<float>& mod, int n);
    void refreshSourceRow() noexcept;
    void latchGlideTime (juce::dsp::AudioBlock<float>& mod, int n) noexcept;
    /** The oscillator section of every mode but PD and 2OSC + SUB, which beginChunkToPhases and
        completeChunk run. */
    void runSection (juce::dsp::AudioBlock<float>& mod, int n) noexcept;
    /** 2OSC + SUB up to its phases: writes the lanes of OSC1, OSC2 and the sub that need
        phases to `lanes` and returns how many; finishTwoOsc renders from the advanced phases. */
    int beginTwoOsc (juce::dsp::AudioBlock<float>& mod, int n, ZuOscPhasor::PhaseLane* lanes) noexcept;
    void finishTwoOsc (juce::dsp::AudioBlock<float>& mod, int n) noexcept;
    void normalStart (int note, float velocity);
    void legatoStart (int note, float velocity);
    void endVoice() noexcept;

    StereoDcBlocker dcBlocker;
    bool dcBlocked = false;   // this chunk's mix has been through the DC blocker already
    int pendingSamples = 0;     // length of the chunk between beginChunk and finishChunk
    int sourcesPending = 0;     // length of the chunk between beginChunkToPhases and completeChunk

    juce::dsp::AudioBlock<float> globalModBlock, noteSourceRow;    // the synthesiser's, not owned

    juce::HeapBlock<char> laneAMemory, oscMemory, modMemory, mixMemory, noiseWorkMemory,
                          laneBMemory, vibratoMemory, sourceRowMemory, scratchAMemory, scratchBMemory;
    juce::dsp::AudioBlock<float> laneBlockA;     // 8 channels, oscillator work
    juce::dsp::AudioBlock<float> oscBlock;       // 10 channels: pairs osc 1, 2, 3 (or sub), noise; 8 and 9 work
    juce::dsp::AudioBlock<float> modBlock;       // 16 channels of modulation signals
    juce::dsp::AudioBlock<float> mixBlock;       // 4 channels: filter output in 0 and 1
    juce::dsp::AudioBlock<float> noiseWork;      // 4 channels, noise work
    juce::dsp::AudioBlock<float> laneBlockB;     // 8 channels, oscillator work
    juce::dsp::AudioBlock<float> vibratoBlock;   // 1 channel, vibrato signal
    juce::dsp::AudioBlock<float> sourceRow;      // 1 x 7: this voice's constant sources
    juce::dsp::AudioBlock<float> scratchPairA, scratchPairB;   // 2 channels each, handed to the oscillator engines

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantorVoice)
};
