#pragma once

#include "gui/foundation/Vantor_ColorTheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** An insert slot of the audio-effect rack: a narrow "+" that opens the menu of all effect
    types (the placed ones greyed) and places the chosen one before the unit at its index. */
class AddComp : public juce::Component,
                public juce::SettableTooltipClient
{
public:
    explicit AddComp (int slotIndex);
    ~AddComp() override;

    void paint (juce::Graphics&) override;
    void resized() override { calcGuiBaseStuff(); }
    void calcGuiBaseStuff();
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;

    /** Shows the type menu inside the enclosing editor; without one nothing opens. */
    virtual void OpenPopupMenu();
    /** The type menu for the given placed types. */
    static juce::PopupMenu createTypeMenu (const std::array<bool, 35>& activeTypes);
    /** The menu's answer: a type id places that unit at this slot, 0 (dismissed) does nothing. */
    void menuResult (int result);
    /** The plus sign in a 1100 x 1100 square: two crossing bars with rounded ends. */
    static juce::Path createPlusPath();

    int slotIndex;
    int colourMode = 0;
    bool hovered = false;
    std::array<bool, 35> activeTypes {};
    juce::Component menuTarget;

private:
    juce::SharedResourcePointer<Vantor_ColorTheme> theme;
    juce::Path plusIcon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AddComp)
};
