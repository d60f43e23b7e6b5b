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

    void paint (juce::Graphics&) override;

private:
    int useTimeSlice() override;

    juce::TimeSliceThread* renderThread;
    int numChannels = 1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TriggeredScope)
};
