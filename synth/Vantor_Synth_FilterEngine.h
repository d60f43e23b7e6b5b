#pragma once

#include "dsp/HalfBandOversampler.h"
#include "dsp/Scurve.h"
#include "dsp/VantorTables.h"
#include "synth/LadderFilterX2.h"

#include <juce_dsp/juce_dsp.h>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class FilterData;
class SynthGlobalData;

/** One of the voice's two filters. Each block it turns its filter's parameters, the voice's
    modulation, key tracking and the chosen envelope into a normalised cutoff signal, maps it
    to 20 Hz .. 22 kHz (20 * 1100^x, topped at half the host rate but never below 8 kHz), and
    runs the ladder at twice the host rate over the stereo pair it is given.

    The cutoff signal is upsampled with the audio and smoothed by a one-pole; while it moves
    the ladder's cutoff is stepped every 64 upsampled samples, otherwise the block is filtered
    in one call. Resonance and drive changes move in short linear ramps. The engine of the voice
    the editor follows publishes its mode, cutoff and resonance for the filter display.

    Audio thread only; `prepare` allocates everything, `process` allocates nothing and never
    waits on the display lock. */
class Vantor_Synth_FilterEngine
{
public:
    /** A straight-line move of a value toward a target over a fixed number of steps. */
    struct Ramp
    {
        float current = 0.0f;   // value now
        float target = 0.0f;    // value the ramp ends at
        int steps = 0;          // steps left
        float step = 0.0f;      // change per step
        int length = 0;         // steps of a whole move; 0 or less jumps

        /** Starts a move from the current value when `newTarget` differs from the target. */
        void retarget (float newTarget) noexcept;
        /** One step of a running move; the last step lands exactly on the target. */
        float advance() noexcept;
        /** Stops any move and sits at `value`. */
        void jumpTo (float value) noexcept              { current = target = value; steps = 0; }
    };

    static constexpr int chunkSize = 64;            // upsampled samples per cutoff update
    static constexpr float maxCutoffHz = 22000.0f;  // top of the cutoff range, Hz
    static constexpr float minCutoffHz = 20.0f;     // bottom of the cutoff range, Hz

    Vantor_Synth_FilterEngine (FilterData& filterData, SynthGlobalData& globalData, int voiceIndex, int filterIndex);

    /** Sizes the cutoff buffer and both oversamplers for the processing spec's maximum block and runs the
        ladder at twice the processing spec's rate. The audio path is always a stereo pair. */
    void prepare (const juce::dsp::ProcessSpec& spec);
    /** Clears the ladder, the cutoff smoother and the audio oversampler; the next block sets
        cutoff and resonance from scratch. */
    void reset() noexcept;
    /** Note start: the smoother starts at the unmodulated cutoff, drive and resonance take
        their parameter values at once. */
    void startNote() noexcept;
    /** A preset was loaded: the resonance ramp sits at the stored value. */
    void newPresetLoaded() noexcept;

    /** Filters `pair` (two channels) in place over numSamples samples. `envelope` is the one
        envelope channel this filter follows; `modBlock` and `sourceRow` are the voice's
        modulation signals and constant sources; `note` is the MIDI note for key tracking. */
    void process (juce::dsp::AudioBlock<float>& pair, juce::dsp::AudioBlock<float>& envelope,
                  juce::dsp::AudioBlock<float>& modBlock, juce::dsp::AudioBlock<float>& sourceRow,
                  int note, int, int numSamples) noexcept;

    /** The three steps of `process`, for a caller that filters several voices side by side:
        `beginBlock` takes the block up to the ladder (returns false, and nothing further is
        to be done, when there is nothing to filter), `filterBlocks` runs the ladders of the
        engines given, two at a time in one pass (four when their channels are alike), and
        `endBlock` brings the block back to the host rate and publishes the display. Each engine's samples come out as `process`
        leaves them, within the ladder's denormal flush (1e-20). */
    bool beginBlock (juce::dsp::AudioBlock<float>& pair, juce::dsp::AudioBlock<float>& envelope,
                     juce::dsp::AudioBlock<float>& modBlock, juce::dsp::AudioBlock<float>& sourceRow,
                     int note, int numSamples) noexcept;
    static void filterBlocks (Vantor_Synth_FilterEngine* const* engines, int count) noexcept;
    void endBlock() noexcept;

    /** beginBlock in two halves for several engines: `prepareBlock` on each (false: nothing to
        filter, leave it out), then `beginBlocks` over those that returned true, which offers
        neighbours a shared upsampling pass. `endBlocks` is endBlock for several engines,
        downsampling two in one pass. Every engine ends bit for bit as beginBlock and endBlock
        leave it. */
    bool prepareBlock (juce::dsp::AudioBlock<float>& pair, juce::dsp::AudioBlock<float>& envelope,
                       juce::dsp::AudioBlock<float>& modBlock, juce::dsp::AudioBlock<float>& sourceRow,
                       int note, int numSamples) noexcept;
    static void beginBlocks (Vantor_Synth_FilterEngine* const* engines, int count) noexcept;
    static void endBlocks (Vantor_Synth_FilterEngine* const* engines, int count) noexcept;

    /** The cutoff smoother: a one-pole (trapezoidal) low-pass of coefficient coef run over n
        upsampled values of x in place, from and back into state. */
    static void smoothCutoff (float* x, int n, float& state, float coef) noexcept;

    static constexpr int maxSmootherLanes = 8;   // smoothers smoothCutoffLanes takes at once
    /** smoothCutoff for up to eight smoothers at once, one in each lane of two SSE registers:
        smoother k runs over n[k] values of x[k] in place, from and back into *state[k], with
        coefficient coef[k]. Each lane does smoothCutoff's arithmetic in its order, so every
        smoother's values and state end bit for bit as its own call leaves them. */
    static void smoothCutoffLanes (float* const* x, const int* n, float* const* state, const float* coef, int count) noexcept;

