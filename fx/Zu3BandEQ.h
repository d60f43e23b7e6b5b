#pragma once

#include <vector>
#include "fx/EqData.h"
#include "fx/ZuRackFx_ProcBase.h"

/** Audio-effect unit of type 17: a first-order high-pass (out at its lowest setting), a low
    shelf, a peak band, a high shelf and a first-order low-pass (out at its highest setting),
    in that order, in place on the stereo block. Parameter changes glide through ramps that
    advance once per block; a stage is redesigned only while one of its ramps moves, and each
    redesign hands the chain's magnitude curve to the editor through the model. */
class Zu3BandEQ : public ZuRackFx_ProcBase
{
public:
    explicit Zu3BandEQ (EqData& model);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const Context& context) override;
    void reset() override;

    /** Frequency of a normalised 0..1 value on a min..max range: min * (max / min)^v, in Hz. */
    static float freqLaw (float v, float lo, float hi) noexcept;
    /** Linear gain of a normalised -1..1 band gain: 12 g dB. */
    static float gainFactor (float g) noexcept;

    /** The display frequencies, Hz: 80 log-spaced points from 20 Hz to about 19.25 kHz. */
    const std::vector<double>& getCurveFreqs() const noexcept   { return curveFreqs; }
    bool isStageBypassed (int stage) const noexcept;
    int getDesignCount() const noexcept     { return designCount; }   // stage designs so far

private:
    using Stage = juce::dsp::ProcessorDuplicator<juce::dsp::IIR::Filter<float>, juce::dsp::IIR::Coefficients<float>>;
    using Coefs = juce::dsp::IIR::ArrayCoefficients<float>;

    void initialize();
    void restoreInitialState() noexcept;
    void updateParams (int numSamples) noexcept;
    void updateMagList() noexcept;
    float slotOffset (int slot, int numSamples) const noexcept;
    void designBand (int stage, Smoother& gainRamp, Smoother& freqRamp) noexcept;

    EqData& data;
    float halfRate = 22050.0f;      // Hz
    juce::dsp::ProcessorChain<Stage, Stage, Stage, Stage, Stage> chain;   // HP, low shelf, peak, high shelf, LP
    Smoother lowGainRamp, midGainRamp, highGainRamp;    // normalised gain, -1..1
    Smoother lowFreqRamp, midFreqRamp, highFreqRamp;    // normalised frequency, 0..1
    Smoother hpRamp, lpRamp;                            // normalised frequency, 0..1

    float hpMin = 20.0f, hpMax = 350.0f, lowMin = 25.0f, lowMax = 500.0f, midMin = 220.0f, midMax = 5500.0f;
    float highMin = 1500.0f, highMax = 16000.0f, lpMin = 2000.0f, lpMax = 20000.0f;    // Hz

    bool curveChanged = false;      // this block redesigned a stage
    bool curvePending = false;      // a built curve still waits to be handed over
    int designCount = 0;
    size_t numCurvePoints = 80;     // display frequencies below Nyquist
    std::vector<double> curveFreqs; // 80 display frequencies, Hz
    std::vector<double> scratchMags;// one stage's magnitudes (256)
    std::vector<double> curve;      // the chain's magnitudes (256)

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zu3BandEQ)
};
