/*
 * Keeps two parameters and the two thumbs of a slider in step. A parameter change arrives in
 * setValue(), which moves a thumb with ignoreCallbacks set, so that sliderValueChanged() does not
 * send it back. A move of the slider writes both parameters, and a drag opens and closes a change
 * gesture on both.
 */
#include "gui/foundation/TwoValueSliderAttachment.h"

class TwoValueSliderAttachment::Pimpl : public MultiValueAttachedControlBase,
                                        private juce::Slider::Listener
{
public:
    Pimpl (juce::AudioProcessorValueTreeState& s, const juce::String& minID, const juce::String& maxID, juce::Slider& sl)
        : MultiValueAttachedControlBase (s, { minID, maxID }), minParameterID (minID), maxParameterID (maxID), slider (sl)
    {
        auto* minParam = state.getParameter (minID);
        auto* maxParam = state.getParameter (maxID);
        // The slider spans from the minimum's start to the maximum's end: ranges 0 to 10 and 5 to
        // 20 give 0 to 20. Step and skew come from the maximum; if either parameter is missing,
        // the slider keeps its own range.
        if (minParam != nullptr && maxParam != nullptr)
        {
            const auto& lo = minParam->getNormalisableRange();
            const auto& hi = maxParam->getNormalisableRange();
            slider.setRange (lo.start, hi.end, hi.interval);
            slider.setSkewFactor (hi.skew, false);
        }

        sendInitialUpdate();
        // Added last, so what the initial update does to the slider is not taken for a move.
        slider.addListener (this);
    }

    ~Pimpl() override
    {
        slider.removeListener (this);
        removeListeners();
    }

    void setValue (const juce::String& id, float value) override
    {
        // The notifications below are synchronous so that they arrive while the flag is still set;
        // the lock is re-entrant, so sliderValueChanged() can take it again on this thread.
        const juce::ScopedLock sl (lock);
        const juce::ScopedValueSetter<bool> ignore (ignoreCallbacks, true);
        // A thumb may push the other along, so an end below the start pulls the start down.
        if (id == minParameterID)
            slider.setMinValue (value, juce::sendNotificationSync, true);
        else if (id == maxParameterID)
            slider.setMaxValue (value, juce::sendNotificationSync, true);
    }

private:
    void sliderValueChanged (juce::Slider*) override
    {
        {
            const juce::ScopedLock sl (lock);
            if (ignoreCallbacks || juce::ModifierKeys::currentModifiers.isRightButtonDown())
                return;
        }

        // Not under the lock: a parameter tells its listeners holding a lock of its own, and
        // those listeners (this one among them) take this lock, so the two locks are always
        // taken in that order.
        setNewUnnormalisedValue (minParameterID, (float) slider.getMinValue());
        setNewUnnormalisedValue (maxParameterID, (float) slider.getMaxValue());
    }

    void sliderDragStarted (juce::Slider*) override
    {
        // One thumb may push the other, so either parameter can change during a drag.
        for (const auto& id : { minParameterID, maxParameterID })
            if (auto* p = state.getParameter (id))
                p->beginChangeGesture();
    }

    void sliderDragEnded (juce::Slider*) override
    {
        for (const auto& id : { minParameterID, maxParameterID })
            if (auto* p = state.getParameter (id))
                p->endChangeGesture();
    }

    const juce::String minParameterID, maxParameterID;
    juce::Slider& slider;
    bool ignoreCallbacks = false;
    juce::CriticalSection lock;
};

TwoValueSliderAttachment::TwoValueSliderAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& minID,
                                                    const juce::String& maxID, juce::Slider& slider)
    : pimpl (std::make_unique<Pimpl> (state, minID, maxID, slider))
{
}

// Defined here, where Pimpl is complete, as unique_ptr needs that to delete it.
TwoValueSliderAttachment::~TwoValueSliderAttachment() = default;
