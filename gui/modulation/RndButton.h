#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A text button that tells the handlers of a click whether it was made with the right mouse
    button (a randomise button: left randomises, right initialises). */
class RndButton : public juce::TextButton
{
public:
    RndButton() = default;
    ~RndButton() override;

    using juce::TextButton::clicked;

    /** Runs before the listeners and onClick of the same click. */
    void clicked (const juce::ModifierKeys& modifiers) override;

    int rightClickFlag = 0;   // 1 when the last click was a right click

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RndButton)
};
