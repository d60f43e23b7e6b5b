#pragma once

#include <juce_dsp/juce_dsp.h>
#include <array>
#include <vector>
#include <xmmintrin.h>

/** Four-stage one-pole ladder for a stereo pair, both channels in one SSE pass (channel 0 in
    lane 0, channel 1 in lane 1). The input and the resonance feedback pass through algebraic
    saturation curves (table reads), so high resonance self-oscillates at a bounded level; a
    DC-blocking high-pass inside the feedback loop tightens as the resonance rises, which keeps
    the bass from swelling when the filter rings. The mode mixes the input node and the four
    stage outputs into low-pass, high-pass or band-pass responses.

    The filter keeps no parameter smoothing of its own: the owner ramps cutoff, resonance and
    drive, and calls `updateCoefs` (then `clearDirty`) whenever `isDirty` says a cutoff or
    resonance change is pending. Audio thread only; nothing is allocated after `prepare`.
    Only the single-precision form is built. */
template <typename SampleType>
class LadderFilterX2
{
public:
    using Register = juce::dsp::SIMDRegister<float>;

    /** Output mixes; the numbers are the stored values. */
    enum class Mode
    {
        off = 0,        ///< silent output
        lowPass6,
        lowPass12,
        lowPass18,
        lowPass24,
        highPass6,
        highPass12,
        highPass18,
        highPass24,
        bandPass12
    };

    static constexpr int numModes = 10;
    static constexpr float outputWeightScale = 1.2f;   // every mode's weights are scaled by this

    LadderFilterX2();

    /** Sets the rate, sizes the channel states (at least two: the loop always runs a pair)
        and clears them. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Rate of the samples the filter receives, Hz; below 8000 it counts as 8000. */
    void setSampleRate (float sampleRateHz) noexcept;
    void setCutoffFrequencyHz (float hz) noexcept       { cutoffHz = hz; dirty = true; }
    /** 0..1; the loop gain is -4 times this value. */
    void setResonance (float r) noexcept                { resonance = r; dirty = true; }
    /** Input gain (1 = unity); sets the feedback gain and both make-up gains with it. */
    void setDrive (float d) noexcept;
    /** Changing the mode clears the channel states; setting the current mode keeps them. */
    void setMode (Mode m) noexcept;

    /** Recomputes the cutoff transform, the stage weights and the DC-block coefficient. */
    void updateCoefs() noexcept;
    bool isDirty() const noexcept                       { return dirty; }
    void clearDirty() noexcept                          { dirty = false; }

    /** Zeroes the channel states and the DC blocker; the cutoff transform drops to 1e-5 until
        the next `updateCoefs`. */
    void reset() noexcept;

    /** Filters channels 0 and 1 of `block` in place over `numSamples` samples. Blocks with
        fewer than two channels are left alone. At resonance 0 the feedback path, which then
        adds nothing, is not run. */
    void processLoopSSE (juce::dsp::AudioBlock<float>& block, int numSamples) noexcept;

    /** One channel of one ladder, as a lane of the side-by-side loop. */
    struct Lane
    {
        LadderFilterX2* filter = nullptr;
        size_t channel = 0;         // 0 or 1
        float* samples = nullptr;   // filtered in place
    };

    static constexpr int maxLanes = 4;

    /** Filters up to four lanes (any channels of any ladders, each channel at most once) over
        numSamples samples in one SSE pass: two voices' stereo pairs run through their stages
        together. Each lane takes its own ladder's coefficients, states and curves, so its
        samples and state come out exactly as processLoopSSE leaves them for that ladder
        alone. The feedback path runs when any lane's ladder has a resonance above 0. */
    static void processLanes (const Lane* lanes, int numLanes, int numSamples) noexcept;

    Mode getMode() const noexcept                       { return mode; }
    float getCutoffHz() const noexcept                  { return cutoffHz; }
    float getResonance() const noexcept                 { return resonance; }
    float getDrive() const noexcept                     { return drive; }
    /** Cutoff transform a1 = exp (-2 pi cutoff / rate), the stage pole. */
    float getCutoffTransform() const noexcept           { return a1; }
    /** Stage input weights: b0 on the current input, b1 on the previous one. */
    float getB0() const noexcept                        { return b0; }
    float getB1() const noexcept                        { return b1; }
    /** Pole R of the DC blocker in the loop: 1 at resonance 0 (no blocking), 0.997 at 1. */
    float getDcBlockCoef() const noexcept               { return dcBlockCoef; }
    float getInputGain() const noexcept                 { return gain; }
    float getFeedbackDrive() const noexcept             { return drive2; }
    float getFeedbackGain() const noexcept              { return gain2; }
    float getInputCompensation() const noexcept         { return comp; }
    /** Output weights of the input node and the four stage outputs, after the 1.2 scale. */
    std::array<float, 5> getOutputWeights() const noexcept { return { A0, A1, A2, A3, A4 }; }
    /** s0 (feedback node) and s1..s4 (stage outputs) of one channel. */
    const std::array<float, 5>& getChannelState (size_t channel) const noexcept { return state[channel]; }

    /** True when two channels' states (stages and DC blocker) are the same bit for bit: fed
        the same samples, they would give the same output. */
    bool channelStatesAlike (size_t a, size_t b) const noexcept;
    /** Gives channel `to` the states of channel `from`, for a caller that filtered only one of
        two alike channels. */
    void copyChannelState (size_t from, size_t to) noexcept;

    /** The three curves, exposed so tests can read their worked values. */
    float inputSaturation (float x) const noexcept      { return inputCurve (x); }
    float feedbackSaturation (float x) const noexcept   { return feedbackCurve (x); }

private:
    /** A curve sampled at 256 points over [lo, hi] with linear interpolation: the arithmetic
        of juce::dsp::LookupTableTransform, with its table in reach of SSE code so that the
        block loop can read it for several lanes without a call per value. */
    struct CurveTable
    {
        static constexpr int numPoints = 256;
        std::array<float, numPoints + 1> data {};   // the last entry repeats the one before it
        float lo = 0.0f, hi = 1.0f, scaler = 0.0f, offset = 0.0f;

        template <typename Function>
        void initialise (Function&& function, float minInput, float maxInput);
        /** Table position of x, which must lie in [lo, hi]. */
        float indexOf (float x) const noexcept      { return scaler * x + offset; }
        float valueAt (float index) const noexcept;
        /** x limited to [lo, hi], then looked up. */
        float operator() (float x) const noexcept   { return valueAt (indexOf (juce::jlimit (lo, hi, x))); }
    };

    float drive = 1.2f, drive2 = 1.0f, gain = 1.0f, gain2 = 1.0f, comp = 0.5f;
    bool dirty = true;
    float A0 = 0.0f, A1 = 0.0f, A2 = 0.0f, A3 = 0.0f, A4 = 0.0f;
    float a1 = 1.0f, b0 = 0.0f, b1 = 0.0f;
    float resonance = 0.0f;
    float cutoffHz = 200.0f;
    float cutoffScaler = 0.0f;
    Mode mode = Mode::off;
    float dcBlockCoef = 1.0f;
    std::vector<std::array<float, 5>> state;
    // DC blocker memory per channel: its last input and its last output.
    std::vector<std::array<float, 2>> hpState;

    CurveTable inputCurve, feedbackCurve;
    juce::dsp::LookupTableTransform<float> dcBlockCurve;

    void saturateInput (float* x, int numSamples) const noexcept;
    template <bool withFeedback, bool fourLanes>
    static void runStages (const Lane* lanes, int numLanes, int numSamples) noexcept;

    void setWeights (Mode m) noexcept;
};
