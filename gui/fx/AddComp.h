#pragma once

#include "gui/foundation/Vantor_ColorTheme.h"
#include "fx/ZuRackFx_MainEngine.h"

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
    /** Whether each type id, 0 up to the engine's last, is placed in the rack. */
    using PlacedTypes = std::array<bool, ZuRackFx_MainEngine::lastTypeId + 1>;

    /** The type menu for the given placed types. */
    static juce::PopupMenu createTypeMenu (const PlacedTypes& activeTypes);
    /** The menu's answer: a type id places that unit at this slot, 0 (dismissed) does nothing. */
    void menuResult (int result);
    /** The plus sign in a 1100 x 1100 square: two crossing bars with rounded ends. */
    static juce::Path createPlusPath();

    int slotIndex;
    int colourMode = 0;
    bool hovered = false;
    PlacedTypes activeTypes {};
    juce::Component menuTarget;

private:
    juce::SharedResourcePointer<Vantor_ColorTheme> theme;
    juce::Path plusIcon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AddComp)
};
