#pragma once

#include "fx/ZuRackFx_ProcBase.h"
#include "fx/FxCompData.h"
#include "dsp/Tables.h"

/** Compressor, audio-effect type 29: feed-forward, one gain for both channels, a peak
    detector on the larger signed sample of the stereo pair, threshold -60..+6 dB, ratio
    1:1..10:1, attack 1..500 ms, release 8.5..1200 ms, optional automatic makeup, output gain
    -12..+12 dB and dry/wet mix. Publishes per-block levels and the gain reduction for its
    display through the model's FxLevelList. */
class ZuRackFx_CompEngine : public ZuRackFx_ProcBase
{
public:
    explicit ZuRackFx_CompEngine (FxCompData& model);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const Context& context) override;
    /** Clears the level envelope and the display countdown; the gain state carries over. */
    void reset() override;
    void clearDelayLineBuf() override   { reset(); }

    /** [4/4] Pade approximant of e^x in single precision: the time-constant exponential. */
    static float pade (float x) noexcept;
    /** 10^(dB/20) above -100 dB, else 0. */
    static float decibelsToGain (float dB) noexcept;

    float getThresholdGain() const noexcept     { return thresholdGain; }    // linear
    float getRatio() const noexcept             { return ratioValue; }       // R of R:1
    float getAttackCoef() const noexcept        { return attackCoef; }       // per-sample gain coefficient
    float getReleaseCoef() const noexcept       { return releaseCoef; }      // per-sample gain coefficient
    float getMakeupTarget() const noexcept      { return makeupSmoother.getTargetValue(); }  // linear
    float getOutputGainTarget() const noexcept  { return outputSmoother.getTargetValue(); }  // linear

private:
    void initialState() noexcept;
    void initialize() noexcept;
    void calcAtkCoef (float u) noexcept;
    void calcRelCoef (float u) noexcept;
    void calcRatioCoef (float u) noexcept;
    void updateParams (bool& useDry, int numSamples) noexcept;
    void processLoop (juce::dsp::AudioBlock<float>& audio, const float* level, float* gain, int numSamples) noexcept;
    void body (juce::dsp::AudioBlock<float>& block) noexcept;
    float timeCurve (float u) const noexcept;

    juce::SharedResourcePointer<Tables> curves;
    FxCompData& data;

    static constexpr float K = -1.0023935f;     // ln 0.367: numerator of every time constant

    Smoother threshSmoother, ratioSmoother, attackSmoother, releaseSmoother;
    Smoother outputSmoother, makeupSmoother, drySmoother, wetSmoother;

    float thresholdGain = 1.0f;     // Tg, linear
    float ratioValue = 1.0f;        // R
    float invRatio = 1.0f;          // 1 / max (R, 1)
    float exponent = 0.0f;          // 1 / max (R, 1) - 1
    float curveFactor = 1.0f;       // Tg^(1 - 1/max (R, 1))
    float attackCoef = 0.0f;
    float releaseCoef = 0.0f;
    float fastReleaseCoef = 0.0f;   // a quarter of the release time

    float envelope = 0.0f;          // detector level e
    float gainState = 1.0f;         // gain g

    int displayInterval = 1000;     // samples between gain-reduction updates (70 ms)
    int displayCountdown = 0;
    float largestGain = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_CompEngine)
};
