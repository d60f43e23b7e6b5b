#pragma once

#include <juce_dsp/juce_dsp.h>
#include <vector>

/** Pick position of the plucked string: a feed-forward comb (the input plus a copy delayed by
    a fraction of the string) followed by a 20 Hz first-order lowpass and a fixed make-up gain.
    It shapes the excitation before it enters the string; the comb's notches fall on the
    partials that have a node at the pick point.

    Output per sample, y being the input delayed by the comb delay:
    9 x lowpass (x + y), or 11.5 x lowpass (y) when only the delayed copy is used.

    prepare() sizes the comb line (the only allocating call); everything else is audio-thread
    safe. */
class ZuPluckPosFilter : public juce::dsp::ProcessorBase
{
public:
    ZuPluckPosFilter();
    ~ZuPluckPosFilter() override = default;

    /** Sample rate (Hz); sizes the comb for max (0.3 x sample rate, 1000) samples. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    /** Clears the comb line and the lowpass. */
    void reset() override;
    /** Runs comb and lowpass over channel 0 of the context (in place allowed). */
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    /** The same over raw pointers (may alias), numSamples samples. */
    void processSamples (const float* input, float* output, int numSamples) noexcept;

    /** Comb delay in samples, limited to 0 .. the line's capacity; ignored before prepare. */
    void setDelayInSamples (float samples) noexcept;
    float getDelayInSamples() const noexcept    { return combDelay; }
    int getMaximumDelay() const noexcept        { return maxDelay; }

    bool delayedOnly = false;       // use only the delayed copy (bowed / blown excitation)

private:
    juce::dsp::ProcessSpec spec { 44100.0, 512, 1 };
    int maxDelay = 0;               // samples
    float combDelay = 0.0f;         // samples
    bool prepared = false;
    // The comb line: a ring written backwards and read delayInt and delayInt + 1 samples behind
    // the sample just written, interpolated linearly; kept inline, since a call per sample for
    // the write and the read costs more than the comb itself.
    std::vector<float> ring;        // max (4, maxDelay + 1) samples
    int ringPos = 0;                // write and read position, counts down
    int delayInt = 0;               // whole samples of the comb delay
    float delayFrac = 0.0f;         // its fraction, 0..1
    int zeroRun = 0;                // trailing +0 samples written, up to the ring size
    // The 20 Hz lowpass, a first-order TPT section: its gain G = g / (1 + g), g = tan (pi fc / fs).
    float lowpassGain = 0.0f;
    float lowpassState = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuPluckPosFilter)
};
