#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A macro button: a press inverts it; in momentary mode the release turns it off again. A
    right click opens the macro learn window (controller and mode) instead of pressing. */
class MomentaryButton : public juce::TextButton
{
public:
    MomentaryButton (juce::ValueTree uiState, int modeIndex);
    ~MomentaryButton() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    const int modeIndex;        // 0 for macro 3, 1 for macro 4: picks the mode key
    bool learnable = true;
    bool momentary = false;
    juce::String paramID;

private:
    void openLearnWindow();

    juce::ValueTree uiState;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MomentaryButton)
};
