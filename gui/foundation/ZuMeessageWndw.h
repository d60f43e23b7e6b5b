#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A one-line notice shown in a call-out box ("Preset folder not found"). Its opener sizes it
    from the editor; the box owns it. */
class ZuMeessageWndw : public juce::Component
{
public:
    ZuMeessageWndw (juce::String message, juce::Colour background, juce::Colour text);
    ~ZuMeessageWndw() override;

    void paint (juce::Graphics&) override;

    /** Where the text goes in a window of the given bounds. */
    static juce::Rectangle<int> textAreaFor (juce::Rectangle<int> bounds);
    /** The text height for a text area of that height. */
    static float fontHeightFor (int textAreaHeight) noexcept;

    juce::String message;
    juce::Colour bgColor, textColor;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuMeessageWndw)
};
