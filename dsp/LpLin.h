#pragma once

#include "dsp/TptCore.h"
#include <juce_dsp/juce_dsp.h>

/** Two-pole low-pass on a two-integrator state-variable core, two channels, with a cutoff
    in Hz and a q. The coefficients are computed directly (tan per update, not per sample).

    Until the first setCutoff, setQ or calcCoef its output is 0. prepare takes a new sample
    rate but keeps the coefficients: set the cutoff again after preparing. No allocation. */
template <typename T>
class LpLin : public juce::dsp::ProcessorBase
{
public:
    LpLin() = default;
    ~LpLin() override = default;

    /** Takes a changed sample rate, then clears the state. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    /** Every sample of every channel (two at most) of the block in place. */
    void process (const juce::dsp::ProcessContextReplacing<T>& context) override;
    /** Clears both channels' integrator states. */
    void reset() override;

    /** Cutoff in Hz, limited to 0 .. 0.49 x sample rate; recomputes the coefficients. */
    void setCutoff (T hz) noexcept                      { cutoff = hz; calcCoef(); }
    /** Resonance, limited to at least 0.01; recomputes the coefficients. */
    void setQ (T newQ) noexcept                         { q = newQ; calcCoef(); }
    void calcCoef() noexcept;

    /** One filtered sample of channel 0 or 1. */
    T processSample (T x, int channel) noexcept         { return outGain * core.step (x, channel).low; }

private:
    T sampleRate = T (44100);
    T invSampleRate = T (1) / T (44100);
    T cutoff = T (12000);
    T q = T (0.70710677);
    zu::zudsp::TptCore<T> core;
    T outGain = T (0);
};

extern template class LpLin<float>;
