#pragma once

#include <juce_dsp/juce_dsp.h>
#include "dsp/ZuSsePhasor.h"
#include "fx/ReverbAllpass.h"
#include "fx/ModulatedAPF_For_Reverb.h"
#include "fx/ReverbDelayLine.h"

/** Recirculating core of the plate reverb: a figure-of-eight of two cross-coupled halves.
    Each half: input plus the other half's feedback, a slowly modulated all-pass, a long delay
    line with output taps, a one-pole damping low-pass, the decay gain, a second all-pass and a
    second long delay line whose read position an LFO sweeps; its end, scaled by the decay
    gain, feeds the other half. The delay lengths are fixed sample counts at every rate. The
    owner sets decay, damping, rate and depth once per block before process. */
class DattoroTank : public juce::dsp::ProcessorBase
{
public:
    DattoroTank();

    /** Sizes everything for the processing spec and starts fresh; allocates only when a buffer grows. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    /** Reads channels 0 and 1 and overwrites them with the left and right tail. Blocks of
        other than two channels are left alone; longer blocks than prepared run in pieces. */
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    /** Clears the tail: feedback, every buffer, the damping states and the all-pass LFOs. */
    void reset() override;

    /** Decay control 0..1: feedback gain 0.1135 .. 0.999, ramped once per block. */
    void setDecay (float v) noexcept;
    /** Damping control 0..1: cutoff from 14 kHz (at most just below Nyquist) down to 2 kHz. */
    void setDamp (float v) noexcept;
    /** Rate control 0..1: 0.08 .. 7.99 Hz; depth 0..1 of the second lines' sweep. */
    void setModRateDep (float r, float depth) noexcept;
    /** One damping step with its cutoff update (process does the same itself). */
    void updateParams() noexcept;

    float getDecayGain() const noexcept      { return decaySmoother.getCurrentValue(); }
    float getDampAmount() const noexcept     { return dampSmoother.getCurrentValue(); }
    float getRateTarget() const noexcept     { return rateSmoother.getTargetValue(); }   // Hz
    float getCutoff() const noexcept         { return cutoff; }                           // Hz, after the cap
    float getDampCoef() const noexcept       { return G; }
    int getInputAllpassLength (int side) const noexcept { return side == 0 ? apInL.getLength() : apInR.getLength(); }

private:
    using Smoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    void startFresh() noexcept;
    void updateCoefficient() noexcept;
    void processChunk (float* in0, float* in1, int n) noexcept;
    static void setTarget (Smoother& s, float v) noexcept   { if (v != s.getTargetValue()) s.setTargetValue (v); }

    juce::dsp::ProcessSpec spec { 44100.0, 10, 2 };
    ReverbAllpass apDecayL { 1801, 0.51f }, apDecayR { 2657, 0.51f };
    ModulatedAPF_For_Reverb<float> apInL, apInR;
    ReverbDelayLine line1L, line1R, line2L, line2R;

    static constexpr int len1L = 4451, len1R = 4217, len2L = 3719, len2R = 3163;
    static constexpr float exc2L = 111.57f, exc2R = 94.89f;     // 3 % of the second lines, samples

    float fsClamped = 1000.0f, invFs = 0.001f;
    float zL = 0.0f, zR = 0.0f, G = 0.0f;
    float cutoff = 6500.0f;
    float fbR = 0.0f, fbL = 0.0f;

    juce::dsp::LookupTableTransform<float> modShape;   // |cos (pi x)|
    ZuSsePhasor<float> lfo1, lfo2;
    juce::AudioBuffer<float> modBuffer;

    Smoother decaySmoother, dampSmoother, rateSmoother, depthSmoother;
};
