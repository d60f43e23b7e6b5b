#pragma once

#include "dsp/PhasorClock.h"
#include <juce_dsp/juce_dsp.h>
#include <atomic>
#include <cmath>

namespace zu::zudsp
{

/** Sample-by-sample phase generator of the DSP utility module: a rising phase in [0, 1) per
    sample at a frequency in Hz, with tempo sync, a phase offset and a stereo width.

    Unlike the SIMD phasor it writes the first sample at the entry phase, smooths frequency
    changes per sample over 10 ms, and reports whether the phase wrapped during a block.
    Owners that want no ramp set the frequency with setFrequencyWithoutSmooth.

    process accepts blocks of any length; while a frequency ramp runs it renders through its
    scratch buffer (the prepared maximum block size, limited to 16 ... 4096 values) in pieces
    of that size. Only prepare allocates. The width may be set from another thread; every
    other call belongs to the owner's audio thread. Tempo, sync, frequency target, offset
    and position come from PhasorClock, which the SIMD phasor shares. */
template <typename T>
class ZuPhasor : public PhasorClock<T>
{
public:
    ZuPhasor() noexcept = default;

    /** Takes the sample rate (at least 1000 Hz), sets the 10 ms frequency ramp, ends any ramp,
        sizes the scratch buffer (allocates) and restarts the phase at 0. */
    void prepare (const juce::dsp::ProcessSpec& spec);
    /** Restarts the phase at 0; a running frequency ramp continues. */
    void reset() noexcept                               { curPhasePos = T (0); }

    /** Frequency in Hz, taken by magnitude, applied at once. */
    void setFrequencyWithoutSmooth (T hz) noexcept;
    /** Running phase minus the offset, wrapped into [0, 1). */
    T getNonOffsetCurPhasePos() const noexcept;

    /** Stereo width 0..1 mapped to a phase shift of half a cycle at most; thread-safe. */
    void setWidth (T w) noexcept                        { width.exchange (T (0.5) * w); }
    /** Phase shift of channel 1 in cycles; thread-safe. */
    void setWidth2 (T w) noexcept                       { width.exchange (w); }
    T getWidth() const noexcept                         { return width.load(); }

    /** With sync on, jumps to the host phase: where the phase would be had it run at the
        target frequency since the host's position 0 (ppq in quarter notes). */
    void syncToHost (double ppq) noexcept;
    /** With sync on, glides 3 % of the way to the host phase per call, snapping within 0.01. */
    void syncToHost2 (double ppq) noexcept;
    /** With sync on, snaps to the host phase only when within 0.001 (drift correction). */
    void syncToHost3 (double ppq) noexcept;

    /** Returns the phase before advancing it by one sample; the argument is ignored. */
    T processSample (T) noexcept;
    /** Writes numSamples phases into a one- or two-channel block from its start sample
        (channel 1 shifted by the width); more channels than two leave the rest untouched.
        Returns true when the phase wrapped during the block. */
    bool process (juce::dsp::AudioBlock<T>& block, int numSamples) noexcept;

private:
    /** Fractional part; cheap for the non-negative phases this class works with. */
    static T wrap (T x) noexcept
    {
        const T r = x - static_cast<T> (static_cast<long long> (x));
        return r < T (0) ? r + T (1) : r;
    }
    void writeChannels (const T* source, T* left, T* right, int numSamples, T w) noexcept;

    using PhasorClock<T>::syncedState;
    using PhasorClock<T>::frequency;
    using PhasorClock<T>::invSampleRate;
    using PhasorClock<T>::curPhasePos;
    using PhasorClock<T>::phaseOffset;
    using PhasorClock<T>::hostPhase;

    juce::Array<T> phaseBuffer;
    std::atomic<T> width { T (0) };
};

extern template class ZuPhasor<float>;
extern template class ZuPhasor<double>;

} // namespace zu::zudsp
