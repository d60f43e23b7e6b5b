#pragma once

#include "gui/foundation/Vantor_ColorTheme.h"

#include <juce_dsp/juce_dsp.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

/** The rack's oscilloscope. Three threads, three stages: the audio thread copies each block into
    a lock-free FIFO per channel (addSamples: no lock, no allocation, no wait; what does not fit
    is dropped); the render thread reduces the samples to one min/max pair per pixel column in a
    ring of 4096 columns, finds the latest rising zero crossing and draws the trace into an image
    at the display's pixel scale; the message thread only draws that image, polled by a 20 ms
    timer. The display runs only while the scope is showing, enabled and not minimised; otherwise
    both its timer and the render thread stop, and the FIFOs fill up and then drop. */
class TriggeredScope : public juce::Component,
                       public juce::MultiTimer,
                       public juce::TimeSliceClient,
                       public juce::Value::Listener
{
public:
    enum TriggerMode { freeRun = 0, risingEdge = 1, fallingEdge = 2 };

    /** Renders on the given thread, never deleting it; with none it makes, starts and owns one. */
    explicit TriggeredScope (juce::TimeSliceThread* thread);
    ~TriggeredScope() override;

    /** Reallocates: only while no samples arrive and no render runs. */
    void setNumChannels (int numChannels);
    void setNumSamplesPerPixel (int samplesPerPixel);
    void setVerticalZoomFactor (float zoom);
    void setVerticalZoomOffset (float offset, int channel);
    void setTriggerMode (int mode);
    void setColorMode (int mode);

    //== audio thread
    void addSamples (const juce::AudioBuffer<float>&) noexcept;
    void addSamples (const float* samples, int numSamples) noexcept;
    void addSamples (const juce::dsp::AudioBlock<float>&) noexcept;

    /** Starts or stops the repaint timer and the render thread for the scope's current state. */
    void handleDispTimer();

    void visibilityChanged() override       { handleDispTimer(); }
    void parentHierarchyChanged() override  { handleDispTimer(); }
    void enablementChanged() override       { handleDispTimer(); }
    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback (int timerId) override;
    int useTimeSlice() override;
    void valueChanged (juce::Value&) override { handleDispTimer(); }

    //== render thread (public for tests, which drive a render without the thread)
    void processPendingSamples();
    int getTriggerPos();
    void renderImage();
    void createBgImg();

    /** A copy of the last rendered image, taken under the display lock. */
    juce::Image getDisplayImageCopy();
    int getNumSamplesWaiting (int channel) const noexcept;
    bool isActive() const noexcept          { return active; }
    float getVerticalZoomFactor() const noexcept { return zoomFactor.load(); }
    TriggerMode getTriggerMode() const noexcept { return triggerMode.load(); }
    const juce::Array<float>& getVerticalOffsets() const noexcept { return offsets; }

    juce::Value minimisedState;             // refers to the scope unit's minimise toggle

    static constexpr int ringLength = 4096, fifoSize = 32768;
    static constexpr int freshImageColourId = 0x1231e11;

private:
    struct Channel
    {
        Channel();
        int countdown = 4;
        int writePos = 0;
        juce::HeapBlock<float> minRing, maxRing;
        float runningMax = -1.0f, runningMin = 1.0f;
        juce::AbstractFifo fifo { fifoSize };
        juce::HeapBlock<float> store, work;
    };

    juce::TimeSliceThread* renderThread = nullptr;
    std::unique_ptr<juce::TimeSliceThread> ownedThread;
    juce::SharedResourcePointer<Vantor_ColorTheme> theme;
    std::atomic<TriggerMode> triggerMode { risingEdge };
    std::atomic<int> samplesPerPixel { 4 };
    std::atomic<float> zoomFactor { 1.0f };
    juce::Array<float> offsets;
    float triggerLevel = 0.0f, triggerPosition = 0.0f;
    std::atomic<float> displayScale { 1.0f };
    std::atomic<int> colourMode { 0 };
    juce::OwnedArray<Channel> channels;
    std::atomic<bool> newSamples { false }, needsRepaint { true };
    bool active = false;
    juce::Image displayImage, backgroundImage;
    juce::CriticalSection displayLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TriggeredScope)
};
