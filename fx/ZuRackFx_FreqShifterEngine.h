#pragma once

#include "fx/Hilbert.h"
#include "fx/ZuRackFx_ProcBase.h"
#include "fx/FxFshiftData.h"

/** Audio-effect unit of type 24, the frequency shifter: single-sideband modulation. A
    Hilbert pair splits each channel into two paths 90 degrees apart, a quadrature oscillator
    multiplies them, and their sum and difference are the shifted and the mirror sideband. */
class ZuRackFx_FreqShifterEngine : public ZuRackFx_ProcBase
{
public:
    explicit ZuRackFx_FreqShifterEngine (FxFshiftData& model);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const Context& context) override;
    /** Clears the Hilbert states; phase and smoothers run on. */
    void reset() override;

    /** Shift frequency in use, Hz (signed). */
    float getShiftHz() const noexcept            { return shiftHz; }
    /** Target of the output gain, linear factor. */
    float getGainTarget() const noexcept         { return gainRamp.getTargetValue(); }

    /** Shift in Hz of a normalised shift control x, -1..1: 1000.8 (64^|x| - 1) / 63, signed. */
    static float shiftToHz (float x) noexcept;

private:
    void restoreInitialState() noexcept;
    void updateParams (juce::dsp::AudioBlock<float>& src, bool& needDry, int numSamples) noexcept;
    void processFS (juce::dsp::AudioBlock<float>& block, int numChannels, int numSamples) noexcept;
    float modulated (const FxModParam& p, int numSamples) const noexcept  { return getModulated (p, numSamples); }

    static constexpr double rampTime = 0.001;   // seconds, the parameter smoothers
    Smoother shiftRamp, mirrorRamp, gainRamp, dryRamp, wetRamp;

    Hilbert hilbert;
    juce::dsp::LookupTableTransform<float> cosTable, sinTable;

    juce::HeapBlock<char> pathStorageA, pathStorageB;
    juce::dsp::AudioBlock<float> pathA, pathB;

    float oscRate = 44100.0f, oscInvRate = 1.0f / 44100.0f;
    float phase = 0.0f;                         // 0..1
    float shiftHz = 0.0f;                       // signed
    float lastShift = 0.0f;                     // control value shiftHz was computed from
    float increment = 0.0f;                     // shiftHz / rate, cycles per sample
    bool negative = false;                      // shiftHz < 0
    Smoother magnitudeRamp;                     // |shiftHz|, glides over 10 ms

    FxFshiftData& data;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_FreqShifterEngine)
};
