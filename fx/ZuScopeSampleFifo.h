#pragma once

#include <juce_dsp/juce_dsp.h>

#include <atomic>

/** The oscilloscope's sample hand-over, the part of the scope the audio side needs: one
    lock-free single-producer/single-consumer FIFO per channel, filled by the scope tap on the
    audio thread and emptied by the display's render thread, and the flag that says new samples
    came. The display (TriggeredScope, in the editor's folders) reads from it; the processor owns
    it, so the tap runs and is tested without any editor code.

    Audio thread: addSamples only (no lock, no allocation, no wait; what does not fit is dropped,
    the waiting samples stay). Render thread: readWaiting and the flag. Message thread:
    setNumChannels, before any audio flows. */
class ZuScopeSampleFifo
{
public:
    static constexpr int fifoSize = 32768;   // slots per channel: at most 32767 samples wait

    ZuScopeSampleFifo();                     // one channel

    /** Reallocates: only while no samples arrive and none are read. At least one channel. */
    void setNumChannels (int numChannels);
    int getNumChannels() const noexcept      { return channels.size(); }

    //== audio thread: each channel of the block into its FIFO, then the new-samples flag is raised
    void addSamples (const juce::AudioBuffer<float>&) noexcept;
    /** The samples as a one-channel block. */
    void addSamples (const float* samples, int numSamples) noexcept;
    void addSamples (const juce::dsp::AudioBlock<float>&) noexcept;

    //== render thread
    bool hasNewSamples() const noexcept      { return newSamples.load(); }
    void clearNewSamples() noexcept          { newSamples = false; }
    /** Moves every sample waiting in a channel's FIFO to `dest` (room for fifoSize samples) and
        returns how many; a channel the hand-over does not have gives none. */
    int readWaiting (int channel, float* dest) noexcept;
    int getNumSamplesWaiting (int channel) const noexcept;

private:
    struct Channel
    {
        Channel();
        juce::AbstractFifo fifo { fifoSize };
        juce::HeapBlock<float> store;
    };

    /** Copies what fits of the samples; only the reading side may move the read index, so a
        full FIFO drops the new samples. */
    static void write (Channel& channel, const float* samples, int numSamples) noexcept;

    juce::OwnedArray<Channel> channels;
    std::atomic<bool> newSamples { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuScopeSampleFifo)
};
