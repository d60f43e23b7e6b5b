#pragma once

#include "dsp/Scurve.h"
#include <juce_dsp/juce_dsp.h>

class SynthGlobalData;

/** Per-lane vibrato: turns one block of the voice's vibrato LFO (a sine, -1..1) into a block of
    frequency ratios 1 + LFO x depth x fade and multiplies a block of phase increments by it.

    Each note re-arms a delay (10 d^6 seconds, d = synth_vib_delay) during which the pitch is left
    alone, and a fade-in (10 f^6 seconds, f = synth_vib_fade) that brings the depth up from 0.
    The depth (up to 0.15, a swing of +-15 %) follows synth_vib_osc<slot+1>dep through a 50 ms
    ramp at every block. Audio thread only; nothing allocates after construction. */
template <typename T>
class Vibrator
{
public:
    Vibrator();
    ~Vibrator();

    /** Stores the processing spec (sample rate in Hz). The owner then snaps the depth smoother. */
    void prepare (const juce::dsp::ProcessSpec& newSpec) noexcept    { spec = newSpec; }
    /** Depth smoother: current = target, ramp length in samples. */
    void snapDepth (int rampLengthSamples) noexcept;

    /** Asks the next updateParams to re-arm delay and fade (a note start). */
    void setNewNote() noexcept                                      { newNote = true; }

    /** Re-arms delay and fade when a new note is pending, then takes the depth target of `slot`
        (0..3: synth_vib_osc1dep..osc4dep, anything else depth 0). `timeScale` stretches delay
        and fade (1 for every current caller); the last two arguments are not read. */
    void updateParams (juce::dsp::AudioBlock<T>& ratioBlock, juce::dsp::AudioBlock<T>& modBlockA,
                       juce::dsp::AudioBlock<T>& modBlockB, SynthGlobalData& globalData, int slot,
                       int numSamples, T timeScale, T, bool) noexcept;

    /** Applies the vibrato to `incBlock` in place (its own sample count). `ratioBlock` is scratch
        of at least as many samples; `lfoBlock` holds the LFO of this block. */
    void processBlock (juce::dsp::AudioBlock<T>& incBlock, juce::dsp::AudioBlock<T>& ratioBlock,
                       juce::dsp::AudioBlock<T>& lfoBlock, juce::dsp::AudioBlock<T>& modBlockA,
                       juce::dsp::AudioBlock<T>& modBlockB, SynthGlobalData& globalData, int slot,
                       T, T) noexcept;

    /** False only when the next processBlock for `slot` cannot read its LFO block: no depth
        ramp runs, the depth rests at or below the audible floor, and the depth parameter,
        unmodulated, asks for the depth already set. The owner may then skip rendering the LFO.
        A parameter that changes between this call and the block may still start a ramp; hand
        that block an empty LFO block (no channels), and the increments are left alone. */
    bool mayReadLfo (const SynthGlobalData& globalData, int slot) const noexcept;

    // Read-only views for the owner and for tests.
    int getDelayCountdown() const noexcept          { return delayCountdown; }
    T getDepthTarget() const noexcept               { return depthTarget; }
    T getDepthCurrent() const noexcept              { return depthCurrent; }
    T getFadeCurrent() const noexcept               { return fadeCurrent; }
    bool isNewNotePending() const noexcept          { return newNote; }

private:
    juce::SharedResourcePointer<Scurve> scurve;
    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };

    int delayCountdown = 0;             // samples still held before the vibrato starts
    bool newNote = false;               // delay and fade are re-armed by the next updateParams

    // Depth smoother (0..0.15): linear ramp of depthRampLength samples to each new target.
    T depthCurrent = T (0), depthTarget = T (0), depthStep = T (0);
    int depthSamplesLeft = 0, depthRampLength = 0;

    // Fade-in (0..1) after the delay.
    T fadeCurrent = T (1), fadeTarget = T (1), fadeStep = T (0);
    int fadeSamplesLeft = 0, fadeLength = 0;

    juce::dsp::LookupTableTransform<T> depthCurve;   // x^2.5 on 0..1

};

extern template class Vibrator<float>;
