#include "dsp/ZuLimiter.h"
#include <cmath>

ZuLimiter::FastEnvelope::FastEnvelope (float timeConstantSeconds, float sampleRateHz) noexcept
    : EnvDetectorForLimiter (timeConstantSeconds, sampleRateHz)
{
    setCoef();
}

void ZuLimiter::FastEnvelope::setCoef() noexcept
{
    setCoefForLogRatio (-4.6051702f);   // ln (1/100)
}

//==============================================================================
void ZuLimiter::WorkBuffer::allocate (size_t numChannels, size_t numSamples)
{
    block = juce::dsp::AudioBlock<float> (storage, numChannels, numSamples);
    block.clear();
}

ZuLimiter::ZuLimiter()
{
    initialize();
}

void ZuLimiter::initialize()
{
    spec = { 1000.0, 10, 2 };
    attack.setSampleRate (1000.0f);
    attack.setTc (0.001f);
    release.setSampleRate (1000.0f);
    release.setTc (0.01f);
    lookAheadSamples = static_cast<int> (attack.getSampleRate() * 0.001f);
    attack.setTc (0.001f);
    release.setTc (0.01f);
    reset();
}

void ZuLimiter::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    attack.setSampleRate (static_cast<float> (spec.sampleRate));
    release.setSampleRate (static_cast<float> (spec.sampleRate));

    bufferSize = std::max (minBufferSize, static_cast<int> (spec.maximumBlockSize));
    const auto n = static_cast<size_t> (bufferSize);

    // Input copies, magnitudes and the delay always have two rows: the limiter handles one
    // or two channels whatever channel count it was prepared with.
    inputCopy.allocate (2, n);
    delayLines.allocate (2, n);
    gainBuffer.allocate (1, n);
    peakBuffer.allocate (1, n);
    magnitude.allocate (2, n);

    dirty = true;
    reset();
}

void ZuLimiter::reset()
{
    if (! dirty)
        return;

    if (bufferSize > 0)
    {
        inputCopy.clear();
        delayLines.clear();
        gainBuffer.clear();
        peakBuffer.clear();
        magnitude.clear();
    }

    holdCounter = 0;
    writeIndex = 0;
    heldPeak = threshGain;
    envelope = threshGain;
    dirty = false;
}

void ZuLimiter::setThreshDB (float dB) noexcept
{
    threshDB = dB;
    threshGain = dB > -100.0f ? std::exp (dB * 0.05f * 2.3025851f) : 0.0f;
}

void ZuLimiter::setAtkSec (float seconds) noexcept
{
    const float samples = attack.getSampleRate() * seconds;

    // A look-ahead as long as the line would read the slot being written (no delay at all).
    lookAheadSamples = samples > 0.0f ? static_cast<int> (std::min (samples, static_cast<float> (maxLookAheadSamples))) : 0;
    attack.setTc (seconds);
}

void ZuLimiter::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    dirty = true;

    const auto& input = context.getInputBlock();
    auto& output = context.getOutputBlock();
    const int numChannels = static_cast<int> (std::min<size_t> (input.getNumChannels(), 2));

    if (numChannels == 0 || bufferSize == 0)
        return;

    const auto numSamples = output.getNumSamples();

    for (size_t start = 0; start < numSamples; start += static_cast<size_t> (bufferSize))
    {
        const auto len = std::min (numSamples - start, static_cast<size_t> (bufferSize));
        auto outPiece = output.getSubBlock (start, len);
        processPiece (input.getSubBlock (start, len), outPiece, numChannels, context.isBypassed);
    }

    if (std::abs (envelope) <= 1.0e-8f)
        envelope = 0.0f;
}

void ZuLimiter::processPiece (const juce::dsp::AudioBlock<const float>& input,
                              juce::dsp::AudioBlock<float>& output,
                              int numChannels, bool bypassed) noexcept
{
    using FVO = juce::FloatVectorOperations;
    const int n = static_cast<int> (output.getNumSamples());

    for (int c = 0; c < numChannels; ++c)
    {
        FVO::copy (inputCopy.channel ((size_t) c), input.getChannelPointer ((size_t) c), n);
        FVO::abs (magnitude.channel ((size_t) c), inputCopy.channel ((size_t) c), n);
    }

    float* peak = peakBuffer.channel (0);
    if (numChannels == 2)
        FVO::max (peak, magnitude.channel (0), magnitude.channel (1), n);
    else
        FVO::copy (peak, magnitude.channel (0), n);

    float* gain = gainBuffer.channel (0);
    const float thresh = threshGain;
    const float attackCoef = attack.getCoef();
    const float releaseCoef = release.getCoef();
    const int lookAhead = lookAheadSamples;

    // Peak hold and follower: the only truly sequential part. The envelope is stored and
    // turned into a gain afterwards, off the follower's dependency chain.
    for (int i = 0; i < n; ++i)
    {
        // A peak that is not a number fails the comparison and cannot latch the envelope.
        const float candidate = peak[i] > thresh ? peak[i] : thresh;

        // Written as selects rather than a branch: on real audio the outcome is too
        // irregular to predict.
        ++holdCounter;
        const bool replace = (holdCounter >= lookAhead) | (candidate > heldPeak);
        heldPeak = replace ? candidate : heldPeak;
        holdCounter = replace ? 0 : holdCounter;
        const float target = heldPeak;

        // In single precision the follower stalls where its step drops below half an ulp,
        // short of the target by about ulp / (1 - coefficient) (3e-5 for a 100 ms release):
        // once a step makes no progress the envelope lands on the target, so a settled
        // gain is exactly 1.
        const float next = target + (envelope - target) * (target > envelope ? attackCoef : releaseCoef);
        envelope = next == envelope ? target : next;
        gain[i] = envelope;
    }

    for (int i = 0; i < n; ++i)
        gain[i] = gain[i] != thresh ? thresh / std::max (gain[i], thresh) : 1.0f;

    // Look-ahead delay. Each sample is written before the delayed one is read, so a
    // look-ahead of 0 is no delay rather than a full line.
    for (int c = 0; c < numChannels; ++c)
    {
        const float* in = inputCopy.channel ((size_t) c);
        float* line = delayLines.channel ((size_t) c);
        float* out = output.getChannelPointer ((size_t) c);
        int w = writeIndex;

        for (int i = 0; i < n; ++i)
        {
            line[w] = in[i];
            out[i] = line[(w - lookAhead) & delayMask];
            w = (w + 1) & delayMask;
        }
    }

    writeIndex = (writeIndex + n) & delayMask;

    if (! bypassed)
        for (int c = 0; c < numChannels; ++c)
            FVO::multiply (output.getChannelPointer ((size_t) c), gain, n);
}
