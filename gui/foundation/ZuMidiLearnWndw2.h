#pragma once

#include "gui/foundation/ZuMidiLearnWndw.h"
#include "gui/lookandfeel/ZuCLAF_ChoiseButton2.h"

/** The learn window of a momentary macro button: everything of the parameter's learn window,
    with the choice of the button's mode ("Momentary" or "Toggle") on top. A mode change is
    written into the macro state as "macrobutton_mode<n>" (1 Toggle, 0 Momentary) and into the
    button's own flag; the window stays open for it. */
class ZuMidiLearnWndw2 : public ZuMidiLearnWndw
{
public:
    /** state: the macro state tree; index: the macro button, from 0; target: the button's parent,
        repainted when the window goes; momentary: the button's flag, true while momentary. */
    ZuMidiLearnWndw2 (juce::ValueTree state, int index, juce::Component* target, bool& momentary, juce::String paramId,
                      juce::Colour, juce::Colour, juce::Colour, juce::Colour, juce::Colour, juce::Colour,
                      juce::String ccText);
    ~ZuMidiLearnWndw2() override;

    void resized() override;

    juce::TextButton& getModeButton() noexcept     { return modeButton; }
    juce::Label& getModeLabel() noexcept           { return modeLabel; }

private:
    void modeChanged();

    juce::SharedResourcePointer<ZuCLAF_ChoiseButton2> choiceLook;
    juce::SharedResourcePointer<ZuCLAF_Label> labelLook;
    int index;
    juce::Label modeLabel;
    juce::TextButton modeButton;
    bool& momentaryFlag;
    juce::ValueTree state;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuMidiLearnWndw2)
};
