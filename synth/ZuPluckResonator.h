#pragma once

#include <juce_dsp/juce_dsp.h>
#include <vector>

class OscData;
class SynthGlobalData;

/** The string of the plucked-string section: a fractional delay line closed into a loop
    through a per-pass gain (the decay) and a one-pole averaging filter (the damping of high
    partials), a Karplus-Strong loop.

    Per sample, with x the input: v = x + last output; v enters the delay line and y leaves it
    d samples later; s = 0.5 (feedback y + s); s is the output and the next last output. The
    averaging filter has gain `feedback` at DC and a third of it at Nyquist.

    The loop's own delay (one sample of feedback plus the averaging filter's phase delay at the
    fundamental) is taken off the delay line, so the loop period is sample rate / frequency and
    the string sounds at its note at every pitch.

    prepare() sizes the one-second delay line (the only allocating call); everything else is
    audio-thread safe. States that decay below 1e-8 are flushed, and the line is cleared once
    the loop has been silent for longer than the string, so nothing decays into denormals. */
class ZuPluckResonator : public juce::dsp::ProcessorBase
{
public:
    explicit ZuPluckResonator (OscData& oscData);
    ~ZuPluckResonator() override = default;

    /** Sample rate (Hz) and maximum block size; sizes the line for one second of delay. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    /** Clears the delay line, the delay smoother and the last output; the loop state survives. */
    void reset() override;
    /** Runs the loop over channel 0 of the context (in place allowed). */
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    /** The same loop over raw pointers (may alias), numSamples samples. */
    void processSamples (const float* input, float* output, int numSamples) noexcept;

    /** Tunes the string to MIDI note `note` (clamped to 0..127, A4 = 440 Hz) and clears it. */
    void setMidiNote (SynthGlobalData& globalData, int note) noexcept;
    /** Retunes by `tune` + `fine` semitones from the note, without glide. Returns the delay
        length in samples. */
    float setTuneFine (float tune, float fine) noexcept;
    /** Loop gain per pass so that a circulating signal falls by 60 dB in `seconds` at the
        current frequency (call after tuning). Returns the feedback, 0..1. */
    float setDacay (float seconds) noexcept;

    int getMidiNote() const noexcept            { return midiNote; }
    float getFrequency() const noexcept         { return frequency; }       // Hz
    float getDelayLength() const noexcept       { return delayLength; }     // samples
    float getFeedback() const noexcept          { return feedback; }        // gain per pass
    int getMaximumDelay() const noexcept        { return maxDelay; }        // samples
    float getLoopState() const noexcept         { return loopState; }

private:
    void updateDelayLength() noexcept;
    /** Zeroes the delay line and puts its position back at the start. */
    void clearLine() noexcept;

    juce::dsp::ProcessSpec spec { 44100.0, 512, 1 };
    // The delay line: a ring written backwards, read delayInt and delayInt + 1 samples behind
    // the write position and interpolated linearly (kept inline; one call per sample for the
    // push, the delay and the read cost more than the loop itself).
    std::vector<float> line;        // maxDelay + 1 samples, at least 4
    int linePos = 0;                // write and read position, counts down
    juce::dsp::FirstOrderTPTFilter<double> delaySmoother;   // 0.5 Hz lowpass on the delay length
    int maxDelay = 0;               // samples, one second
    int midiNote = 0;               // 0..127
    float frequency = 100.0f;       // Hz
    float delayLength = 1.0f;       // samples, the smoother's target
    float feedback = 0.0f;          // loop gain per pass, 0..1
    float lastOutput = 0.0f;
    float loopState = 0.0f;         // state of the averaging filter
    int quietSamples = 0;           // consecutive samples the loop has carried nothing audible
    bool lineCleared = true;        // the line holds only zeros since the last quiet flush
    bool prepared = false;
    OscData& oscData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuPluckResonator)
};
