#pragma once

#include <cmath>
#include <juce_dsp/juce_dsp.h>

/** Bit-depth reducer for up to two channels, in place.

    Samples are rounded onto the grid floor (v * scale + 0.5) * step. Owners pass
    scale = L / 2 and step = 2 / L for L levels across -1..+1, and a dither amount of about
    half a step. Three quantisers:
      mode 0: first-order error feedback, uniform dither added inside the quantiser;
      mode 1: second-order error feedback, no dither;
      mode 2: plain rounding of the signal plus a faint noise; states cleared each call.
    Any other mode leaves the block untouched. Only channels 0 and 1 are quantised.

    Nothing allocates after prepare; the block handed to processBlk must not be longer than
    the prepared maximum (that is the length of the noise channel). */
template <typename SampleType>
class BitCrusher
{
public:
    BitCrusher() = default;

    /** Sizes the noise channel for maxBlockSize samples (keeping storage of an unchanged
        size) and reseeds the dither generator. The quantiser states are left alone. */
    void prepare (int maxBlockSize)
    {
        const auto length = (size_t) juce::jmax (1, maxBlockSize);
        if (noise.getNumSamples() != length || noiseData.get() == nullptr)
        {
            noiseData.free();
            noise = juce::dsp::AudioBlock<SampleType> (noiseData, 1, length, 16);
        }
        noise.clear();
        random.setSeedRandomly();
    }

    /** Per-block form: one scale and one step for the whole block. */
    void processBlk (juce::dsp::AudioBlock<SampleType>& block, SampleType scale, SampleType step,
                     SampleType ditherAmount, int mode) noexcept
    {
        run (block, [scale] (size_t) { return scale; }, [step] (size_t) { return step; }, ditherAmount, mode);
    }

    /** Per-sample form: sample i uses channel 0 of scaleBlk and of stepBlk at index i; both
        must hold at least as many samples as block. */
    void processBlk (juce::dsp::AudioBlock<SampleType>& block, juce::dsp::AudioBlock<SampleType> scaleBlk,
                     juce::dsp::AudioBlock<SampleType> stepBlk, SampleType ditherAmount, int mode) noexcept
    {
        const auto* scales = scaleBlk.getChannelPointer (0);
        const auto* steps = stepBlk.getChannelPointer (0);
        run (block, [scales] (size_t i) { return scales[i]; }, [steps] (size_t i) { return steps[i]; }, ditherAmount, mode);
    }

    /** Drains the integrators once a channel has gone quiet, so no idle limit cycle keeps
        sounding: tiny states become 0; while |last output| < 0.01 the first integrator is
        scaled by leak and the second by 0.9. */
    void flushAndLeak (SampleType leak) noexcept
    {
        for (int c = 0; c < 2; ++c)
        {
            if (std::abs (integ1[c]) <= tiny) integ1[c] = 0;
            if (std::abs (integ2[c]) <= tiny) integ2[c] = 0;
            if (std::abs (lastOut[c]) <= tiny) lastOut[c] = 0;
            if (std::abs (lastOut[c]) < SampleType (0.01))
            {
                integ1[c] *= leak;
                integ2[c] *= SampleType (0.9);
            }
        }
    }

    SampleType integ1[2] {};    // first error integrator per channel (modes 0 and 1)
    SampleType integ2[2] {};    // second error integrator per channel (mode 1)
    SampleType lastOut[2] {};   // last quantised sample per channel

private:
    static constexpr SampleType tiny = SampleType (1.0e-8);

    static SampleType quantise (SampleType v, SampleType scale, SampleType step) noexcept
    {
        // Values of 2^23 and beyond are whole already; floor would only cost time.
        const SampleType u = v * scale + SampleType (0.5);
        return (std::abs (u) < SampleType (8388608) ? std::floor (u) : u) * step;
    }

    template <typename ScaleAt, typename StepAt>
    void run (juce::dsp::AudioBlock<SampleType>& block, ScaleAt scaleAt, StepAt stepAt,
              SampleType ditherAmount, int mode) noexcept
    {
        const auto n = juce::jmin (block.getNumSamples(), noise.getNumSamples());
        const auto numChannels = juce::jmin<size_t> (block.getNumChannels(), 2);
        auto* nz = noise.getNumChannels() > 0 ? noise.getChannelPointer (0) : nullptr;

        if (mode != 1 && nz != nullptr)
        {
            for (size_t i = 0; i < n; ++i)
                nz[i] = (SampleType) ((random.nextFloat() - 0.5f) * 2.0f);
            juce::FloatVectorOperations::multiply (nz, ditherAmount, (int) n);
        }

        if (mode == 0 && nz != nullptr)
        {
            for (size_t i = 0; i < n; ++i)
                for (size_t c = 0; c < numChannels; ++c)
                {
                    auto* x = block.getChannelPointer (c) + i;
                    const bool audible = std::abs (*x) >= SampleType (0.005);
                    const SampleType in = audible ? *x : SampleType (0);
                    const SampleType d = audible ? nz[i] : SampleType (0);
                    integ1[c] = integ1[c] - lastOut[c] + in;
                    lastOut[c] = quantise (integ1[c] + d, scaleAt (i), stepAt (i));
                    *x = lastOut[c];
                }
        }
        else if (mode == 1)
        {
            for (size_t i = 0; i < n; ++i)
                for (size_t c = 0; c < numChannels; ++c)
                {
                    auto* x = block.getChannelPointer (c) + i;
                    const SampleType in = std::abs (*x) >= SampleType (0.009) ? *x : SampleType (0);
                    integ1[c] = integ1[c] - lastOut[c] + in;
                    integ2[c] = integ2[c] - lastOut[c] + integ1[c];
                    lastOut[c] = quantise (integ2[c], scaleAt (i), stepAt (i));
                    *x = lastOut[c];
                }
        }
        else if (mode == 2 && nz != nullptr)
        {
            juce::FloatVectorOperations::multiply (nz, SampleType (0.1), (int) n);
            for (size_t c = 0; c < block.getNumChannels(); ++c)
                juce::FloatVectorOperations::add (block.getChannelPointer (c), nz, (int) n);

            for (size_t c = 0; c < numChannels; ++c)
            {
                auto* x = block.getChannelPointer (c);
                for (size_t i = 0; i < n; ++i)
                    x[i] = std::abs (x[i]) < SampleType (0.005) ? SampleType (0) : quantise (x[i], scaleAt (i), stepAt (i));
            }

            for (int c = 0; c < 2; ++c)
                integ1[c] = integ2[c] = lastOut[c] = 0;
        }

        flushAndLeak (mode == 0 ? SampleType (0.98) : SampleType (0.9));
    }

    juce::Random random;
    juce::dsp::AudioBlock<SampleType> noise;    // one channel, maximum block size
    juce::HeapBlock<char> noiseData;

    JUCE_DECLARE_NON_COPYABLE (BitCrusher)
};
