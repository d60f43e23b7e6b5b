/*
 * Delays audio by writing each sample into a circular line and reading a linearly interpolated
 * point behind it. setDelaySec only moves a target; advanceGlide brings the time actually in use
 * one step closer per sample, and processSample turns that time into a read offset and fraction,
 * per channel, when it has changed. process runs the two in that order, so a caller driving
 * processSample itself has to call advanceGlide first. Until initialise has run there are no lines
 * to read or write.
 */
#include "dsp/ZuSampleDelay.h"
#include <cmath>

template <typename T>
void ZuSampleDelay<T>::initialise (int newBufferLength, int /*numChannels*/, int newDelaySamples)
{
    bufferLength = std::max (1, newBufferLength);
    // The block is only a view: storage owns the memory, which is allocated here uninitialised,
    // hence the clear.
    buffer = juce::dsp::AudioBlock<T> (storage, (size_t) numLines, (size_t) bufferLength);
    buffer.clear();
    writePos[0] = writePos[1] = 0;
    delaySamples = newDelaySamples;

    // Offsets computed for another length may no longer fit the lines.
    cachedDelaySec[0] = cachedDelaySec[1] = T (-1);
}

template <typename T>
void ZuSampleDelay<T>::prepare (const juce::dsp::ProcessSpec& spec) noexcept
{
    sampleRate = static_cast<T> (spec.sampleRate);
    rampCounter = 0;
    currentDelaySec = targetDelaySec;
    rampLength = static_cast<int> (std::floor (sampleRate * T (0.07)));

    // Offsets depend on the rate: recompute them at the next sample.
    cachedDelaySec[0] = cachedDelaySec[1] = T (-1);
}

template <typename T>
void ZuSampleDelay<T>::setDelaySec (T seconds) noexcept
{
    const T s = seconds > T (0) ? seconds : T (0);
    requestedDelaySec = s;

    if (firstSet)
    {
        firstSet = false;
        rampCounter = 0;
        currentDelaySec = targetDelaySec = s;
        return;
    }

    // Repeating the current target must not restart a running glide.
    if (s == targetDelaySec)
        return;

    if (rampLength > 0)
    {
        targetDelaySec = s;
        // A new target departs from wherever the glide stands and takes the full length again: at
        // 48 kHz, going from 0 to 0.01 s takes 3360 steps of about 0.000003 s.
        rampStep = (s - currentDelaySec) / static_cast<T> (rampLength);
        rampCounter = rampLength;
    }
    else
    {
        rampCounter = 0;
        currentDelaySec = targetDelaySec = s;
    }
}

template <typename T>
void ZuSampleDelay<T>::reset() noexcept
{
    buffer.clear();
}

template <typename T>
void ZuSampleDelay<T>::advanceGlide() noexcept
{
    if (rampCounter > 0)
    {
        --rampCounter;
        // The last step assigns the target itself, so rounding in the repeated additions leaves no
        // residue.
        currentDelaySec = rampCounter == 0 ? targetDelaySec : currentDelaySec + rampStep;
        delaySec = currentDelaySec;
    }
    else
    {
        delaySec = targetDelaySec;
    }
}

template <typename T>
T ZuSampleDelay<T>::processSample (T x, int channel) noexcept
{
    if (buffer.getNumChannels() == 0)
        return T (0);

    T* line = buffer.getChannelPointer ((size_t) channel);
    int& w = writePos[channel];

    line[w] = x;
    if (++w >= bufferLength)
        w = 0;

    if (delaySec != cachedDelaySec[channel])
    {
        cachedDelaySec[channel] = delaySec;
        const T d = delaySec * sampleRate;
        const T whole = std::floor (d);
        frac[channel] = std::min (d - whole, T (1));

        // The interpolation partner sits one sample further back, so the offset stops one
        // short of the line length; beyond that the partner would be the newest sample.
        // Longer delays hold at the oldest sample.
        if (! (whole > T (0)))
            readOffset[channel] = 1;
        else if (whole > static_cast<T> (bufferLength - 1))
        {
            readOffset[channel] = std::max (1, bufferLength - 1);
            frac[channel] = bufferLength > 1 ? T (1) : T (0);
        }
        else
            readOffset[channel] = static_cast<int> (whole);
    }

    // w already points past the sample just written, so offset 1 is the newest. A delay of 2.25
    // samples gives offset 2 and fraction 0.25, a lag of 1.25.
    int r = w - readOffset[channel];
    if (r < 0)
        r += bufferLength;
    int r2 = r - 1;
    if (r2 < 0)
        r2 += bufferLength;

    return line[r] + frac[channel] * (line[r2] - line[r]);
}

template <typename T>
void ZuSampleDelay<T>::process (const juce::dsp::ProcessContextReplacing<T>& context) noexcept
{
    auto& block = context.getOutputBlock();
    const auto numChannels = std::min<size_t> (block.getNumChannels(), (size_t) numLines);
    const auto numSamples = block.getNumSamples();

    if (buffer.getNumChannels() == 0)
        return;

    if (requestedDelaySec != T (0))
    {
        for (size_t i = 0; i < numSamples; ++i)
        {
            // Stepped outside the channel loop so that both channels read with the same delay
            // time.
            advanceGlide();

            for (size_t c = 0; c < numChannels; ++c)
            {
                T* data = block.getChannelPointer (c);
                data[i] = processSample (data[i], static_cast<int> (c));
            }
        }
        return;
    }

    // The lines still fill at zero delay, so a later non-zero delay finds recent input; the glide
    // stands still meanwhile.
    for (size_t c = 0; c < numChannels; ++c)
    {
        const T* data = block.getChannelPointer (c);
        T* line = buffer.getChannelPointer (c);
        int& w = writePos[c];

        for (size_t i = 0; i < numSamples; ++i)
        {
            line[w] = data[i];
            if (++w >= bufferLength)
                w = 0;
        }
    }
}

template class ZuSampleDelay<float>;
