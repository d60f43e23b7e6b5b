#pragma once

#include "dsp/Scurve.h"
#include "dsp/VantorTables.h"
#include "synth/Vibrator.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>
#include <array>

class OscData;
class SynthGlobalData;

/** Pitch source of one oscillator: once per block it turns note, octave, tune, fine tune,
    global transposition and fine tune, pitch bend, the microtuning ratio, glide, a small random
    drift and the unison spread into per-sample phase increments (cycles per sample) for up to
    seven unison lanes; its block generators then apply vibrato and accumulate the increments
    into lane phases.

    Lane 0 is the centre lane and follows tune changes sample by sample through a [4/4] Pade
    exponential; lanes 1..6 take one exact increment per block, detuned by the lane ratios.

    Blocks (all views over the voice's scratch memory):
    - shared block: channel k receives the increments of lane k; channel 7 is scratch (glide
      curve, vibrato ratio). The phase-distortion engine passes a two-channel copy (`compact`).
    - phase block: channel k receives the phases (0..1) of lane k.
    - modulation block A (audio-rate sources) and B (the seven constant sources), as getModSig reads them.
    - LFO block: one channel, the voice's vibrato sine of this block.

    Audio thread only after prepare; nothing allocates after construction. Every increment is
    kept within 0..0.5 cycles per sample (Nyquist), so phases stay in [0, 1) at any setting. */
class ZuOscPhasor
{
public:
    static constexpr int maxLanes = 7;
    using LaneArray = std::array<float, 8>;     // one value per lane (index 7 unused)

    ZuOscPhasor();

    /** Sample rate, smoother ramp lengths, first drift segments, vibrato lanes. */
    void prepare (const juce::dsp::ProcessSpec& spec);
    /** Oversampling factor of the owning engine (stretches glide times); 1 by default. */
    void setOverSampFactor (float factor) noexcept      { overSampFactor = factor; }

    /** Note start on `note` (MIDI note number, fractional allowed) gliding from `glideOrigin`
        (negative: no previous note, start at `note`). `row` selects the oscillator row whose
        detune, tune and fine the smoothers snap to; the velocity is not used. Re-arms the
        vibrato of the lanes the current section plays. */
    void startNote (OscData& oscData, SynthGlobalData& globalData, float note, float glideOrigin,
                    float velocity, double tuningRatio, int row) noexcept;
    /** Legato change: a new target note and glide origin; glide, smoothers, drift and vibrato run on. */
    void startNoteChange (float note, float glideOrigin, double tuningRatio) noexcept;

    /** Writes one increment per sample into shared channels 0..lanes-1 and the first-sample
        increment of each lane into `laneIncs` (0 means a silent lane). `index` is the row (or
        vector unit); `sub` follows the row synth_sub_master selects, an octave choice below;
        `compact` builds a glide in channel 0 of a two-channel shared block; `vector` takes pitch
        from vector unit `index` without drift. `glideAmount` is the voice's portamento 0..1. */
    void calcDelta (juce::dsp::AudioBlock<float>& modBlockA, juce::dsp::AudioBlock<float>& modBlockB,
                    juce::dsp::AudioBlock<float>& sharedBlock, OscData& oscData, SynthGlobalData& globalData,
                    LaneArray& laneIncs, float glideAmount, int lanes, int numSamples, int index,
                    bool sub, bool compact, bool vector) noexcept;

    /** Increments, vibrato (slot `index`, not for a sub) and lane phases for `lanes` lanes (1..7).
        With one lane and `syncSource`, shared channels 1 and 2 also receive the phases and the
        increments for a synchronised oscillator. `startSample` and the last flag are not read. */
    void processBlock (juce::dsp::AudioBlock<float>& phaseBlock, juce::dsp::AudioBlock<float>& modBlockA,
                       juce::dsp::AudioBlock<float>& modBlockB, juce::dsp::AudioBlock<float>& sharedBlock,
                       juce::dsp::AudioBlock<float>& lfoBlock, LaneArray& lanePhases, LaneArray& laneIncs,
                       OscData& oscData, SynthGlobalData& globalData, float glideAmount,
                       int lanes, int startSample, int numSamples, int index, bool sub, bool syncSource, bool) noexcept;

