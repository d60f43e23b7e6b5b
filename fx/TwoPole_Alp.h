#pragma once

#include <cmath>
#include <juce_dsp/juce_dsp.h>
#include "dsp/TptCore.h"

/** Second-order all-pass section for one or two channels: unity gain at every frequency, a
    phase shift running from 0 through 180 degrees at the cutoff to 360 degrees, over a band
    whose breadth Q sets. A trapezoidal state-variable core whose output is the input minus
    2/Q times the band-pass state; the cutoff is prewarped with a rational tangent, cheap
    enough to move it at every sample.

    Callers keep the cutoff below half the (effective) sample rate and Q above 0; the section
    itself does not check either. Allocates nothing. T is float or double; both process
    single-precision blocks. */
template <typename T>
class TwoPole_Alp : public juce::dsp::ProcessorBase
{
public:
    TwoPole_Alp() = default;
    ~TwoPole_Alp() override = default;

    /** Takes a new sample rate (cutoffs then map as if it were at least 4410 Hz) and clears the
        states; the coefficients are left as they are. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    /** Filters channels 0 and 1 of the block in place. */
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    /** Clears both channels' states; cutoff, Q and coefficients stay. */
    void reset() override;
    /** Sets every state whose magnitude is at most limit to 0, so a decay ends in silence. */
    void flushTinyStates (T limit) noexcept
    {
        for (auto* s : { &core.ic1eq[0], &core.ic1eq[1], &core.ic2eq[0], &core.ic2eq[1] })
            if (std::abs (*s) <= limit)
                *s = T (0);
    }

    /** Cutoff in Hz; recomputes the coefficients. */
    void setCutoff (float fc) noexcept          { cutoff = (T) fc; calcCoef(); }
    /** Q (> 0); recomputes the coefficients. */
    void setQ (float q) noexcept                { Q = (T) q; calcCoef(); }
    /** Coefficients from the stored cutoff, Q and inverse rate. */
    void calcCoef() noexcept;

    /** One sample of channel 0 or 1; returns the all-pass output. */
    T processSample (T x, int channel) noexcept
    {
        return x + m * core.step (x, channel).band;
    }

    /** Rational approximation of tan (w), exact to a few ulp well below pi/2; pole at pi/2. */
    static T fastTan (T w) noexcept
    {
        const T w2 = w * w;
        return w * (((w2 - T (378)) * w2 + T (17325)) * w2 - T (135135))
                 / (((T (28) * w2 - T (3150)) * w2 + T (62370)) * w2 - T (135135));
    }

    T getCutoff() const noexcept                { return cutoff; }     // Hz
    T getQ() const noexcept                     { return Q; }

private:
    static constexpr T pi = (T) 3.141592653589793;

    T sampleRate = T (4410);                    // Hz, as given to the last prepare
    T inverseRate = T (1) / T (4410);           // 1 / max (sample rate, 4410)
    T cutoff = T (4000);                        // Hz
    T Q = T (0.707);
    zu::zudsp::TptCore<T> core;                 // states and a1..a3
    T m = T (0);                                // band weight in the output, -2/Q
};

extern template class TwoPole_Alp<float>;
extern template class TwoPole_Alp<double>;
