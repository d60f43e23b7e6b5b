#pragma once

#include "dsp/PhasorClock.h"
#include "dsp/SseLanes.h"
#include <juce_dsp/juce_dsp.h>
#include <cmath>

/** Phase generator behind every periodic modulation signal: writes a rising phase in [0, 1)
    into an audio block, one value per sample, four phases per SSE vector (two for double).

    The frequency follows a short linear ramp that advances one step per block, so the inner
    loop carries no per-sample parameter work: the whole block runs at one increment. The
    first sample of a block is one increment past the phase at entry.

    Modes: free-running (wraps at 1), one-shot (climbs to 0.9999 and holds there until the
    owner moves the phase), a constant phase offset added to every output sample, and a
    stereo form whose second channel is shifted by a width.

    Blocks are generated in place from their start sample; any block length is accepted, the
    phasor owns no buffer. Allocates nothing; every call belongs to the owner's audio thread.
    Tempo, sync, frequency target, offset and position come from PhasorClock, which the
    sample-by-sample phasor shares. */
template <typename T>
class ZuSsePhasor : public zu::zudsp::PhasorClock<T>
{
public:
    ZuSsePhasor() noexcept;

    /** Takes the sample rate (at least 1000 Hz), sets the frequency ramp to trunc(0.0003 x rate)
        blocks (14 at 48 kHz), ends any ramp and restarts the phase at 0. */
    void prepare (const juce::dsp::ProcessSpec& spec) noexcept;
    /** Restarts the phase at 0 and ends any frequency ramp; offset, sync, one-shot and width stay. */
    void reset() noexcept;
    /** One-shot: the phase stops just below 1 instead of wrapping (process only). */
    void setOneshotState (bool shouldBeOneshot) noexcept { oneshotState = shouldBeOneshot; }

    /** Stereo width 0..1 mapped to a phase shift of half a cycle at most. */
    void setWidth (T w) noexcept                        { width = T (0.5) * w; }
    /** Phase shift of channel 1 in cycles. */
    void setWidth2 (T w) noexcept                       { width = w; }
    T getWidth() const noexcept                         { return width; }

    /** With sync on, places the phase where it would be had it run at the target frequency
        since the host's position 0 (ppq: position in quarter notes); otherwise does nothing. */
    void syncToHost (double ppq) noexcept;

    /** Writes numSamples phases into channel 0 of the block from its start sample. One
        frequency ramp step is taken per call, even for an empty block. Always returns true. */
    bool process (juce::dsp::AudioBlock<T>& block, int numSamples) noexcept;
    /** Moves on as process would over numSamples samples (one frequency ramp step, the same
        phase to the bit) without writing them, for a block nobody will read. */
    void advance (int numSamples) noexcept;
    /** Free-running channel 0 as process, whatever the one-shot mode; on a two-channel block
        channel 1 is channel 0 shifted by the width and wrapped (a copy at width 0). */
    bool processStereo (juce::dsp::AudioBlock<T>& block, int numSamples) noexcept;

private:
    void render (T* out, int numSamples, T inc, bool oneshot) noexcept;
    template <bool oneshot, bool offset>
    void renderMode (T* out, int numSamples, T inc) noexcept;
    static T wrapPhase (T x) noexcept                   { return x - std::floor (x); }
    static T oneshotLimit() noexcept                    { return static_cast<T> (0.9999f); }

    using Clock = zu::zudsp::PhasorClock<T>;
    using Clock::syncedState;
    using Clock::frequency;
    using Clock::invSampleRate;
    using Clock::curPhasePos;
    using Clock::phaseOffset;

    bool oneshotState = false;
    T width = T (0);
};

//==============================================================================
template <typename T>
ZuSsePhasor<T>::ZuSsePhasor() noexcept = default;

template <typename T>
void ZuSsePhasor<T>::prepare (const juce::dsp::ProcessSpec& spec) noexcept
{
    this->prepareClock (spec, 0.0003);
}

template <typename T>
void ZuSsePhasor<T>::reset() noexcept
{
    curPhasePos = T (0);
    frequency.setCurrentAndTargetValue (frequency.getTargetValue());
}

template <typename T>
void ZuSsePhasor<T>::syncToHost (double ppq) noexcept
{
    T phase;
    if (syncedState && this->hostPhase (ppq, phase))
        curPhasePos = phase;
}

template <typename T>
bool ZuSsePhasor<T>::process (juce::dsp::AudioBlock<T>& block, int numSamples) noexcept
{
    const T f = frequency.getNextValue();

    if (numSamples <= 0)
        return true;

    render (block.getChannelPointer (0), numSamples, f * invSampleRate, oneshotState);
    return true;
}

