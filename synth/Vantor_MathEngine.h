#pragma once

#include "synth/Vantor_ModEngineBase.h"

class MathData;
class SynthGlobalData;

/** The two math units of a voice (sources MATH1, MATH2): each combines two other sources of
    the voice by multiplication, addition or subtraction, sample by sample.

    Source numbers 1-7 are the voice's constant sources (pitch bend, mod wheel, pressure,
    velocity, key track, alternate, random), 8-17 the signals LFO1 .. ENV4 and 18-21 the four
    macros. "None" (0), or a number outside 0-21, contributes the neutral value of the
    operation (1 to a product, 0 to a sum or difference), so a unit with one source set passes
    that source on (negated when it is the one subtracted). */
class Vantor_MathEngine : public Vantor_ModEngineBase
{
public:
    static constexpr int maxSource = 21;    // highest source number a unit takes

    Vantor_MathEngine (MathData& data, SynthGlobalData& globalData, int unitIndex, int voiceIndex);

    using Vantor_ModEngineBase::processBlock;

    /** Sizes the scratch block for the processing spec's maximum block size. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;

    /** Writes channel u of `out` (MATH1, MATH2) over numSamples for every active unit; an
        inactive unit leaves its channel as it is and shows 0. `sourceRow` holds the seven
        constants as samples of its channel 0, `modBlock` is the voice's 16-channel block. */
    void processBlock (juce::dsp::AudioBlock<float>& out, juce::dsp::AudioBlock<float>& sourceRow,
                       juce::dsp::AudioBlock<float>& modBlock, float, bool, int, bool, int numSamples) override;

    /** Fills every channel of `dest` with source `src` over dest's length; a source without a
        signal (0, out of range, or a channel the block lacks) fills `neutral`. */
    static void getModSrcSig (juce::dsp::AudioBlock<float>& dest, const juce::dsp::AudioBlock<float>& sourceRow,
                              const juce::dsp::AudioBlock<float>& modBlock, int src, float neutral = 0.0f) noexcept;

    MathData& data;
    SynthGlobalData& globalData;

private:
    void processUnit (int unit, juce::dsp::AudioBlock<float>& dest, const juce::dsp::AudioBlock<float>& sourceRow,
                      const juce::dsp::AudioBlock<float>& modBlock, int n) noexcept;

    juce::HeapBlock<float> scratchMemory;
    int scratchCapacity = 0;    // samples the scratch holds
};
