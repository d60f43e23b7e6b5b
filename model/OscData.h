#pragma once

#include "model/ZuDataModelBase.h"
#include <juce_dsp/juce_dsp.h>
#include <array>

/** Parameter mirror of the oscillator sections, and the home of the four user wavetables'
    band-limited table sets. */
class OscData : public ZuDataModelBase
{
public:
    static constexpr int numUserWaves = 4;

    OscData() = default;

    void createParamMap() override;
    void setParamVal (const juce::String& id, float value) override;

    /** Band-limited tables of user wavetable k: a view of the processor-owned block
        (20 channels of 2,049 samples, the last one a guard copy of the first). */
    std::array<juce::dsp::AudioBlock<float>, numUserWaves> userWaveUnits;
};
