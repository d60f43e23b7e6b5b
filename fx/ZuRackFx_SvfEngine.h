#pragma once

#include "fx/ZuRackFx_ProcBase.h"
#include "fx/FxSvfData.h"

/** Audio-effect unit of type 15. Until its algorithm is built it passes the block through
    under the unit block protocol (power crossfade, reset after switching off). */
class ZuRackFx_SvfEngine : public ZuRackFx_ProcBase
{
public:
    explicit ZuRackFx_SvfEngine (FxSvfData& model);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const Context& context) override;
    void reset() override;

private:
    FxSvfData& data;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_SvfEngine)
};
