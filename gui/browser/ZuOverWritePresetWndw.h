#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class ZuGuiBase;

/** The question whether an existing preset file is to be overwritten, shown in a call-out box:
    the message above the buttons "Overwrite" (answer 0) and "Save as new" (answer 1). A click
    on either answers the owner through calloutBoxButtonIsClicked and closes the box. The owner is
    the panel behind the call-out and outlives it; or the answer goes to a function given instead,
    which must check itself that what it works on still exists. */
class ZuOverWritePresetWndw : public juce::Component
{
public:
    /** Colours: background, text, button, button on, button text, button text on. */
    ZuOverWritePresetWndw (ZuGuiBase& owner, juce::String message,
                           juce::Colour background, juce::Colour text, juce::Colour button,
                           juce::Colour buttonOn, juce::Colour buttonText, juce::Colour buttonTextOn);
    ZuOverWritePresetWndw (std::function<void (int)> answered, juce::String message,
                           juce::Colour background, juce::Colour text, juce::Colour button,
                           juce::Colour buttonOn, juce::Colour buttonText, juce::Colour buttonTextOn);
    ~ZuOverWritePresetWndw() override;

    /** Clicks on the background do nothing. */
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Rectangle<int> getTextArea() const noexcept { return textArea; }
    juce::TextButton& getOverwriteButton() noexcept { return overwriteButton; }
    juce::TextButton& getSaveAsNewButton() noexcept { return saveAsNewButton; }
    const juce::String& getMessage() const noexcept { return message; }

    static constexpr int overwriteAnswer = 0, saveAsNewAnswer = 1;

private:
    void calcGuiBaseStuff();
    void answer (juce::Button&);

    juce::SharedResourcePointer<ZuCLAF_Base> buttonLook;
    juce::Rectangle<int> textArea;
    juce::RectangleList<int> buttonAreas;   // "Overwrite" first
    juce::String message;
    juce::Colour backgroundColour, textColour, buttonColour, buttonOnColour, buttonTextColour, buttonTextOnColour;
    juce::TextButton overwriteButton, saveAsNewButton;
    std::function<void (int)> answered;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuOverWritePresetWndw)
};