    /** Increments only, with lane-0 vibrato always applied (ratio scratch in shared channel 6). */
    void processBlock2 (juce::dsp::AudioBlock<float>& phaseBlock, juce::dsp::AudioBlock<float>& modBlockA,
                        juce::dsp::AudioBlock<float>& modBlockB, juce::dsp::AudioBlock<float>& sharedBlock,
                        juce::dsp::AudioBlock<float>& lfoBlock, LaneArray& lanePhases, LaneArray& laneIncs,
                        OscData& oscData, SynthGlobalData& globalData, float glideAmount,
                        int lanes, int startSample, int numSamples, int index, bool sub) noexcept;

    /** One lane for an oversampled engine: increments x `scale`, vibrato unless `sub` (ratio in
        shared channel 1), phases in phase channel 0. */
    void processBlock3 (juce::dsp::AudioBlock<float>& phaseBlock, juce::dsp::AudioBlock<float>& modBlockA,
                        juce::dsp::AudioBlock<float>& modBlockB, juce::dsp::AudioBlock<float>& sharedBlock,
                        juce::dsp::AudioBlock<float>& lfoBlock, LaneArray& lanePhases, LaneArray& laneIncs,
                        OscData& oscData, SynthGlobalData& globalData, float glideAmount,
                        float scale, int startSample, int numSamples, int index, bool sub, bool compact) noexcept;

    /** One vector unit: pitch from vector unit `index`, increments x `scale`, vibrato always
        (ratio in shared channel 1), phases in phase channel 0. */
    void processBlock4 (juce::dsp::AudioBlock<float>& phaseBlock, juce::dsp::AudioBlock<float>& modBlockA,
                        juce::dsp::AudioBlock<float>& modBlockB, juce::dsp::AudioBlock<float>& sharedBlock,
                        juce::dsp::AudioBlock<float>& lfoBlock, LaneArray& lanePhases, LaneArray& laneIncs,
                        OscData& oscData, SynthGlobalData& globalData, float glideAmount,
                        float scale, int startSample, int numSamples, int index) noexcept;

    /** processBlock3 and processBlock4 without the phases: the scaled increments are left in
        shared channel 0 for accumulateSingle or accumulateLanes, so that an engine can advance
        several oscillators' phases side by side. Return how many were written (0: none). */
    int increments3 (juce::dsp::AudioBlock<float>& modBlockA, juce::dsp::AudioBlock<float>& modBlockB,
                     juce::dsp::AudioBlock<float>& sharedBlock, juce::dsp::AudioBlock<float>& lfoBlock,
                     LaneArray& laneIncs, OscData& oscData, SynthGlobalData& globalData, float glideAmount,
                     float scale, int numSamples, int index, bool sub, bool compact) noexcept;
    int increments4 (juce::dsp::AudioBlock<float>& modBlockA, juce::dsp::AudioBlock<float>& modBlockB,
                     juce::dsp::AudioBlock<float>& sharedBlock, juce::dsp::AudioBlock<float>& lfoBlock,
                     LaneArray& laneIncs, OscData& oscData, SynthGlobalData& globalData, float glideAmount,
                     float scale, int numSamples, int index) noexcept;

    /** Whether the vibrato of one of the first `lanes` lanes may read the vibrato LFO in the
        next block (see Vibrator::mayReadLfo); `slot` is the depth slot the lanes run with. */
    bool mayReadVibratoLfo (const SynthGlobalData& globalData, int slot, int lanes) const noexcept
    {
        for (int k = 0; k < juce::jlimit (0, maxLanes, lanes); ++k)
            if (vibrators[(size_t) k].mayReadLfo (globalData, slot))
                return true;
        return false;
    }

    /** The vibrato of lane k (0..6); a synchronised oscillator runs lane 0 itself. */
    Vibrator<float>& getVibrator (int lane) noexcept    { return vibrators[(size_t) juce::jlimit (0, maxLanes - 1, lane)]; }

    /** Restarts the drift's random sequence, so that two phasors can be made to run alike. */
    void seedRandom (juce::int64 seed) noexcept         { random.setSeed (seed); }

    /** Sets the microtuning factor of the note (written by the voice before every block);
        anything not finite and positive counts as 1. */
    void setTuningRatio (double ratio) noexcept         { tuningRatio = sanitiseRatio (ratio); }
    double getTuningRatio() const noexcept              { return tuningRatio; }

    // Read-only views for the engines and for tests.
    float getTargetNote() const noexcept                { return targetNote; }
    float getGlideOrigin() const noexcept               { return glideOrigin; }
    float getGlidePosition() const noexcept             { return glidePosition; }
    int getGlideSamplesLeft() const noexcept            { return glideSamplesLeft; }
    /** Current drift of lane k, fine-table units (+-0.005 = +-0.25 cents). */
    float getDrift (int lane) const noexcept            { return drift[(size_t) juce::jlimit (0, 7, lane)].getCurrentValue(); }

