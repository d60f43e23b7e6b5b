#pragma once

#include "fx/ZuRackFx_ProcBase.h"
#include "fx/FxDelayData.h"
#include "dsp/ZuDynSmoother.h"
#include <cmath>
#include <limits>

/** Audio-effect unit of type 10: a stereo feedback delay of 30 ms to 1 s, free or locked to
    the host tempo, with a left/right time ratio, saturated (cross) feedback or ping-pong, a
    high-pass and a low-pass in the feedback path, a glide on time changes and a short duck of
    the written signal whenever the time changes.

    It is also the skeleton of the reverse, modulated, grain and lo-fi delays: they derive
    from it and replace the per-block steps they change (all hooks are called once per block).

    The line receives half the input level and the taps are restored by 2, which gives the
    feedback saturation 6 dB of headroom; the dry and bypass paths carry the input unscaled. */
class ZuRackFx_DelayEngine : public ZuRackFx_ProcBase
{
public:
    explicit ZuRackFx_DelayEngine (FxDelayData& model);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const Context& context) override;
    void reset() override;
    void clearDelayLineBuf() override   { reset(); }

    /** Current base delay times in seconds (left, right), for displays and tests. */
    float getTimeL() const noexcept     { return timeL; }
    float getTimeR() const noexcept     { return timeR; }

    /** Free delay time in seconds for a value 0..1: about 0.03 (1 / 0.03)^x. */
    static float freeTime (float value) noexcept;
    /** The base delay time in seconds the engine plays for a time value 0..1: free (sync mode
        0) or a note length at the tempo (1 straight, 2 triplet, 3 dotted), held in 0.03 .. 1 s. */
    static float playedTime (int syncMode, float value, float invTempo) noexcept;

