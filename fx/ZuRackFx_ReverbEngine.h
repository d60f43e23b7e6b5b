#pragma once

#include "fx/ZuRackFx_ProcBase.h"
#include "fx/FxReverbData.h"
#include "fx/DattoroDiffuser.h"
#include "fx/DattoroTank.h"

/** Plate reverb, audio-effect type 32: the wet signal, attenuated by 0.2, runs through the
    input diffuser and the cross-coupled tank; the stereo tail is band-limited by a one-pole
    high-pass (20..1300 Hz) and low-pass (300..19900 Hz, below Nyquist), multiplied by 4.1
    and an output gain of 0..+12 dB and mixed with the dry signal. A stereo input with
    opposite channels gives no reverb: the diffuser sums to mono. */
class ZuRackFx_ReverbEngine : public ZuRackFx_ProcBase
{
public:
    explicit ZuRackFx_ReverbEngine (FxReverbData& model);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const Context& context) override;
    /** Clears the tail (diffuser, tank, output filters); coefficients and smoothers stay. */
    void reset() override;
    void clearDelayLineBuf() override   { reset(); }

    float getHighPassCutoff() const noexcept    { return hpCutoff; }     // Hz
    float getLowPassCutoff() const noexcept     { return lpCutoff; }     // Hz
    float getGainTarget() const noexcept        { return gainSmoother.getTargetValue(); }   // linear
    const DattoroTank& getTank() const noexcept { return tank; }
    const DattoroDiffuser& getDiffuser() const noexcept { return diffuser; }

    /** One-pole coefficient T / (1 + T), T the Pade tangent of pi fc / rate. */
    static float onePoleCoef (float cutoffHz, float rate) noexcept;

private:
    void initialState() noexcept;
    void updateParams (int numSamples) noexcept;
    void updateHighPass (float c) noexcept;
    void updateLowPass (float c) noexcept;
    void body (juce::dsp::AudioBlock<float>& block) noexcept;
    static void applyGain (juce::dsp::AudioBlock<float>& block, Smoother& s) noexcept;

    FxReverbData& data;
    DattoroTank tank;
    DattoroDiffuser diffuser;

    float fsClamped = 1000.0f, invFs = 0.001f;
    float hpState[2] {}, G1 = 0.0f, hpCutoff = 25.0f;
    float lpState[2] {}, G2 = 0.0f, lpCutoff = 12000.0f;
    static constexpr float lpLow = 300.0f, lpHigh = 19900.0f, hpLow = 20.0f, hpHigh = 1300.0f;
    float lpCap = 22050.0f;         // just below Nyquist

    Smoother hpSmoother, lpSmoother, drySmoother, wetSmoother, gainSmoother;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_ReverbEngine)
};
