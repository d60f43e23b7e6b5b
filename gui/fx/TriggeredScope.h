#pragma once

#include "fx/ZuScopeSampleFifo.h"
#include "gui/foundation/Vantor_ColorTheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

/** The rack's oscilloscope. Three threads, three stages: the audio thread copies each block into
    a lock-free FIFO per channel of the sample hand-over (ZuScopeSampleFifo, which the processor
    owns beside the scope, so the tap needs no editor code; no lock, no allocation, no wait, and
    what does not fit is dropped); the render thread reduces the samples to one min/max pair per
    pixel column in a ring of 4096 columns, finds the latest rising zero crossing and draws the
    trace into an image at the display's pixel scale; the message thread only draws that image,
    polled by a 20 ms timer. The display runs only while the scope is showing, enabled and not
    minimised; otherwise both its timer and the render thread stop, and the FIFOs fill up and
    then drop. */
class TriggeredScope : public juce::Component,
                       public juce::MultiTimer,
                       public juce::TimeSliceClient,
                       public juce::Value::Listener
{
public:
    enum TriggerMode { freeRun = 0, risingEdge = 1, fallingEdge = 2 };

    /** Shows the samples of the given hand-over, which must outlive the scope. Renders on the given
        thread, never deleting it; with none it makes, starts and owns one. */
    TriggeredScope (ZuScopeSampleFifo& samples, juce::TimeSliceThread* thread);
    ~TriggeredScope() override;

    /** The channels of the display and of its hand-over. Reallocates: only while no samples
        arrive and no render runs. */
    void setNumChannels (int numChannels);
    void setNumSamplesPerPixel (int samplesPerPixel);
    void setVerticalZoomFactor (float zoom);
    void setVerticalZoomOffset (float offset, int channel);
    void setTriggerMode (int mode);
    void setColorMode (int mode);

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
    bool isActive() const noexcept          { return active; }
    float getVerticalZoomFactor() const noexcept { return zoomFactor.load(); }
    TriggerMode getTriggerMode() const noexcept { return triggerMode.load(); }
    const juce::Array<float>& getVerticalOffsets() const noexcept { return offsets; }

    juce::Value minimisedState;             // refers to the scope unit's minimise toggle

    static constexpr int ringLength = 4096;
    static constexpr int freshImageColourId = 0x1231e11;

private:
    struct Channel
    {
        Channel();
        int countdown = 4;
        int writePos = 0;
        juce::HeapBlock<float> minRing, maxRing;
        float runningMax = -1.0f, runningMin = 1.0f;
        juce::HeapBlock<float> work;        // the samples taken from the hand-over for one render
    };

    void makeChannels (int numChannels);

    ZuScopeSampleFifo& samples;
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
    std::atomic<bool> needsRepaint { true };
    bool active = false;
    juce::Image displayImage, backgroundImage;
    juce::CriticalSection displayLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TriggeredScope)
};