protected:
    /** The controls every delay of the family reads, wherever its model keeps them. */
    struct DelayControls
    {
        FxDataModelBase& model;         // power switch, tempo
        decltype (FxDelayData::syncMode)& syncMode;
        decltype (FxDelayData::pingPong)& pingPong;
        decltype (FxDelayData::crossFeedback)& crossFeedback;
        decltype (FxDelayData::mixExp)& mixExp;
        FxModParam& time;
        FxModParam& lrRatio;
        FxModParam& feedback;
        FxModParam& highPass;
        FxModParam& lowPass;
        FxModParam& mix;

        template <typename Model>
        static DelayControls of (Model& m) noexcept
        {
            return { m, m.syncMode, m.pingPong, m.crossFeedback, m.mixExp,
                     m.time, m.lrRatio, m.feedback, m.highPass, m.lowPass, m.mix };
        }
    };

    /** lineSeconds: length of the delay line; drive: feedback drive at full feedback. */
    ZuRackFx_DelayEngine (const DelayControls& controls, double lineSeconds, float drive);
    ZuRackFx_DelayEngine (FxDelayData& model, double lineSeconds, float drive);

    /** Per-block feedback settings taken by the delay loop. */
    struct LoopGains
    {
        float feedback;     // saturator drive G
        float cross;        // cross-feedback share X, 0..1
        float duck;         // gain of the written signal K
        float rightDrive;   // ping-pong drive of the right line, at most 1.05
        bool pingPong;      // input into the left line only
    };

    /** Base and right delay times from the model; seeds the glide on the first block. */
    virtual void updateDelayTime (juce::dsp::AudioBlock<float>& modSignal, int n);
    /** Everything read once per block: times, feedback, filters, mix. */
    void updateParams (juce::dsp::AudioBlock<float>& modSignal, int n);
    /** Parameters a derived delay reads between the cross feedback and the filters. */
    virtual void updateExtraParams (int) {}
    /** Per-sample delay times (seconds) into smthBlk rows 0 and 1, glided. */
    void calcBlockDelayTime (juce::dsp::AudioBlock<float>& modSignal, int n);
    /** Adds a derived delay's own movement to the glided rows. */
    virtual void modulateDelayRows (int) {}
    /** The delay stage of the block (at half level). */
    virtual void processCH (juce::dsp::AudioBlock<float>& block, juce::dsp::AudioBlock<float>& modSignal, int n);

    /** Steps the per-block ramps and builds the delay-time rows. */
    LoopGains beginDelayLoop (juce::dsp::AudioBlock<float>& modSignal, int n);
    /** The per-sample loop: taps, feedback, filters and write. The line is fed from in0 / in1
        (which may be the block itself); the taps replace the block's samples. */
    void processDL (juce::dsp::AudioBlock<float>& block, const float* in0, const float* in1, int n,
                    const LoopGains& gains) noexcept;
    /** Longest delay a tap may read this block, seconds. */
    virtual float getTapLimit() const noexcept { return std::numeric_limits<float>::max(); }
    /** Reworks the restored (full-level) taps before the dry/wet mix. */
    virtual void processWet (juce::dsp::AudioBlock<float>&, int) {}

    /** Feeds both lines one sample: the saturated (cross) feedback of the taps plus the input,
        or the ping-pong routing, ducked and through the feedback filters. */
    void writeFeedback (const float (&tap)[2], float x0, float x1, const LoopGains& g) noexcept
    {
        const float G = g.feedback, X = g.cross, K = g.duck;
        if (! g.pingPong)
        {
            writeLine (0, (std::tanh (G * ((1.0f - X) * tap[0] + X * tap[1])) + x0) * K);
            writeLine (1, (std::tanh (G * ((1.0f - X) * tap[1] + X * tap[0])) + x1) * K);
        }
        else
        {
            // The input enters the left line only; the feedback gain acts once per round trip.
            const float mono = (x0 + x1) * 0.707f;
            writeLine (0, (mono + std::tanh (G * tap[1])) * K);
            writeLine (1, std::tanh (g.rightDrive * tap[0]) * K);
        }
    }

    /** High-pass, low-pass, then one sample into line c. */
    void writeLine (size_t c, float w) noexcept
    {
        float v = (w - hpState[c]) * hpCoef;
        const float low = hpState[c] + v;
        hpState[c] = low + v;
        const float h = w - low;
        v = (h - lpState[c]) * lpCoef;
        const float y = lpState[c] + v;
        lpState[c] = y + v;

        *lineWrite[c] = y;
        if (++lineWrite[c] >= lineEnd[c])
            lineWrite[c] = lineStart[c];
    }

    /** Flushes the feedback filters' tiny states to zero at the end of a block. */
    void flushFilterStates() noexcept;

    void updateFilter (bool lowPassFilter, float normalised) noexcept;

    const DelayControls data;
    const double lineSeconds;
    const float driveScale;

    std::array<int, 2> tapDelay { 1, 1 };           // whole delay, samples
    std::array<float, 2> tapFrac {};                // fractional delay
    std::array<float, 2> tapState {};               // allpass state per tap
    std::array<float, 2> lastTapTime {};            // seconds the tap was last computed from
    float timeL = 0.0f;                             // base time, seconds
    float timeR = 0.0f;                             // right time, seconds
    bool stereoOffset = false;                      // the right tap follows timeR
    int lineLength = 0;                             // samples per channel

    juce::dsp::AudioBlock<float> line;
    juce::HeapBlock<char> lineStorage;
    std::array<float*, 2> lineStart {}, lineEnd {}, lineWrite {};

    Smoother fbRamp, xfbRamp, duckRamp, hpRamp, lpRamp, dryLevel, wetLevel;

    float cutoffCeiling = 0.45f;                    // highest feedback-filter cutoff, share of the rate
    float filterRate = 1000.0f;                     // Hz, at least 1000
    float filterInvRate = 0.001f;
    std::array<float, 2> hpState {};
    float hpCoef = 0.0f;
    float hpCutoff = 25.0f;                         // Hz
    std::array<float, 2> lpState {};
    float lpCoef = 0.0f;
    float lpCutoff = 12000.0f;                      // Hz
    static constexpr float lpRange[2] { 200.0f, 16000.0f };
    static constexpr float hpRange[2] { 20.0f, 1500.0f };

    zu::zudsp::ZuDynSmoother<float> timeSmoother;

private:
    void restoreConstructionState() noexcept;
    void processChunk (juce::dsp::AudioBlock<float>& block) noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_DelayEngine)
};
