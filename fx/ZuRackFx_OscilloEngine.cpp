#include "fx/ZuRackFx_OscilloEngine.h"
#include "gui/fx/TriggeredScope.h"

ZuRackFx_OscilloEngine::ZuRackFx_OscilloEngine (TriggeredScope& s) : scope (s) {}

void ZuRackFx_OscilloEngine::process (const Context& context)
{
    const auto& block = context.getOutputBlock();
    if (block.getNumChannels() > 0)
        scope.addSamples (block.getChannelPointer (0), (int) block.getNumSamples());
}
