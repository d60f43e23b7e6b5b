#include "dsp/ZuPhasor.h"

namespace zu::zudsp
{

template <typename T>
void ZuPhasor<T>::prepare (const juce::dsp::ProcessSpec& spec)
{
    phaseBuffer.resize (juce::jlimit (16, 4096, static_cast<int> (spec.maximumBlockSize)));
    this->prepareClock (spec, 0.01);
}

template <typename T>
void ZuPhasor<T>::setFrequencyWithoutSmooth (T hz) noexcept
{
    if (std::isfinite (hz))
        frequency.setCurrentAndTargetValue (std::abs (hz));
}

template <typename T>
T ZuPhasor<T>::getNonOffsetCurPhasePos() const noexcept
{
    const T p = curPhasePos - phaseOffset;
    return p < T (0) ? p + T (1) : p;
}

template <typename T>
void ZuPhasor<T>::syncToHost (double ppq) noexcept
{
    T h;
    if (syncedState && hostPhase (ppq, h))
        curPhasePos = h;
}

template <typename T>
void ZuPhasor<T>::syncToHost2 (double ppq) noexcept
{
    T h;
    if (! (syncedState && hostPhase (ppq, h)))
        return;

    // The distance ignores the wrap: 0.99 facing 0.01 glides downwards.
    if (std::abs (curPhasePos - h) < T (0.01))
        curPhasePos = h;
    else
        curPhasePos = T (0.97) * curPhasePos + T (0.03) * h;
}

template <typename T>
void ZuPhasor<T>::syncToHost3 (double ppq) noexcept
{
    T h;
    if (syncedState && hostPhase (ppq, h) && std::abs (curPhasePos - h) < T (0.001))
        curPhasePos = h;
}

template <typename T>
T ZuPhasor<T>::processSample (T) noexcept
{
    const T f = frequency.getNextValue();
    const T out = wrap (curPhasePos + phaseOffset);
    curPhasePos = wrap (curPhasePos + f * invSampleRate);
    return out;
}

template <typename T>
void ZuPhasor<T>::writeChannels (const T* source, T* left, T* right, int numSamples, T w) noexcept
{
    std::copy (source, source + numSamples, left);

    if (right == nullptr)
        return;

    if (w == T (0))
        std::copy (source, source + numSamples, right);
    else
        for (int i = 0; i < numSamples; ++i)
            right[i] = wrap (source[i] + w);
}

template <typename T>
bool ZuPhasor<T>::process (juce::dsp::AudioBlock<T>& block, int numSamples) noexcept
{
    const T start = curPhasePos;
    const T o = phaseOffset;

    // A shift by whole cycles changes nothing: any width (negative ones included) reduces
    // to one in [0, 1); one that is not finite leaves the channels equal.
    T w = width.load();
    w -= std::floor (w);
    if (! (w >= T (0) && w < T (1)))
        w = T (0);

    if (numSamples <= 0 || block.getNumChannels() == 0)
        return false;

    T* left = block.getChannelPointer (0);
    T* right = block.getNumChannels() >= 2 ? block.getChannelPointer (1) : nullptr;

    // A ramp can only be pending after prepare, which sizes the scratch; should it ever be
    // empty, the ramp ends here rather than being rendered through nothing.
    if (frequency.isSmoothing() && phaseBuffer.isEmpty())
        frequency.setCurrentAndTargetValue (frequency.getTargetValue());

    if (! frequency.isSmoothing())
    {
        const T inc = frequency.getTargetValue() * invSampleRate;
        T p = curPhasePos;

        if (right == nullptr || w == T (0))
        {
            for (int i = 0; i < numSamples; ++i)
            {
                left[i] = o == T (0) ? p : wrap (o + p);
                p = wrap (p + inc);
            }

            if (right != nullptr)
                std::copy (left, left + numSamples, right);
        }
        else
        {
            for (int i = 0; i < numSamples; ++i)
            {
                const T v = o == T (0) ? p : wrap (o + p);
                left[i] = v;
                right[i] = wrap (v + w);
                p = wrap (p + inc);
            }
        }

        curPhasePos = wrap (curPhasePos + inc * static_cast<T> (numSamples));
        return start > curPhasePos;
    }

    // Ramp in progress: one frequency step per sample, rendered through the scratch buffer
    // in pieces no longer than it, so a block longer than the prepared size stays in bounds.
    T* scratch = phaseBuffer.getRawDataPointer();
    const int capacity = phaseBuffer.size();
    T p = curPhasePos;

    for (int done = 0; done < numSamples;)
    {
        const int n = std::min (capacity, numSamples - done);

        for (int i = 0; i < n; ++i)
        {
            scratch[i] = o == T (0) ? p : wrap (o + p);
            const T f = frequency.getNextValue();
            p = wrap (f * invSampleRate + p);
        }

        writeChannels (scratch, left + done, right != nullptr ? right + done : nullptr, n, w);
        done += n;
    }

    curPhasePos = p;
    return start > curPhasePos;
}

template class ZuPhasor<float>;
template class ZuPhasor<double>;

} // namespace zu::zudsp
