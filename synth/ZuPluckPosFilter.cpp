#include "synth/ZuPluckPosFilter.h"

#include <algorithm>
#include <cmath>
#include <emmintrin.h>

namespace
{
constexpr float sumGain = 9.0f;         // make-up gain of input + delayed copy
constexpr float delayedGain = 11.5f;    // make-up gain of the delayed copy alone
constexpr float lowpassHz = 20.0f;

/** Number of samples at the end of x[0..n) that are +0.0 bit for bit. */
int trailingZeros (const float* x, int n) noexcept
{
    int k = n;
    while (k >= 4)
    {
        const __m128i v = _mm_castps_si128 (_mm_loadu_ps (x + k - 4));
        if (_mm_movemask_epi8 (_mm_cmpeq_epi32 (v, _mm_setzero_si128())) != 0xFFFF)
            break;
        k -= 4;
    }
    while (k > 0)
    {
        const float v = x[k - 1];
        if (! (v == 0.0f && ! std::signbit (v)))
            break;
        --k;
    }
    return n - k;
}

/** Flushes a state within 1e-8 of zero (or not a number) to exactly 0. */
void snapToZero (float& x) noexcept
{
    if (! (x < -1.0e-8f || x > 1.0e-8f))
        x = 0.0f;
}
} // namespace

ZuPluckPosFilter::ZuPluckPosFilter() = default;

void ZuPluckPosFilter::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    spec.sampleRate = newSpec.sampleRate > 0.0 ? newSpec.sampleRate : 44100.0;
    spec.numChannels = 1;
    spec.maximumBlockSize = juce::jmax ((juce::uint32) 1, newSpec.maximumBlockSize);

    maxDelay = (int) std::lround (juce::jmax (0.3 * spec.sampleRate, 1000.0));
    ring.assign ((size_t) juce::jmax (4, maxDelay + 1), 0.0f);

    const auto g = (float) std::tan (juce::MathConstants<double>::pi * (double) lowpassHz / spec.sampleRate);
    lowpassGain = g / (1.0f + g);
    prepared = true;
    setDelayInSamples (combDelay);
    reset();
}

void ZuPluckPosFilter::reset()
{
    std::fill (ring.begin(), ring.end(), 0.0f);
    ringPos = 0;
    zeroRun = (int) ring.size();
    lowpassState = 0.0f;
}

void ZuPluckPosFilter::setDelayInSamples (float samples) noexcept
{
    if (! prepared)
        return;

    combDelay = std::isfinite (samples) ? juce::jlimit (0.0f, (float) maxDelay, samples) : 0.0f;
    const float delay = juce::jlimit (0.0f, (float) ((int) ring.size() - 1), combDelay);
    delayInt = (int) std::floor (delay);
    delayFrac = delay - (float) delayInt;
}

void ZuPluckPosFilter::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    const auto& in = context.getInputBlock();
    auto& out = context.getOutputBlock();

    if (in.getNumChannels() == 0 || out.getNumChannels() == 0)
        return;

    processSamples (in.getChannelPointer (0), out.getChannelPointer (0),
                    (int) juce::jmin (in.getNumSamples(), out.getNumSamples()));
}

void ZuPluckPosFilter::processSamples (const float* input, float* output, int numSamples) noexcept
{
    if (! prepared || numSamples <= 0)
        return;

    const int size = (int) ring.size();
    const int silentIn = trailingZeros (input, numSamples);

    // Nothing in, nothing held (a ring of zeros, a lowpass at rest): the output is zeros. The
    // ring is left as it is, which is the same as writing more zeros into it, since where a
    // ring of zeros starts does not change what it will give back.
    if (silentIn == numSamples && zeroRun >= size && lowpassState == 0.0f)
    {
        lowpassState = 0.0f;
        if (output != input)
            juce::FloatVectorOperations::clear (output, numSamples);
        return;
    }

    float* const line = ring.data();
    int pos = ringPos;
    float s = lowpassState;
    const float G = lowpassGain;
    const int dInt = delayInt;
    const float dFrac = delayFrac;

    // Writes x, reads the delayed copy and moves on, as a delay line pushed then popped does.
    auto comb = [&] (float x) noexcept
    {
        line[pos] = x;
        int index1 = pos + dInt;
        int index2 = index1 + 1;
        if (index2 >= size)
        {
            index1 %= size;
            index2 %= size;
        }
        pos = pos == 0 ? size - 1 : pos - 1;
        const float value1 = line[index1];
        return value1 + dFrac * (line[index2] - value1);
    };

    auto lowpass = [&] (float x) noexcept
    {
        const float v = G * (x - s);
        const float y = v + s;
        s = y + v;
        return y;
    };

    if (delayedOnly)
    {
        for (int i = 0; i < numSamples; ++i)
            output[i] = delayedGain * lowpass (comb (input[i]));
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const float x = input[i];
            output[i] = sumGain * lowpass (x + comb (x));
        }
    }

    ringPos = pos;
    snapToZero (s);
    lowpassState = s;
    zeroRun = silentIn == numSamples ? juce::jmin (size, zeroRun + numSamples) : silentIn;
}
