#pragma once

#include "gui/foundation/MappableButton.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_FlatButton.h"

#include <array>

/** The two buttons "Osc1" and "Osc2" under the PD display. The choice is kept in a hidden
    slider; a change of the slider lights the matching button on the next 100 ms tick. */
class PdDispSelectButton : public ZuGuiBase
{
public:
    PdDispSelectButton();
    ~PdDispSelectButton() override;

    void resized() override;
    void timerCallback (int timerID) override;
    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;
    void colorMapping() override;

    /** Lights button v (negative: the first, beyond the last: the last) with notification. */
    void setValue (float v);
    /** The chosen index from the hidden slider, limited to the buttons. */
    int getChoice() const noexcept;

    static constexpr int buttonCount = 2, radioGroup = 1000, syncTimer = 0, syncMs = 100;

    int currentIndex = 0;
    juce::Slider valueSlider { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };
    std::array<MappableButton, buttonCount> buttons;

private:
    juce::SharedResourcePointer<ZuCLAF_FlatButton> buttonLook;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PdDispSelectButton)
};
