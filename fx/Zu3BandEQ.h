#pragma once

#include "fx/ZuRackFx_ProcBase.h"
#include "fx/EqData.h"

/** Audio-effect unit of type 17. Until its algorithm is built it passes the block through
    under the unit block protocol (power crossfade, reset after switching off). */
class Zu3BandEQ : public ZuRackFx_ProcBase
{
public:
    explicit Zu3BandEQ (EqData& model);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const Context& context) override;
    void reset() override;

private:
    EqData& data;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zu3BandEQ)
};
