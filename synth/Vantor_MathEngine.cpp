/*
 * Combines two modulation sources per math unit, sample by sample, into one output channel. For an
 * active unit, processBlock walks the block in pieces no longer than the scratch buffer;
 * processUnit then loads source 1 straight into the output and source 2 into the scratch through
 * getModSrcSig, applies the operation in place and clips. prepare has to run first, since without
 * a scratch the block is left unwritten.
 */
#include "synth/Vantor_MathEngine.h"
#include "model/MathData.h"
#include "model/SynthGlobalData.h"

Vantor_MathEngine::Vantor_MathEngine (MathData& d, SynthGlobalData& g, int unit, int voice)
    : Vantor_ModEngineBase (unit, voice), data (d), globalData (g)
{
}

void Vantor_MathEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    // A capacity of at least 1 keeps the piece loop in processBlock advancing even when the spec
    // gives a block size of 0.
    scratchCapacity = (int) juce::jmax ((juce::uint32) 1, newSpec.maximumBlockSize);
    scratchMemory.allocate ((size_t) scratchCapacity, true);
}

void Vantor_MathEngine::getModSrcSig (juce::dsp::AudioBlock<float>& dest, const juce::dsp::AudioBlock<float>& sourceRow,
                                      const juce::dsp::AudioBlock<float>& modBlock, int src, float neutral) noexcept
{
    const auto length = dest.getNumSamples();
    const auto fillAll = [&] (float v)
    {
        for (size_t c = 0; c < dest.getNumChannels(); ++c)
            juce::FloatVectorOperations::fill (dest.getChannelPointer (c), v, (int) length);
    };

    if (src < 1 || src > maxSource)
    {
        fillAll (neutral);
        return;
    }

    if (src <= 7)
    {
        // Source numbers start at 1 and row samples at 0, so source 4 reads sample 3. The single
        // value is held over the whole length.
        const auto entry = (size_t) (src - 1);
        const bool present = sourceRow.getNumChannels() > 0 && entry < sourceRow.getNumSamples();
        fillAll (present ? sourceRow.getSample (0, (int) entry) : neutral);
        return;
    }

    // LFO1 .. ENV4 sit on channels 0-9, the macros on 12-15 (10-11 are the math units).
    const auto channel = (size_t) (src <= 17 ? src - 8 : src - 6);

    // Source 17 maps to channel 9 and source 18 to channel 12. The step over channels 10 and 11
    // means a unit cannot select a math result as its input.
    if (channel >= modBlock.getNumChannels())
    {
        fillAll (neutral);
        return;
    }

    const auto n = juce::jmin (length, modBlock.getNumSamples());
    juce::FloatVectorOperations::copy (dest.getChannelPointer (0), modBlock.getChannelPointer (channel), (int) n);
    if (n < length)
        juce::FloatVectorOperations::fill (dest.getChannelPointer (0) + n, neutral, (int) (length - n));
}

void Vantor_MathEngine::processBlock (juce::dsp::AudioBlock<float>& out, juce::dsp::AudioBlock<float>& sourceRow,
                                      juce::dsp::AudioBlock<float>& modBlock, float, bool, int, bool, int numSamples)
{
    const int total = juce::jmin (numSamples, (int) out.getNumSamples());
    if (total <= 0 || scratchCapacity == 0)
        return;

    for (int u = 0; u < MathData::numUnits; ++u)
    {
        auto& unit = data.mathUnits[(size_t) u];

        if (! unit.unitActive || (size_t) u >= out.getNumChannels())
        {
            unit.displayValue = 0.0f;
            continue;
        }

        // Pieces of at most the scratch length, each reading the same stretch of the sources.
        for (int done = 0; done < total; done += scratchCapacity)
        {
            const int n = juce::jmin (scratchCapacity, total - done);
            auto dest = out.getSingleChannelBlock ((size_t) u).getSubBlock ((size_t) done, (size_t) n);
            // Only the signals move along with the piece; the constants stay put. Once the
            // modulation block is used up, an empty sub-block makes getModSrcSig fill in the
            // neutral value.
            auto signals = modBlock.getNumSamples() > (size_t) done ? modBlock.getSubBlock ((size_t) done) : modBlock.getSubBlock (0, 0);
            processUnit (u, dest, sourceRow, signals, n);
        }
    }
}

void Vantor_MathEngine::processUnit (int u, juce::dsp::AudioBlock<float>& dest, const juce::dsp::AudioBlock<float>& sourceRow,
                                     const juce::dsp::AudioBlock<float>& modBlock, int n) noexcept
{
    auto& unit = data.mathUnits[(size_t) u];
    const int op = unit.mathN_op;
    const float neutral = op == 0 ? 1.0f : 0.0f;

    float* scratchChannels[1] { scratchMemory.get() };
    juce::dsp::AudioBlock<float> scratch (scratchChannels, 1, (size_t) n);

    getModSrcSig (dest, sourceRow, modBlock, unit.mathN_src1, neutral);
    getModSrcSig (scratch, sourceRow, modBlock, unit.mathN_src2, neutral);

    float* y = dest.getChannelPointer (0);
    const float* x = scratch.getChannelPointer (0);

    switch (op)
    {
        case 0:  juce::FloatVectorOperations::multiply (y, x, n); break;
        case 1:  juce::FloatVectorOperations::add (y, x, n); break;
        // The result is source 1 minus source 2, so with source 1 unset and source 2 at 0.3 it is
        // 0 - 0.3 = -0.3.
        case 2:  juce::FloatVectorOperations::subtract (y, x, n); break;
        default: break;     // an unknown operation passes source 1 on
    }

    // Sums and differences can leave -1..1; a product of in-range signals never does, and
    // the limit then only keeps a stray input from travelling on.
    juce::FloatVectorOperations::clip (y, y, -1.0f, 1.0f, n);

    // Later pieces overwrite earlier ones, which leaves the last sample of the block on display.
    if (voiceIndex == globalData.currentVoiceIndex)
        unit.displayValue = y[n - 1];
}
