#include "fx/ZuRackFx_FormantEngine.h"

ZuRackFx_FormantEngine::ZuRackFx_FormantEngine (FxFormantData& model) : data (model) {}

void ZuRackFx_FormantEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    setSpec (newSpec);
    reset();
}

void ZuRackFx_FormantEngine::process (const Context& context)
{
    auto block = context.getOutputBlock();
    runUnitBlock (data, block, false, [] (juce::dsp::AudioBlock<float>&) {});
}

void ZuRackFx_FormantEngine::reset()
{
    firstBlock = true;
}
