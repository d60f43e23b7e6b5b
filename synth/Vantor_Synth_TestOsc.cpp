/*
 * Renders a sine from a phase counted in cycles, which carries over between process calls so that
 * consecutive blocks join without a jump; pitch is worked out once per block and held constant
 * within it.
 */
#include "synth/Vantor_Synth_TestOsc.h"

#include "model/SynthGlobalData.h"

#include <cmath>

void Vantor_Synth_TestOsc::prepare (double rate) noexcept
{
    sampleRate = rate > 0.0 ? rate : 44100.0;
    phase = 0.0;
}

void Vantor_Synth_TestOsc::start (float note) noexcept
{
    currentNote = note;
    phase = 0.0;
}

double Vantor_Synth_TestOsc::frequencyFor (const SynthGlobalData& g, double tuningRatio) const noexcept
{
    const double bend = g.pitchBend >= 0.0f ? g.pitchBend * g.pbrange_hi : g.pitchBend * g.pbrange_lo;
    // synth_fine counts in hundredths of a semitone. Note 81 with no offsets gives 12 semitones,
    // so 440 x 2 = 880 Hz.
    const double semis = (double) currentNote - 69.0 + g.synth_transp + g.synth_fine * 0.01 + bend;
    const double ratio = std::isfinite (tuningRatio) && tuningRatio > 0.0 ? tuningRatio : 1.0;
    return 440.0 * std::exp2 (semis / 12.0) * ratio;
}

void Vantor_Synth_TestOsc::process (juce::dsp::AudioBlock<float>& pair, const SynthGlobalData& g, double tuningRatio,
                                    float gain, int numSamples) noexcept
{
    const int n = juce::jmin (numSamples, (int) pair.getNumSamples());
    if (n <= 0 || pair.getNumChannels() < 1)
        return;

    // Above Nyquist the sine would alias into a wrong pitch; such a note is silent.
    const double inc = juce::jlimit (0.0, 0.5, frequencyFor (g, tuningRatio) / sampleRate);
    auto* left = pair.getChannelPointer (0);

    for (int i = 0; i < n; ++i)
    {
        left[i] = gain * (float) std::sin (juce::MathConstants<double>::twoPi * phase);
        phase += inc;
        // One subtraction is enough to wrap, because inc is at most 0.5.
        if (phase >= 1.0)
            phase -= 1.0;
    }

    // The clamp turns every higher increment into exactly 0.5. The loop has still advanced the
    // phase, so it keeps running through the silence.
    if (inc >= 0.5)
        juce::FloatVectorOperations::clear (left, n);

    for (size_t c = 1; c < pair.getNumChannels(); ++c)
        juce::FloatVectorOperations::copy (pair.getChannelPointer (c), left, n);
}
