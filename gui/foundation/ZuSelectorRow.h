#pragma once

#include "gui/foundation/MappableButton.h"
#include "gui/foundation/ZuGuiBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** A row of joined radio buttons bound to one stepped parameter through a hidden slider: the
    buttons are a picture of the slider's value. A click on a button writes its index to the
    slider (and so the parameter); a change of the slider lights the matching button from a
    100 ms poll, so automation never writes back. The poll stops once the row is hidden and
    the next value change starts it again. Message thread only. */
class ZuSelectorRow : public ZuGuiBase
{
public:
    /** The derived row gives the buttons their look. */
    explicit ZuSelectorRow (const juce::StringArray& texts);
    ~ZuSelectorRow() override;

    /** Binds the hidden slider to the parameter and lights the button of its value. */
    void setAttachment (juce::AudioProcessorValueTreeState&, const juce::String& parameterID);

    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;
    void timerCallback (int timerID) override;

    int getNumChoices() const noexcept       { return buttons.size(); }
    int getCurrentValue() const noexcept     { return currentValue; }
    /** The slider's value as a choice index: truncated, clamped to the choices. */
    int getSliderChoice() const noexcept;
    juce::Slider& getValueSlider() noexcept  { return valueSlider; }
    MappableButton& getButton (int i) noexcept { return *buttons.getUnchecked (i); }

    static constexpr int pollTimer = 0, pollMs = 100;

protected:
    /** Lays the buttons out in n equal cells of `cellFactor` of the inner width, centred. */
    void layOutCells (float cellFactor);
    /** Runs whenever the parameter's value changes, user or host. */
    virtual void choiceChanged (int /*choice*/) {}

    juce::Slider valueSlider { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };
    juce::OwnedArray<MappableButton> buttons;
    int currentValue = 0;

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuSelectorRow)
};
