#pragma once

#include "gui/foundation/MappableButton.h"
#include "gui/lookandfeel/ZuCLAF_ModSelBtn.h"
#include "gui/foundation/ZuGuiBase.h"

/** The page row of the docked generator editor: five pages ("LFO 1 & 2", "S&H",
    "SEQ/MEnv1" .. "SEQ/MEnv3") and "Close", drawn as one segmented control. A click asks the
    enclosing bottom modulation panel to apply the page. */
class ModSelButton : public ZuGuiBase
{
public:
    ModSelButton();
    ~ModSelButton() override;

    /** Switches on button int(page), held within 0..5, and applies it as a click does. */
    void setValue (float page);
    /** The page last chosen, 0..5 (5 is "Close"). */
    int getValue() const noexcept { return (int) valueHolder.getValue(); }
    int getCurrentIndex() const noexcept { return currentIndex; }

    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;
    void timerCallback (int timerID) override;
    void resized() override;

    static constexpr int numButtons = 6;
    static constexpr int closeIndex = 5;
    static constexpr int buttonTimer = 0, buttonTimerMs = 100;

    std::array<MappableButton, numButtons> buttons;

private:
    juce::SharedResourcePointer<ZuCLAF_ModSelBtn> look;
    int currentIndex = 0;
    juce::Slider valueHolder { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };                          // never shown

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModSelButton)
};
