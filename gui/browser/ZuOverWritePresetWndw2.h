#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

/** The question whether the preset file chosen for "Save as" may be overwritten: the quoted
    file name and " already exists." above "Overwrite" (answer 0) and "Save as new" (answer 1).
    The owner hears the answer before the call-out box closes; a click outside the box answers
    nothing and writes nothing. */
class ZuOverWritePresetWndw2 : public juce::Component
{
public:
    /** Hears the button's command id: 0 "Overwrite", 1 "Save as new". */
    using Answer = std::function<void (int commandId)>;

    /** Colours: background, text, button, button on, button text, button text on. */
    ZuOverWritePresetWndw2 (Answer answer, juce::String fileName, juce::Colour, juce::Colour,
                            juce::Colour, juce::Colour, juce::Colour, juce::Colour);
    ~ZuOverWritePresetWndw2() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    /** Clicks on the background do nothing. */
    void mouseDown (const juce::MouseEvent&) override {}

    /** Tells the owner the button's command id, then closes the box. */
    void exitWndw (juce::Button* button);

    juce::Rectangle<int> getTextBox() const noexcept      { return textBox; }
    juce::TextButton& getButton (int id) noexcept         { return buttons[(size_t) juce::jlimit (0, 1, id)]; }
    /** The question as drawn. */
    juce::String getQuestion() const;

private:
    void calcGuiBaseStuff();

    juce::SharedResourcePointer<ZuCLAF_Base> buttonLook;
    juce::Rectangle<int> textBox;
    juce::RectangleList<int> buttonSlots;
    juce::String name;
    juce::Colour background, text, button, buttonOn, buttonText, buttonTextOn;
    std::array<juce::TextButton, 2> buttons;
    juce::String message { " already exists." };
    Answer answer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuOverWritePresetWndw2)
};
