#pragma once

#include <juce_dsp/juce_dsp.h>

/** Circular delay line per channel (two channels) with a fractional, linearly interpolated
    read and a 70 ms linear glide of the delay time.

    The read happens after the write, so a delay of d samples below 1 gives a lag of d, and
    one of d >= 1 a lag of d - 1; the longest lag is bufferLength - 1 samples.

    Only initialise allocates. Audio thread only after initialise. */
template <typename T>
class ZuSampleDelay
{
public:
    ZuSampleDelay() = default;

    /** Allocates two zeroed lines of bufferLength samples (at least 1) and restarts the write
        positions. numChannels above 2 are not supported; the lines are always two. */
    void initialise (int bufferLength, int numChannels, int delaySamples);
    /** Takes the sample rate, ends any glide and sets the glide length (70 ms). */
    void prepare (const juce::dsp::ProcessSpec& spec) noexcept;

    /** Delay time in seconds (negative counts as 0). The first call jumps; later ones glide
        over 70 ms. */
    void setDelaySec (T seconds) noexcept;
    /** Stored for the owner; the sample path does not read it. Limited to 0 .. bufferLength - 1. */
    void setDelaySamples (int n) noexcept               { delaySamples = juce::jlimit (0, std::max (0, bufferLength - 1), n); }
    int getDelaySamples() const noexcept                { return delaySamples; }

    /** Zeroes the lines; positions and glide stay. */
    void reset() noexcept;

    /** One glide step; the owner runs it once per sample before processSample. */
    void advanceGlide() noexcept;

    /** Writes x into channel 0 or 1 and returns the delayed sample. Returns 0 before initialise. */
    T processSample (T x, int channel) noexcept;

    /** In place: per sample one glide step, then every channel (two at most). With a delay
        time of 0 the input only feeds the lines and the block is left as it is. */
    void process (const juce::dsp::ProcessContextReplacing<T>& context) noexcept;

    /** Delay time in seconds the sample path currently uses. */
    T getDelaySec() const noexcept                      { return delaySec; }

private:
    static constexpr int numLines = 2;

    juce::HeapBlock<char> storage;
    juce::dsp::AudioBlock<T> buffer;
    T currentDelaySec = T (0);
    T targetDelaySec = T (0);
    int rampCounter = 0;
    T rampStep = T (0);
    int rampLength = 0;
    bool firstSet = true;
    T delaySec = T (0);
    T cachedDelaySec[numLines] = { T (0), T (0) };
    T sampleRate = T (44100);
    int delaySamples = 128;
    int bufferLength = 1024;
    T requestedDelaySec = T (0);
    T frac[numLines] = { T (0), T (0) };
    int readOffset[numLines] = { 1, 1 };
    int writePos[numLines] = { 0, 0 };
};

extern template class ZuSampleDelay<float>;
