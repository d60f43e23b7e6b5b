/*
 * Turns the four macro parameters into constant signals, one per channel.
 */
#include "synth/Vantor_MacroEngine.h"
#include "model/MacroData.h"

Vantor_MacroEngine::Vantor_MacroEngine (MacroData& data, int unit, int voice)
    : Vantor_ModEngineBase (unit, voice), macroData (data)
{
}

void Vantor_MacroEngine::processBlock (juce::dsp::AudioBlock<float>& block)
{
    // Read once per call, so a macro moved in between appears as a step at the next block.
    const float values[4] = { macroData.macro1, macroData.macro2, macroData.macro3, macroData.macro4 };
    const auto channels = juce::jmin ((size_t) 4, block.getNumChannels());

    for (size_t c = 0; c < channels; ++c)
        juce::FloatVectorOperations::fill (block.getChannelPointer (c), values[c], (int) block.getNumSamples());
}
