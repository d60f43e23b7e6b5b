#include "fx/Zu3BandEQ.h"

Zu3BandEQ::Zu3BandEQ (EqData& model) : data (model) {}

void Zu3BandEQ::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    setSpec (newSpec);
    reset();
}

void Zu3BandEQ::process (const Context& context)
{
    auto block = context.getOutputBlock();
    runUnitBlock (data, block, false, [] (juce::dsp::AudioBlock<float>&) {});
}

void Zu3BandEQ::reset()
{
    firstBlock = true;
}
