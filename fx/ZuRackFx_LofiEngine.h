#pragma once

#include <array>
#include "fx/BitCrusher.h"
#include "fx/FxLofiData.h"
#include "fx/ZuRackFx_ProcBase.h"

/** Lo-fi unit (type 26): a sample-and-hold rate reducer without interpolation, a bit crusher
    between a "quality" gain and its inverse, a first-order high-pass, two second-order
    low-passes in series (24 dB/oct) and a linear dry/wet mix. */
class ZuRackFx_LofiEngine : public ZuRackFx_ProcBase
{
public:
    explicit ZuRackFx_LofiEngine (FxLofiData& model);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const Context& context) override;
    /** Clears the hold registers only: phase, filters and crusher keep their memory. */
    void reset() override;

    /** Per-block parameter step; raises needMix when the dry/wet mix has work to do. */
    void updateParams (juce::dsp::AudioBlock<float>& modView, bool& needMix, int numSamples) noexcept;
    /** Sample-and-hold over channels 0 and 1 (channel 1 only when numChannels != 1). */
    void processResampl (float** channels, int numChannels, int numSamples) noexcept;

    /** Hold rate in Hz (at 44.1 kHz) for a normalised rate value: 100 .. 44054 Hz. */
    static int rateForValue (float value) noexcept;
    /** Bit depth 2..16 for a normalised value. */
    static int bitsForValue (float value) noexcept;

    /** Whole-number linear ramp: integer step, the last step lands on the target. */
    struct IntRamp
    {
        int current = 1, target = 1, countdown = 0, step = 0, length = 0;
        void setTarget (int x) noexcept;
        int next() noexcept;
        bool isSmoothing() const noexcept { return countdown > 0; }
        void snap (int x) noexcept { current = target = x; countdown = 0; step = 0; }
    };

    /** One transposed direct-form II section per channel (first or second order). */
    struct Section
    {
        float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
        float s1[2] {}, s2[2] {};
        void setFirstOrder (const std::array<float, 4>& c) noexcept;
        void setSecondOrder (const std::array<float, 6>& c) noexcept;
        void clear() noexcept { s1[0] = s1[1] = s2[0] = s2[1] = 0; }
        void process (float* x, int c, int n) noexcept;
    };

    // Inspection for tests and the panel.
    const IntRamp& getRateRamp() const noexcept         { return rateRamp; }
    float getLevelCountTarget() const noexcept           { return levelCount.getTargetValue(); }
    float getDitherAmount() const noexcept               { return ditherAmount; }
    float getHighPassCorner() const noexcept             { return hpCorner; }
    float getLowPassCorner() const noexcept              { return lpCorner; }

private:
    void resetToConstructed() noexcept;

    FxLofiData& data;

    Smoother levelCount, qualityGain, invQualityGain;   // levels L, quality gain and 1 / gain
    IntRamp rateRamp;                                   // hold rate, Hz at 44.1 kHz
    Smoother lpPos, hpPos;                              // corner positions 0..1, stepped per block
    Smoother dryGain, wetGain;

    int phase = 0;                      // rate reducer accumulator
    static constexpr int period = 44100;
    float ditherAmount = 0.0001f;       // handed to the crusher: 2^-bits
    float hold[2] {};                   // held samples, left and right
    static constexpr float lowestRate = 100.0f, highestRate = 44100.0f;

    Section highPass, lowPass1, lowPass2;
    float hpCorner = 20.0f, lpCorner = 20000.0f;        // Hz, last computed
    static constexpr float hpMinHz = 20.0f, hpMaxHz = 1500.0f, lpMinHz = 100.0f, lpMaxHz = 21000.0f;

    BitCrusher<float> crusher;
    juce::HeapBlock<char> workData;
    juce::dsp::AudioBlock<float> work;  // channel 0: per-sample scale, channel 1: per-sample step

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_LofiEngine)
};
