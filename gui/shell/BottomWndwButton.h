#pragma once

#include "gui/lookandfeel/ZuCLAF_FlatButton.h"
#include "gui/foundation/ZuGuiBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The page selector of the bottom panel: a column of four radio buttons over the host
    parameter that holds the page, so the page is saved, automated and undone like any other
    parameter. A click writes the parameter as one undo step; a parameter change (click,
    automation, undo, preset) switches the page at once and lights its button on the next
    tick of a one-shot 100 ms timer. */
class BottomWndwButton : public ZuGuiBase
{
public:
    BottomWndwButton();
    ~BottomWndwButton() override;

    /** Binds the selector to the parameter; a second call replaces the first binding. */
    void setAttachment (juce::AudioProcessorValueTreeState&, const juce::String& paramId);

    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;
    void timerCallback (int timerID) override;
    void colorMapping() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** The page the parameter holds, truncated; may lie outside 0..3 (the callers clamp). */
    int getValue() const noexcept { return (int) valueHolder.getValue(); }
    int getCurrentIndex() const noexcept { return currentIndex; }

    /** Runs after every change of the value, on the message thread. */
    std::function<void()> onValueChange;

    static constexpr int numButtons = 4;
    static constexpr int buttonTimer = 0;
    static constexpr int buttonTimerMs = 100;

    std::array<juce::TextButton, numButtons> buttons;

private:
    juce::SharedResourcePointer<ZuCLAF_FlatButton> look;
    int currentIndex = 0;
    juce::Slider valueHolder { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };                          // never shown: holds the parameter's value
    std::unique_ptr<juce::ParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BottomWndwButton)
};