    /** The smoother's state after n values of x when their smoothed values are not wanted.
        A settled smoother over a still cutoff sits on a fixed point: when no value of x moves
        the state, the state is known without the serial loop (returns true); otherwise the
        loop runs from the first value that does (returns false), and x is left partly
        smoothed. Either way the state ends bit for bit where smoothCutoff leaves it. */
    static bool advanceCutoffSmoother (float* x, int n, float& state, float coef) noexcept;

    /** The last still block an engine's smoother ran through its loop: input, start state,
        coefficient and end state. A cutoff held below the smoother's flush level never settles:
        the block-end flush puts the state back to zero, and the next block climbs from there
        again over the same input. Such a block repeats the last one exactly, so its end state is
        known without the loop. */
    struct SmootherRecall
    {
        std::vector<float> input;   // sized once, for the longest upsampled block
        int length = -1;            // samples of the recalled block; -1 when there is none
        std::uint32_t startBits = 0, coefBits = 0;
        float end = 0.0f;
    };

    /** advanceCutoffSmoother, which first looks at `recall`: when x, state and coef are bit for
        bit those of the last block that ran the loop, the state takes that block's end at once.
        Otherwise the block runs as advanceCutoffSmoother runs it and, when the loop ran, is
        remembered. The state ends bit for bit where smoothCutoff leaves it; x is not to be read
        afterwards. Never allocates. */
    static void advanceCutoffSmoother (float* x, int n, float& state, float coef, SmootherRecall& recall) noexcept;

    /** Delay of the oversampling round trip at the host rate, samples (fractional). */
    float getLatencySamples() const noexcept;
    /** Rate the ladder runs at, Hz: always twice the host rate. */
    double getLadderSampleRate() const noexcept         { return 2.0 * spec.sampleRate; }
    /** Cutoff in Hz of a normalised cutoff, as the engine applies it (clamped to 0..1). */
    float cutoffHzOf (float normalised) const noexcept;
    /** The normalised cutoff signal of the last block, host rate (valid up to its length). */
    const float* getCutoffSignal() const noexcept       { return cutoffSignal.getReadPointer (0); }
    const LadderFilterX2<float>& getLadder() const noexcept { return ladder; }
    /** The cutoff smoother's state after the last block, flush included. */
    float getCutoffSmootherState() const noexcept       { return cutoffSmoothState[0]; }
    const Ramp& getResonanceRamp() const noexcept       { return resoRamp; }
    const Ramp& getDriveRamp() const noexcept           { return driveRamp; }
    /** Display code of the current type and slope (see FilterData::DisplayState). */
    int getModeCode() const noexcept                    { return modeCode; }

private:
    juce::SharedResourcePointer<Scurve> scurve;
    juce::SharedResourcePointer<VantorTables> tables;
    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    const int voiceIndex;
    const int filterIndex;

    LadderFilterX2<float> ladder;
    juce::AudioBuffer<float> cutoffSignal;
    // Upsamples the stereo pair (channels 0, 1) and the cutoff signal (channel 2) in one pass.
    HalfBandOversampler oversampler;
    bool prepared = false;
    std::array<float, 2> cutoffSmoothState {};
    SmootherRecall smootherRecall;
    float cutoffSmoothCoef = 0.0f;
    juce::dsp::LookupTableTransform<float> cutoffTable;
    Ramp resoRamp, driveRamp { 1.0f, 1.0f, 0, 0.0f, 0 };
    int modeCode = 0;
    float lastCutoffInput = -1.0f;
    bool forceUpdate = true;
    float prevDisplayCutoff = -1.0f;

    // The block between beginBlock and endBlock.
    juce::dsp::AudioBlock<float> pendingStereo, pendingUpPair;
    float* cutoffSmoothed = nullptr;
    int pendingUpLength = 0;
    std::array<const float*, 3> pendingUpInputs {};
    int pendingLength = 0;   // host-rate samples of the block
    bool pendingMoving = false;
    float pendingDisplayCutoff = 0.0f;

    FilterData& filterData;
    SynthGlobalData& globalData;

    void fillCutoffTable (float topHz);
    void updateFiltState() noexcept;
    void getCfRawVal (juce::dsp::AudioBlock<float>& envelope, juce::dsp::AudioBlock<float>& modBlock,
                      juce::dsp::AudioBlock<float>& sourceRow, float keyOffset, int numSamples) noexcept;
    void setLadderCutoff (float normalised) noexcept    { ladder.setCutoffFrequencyHz (cutoffHzOf (normalised)); }
    void stepResonance() noexcept;
    /** Sets the ladder's cutoff and resonance for the upsampled chunk starting at `start`. */
    void prepareChunk (int start) noexcept;
    /** The ladder is off or brought up to date for the next samples; true when it filters. */
    bool readyToFilter() noexcept;
    static void filterTogether (Vantor_Synth_FilterEngine* const* engines, int count, int start, int length) noexcept;
    void publishDisplay (float lastCutoff) noexcept;
    /** The upsampled block is in: takes it and the block's cutoff range, ahead of the smoother. */
    void takeUpsampledBlock() noexcept;
    /** The cutoff smoothers of the engines given (their blocks taken): moving cutoffs up to
        eight to a pass, still ones through their shortcut; then each state's flush. */
    static void smoothCutoffs (Vantor_Synth_FilterEngine* const* engines, int count) noexcept;
    void finishBlock() noexcept;

    JUCE_DECLARE_NON_COPYABLE (Vantor_Synth_FilterEngine)
};
