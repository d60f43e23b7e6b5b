#pragma once

#include "gui/foundation/ZuGuiBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A short notice over the whole editor: black all over, a framed title and, when given, a
    message below it. A click anywhere asks the editor to close it. The editor owns it and shows
    one at a time. */
class ZuMessageWindow : public ZuGuiBase
{
public:
    /** textSizeFactor: the title's point height over the title box's height; a window with a
        message uses 0.33 instead. Colours: 1 frame, 2 text; 3 to 6 are not used. */
    ZuMessageWindow (juce::String title, juce::String message, float textSizeFactor,
                     juce::Colour, juce::Colour, juce::Colour, juce::Colour, juce::Colour, juce::Colour);
    ~ZuMessageWindow() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    /** Asks the enclosing editor to close the window. */
    void mouseDown (const juce::MouseEvent&) override;

    juce::Rectangle<int> getFrameBox() const noexcept    { return frameBox; }
    juce::Rectangle<int> getInnerBox() const noexcept    { return innerBox; }
    juce::Rectangle<int> getTitleBox() const noexcept    { return titleBox; }
    juce::Rectangle<int> getMessageBox() const noexcept  { return messageBox; }
    /** The point height both texts are drawn at. */
    float getFontPointHeight() const noexcept            { return (float) titleBox.getHeight() * fontSizeFactor; }
    const juce::String& getTitle() const noexcept        { return title; }
    const juce::String& getMessage() const noexcept      { return message; }

    static constexpr float messageTextSizeFactor = 0.33f;

    /** The glyphs of a title or message in its box, centred: on one line where it fits, else
        in lines broken at spaces (and inside a word wider than the box), made smaller until
        the lines fit the box, never squeezed sideways. */
    static juce::GlyphArrangement layoutText (const juce::String& text, const juce::Font& font,
                                              juce::Rectangle<int> box);

private:
    void calcGuiBaseStuff();

    juce::Rectangle<int> titleBox, messageBox, frameBox, innerBox;
    float fontSizeFactor;
    juce::String title, message;
    juce::Colour frameColour, textColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuMessageWindow)
};
