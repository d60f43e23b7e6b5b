#pragma once

#include "gui/foundation/MappableButton.h"
#include "gui/foundation/ZuGuiBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

/** A strip of mutually exclusive buttons bound to one stepped parameter through a hidden
    value slider. A click sends the new choice as one gesture; the parameter's own changes
    (automation, undo, the other layer page) light the button only once they have been quiet
    for a moment, and never send a value back. Message thread only. */
class ArpChoiceSelector : public ZuGuiBase
{
public:
    static constexpr int followDelayMs = 100;

    /** Buttons of kind MappableButton carry their choice index and MIDI-learn the parameter. */
    ArpChoiceSelector (juce::StringArray texts, bool learnable);
    ~ArpChoiceSelector() override;

    virtual void setAttachment (juce::AudioProcessorValueTreeState& state, juce::String paramId);
    /** Selects clamp(int(v), 0, N - 1) as a click would, so the parameter follows. */
    void setValue (float v);
    int getCurrentChoice() const noexcept { return current; }
    double getCarrierValue() const { return carrier.getValue(); }
    int getNumChoices() const noexcept { return (int) buttons.size(); }
    juce::TextButton& choice (int index) { return *buttons[(size_t) index]; }

    void timerCallback (int id) override;
    /** Called on every value change of the parameter, from a click or from outside. */
    std::function<void()> onChoiceChanged;

protected:
    void bindCarrier (juce::AudioProcessorValueTreeState& state, const juce::String& paramId);
    void showCarrierValue();
    /** Lights the parameter's current value now; the parameter's later changes follow it. */
    virtual void scheduleFollow();
    void follow();
    void colourChoices (juce::Colour bg, juce::Colour on, juce::Colour off, juce::Colour textOff, juce::Colour textOn);

    std::vector<std::unique_ptr<juce::TextButton>> buttons;
    juce::Slider carrier { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };
    int current = 0;

public:
    void sliderValueChanged (juce::Slider*) override;

private:
    void choiceClicked (int index);

    bool learnable;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArpChoiceSelector)
};
