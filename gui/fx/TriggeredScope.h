#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The oscilloscope display. It renders on a time-slice thread it is given and never
    starts a thread of its own; the rack's scope unit feeds it. */
class TriggeredScope : public juce::Component,
                       private juce::TimeSliceClient
{
public:
    explicit TriggeredScope (juce::TimeSliceThread* thread);
    ~TriggeredScope() override;

    void setNumChannels (int numChannels);

    /** Audio thread: queues samples for display. Never blocks or allocates; samples that do
        not fit while the display lags behind are dropped. */
    void addSamples (const float* samples, int numSamples) noexcept;

    /** Display side: takes up to maxSamples queued samples; returns how many were read. */
    int readSamples (float* dest, int maxSamples) noexcept;

    void paint (juce::Graphics&) override;

private:
    int useTimeSlice() override;

    juce::TimeSliceThread* renderThread;
    int numChannels = 1;
    static constexpr int fifoSize = 16384;
    juce::AbstractFifo fifo { fifoSize };
    juce::HeapBlock<float> fifoData { (size_t) fifoSize, true };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TriggeredScope)
};
