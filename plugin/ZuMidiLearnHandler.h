#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A right-click learn menu with a controller list of its own, kept as the first base of
    the settings state. Its learnable IDs belong to no parameter of the catalogue and no
    control of the editor calls handleRightClick, so its list stays empty in practice; the
    map the system uses is the settings state's. Message thread only. */
class ZuMidiLearnHandler : public juce::Timer
{
public:
    ZuMidiLearnHandler();
    ~ZuMidiLearnHandler() override = default;

    /** The handler's own learn ran out: disarms. */
    void timerCallback() override;

    /** Shows the learn menu for the clicked component's ID, or its parent's, when learnable. */
    virtual void handleRightClick (const juce::MouseEvent& event, juce::Rectangle<int> area);

    /** Index of the first entry of menuCcMap holding the ID, or -1. */
    int getCurAssignedCcNumb (juce::String paramId) const;

    /** Binds the armed target to a controller 0..127 (moving it from its former controller);
        any number disarms and stops the timer. */
    void assignMidiCcToParam (int ccNumber);

    /** Empties the first entry holding the ID; disarms and stops the timer. */
    void midiUnLearn (juce::String paramId);

    juce::PopupMenu getMyMidiLearnMenu (juce::String paramId) const;
    void handleMidiLearnMenu (const juce::MouseEvent& event, juce::Rectangle<int> area, juce::String paramId);

    /** What the menu does when it closes with an item (0: closed without a choice). */
    void handleMidiLearnMenuResult (int itemId, const juce::String& paramId);

    static constexpr int menuLearnTimeoutMs = 5000;

    juce::String menuLearnTarget;               // parameter ID the handler's own learn would bind
    bool menuLearnArmed = false;
    juce::StringArray menuCcMap;                // 128 entries, index = controller number
    juce::StringArray learnableIds;             // the IDs the handler offers its menu for

private:
    void prepare();
};
