#pragma once

#include "fx/ZuRackFx_ProcBase.h"

class ZuScopeSampleFifo;

/** The oscilloscope tap (type 34): hands the first channel of each block to the scope's sample
    hand-over and leaves the audio untouched. It has no power switch and no crossfade. */
class ZuRackFx_OscilloEngine : public ZuRackFx_ProcBase
{
public:
    explicit ZuRackFx_OscilloEngine (ZuScopeSampleFifo& scope);

    void prepare (const juce::dsp::ProcessSpec& newSpec) override    { spec = newSpec; }
    void process (const Context& context) override;

private:
    ZuScopeSampleFifo& scope;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_OscilloEngine)
};