template <typename T>
void ZuSsePhasor<T>::advance (int numSamples) noexcept
{
    const T inc = frequency.getNextValue() * invSampleRate;
    const bool oneshot = oneshotState;
    const auto settle = [oneshot] (T ramp) noexcept { return oneshot ? std::min (ramp, oneshotLimit()) : wrapPhase (ramp); };

    // renderMode's anchor steps, stretch by stretch: the last lane of a stretch's last group
    // sits (groups x lanes) increments past the anchor, computed as one product and one sum.
    constexpr int lanes = SseLanes<T>::size;
    constexpr int stretch = 64;
    T anchor = curPhasePos;
    int i = 0;

    while (i + lanes <= numSamples)
    {
        const int groups = std::min ((numSamples - i) / lanes, stretch / lanes);
        const T steps = static_cast<T> (groups * lanes);
        const T product = steps * inc;
        anchor = settle (anchor + product);
        i += groups * lanes;
    }

    for (; i < numSamples; ++i)
        anchor = settle (anchor + inc);

    curPhasePos = anchor;
}

template <typename T>
bool ZuSsePhasor<T>::processStereo (juce::dsp::AudioBlock<T>& block, int numSamples) noexcept
{
    const T f = frequency.getNextValue();

    if (numSamples <= 0)
        return true;

    T* left = block.getChannelPointer (0);
    render (left, numSamples, f * invSampleRate, false);

    if (block.getNumChannels() == 2)
    {
        T* right = block.getChannelPointer (1);

        // A shift by whole cycles changes nothing, so any width (negative ones included)
        // reduces to one in [0, 1) and every sum stays below 2.
        const T w = wrapPhase (width);

        if (w > T (0))
        {
            for (int i = 0; i < numSamples; ++i)
            {
                const T v = left[i] + w;
                right[i] = v - static_cast<T> (static_cast<int> (v));
            }
        }
        else
        {
            std::copy (left, left + numSamples, right);
        }
    }

    curPhasePos = wrapPhase (curPhasePos);
    return true;
}

template <typename T>
void ZuSsePhasor<T>::render (T* out, int numSamples, T inc, bool oneshot) noexcept
{
    // The mode is chosen once per block; the group loop is compiled for each.
    const bool offset = phaseOffset != T (0);

    if (oneshot)
        offset ? renderMode<true, true> (out, numSamples, inc) : renderMode<true, false> (out, numSamples, inc);
    else
        offset ? renderMode<false, true> (out, numSamples, inc) : renderMode<false, false> (out, numSamples, inc);
}

template <typename T>
template <bool oneshot, bool offset>
void ZuSsePhasor<T>::renderMode (T* out, int numSamples, T inc) noexcept
{
    using L = SseLanes<T>;

    // Sample k after an anchor phase a is a + k x inc, so the groups of a stretch do not
    // depend on one another; the anchor moves on once per stretch, which keeps k x inc small.
    constexpr int stretch = 64;

    const T o = phaseOffset;
    const T limit = oneshotLimit();
    const T offsetLimit = static_cast<T> (static_cast<double> (o) + 0.9999);

    const auto incLanes = L::broadcast (inc);
    const auto stepLanes = L::broadcast (static_cast<T> (L::size));
    const auto offsetLanes = L::broadcast (o);
    const auto limitLanes = L::broadcast (limit);
    const auto offsetLimitLanes = L::broadcast (offsetLimit);

    const auto shape = [&] (typename L::Reg ramp) noexcept
    {
        if constexpr (oneshot && offset)
            return L::wrap (L::min (L::add (ramp, offsetLanes), offsetLimitLanes));
        else if constexpr (oneshot)
            return L::min (ramp, limitLanes);
        else if constexpr (offset)
            return L::wrap (L::add (ramp, offsetLanes));
        else
            return L::wrap (ramp);
    };

    const auto shapeOne = [&] (T ramp) noexcept
    {
        if constexpr (oneshot && offset)
            return wrapPhase (std::min (ramp + o, offsetLimit));
        else if constexpr (oneshot)
            return std::min (ramp, limit);
        else if constexpr (offset)
            return wrapPhase (ramp + o);
        else
            return wrapPhase (ramp);
    };

    const auto settle = [&] (T ramp) noexcept { return oneshot ? std::min (ramp, limit) : wrapPhase (ramp); };

    T anchor = curPhasePos;
    int i = 0;

    while (i + L::size <= numSamples)
    {
        const int groups = std::min ((numSamples - i) / L::size, stretch / L::size);
        const auto anchorLanes = L::broadcast (anchor);
        auto steps = L::counting();
        auto ramp = anchorLanes;

        for (int g = 0; g < groups; ++g, i += L::size)
        {
            ramp = L::add (anchorLanes, L::mul (steps, incLanes));
            L::store (out + i, shape (ramp));
            steps = L::add (steps, stepLanes);
        }

        anchor = settle (L::last (ramp));
    }

    for (; i < numSamples; ++i)
    {
        const T ramp = anchor + inc;
        out[i] = shapeOne (ramp);
        anchor = settle (ramp);
    }

    curPhasePos = anchor;
}

extern template class ZuSsePhasor<float>;
extern template class ZuSsePhasor<double>;
