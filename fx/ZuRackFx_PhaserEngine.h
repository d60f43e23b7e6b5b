#pragma once

#include <array>
#include "dsp/ZuSsePhasor.h"
#include "fx/FxPhaserData.h"
#include "fx/TwoPole_Alp.h"
#include "fx/FxOnePole.h"
#include "fx/ZuRackFx_ProcBase.h"

/** Stereo phaser (type 22): two two-pole all-pass sections in series per channel whose common
    cutoff an oscillator sweeps around a centre frequency, the right sweep led by a width, a
    saturated band-limited feedback from the all-pass output to its input, and a mix that
    reaches equal parts of phased and dry signal at full mix. */
class ZuRackFx_PhaserEngine : public ZuRackFx_ProcBase
{
public:
    explicit ZuRackFx_PhaserEngine (FxPhaserData& model);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const Context& context) override;
    /** Clears the all-pass and feedback-filter states; the sweep phase runs on. */
    void reset() override;
    void clearDelayLineBuf() override       { reset(); }

    /** Block-modulated targets of every smoother; the flag is not used. */
    void updateParams (juce::dsp::AudioBlock<float>& modView, bool& flag, int numSamples) noexcept;
    /** The phasing itself, in place: afterwards the block holds only the all-pass signal. */
    void processPH (juce::dsp::AudioBlock<float>& block, int numChannels, int numSamples) noexcept;

    // The control laws, shared by the engine and its tests.
    /** Sweep rate in Hz from the smoothed rate 0..1: 0.05 x 400^m. */
    static double rateToHz (double m) noexcept;
    /** Centre frequency in Hz from the centre 0..1: 80 x (6500 / 80)^c. */
    static double centreToHz (double c) noexcept;
    /** Feedback loop gain from the smoothed feedback 0..1: 0.85 b^0.7 + 0.1. */
    static float feedbackGain (float b) noexcept;
    /** Sweep shape at phase p: -1 at 0 and 1, +1 at 0.5. */
    static float sweepShapeAt (float p) noexcept;
    /** Highest section cutoff at a sample rate, Hz: 18 kHz, and always below half the rate. */
    static float maxCutoff (double sampleRate) noexcept;

    static constexpr float sectionQ = 0.18f;

private:
    void applyOutputGains (juce::dsp::AudioBlock<float>& block, int numChannels, int numSamples) noexcept;

    FxPhaserData& data;
    double rampTime = 0.001;                    // s, ramp of the block-stepped smoothers
    Smoother rateSm, centreSm, depthSm, widthSm, feedbackSm, drySm, wetSm;
    std::array<TwoPole_Alp<float>, 2> sections;
    std::array<float, 2> feedbackValue { 0.0f, 0.0f };     // per channel, added to the next input
    juce::dsp::LookupTableTransform<float> sweepShape;     // 256 points over one cycle
    float centreLo = 80.0f, centreHi = 6500.0f;             // Hz
    float cutoffLimit = 18000.0f;                           // Hz, from the sample rate
    ZuSsePhasor<float> phasor;
    juce::HeapBlock<char> centreStore;
    juce::dsp::AudioBlock<float> centreBuf;                 // 1 ch x max block: centre, then Hz
    FxOnePole lowPass13k, lowPass45;                        // feedback band limit

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_PhaserEngine)
};