    /** e^y through the [4/4] Pade approximant the lane-0 path uses (exact division). */
    static float padeExp (float y) noexcept;

    static constexpr float ln2 = 0.6931472f;
    static constexpr float ln2Over12 = 0.057762261f;
    static constexpr float maxIncrement = 0.5f;         // cycles per sample: Nyquist
    static constexpr std::array<float, maxLanes> laneRatios { 1.0f, 1.0295312f, 0.9697585f, 1.0621654f,
                                                              0.9371156f, 1.1074524f, 0.8899769f };

    /** One lane's phase (cycles, 0..1) advanced by numSamples increments (cycles per sample,
        never negative) and wrapped, written to phaseOut; phase is read and left at the end. */
    static void accumulateSingle (float* phaseOut, const float* incs, float& phase, int numSamples) noexcept;

    /** The single lane of an oscillator for accumulateLanes. */
    struct PhaseLane
    {
        float* phaseOut = nullptr;
        const float* incs = nullptr;
        float* phase = nullptr;         // running phase, read and left at the end
        int numSamples = 0;
    };

    /** Lanes of different oscillators (or voices) advanced side by side, four in one register,
        each to the bit as accumulateSingle advances it alone. Lanes of equal length whose
        increments lie in [0, 1) share registers, in whatever order they come; a lane with an
        increment outside that range, or left without a partner, takes accumulateSingle. No
        lane's output may overlap another lane's increments or running phase. */
    static void accumulateLanes (const PhaseLane* lanes, int count) noexcept;

    /** The increments of processBlock for one lane, without the phases: lane-0 increments
        into shared channel 0 and, unless `sub`, the vibrato of slot `index` (ratio scratch in
        shared channel 7). Shared needs 8 channels. */
    void processIncrements (juce::dsp::AudioBlock<float>& modBlockA, juce::dsp::AudioBlock<float>& modBlockB,
                            juce::dsp::AudioBlock<float>& sharedBlock, juce::dsp::AudioBlock<float>& lfoBlock,
                            LaneArray& laneIncs, OscData& oscData, SynthGlobalData& globalData, float glideAmount,
                            int numSamples, int index, bool sub) noexcept;

private:
    static double sanitiseRatio (double r) noexcept     { return (std::isfinite (r) && r > 0.0) ? r : 1.0; }
    float fine (float x) const noexcept                 { return fineTable.processSampleUnchecked (juce::jlimit (-1.0f, 1.0f, x)); }
    void runLaneVibrato (int lane, juce::dsp::AudioBlock<float>& sharedBlock, int ratioChannel,
                         juce::dsp::AudioBlock<float>& lfoBlock, juce::dsp::AudioBlock<float>& modBlockA,
                         juce::dsp::AudioBlock<float>& modBlockB, SynthGlobalData& globalData,
                         int slot, int numSamples) noexcept;
    void exponentiateLane0 (float* data, int numSamples) noexcept;

    juce::SharedResourcePointer<Scurve> scurve;
    juce::SharedResourcePointer<VantorTables> tables;
    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };

    float sampleRate = 44100.0f;                // Hz
    float invSampleRate = 1.0f / 44100.0f;      // 1 / max (sample rate, 8000)
    double tuningRatio = 1.0;                   // microtuning factor of the note
    bool newNote = false;                       // the next calcDelta starts a glide decision

    float targetNote = 60.0f;                   // MIDI note
    float glideOrigin = 60.0f;                  // MIDI note the glide starts from
    float glidePosition = 60.0f;                // MIDI note the glide has reached
    float glideStep = 0.0f;                     // notes per sample
    int glideSamplesLeft = -1;                  // -1: no glide armed
    float overSampFactor = 1.0f;

    juce::SmoothedValue<float> glideFrequency;  // Hz, linear across the glide
    juce::Random random;
    juce::dsp::LookupTableTransform<float> fineTable;   // 2^(0.041666415 x) on -1..1 (+-50 cents)
    juce::SmoothedValue<float> detuneSmoother { 0.5f }; // 0..1
    juce::SmoothedValue<float> tuneSmoother;            // tune x ln2 / 12
    juce::SmoothedValue<float> fineSmoother;            // -1..1
    std::array<juce::SmoothedValue<float>, 8> drift;    // per lane, fine-table units
    static constexpr std::array<int, 3> subSourceRows { 3, 0, 1 };
    std::array<Vibrator<float>, maxLanes> vibrators;
};
