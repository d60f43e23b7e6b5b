#include "fx/ZuRackFx_SvfEngine.h"

ZuRackFx_SvfEngine::ZuRackFx_SvfEngine (FxSvfData& model) : data (model) {}

void ZuRackFx_SvfEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    setSpec (newSpec);
    reset();
}

void ZuRackFx_SvfEngine::process (const Context& context)
{
    auto block = context.getOutputBlock();
    runUnitBlock (data, block, false, [] (juce::dsp::AudioBlock<float>&) {});
}

void ZuRackFx_SvfEngine::reset()
{
    firstBlock = true;
}
