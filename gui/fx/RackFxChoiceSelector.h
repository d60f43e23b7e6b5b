#pragma once

#include "gui/foundation/MappableButton.h"
#include <juce_audio_processors/juce_audio_processors.h>
#include "gui/foundation/Vantor_ColorTheme.h"
#include "gui/lookandfeel/ZuCLAF_FtypeButton.h"

/** A column of radio buttons for a choice parameter. A hidden slider carries the parameter:
    every change of it (click, automation, restore, Initialize) lights the matching button
    without a click notification, so the lit button always names the value and a host change is
    never written back. A click on another button writes its index; onClick runs after any click. */
class RackFxChoiceSelector : public juce::Component
{
public:
    struct Geometry
    {
        float buttonShare, gapShare;     // of the column's height less 2, and of what the buttons leave
        int backgroundRole = 43;         // theme role behind the buttons (the panel's body colour)
        double fontSize = 0.95;          // button text, of the button's height
    };

    RackFxChoiceSelector (const juce::StringArray& texts, const juce::String& tooltip, Geometry geometry);
    ~RackFxChoiceSelector() override;

    void setAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& paramId);
    /** Sets the parameter through the hidden slider, as a restore or Initialize does. */
    void setChoice (double value);
    void setColorMode (int skin);

    void paint (juce::Graphics&) override;
    void resized() override;

    int getSelectedIndex() const noexcept { return selected; }

    std::function<void()> onClick;
    juce::OwnedArray<MappableButton> buttons;
    juce::Slider slider { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };

private:
    juce::SharedResourcePointer<Vantor_ColorTheme> theme;
    juce::SharedResourcePointer<ZuCLAF_FtypeButton> look;
    const Geometry geometry;
    int skin = 0, selected = 0;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    void showValue();
    void buttonClicked (int index);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RackFxChoiceSelector)
};
