#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A learn menu with a controller list of its own. No control of the editor reaches it;
    it is kept as the first base of the settings state. */
class ZuMidiLearnHandler : public juce::Timer
{
public:
    ZuMidiLearnHandler();
    ~ZuMidiLearnHandler() override = default;

    void timerCallback() override;
    virtual void handleRightClick (const juce::MouseEvent&, juce::Rectangle<int>) {}

    juce::String menuLearnTarget;               // parameter ID the handler's own learn would bind
    bool menuLearnArmed = false;
    juce::StringArray menuCcMap;                // 128 entries, index = controller number
    juce::StringArray learnableIds;

private:
    void prepare();
};
