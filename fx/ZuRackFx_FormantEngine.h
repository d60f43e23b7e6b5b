#pragma once

#include "fx/ZuRackFx_ProcBase.h"
#include "fx/FxFormantData.h"

/** Audio-effect unit of type 16. Until its algorithm is built it passes the block through
    under the unit block protocol (power crossfade, reset after switching off). */
class ZuRackFx_FormantEngine : public ZuRackFx_ProcBase
{
public:
    explicit ZuRackFx_FormantEngine (FxFormantData& model);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const Context& context) override;
    void reset() override;

private:
    FxFormantData& data;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_FormantEngine)
};
