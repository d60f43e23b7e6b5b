#pragma once

#include <juce_dsp/juce_dsp.h>
#include <cmath>

namespace zu::zudsp
{

/** The timing state both phase generators keep: sample rate, tempo, tempo sync, the smoothed
    frequency target, the phase offset and the running phase, with their setters.

    The generators derive from it and add how they ramp and render. It is never used on its
    own, so it neither allocates nor has anything virtual; every call belongs to the owner's
    audio thread. */
template <typename T>
class PhasorClock
{
public:
    bool isInitialized() const noexcept                 { return initialized; }

    /** Host tempo in beats per minute, at least 10. */
    void setBpm (T newBpm) noexcept
    {
        bpm = newBpm > T (10) ? newBpm : T (10);
        updateSamplesPerBeat();
    }
    T getBpm() const noexcept                           { return bpm; }
    void updateSamplesPerBeat() noexcept                { samplesPerBeat = T (60) * sampleRate / bpm; }
    /** Samples per beat at the current tempo and rate. */
    T getSamplesPerBeat() const noexcept                { return samplesPerBeat; }

    /** Tempo sync switch, on above 0.5; only the host sync calls read it. */
    void setSyncedState (T value) noexcept              { syncedState = value > T (0.5); }
    bool getSyncedState() const noexcept                { return syncedState; }

    /** Frequency target in Hz, taken by magnitude and approached over the generator's ramp;
        non-finite values are ignored. */
    void setFrequency (T hz) noexcept
    {
        if (std::isfinite (hz))
            frequency.setTargetValue (std::abs (hz));
    }
    /** The frequency target in Hz (not the ramp's current position). */
    T getFrequency() const noexcept                     { return frequency.getTargetValue(); }
    /** Phase increment per sample at the target frequency (cycles per sample). */
    T getPhaseIncFactor() const noexcept                { return invSampleRate * frequency.getTargetValue(); }

    /** Phase offset in cycles added to every output sample, limited to [0, 0.9999]. */
    void setPhaseOffset (T offset) noexcept
    {
        if (offset == phaseOffset)
            return;

        if (offset > T (0.9999))
            offset = T (0.9999);
        if (! (offset >= T (0)))
            offset = T (0);

        phaseOffset = offset;
    }
    T getPhaseOffset() const noexcept                   { return phaseOffset; }
    /** Running phase, without the offset. */
    T getCurPhasePos() const noexcept                   { return curPhasePos; }
    /** Moves the running phase (cycles, expected in [0, 1)); neither wrapped nor limited. */
    void setPos (T pos) noexcept                        { curPhasePos = pos; }

protected:
    PhasorClock() noexcept = default;
    ~PhasorClock() = default;

    /** Takes the sample rate (at least 1000 Hz), sets the frequency ramp to trunc(rate x
        rampSeconds) steps, ends any ramp and restarts the phase at 0. */
    void prepareClock (const juce::dsp::ProcessSpec& spec, double rampSeconds) noexcept
    {
        const auto rate = static_cast<T> (spec.sampleRate);
        sampleRate = rate > T (1000) ? rate : T (1000);
        invSampleRate = T (1) / sampleRate;
        samplesPerBeat = sampleRate * T (60) / bpm;
        frequency.reset (static_cast<int> (static_cast<double> (sampleRate) * rampSeconds));
        curPhasePos = T (0);
        initialized = true;
    }

    /** Where the phase would be had it run at the target frequency since the host's
        position 0 (ppq in quarter notes); false when that is not a finite number. */
    bool hostPhase (double ppq, T& phase) const noexcept
    {
        const double cycles = ppq * static_cast<double> (samplesPerBeat)
                              * static_cast<double> (invSampleRate * frequency.getTargetValue());
        if (! std::isfinite (cycles))
            return false;

        phase = static_cast<T> (cycles - std::floor (cycles));
        if (phase >= T (1))   // a fraction just below 1 may round up to 1
            phase = T (0);
        return true;
    }

    bool syncedState = false;
    bool initialized = false;
    juce::SmoothedValue<T, juce::ValueSmoothingTypes::Linear> frequency { T (0.1) };
    T sampleRate = T (48000);
    T invSampleRate = T (1) / T (48000);
    T samplesPerBeat = T (24000);
    T bpm = T (120);
    T curPhasePos = T (0);
    T phaseOffset = T (0);
};

} // namespace zu::zudsp
