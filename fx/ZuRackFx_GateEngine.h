#pragma once

#include "fx/ZuRackFx_ProcBase.h"
#include "fx/FxGateData.h"
#include "dsp/ZuSlide.h"

/** Noise gate, audio-effect type 30: the RMS level (10 ms) of the larger signed sample of the
    stereo pair is compared with a threshold of -60..0 dB; below it both channels drop to a
    floor of 0 dB .. about -98 dB. The attenuation is slewed in decibels, opening with the
    attack time (1..1000 ms) and closing with the release time (1..3000 ms). Publishes
    per-block levels and the gain reduction through the model's FxLevelList. */
class ZuRackFx_GateEngine : public ZuRackFx_ProcBase
{
public:
    explicit ZuRackFx_GateEngine (FxGateData& model);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const Context& context) override;
    /** Clears only the display countdown: the RMS and the slew state carry over a switch-off. */
    void reset() override;
    void clearDelayLineBuf() override   { reset(); }

    float getThresholdGain() const noexcept     { return thresholdGain; }   // linear
    float getFloorDb() const noexcept           { return floorDb; }         // attenuation of the closed gate, dB
    float getOpeningMs() const noexcept         { return openingMs; }
    float getClosingMs() const noexcept         { return closingMs; }

    /** 10^(dB/20) above -100 dB, else 0. */
    static float decibelsToGain (float dB) noexcept;
    /** Gain of the closed gate for a depth control 0..1 (1 exactly: 1e-8). */
    static float depthGain (float x) noexcept;

private:
    void initialState() noexcept;
    void updateParams (int numSamples) noexcept;
    void body (juce::dsp::AudioBlock<float>& block) noexcept;

    FxGateData& data;

    juce::dsp::LookupTableTransform<float> gainCurve, depthCurve;
    float rmsCoef = 0.0f;           // 1 - exp(-100 / rate): 10 ms
    float meanSquare = 0.0f;
    zu::zudsp::ZuSlide<float> slide;
    Smoother threshSmoother, ratioSmoother, attackSmoother, releaseSmoother;

    float thresholdGain = 1.0f;
    float floorDb = 0.0f;
    float openingMs = 1.0f, closingMs = 1.0f;

    int displayInterval = 1000;     // samples between gain-reduction updates (70 ms)
    int displayCountdown = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_GateEngine)
};
