#pragma once

#include "fx/ZuRackFx_DelayEngine.h"
#include "fx/FxModDelayData.h"
#include "dsp/ZuSsePhasor.h"

/** Audio-effect unit of type 12: the simple delay whose per-sample delay time is lengthened
    by a stereo LFO of 0.05 .. 5 Hz: t = s (1 + 0.07 d w), s the glided time, d the depth and
    w the wave, either the bump 1 - |cos (pi p)| (the right channel 0.375 cycle ahead) or a
    line through squared random values in [0, 2), the same on both channels.

    The line holds 1.6 s; without ping-pong the taps read at most 1.5 s. */
class ZuRackFx_ModDelayEngine : public ZuRackFx_DelayEngine
{
public:
    explicit ZuRackFx_ModDelayEngine (FxModDelayData& model);

    void prepare (const juce::dsp::ProcessSpec& spec) override;

protected:
    void updateExtraParams (int n) override;
    void modulateDelayRows (int n) override;
    float getTapLimit() const noexcept override;

private:
    FxModDelayData& modData;

    juce::dsp::LookupTableTransform<float> lfoShape;    // bump wave over one cycle
    ZuSsePhasor<float> lfoPhasor;                       // bump-wave phase, channel 1 leads
    Smoother rateRamp;                                  // normalised rate, stepped per block
    Smoother depthRamp;                                 // depth, stepped per sample
    Smoother randomRamp;                                // the random wave's current value
    juce::Random random;
    int randomPeriod = 0;                               // samples between random draws
    int randomCounter = 0;                              // samples since the last draw

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_ModDelayEngine)
};
