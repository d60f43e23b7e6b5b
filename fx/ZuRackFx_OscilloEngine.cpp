#include "fx/ZuRackFx_OscilloEngine.h"
#include "fx/ZuScopeSampleFifo.h"

ZuRackFx_OscilloEngine::ZuRackFx_OscilloEngine (ZuScopeSampleFifo& s) : scope (s) {}

void ZuRackFx_OscilloEngine::process (const Context& context)
{
    const auto& block = context.getOutputBlock();
    // The left channel only: a one-channel view of the same samples, nothing copied.
    if (block.getNumChannels() > 0)
        scope.addSamples (block.getSingleChannelBlock (0));
}
