#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

/** Listens to several parameters for one control. A change may arrive on any thread (host
    automation, the audio thread): it is only stored in an atomic slot, and the control is moved
    on the message thread, at once when the change came from there, else through an asynchronous
    update that replays every parameter's latest value. */
class MultiValueAttachedControlBase : public juce::AudioProcessorValueTreeState::Listener,
                                      public juce::AsyncUpdater
{
public:
    MultiValueAttachedControlBase (juce::AudioProcessorValueTreeState&, const juce::StringArray& parameterIDs);
    ~MultiValueAttachedControlBase() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void handleAsyncUpdate() override;
    /** Moves the control to a parameter's value; message thread. */
    virtual void setValue (const juce::String& parameterID, float value) = 0;

    /** Writes one parameter from a control value (in the parameter's own range); unknown IDs
        and unchanged values write nothing. */
    void setNewUnnormalisedValue (const juce::String& parameterID, float value);

protected:
    /** Takes the parameters' current values and moves the control to them; the subclass calls
        it once its control is ready. */
    void sendInitialUpdate();
    /** Stops listening to the parameters. */
    void removeListeners();

    juce::AudioProcessorValueTreeState& state;
    const juce::StringArray ids;

private:
    std::unique_ptr<std::atomic<float>[]> lastValues;
    bool listening = true;
};
