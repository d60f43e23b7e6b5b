#pragma once

#include "gui/foundation/ZuCLAF_Base.h"
#include "model/ZuFilePath.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class ZuPresetManager2;

/** The question before the current preset file goes to the desktop's trash: one line of text
    above "No" and "Yes". "Yes" trashes the file fixed when the question opened (ZuDesktopTrash)
    and rescans the browser; a failed move keeps the file and says why. "No", Escape or a click
    outside the call-out box keep it. */
class ZuDeletePresetWndw : public juce::Component
{
public:
    /** Colours: background, text, button, button on, button text, button text on. */
    ZuDeletePresetWndw (ZuPresetManager2& owner, ZuFilePath file, juce::String message, juce::Colour,
                        juce::Colour, juce::Colour, juce::Colour, juce::Colour, juce::Colour);
    ~ZuDeletePresetWndw() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    /** Clicks on the background do nothing. */
    void mouseDown (const juce::MouseEvent&) override {}

    /** "Yes" (command id 1) trashes the file when it still exists; then the box closes. */
    void exitWndw (juce::Button* button);

    juce::Rectangle<int> getMessageArea() const noexcept { return messageArea; }
    const juce::String& getMessage() const noexcept       { return message; }
    juce::TextButton& getNoButton() noexcept              { return buttons[noButton]; }
    juce::TextButton& getYesButton() noexcept             { return buttons[yesButton]; }

    static constexpr int noButton = 0, yesButton = 1;

private:
    void calcGuiBaseStuff();

    juce::SharedResourcePointer<ZuCLAF_Base> look;
    juce::Rectangle<int> messageArea;
    juce::RectangleList<int> buttonSlots;
    juce::String message;
    juce::Colour background, text, button, buttonOn, buttonText, buttonTextOn;
    std::array<juce::TextButton, 2> buttons;
    ZuFilePath file;   // by its bytes: the name need not be text
    juce::Component::SafePointer<ZuPresetManager2> owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuDeletePresetWndw)
};
